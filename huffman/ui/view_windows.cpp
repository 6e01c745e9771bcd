#include "huffman/ui/view_windows.h"

#include "common/ui/command_runner.h"
#include "common/ui/zoom.h"
#include "common/ui/zq_hide_memo.h"
#include "huffman/core/prefix_state.h"
#include "huffman/ui/code_list_box.h"
#include "huffman/ui/bit_error_form.h"
#include "huffman/ui/compare_form.h"
#include "huffman/ui/fano_form.h"
#include "huffman/ui/main_form.h"
#include "huffman/ui/step_form.h"
#include "huffman/ui/tree_form.h"

#include <QEvent>
#include <QListWidget>

namespace {

// Shows a view window beside the main window and brings it forward; it takes part in the
// program's zoom from its first showing on.
void ShowView(QWidget* view)
{
    Zoom::Instance().AddWindow(view);
    view->show();
    view->raise();
    view->activateWindow();
}

// The byte of a code list item: the item is the symbol, then its value right-aligned in
// three places after a space (see CodeListItems).
int ItemByte(const QListWidgetItem* item)
{
    return item != nullptr ? item->text().mid(1, 4).trimmed().toInt() : -1;
}

} // namespace

TViewWindows::TViewWindows(TMainForm& form, UserDialogs& dialogs) : QObject(&form), form_(form), dialogs_(dialogs) {}

std::vector<QWidget*> TViewWindows::Views() const
{
    return {TreeForm, StepForm, CompareForm, FanoForm, BitErrorForm};
}

QWidget* TViewWindows::ViewOfKey(const QObject* watched, const QEvent* event,
                                 bool (*isWindowKey)(const QWidget*, const QObject*, const QEvent*)) const
{
    for (QWidget* view : Views())
        if (view != nullptr && isWindowKey(view, watched, event))
            return view;
    return nullptr;
}

void TViewWindows::CloseAll()
{
    for (QWidget* view : Views())
        if (view != nullptr)
            view->close();
}

bool TViewWindows::eventFilter(QObject* watched, QEvent* event)
{
    // Without the steps beside it the tree view returns to the finished tree.
    if (watched == StepForm && event->type() == QEvent::Hide && TreeForm != nullptr && lastMethod_ != kMethodLZW)
        TreeForm->ShowFinishedTree();
    return QObject::eventFilter(watched, event);
}

void TViewWindows::FollowPack(std::span<const std::uint8_t> text, int method, bool varLength, bool sym256,
                              ShownForest tree)
{
    lastMethod_ = method;
    lastTree_ = std::move(tree);
    lastText_.assign(text.begin(), text.end());
    lastVarLength_ = varLength;
    lastSym256_ = sym256;
    lastCompareRow_ = TCompareForm::RowOf(method, varLength, sym256);
    if (TreeForm != nullptr)
        TreeForm->ShowPackedTree(static_cast<std::uint8_t>(method), lastTree_);
    // After the tree: while the steps show, the tree shows the forest of their current step.
    // Hidden steps are followed when shown again.
    if (StepForm != nullptr && StepForm->isVisible())
        StepForm->Follow(lastText_, static_cast<std::uint8_t>(method), varLength, sym256);
    if (CompareForm != nullptr)
        CompareForm->ShowText(lastText_, lastCompareRow_);
    if (FanoForm != nullptr)
        FanoForm->SetSourceText(lastText_);
    if (BitErrorForm != nullptr && BitErrorForm->isVisible())
        BitErrorForm->Follow(lastText_, method, varLength, sym256);
}

void TViewWindows::OpenTree()
{
    if (TreeForm == nullptr) {
        TreeForm = new TTreeForm(dialogs_, &form_);
        connect(TreeForm, &TTreeForm::symbolClicked, this, &TViewWindows::TreeSymbolClick);
        TreeForm->ShowPackedTree(static_cast<std::uint8_t>(lastMethod_), lastTree_);
    }
    ShowView(TreeForm);
    SymbolChosen(ItemByte(form_.CodesLB->currentItem()));
    // The steps, when they show, decide what the tree shows.
    if (StepForm != nullptr && StepForm->isVisible())
        StepForestChange(StepForm->CurrentForest());
}

void TViewWindows::OpenSteps()
{
    if (StepForm == nullptr) {
        StepForm = new TStepForm(&form_);
        StepForm->installEventFilter(this);
        connect(StepForm, &TStepForm::stepForestChanged, this, &TViewWindows::StepForestChange);
        connect(StepForm, &TStepForm::stepCodeChanged, this, &TViewWindows::StepCodeChange);
    }
    // Shown, the steps follow every pack; hidden, they missed the packs since.
    const bool wasHidden = !StepForm->isVisible();
    ShowView(StepForm);
    if (wasHidden)
        StepForm->Follow(lastText_, static_cast<std::uint8_t>(lastMethod_), lastVarLength_, lastSym256_);
}

void TViewWindows::OpenCompare()
{
    if (CompareForm == nullptr) {
        CompareForm = new TCompareForm(&form_);
        CompareForm->ShowText(lastText_, lastCompareRow_);
    }
    ShowView(CompareForm);
}

void TViewWindows::OpenFano()
{
    if (FanoForm == nullptr) {
        FanoForm = new TFanoForm(&form_);
        FanoForm->SetSourceText(lastText_);
    }
    ShowView(FanoForm);
}

void TViewWindows::OpenBitError()
{
    if (BitErrorForm == nullptr)
        BitErrorForm = new TBitErrorForm(&form_);
    // Shown, the experiment follows every pack; hidden, it starts on the last one when shown.
    const bool wasHidden = !BitErrorForm->isVisible();
    ShowView(BitErrorForm);
    if (wasHidden)
        BitErrorForm->Follow(lastText_, lastMethod_, lastVarLength_, lastSym256_);
}

void TViewWindows::StepForestChange(const ShownForest& forest)
{
    if (TreeForm == nullptr || StepForm == nullptr || !StepForm->isVisible() || lastMethod_ == kMethodLZW)
        return;
    // The last step's forest is the finished tree: shown as such, it keeps its codes.
    if (forest == lastTree_)
        TreeForm->ShowFinishedTree();
    else
        TreeForm->ShowForest(forest);
}

void TViewWindows::StepCodeChange(qsizetype start, qsizetype length)
{
    if (StepForm == nullptr || !StepForm->isVisible() || length <= 0)
        return;
    form_.PackedMemo->setSelection(start, length);
    form_.PackedMemo->ensureVisible(start + length);
    form_.PackedMemo->ensureVisible(start);
}

void TViewWindows::SymbolChosen(int byte)
{
    // The list holds the LZW dictionary after a pack by LZW: no symbols, no tree.
    if (TreeForm == nullptr || lastMethod_ == kMethodLZW)
        return;
    TreeForm->HighlightSymbol(byte);
}

void TViewWindows::CodesSelected(const std::vector<std::string>& codes)
{
    if (TreeForm == nullptr || lastMethod_ == kMethodLZW)
        return;
    TreeForm->HighlightCodes(codes);
}

void TViewWindows::TreeSymbolClick(int byte)
{
    if (lastMethod_ == kMethodLZW)
        return;
    QListWidget* list = form_.CodesLB;
    for (int row = 0; row < list->count(); ++row) {
        if (ItemByte(list->item(row)) == byte) {
            list->setCurrentRow(row);
            list->scrollToItem(list->item(row));
            return;
        }
    }
}
