#include "main_form.h"

#include "common/core/core_error.h"
#include "common/text/cp1251.h"
#include "common/text/ratio.h"
#include "common/ui/cp1251_memo.h"
#include "common/ui/dock_layout.h"
#include "common/ui/form_parts.h"
#include "common/ui/help_form.h"
#include "common/ui/command_runner.h"
#include "common/ui/viewer_support.h"
#include "common/ui/zq_hide_memo.h"
#include "common/ui/zoom.h"
#include "common/version.h"
#include "huffman/core/prefix_codes.h"
#include "huffman/core/prefix_state.h"
#include "huffman/core/text_link.h"
#include "huffman/core/text_pack.h"
#include "huffman/ui/text_link_view.h"
#include "huffman/ui/tree_form.h"
#include "huffman/ui/view_windows.h"

#include <QApplication>
#include <QCloseEvent>
#include <QProgressBar>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QShowEvent>
#include <QToolButton>

#include <cmath>

const QString TMainForm::kCaption =
    QString::fromUtf8(QT_TRANSLATE_NOOP("TMainForm", "Сжатие данных по методам Хаффмана, Шеннона-Фано и LZW"));

namespace {

// Windows-1251 bytes as text, one character a byte (control bytes included).
QString Cp1251Text(std::string_view bytes)
{
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char b : bytes)
        *out++ = Cp1251ToChar(static_cast<std::uint8_t>(b));
    return text;
}

QString Utf8(const std::string& text) { return QString::fromStdString(text); }


// The items of the code list: Windows-1251 texts.
QStringList ListTexts(const std::vector<std::string>& items)
{
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(items.size()));
    for (const std::string& item : items)
        texts << Cp1251Text(item);
    return texts;
}

} // namespace

TMainForm::TMainForm(UserDialogs* dialogs, QWidget* parent)
    : QWidget(parent),
      ownDialogs_(dialogs != nullptr ? nullptr : std::make_unique<QtUserDialogs>()),
      dialogs_(dialogs != nullptr ? *dialogs : *ownDialogs_)
{
    Runner = new CommandRunner(this, dialogs_);
    Views = new TViewWindows(*this, dialogs_);
    CreateControls();
    CreateFileDialogs();
    FormCreate();
    ConnectHandlers();
    // Function keys are seen on their release before the focused control gets it.
    qApp->installEventFilter(this);
    Zoom::Instance().AddWindow(this, [this](double ratio) {
        RightPartWidth = static_cast<int>(std::lround(RightPartWidth * ratio));
        PlaceViewButtons();
        FitMinimumSize();
        FormResize();
    });
}

TMainForm::~TMainForm() = default;

void TMainForm::ConnectHandlers()
{
    connect(MethodCB, &QComboBox::currentIndexChanged, this, &TMainForm::MethodCBChange);
    connect(VarLengthCB, &QCheckBox::toggled, this, &TMainForm::MethodCBChange);
    connect(Sym256CB, &QCheckBox::toggled, this, &TMainForm::MethodCBChange);
    connect(PackBtn, &QToolButton::clicked, this, &TMainForm::PackBtnClick);
    connect(HelpBtn, &QToolButton::clicked, this, &TMainForm::HelpBtnClick);
    connect(TreeBtn, &QToolButton::clicked, this, &TMainForm::TreeBtnClick);
    connect(StepsBtn, &QToolButton::clicked, this, &TMainForm::StepsBtnClick);
    connect(CompareBtn, &QToolButton::clicked, this, &TMainForm::CompareBtnClick);
    connect(FanoBtn, &QToolButton::clicked, this, &TMainForm::FanoBtnClick);
    connect(BitErrorBtn, &QToolButton::clicked, this, &TMainForm::BitErrorBtnClick);
    connect(CodesLB, &QListWidget::currentRowChanged, this, &TMainForm::CodesLBChange);
    connect(PackedMemo, &TzqHideMemo::selectionChanged, this, &TMainForm::PackedMemoSelectionChange);
    Link = new TTextLinkView(FromMemo, PackedMemo, this);
    connect(OpenBtn1, &QToolButton::clicked, this, &TMainForm::OpenBtn1Click);
    connect(OpenBtn2, &QToolButton::clicked, this, &TMainForm::OpenBtn2Click);
    connect(AnalyzeBtn, &QToolButton::clicked, this, &TMainForm::AnalyzeBtnClick);
    connect(FromMemo, &QPlainTextEdit::textChanged, this, &TMainForm::FromMemoChange);
    connect(Splitter1, &DockSplitter::moved, this, &TMainForm::Splitter1Moved);
    connect(Splitter2, &DockSplitter::moved, this, &TMainForm::Splitter2Moved);
    // The progress bar and the cancel button follow the runner's jobs by themselves.
    connect(Runner, &CommandRunner::jobStarted, this, [this] { ShowBusy(true); });
    connect(Runner, &CommandRunner::jobFinished, this, [this] { ShowBusy(false); });
}

void TMainForm::CreateFileDialogs()
{
    const FileDialogFilter allFiles{tr("Все файлы (*.*)"), QStringLiteral("*.*")};
    const QList<FileDialogFilter> packedFiles = {
        {tr("Сжатые по Хаффману (*.huf*)"), QStringLiteral("*.huf*")},
        {tr("Сжатые по Шеннону-Фано (*.shf*)"), QStringLiteral("*.shf*")},
        {tr("Сжатые методом LZW (*.lzw)"), QStringLiteral("*.lzw*")},
        allFiles,
    };
    OpenDialog1.title = tr("Открыть файл для упаковки");
    OpenDialog1.filters = {allFiles};
    OpenDialog1.fileMustExist = true;

    OpenDialog2.title = tr("Открыть файл для распаковки");
    OpenDialog2.filters = packedFiles;
    OpenDialog2.fileMustExist = true;

    SaveDialog1.title = tr("Сохранить упакованный файл");
    SaveDialog1.filters = packedFiles;
    SaveDialog1.overwritePrompt = true;
    SaveDialog1.refuseReadOnly = true;

    SaveDialog2.title = tr("Сохранить распакованный файл");
    SaveDialog2.filters = {allFiles};
    SaveDialog2.overwritePrompt = true;
    SaveDialog2.refuseReadOnly = true;
}

void TMainForm::FormCreate()
{
    // Chosen before the handlers are connected: the LZW options stay hidden, nothing is packed.
    MethodCB->setCurrentIndex(0);
    MemoHeightRatio = static_cast<double>(FromMemoHeight()) / PackedMemoHeight();
    RightPartWidth = kDesignedSize.width() - formLayout_->extent(PanelLeftMiddle);

    const QString version = QStringLiteral(ZQ_VERSION);
    if (!version.isEmpty())
        setWindowTitle(tr("%1. Версия %2").arg(tr(kCaption.toUtf8().constData()), version));
    created_ = true;
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    if (Runner->interceptClose(event))
        return;
    QWidget::closeEvent(event);
    // The views are windows of their own: open, they would keep the program running.
    if (event->isAccepted())
        Views->CloseAll();
}

void TMainForm::FormShow()
{
    FromMemo->setFocus();
}

void TMainForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Shown by the program, not restored from the task bar: a restore keeps the focus.
    if (!event->spontaneous())
        FormShow();
}

void TMainForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (created_)
        FormResize();
}

int TMainForm::FromMemoHeight() const
{
    return leftLayout_->extent(PanelLeftUp) - leftUpLayout_->extent(Panel6) - leftUpLayout_->extent(FromStatusBar);
}

int TMainForm::LeftColumnHeight() const
{
    return height() - formLayout_->extent(TopPanel) - formLayout_->extent(PanelBottom);
}

int TMainForm::PackedMemoHeight() const
{
    const int leftDown = LeftColumnHeight() - leftLayout_->extent(PanelLeftUp) - leftLayout_->extent(Splitter1);
    return leftDown - leftDownLayout_->extent(Panel7) - leftDownLayout_->extent(StatusPanel);
}

namespace {

// The least height of either memo at 100 %: about a row of text inside its frame.
constexpr int kLeastMemoHeight = 14;

// Within [least, most], or least when most is less.
int Within(int value, int least, int most) { return std::max(least, std::min(value, most)); }

} // namespace

int TMainForm::LeftColumnLeast() const
{
    // Label1, then the five view buttons at their compact size (see PlaceViewButtons), up to
    // the right edge.
    int least = Label1->x() + Label1->sizeHint().width() + Zoom::Scaled(4 + 5 * 14 + 3);
    for (const QLabel* label : {ResLabel, BitsLabel, RatioLabel, MaxRatioLabel})
        least = std::max(least, StatusPanel->frameWidth() + label->x() + label->width() + 4);
    return least;
}

int TMainForm::RightPartLeast() const
{
    // The caption's size hint holds its frame and the indent a framed label keeps.
    return formLayout_->extent(Splitter2) + std::max(Panel2->sizeHint().width() + 4, Zoom::Scaled(60));
}

int TMainForm::LeftUpLeast() const
{
    return leftUpLayout_->extent(Panel6) + leftUpLayout_->extent(FromStatusBar) + Zoom::Scaled(kLeastMemoHeight);
}

int TMainForm::LeftDownLeast() const
{
    return leftDownLayout_->extent(Panel7) + leftDownLayout_->extent(StatusPanel) + Zoom::Scaled(kLeastMemoHeight);
}

void TMainForm::FormResize()
{
    // The memos share the column's free height in the ratio the user left them; the 3 pixels
    // of Splitter1 are not taken off (so the ratio holds to within those pixels).
    const double h = LeftColumnHeight() - leftDownLayout_->extent(Panel7) - leftDownLayout_->extent(StatusPanel);
    const double r = MemoHeightRatio;
    const double fixed = leftUpLayout_->extent(Panel6) + leftUpLayout_->extent(FromStatusBar);
    // Halves to even, as the default rounding mode does. Near the least size an extreme
    // ratio would squeeze a memo away: each keeps its least height, the ratio stays recorded.
    const int up = static_cast<int>(std::nearbyint((h * r + fixed) / (1 + r)));
    leftLayout_->setExtent(PanelLeftUp, Within(up, LeftUpLeast(),
                                               LeftColumnHeight() - leftLayout_->extent(Splitter1) - LeftDownLeast()));
    FitLeftColumn();
}

void TMainForm::FitMinimumSize()
{
    int least = LeftColumnLeast() + RightPartLeast();
    // The LZW options stand beside the method at their designed places, left of the help.
    if (MethodCB->currentIndex() == kMethodLZW)
        least = std::max(least, Sym256CB->x() + Sym256CB->width() - HelpBtn->x() + topLayout_->extent(Panel8));
    setMinimumSize(Zoom::Scaled(kMinimumSize).expandedTo(QSize(least, 0)));
}

void TMainForm::FitLeftColumn()
{
    // The right part keeps its width while both parts have room; RightPartWidth stays as the
    // user left it for when the window grows again.
    formLayout_->setExtent(PanelLeftMiddle, Within(width() - RightPartWidth, LeftColumnLeast(), width() - RightPartLeast()));
}

void TMainForm::Splitter1Moved()
{
    MemoHeightRatio = static_cast<double>(FromMemoHeight()) / PackedMemoHeight();
}

void TMainForm::Splitter2Moved()
{
    RightPartWidth = width() - formLayout_->extent(PanelLeftMiddle);
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    if (!watched->isWidgetType())
        return QWidget::eventFilter(watched, event);
    auto* widget = static_cast<QWidget*>(watched);
    // Ctrl+A in either memo, before the memo's own handling (which knows only the Latin A).
    if (event->type() == QEvent::KeyPress && (widget == FromMemo || widget == PackedMemo)) {
        if (FromMemoKeyDown(widget, static_cast<QKeyEvent*>(event)))
            return true;
    }
    if (watched == Panel7 && event->type() == QEvent::Resize)
        PlaceViewButtons();
    // The function keys act alike in the main window and in the views beside it.
    if (IsWindowKeyRelease(this, watched, event) || Views->ViewOfKey(watched, event, IsWindowKeyRelease) != nullptr)
        FormKeyUp(static_cast<QKeyEvent*>(event));
    // Esc closes a view as it closes a dialog, on its press; a file job goes on (Esc in the main
    // window stops it).
    if (QWidget* view = Views->ViewOfKey(watched, event, IsWindowKeyPress);
        view != nullptr && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        view->close();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TMainForm::FormKeyUp(QKeyEvent* Key)
{
    // A held key repeats its press, not its command: the command runs on the real release.
    if (Key->isAutoRepeat())
        return;
    switch (Key->key()) {
    case Qt::Key_F1:
        HelpBtnClick();
        break;
    case Qt::Key_F2:
        OpenBtn1Click();
        break;
    case Qt::Key_F3:
        OpenBtn2Click();
        break;
    case Qt::Key_F4:
        PackBtnClick();
        break;
    case Qt::Key_F5:
        AnalyzeBtnClick();
        break;
    case Qt::Key_F6:
        TreeBtnClick();
        break;
    case Qt::Key_F7:
        StepsBtnClick();
        break;
    case Qt::Key_F8:
        CompareBtnClick();
        break;
    case Qt::Key_F9:
        FanoBtnClick();
        break;
    case Qt::Key_F10:
        BitErrorBtnClick();
        break;
    default:
        break;
    }
}

bool TMainForm::FromMemoKeyDown(QWidget* Sender, QKeyEvent* Key)
{
    if (!(Key->modifiers() & Qt::ControlModifier) || !IsPhysicalKeyA(Key))
        return false;
    if (Sender == FromMemo)
        FromMemo->selectAll();
    else if (Sender == PackedMemo)
        PackedMemo->selectAll();
    else
        return false;
    return true;
}

void TMainForm::FromMemoChange()
{
    const auto n = static_cast<std::int64_t>(FromMemoBytes().size());
    FromStatusBar->setText(PluralCountText(n) + QStringLiteral(" = ") + PluralCountText(8 * n, true));
}

std::vector<std::uint8_t> TMainForm::FromMemoBytes() const
{
    return MemoTextToBytes(FromMemo->memoText());
}

void TMainForm::MethodCBChange()
{
    const bool lzw = MethodCB->currentIndex() == kMethodLZW;
    VarLengthCB->setVisible(lzw);
    Sym256CB->setVisible(lzw);
    // The LZW result uses two of the four labels; the memos keep their ratio. The other two
    // would stand below the lower panel's edge.
    leftDownLayout_->setExtent(StatusPanel, Zoom::Scaled(lzw ? 46 : 81));
    RatioLabel->setVisible(!lzw);
    MaxRatioLabel->setVisible(!lzw);
    FitMinimumSize();
    PackBtnClick();
}

void TMainForm::PackBtnClick()
{
    Runner->run([this] {
        const std::vector<std::uint8_t> text = FromMemoBytes();
        const int method = MethodCB->currentIndex();
        if (method != kMethodLZW) {
            BuildCodes(State.Prefix, text, method);
            ShowCodeList();
            ShowPackResult(text);
        } else if (text.empty()) {
            PackedMemo->clear();
            CodesLB->clear();
        } else {
            ShowLZWResult(text);
        }
        // Longer figures may need a wider column.
        FitMinimumSize();
        FitLeftColumn();
        FollowPack(text, method);
    });
}

void TMainForm::ShowCodeList()
{
    CodesLB->setItems(ListTexts(CodeListItems(State.Prefix)));
}

void TMainForm::ShowPackResult(std::span<const std::uint8_t> Text)
{
    PackedMemo->clear();
    const PrefixTextPack pack = PackTextByCodes(State.Prefix, Text);
    PackedMemo->setPlainText(QString::fromLatin1(pack.Packed.data(), static_cast<qsizetype>(pack.Packed.size())));
    Link->Follow(PrefixTextLink(Text, pack.Packed));
    const std::array<std::string, 4> labels = PrefixPackLabels(pack, DecimalSeparator().toStdString());
    ResLabel->setText(Utf8(labels[0]));
    BitsLabel->setText(Utf8(labels[1]));
    RatioLabel->setText(Utf8(labels[2]));
    MaxRatioLabel->setText(Utf8(labels[3]));
    for (QLabel* label : {ResLabel, BitsLabel, RatioLabel, MaxRatioLabel})
        label->adjustSize();
    if (!pack.Expected.empty()) {
        PackedMemo->appendPlainText(QString::fromLatin1(pack.Expected.data(), static_cast<qsizetype>(pack.Expected.size())));
        throw CoreError(kRestoredTreeMismatchMessage);
    }
}

void TMainForm::ShowLZWResult(std::span<const std::uint8_t> Stream)
{
    // Everything is computed first: a failure of the encoder leaves every control as it was.
    LZWTrace trace;
    const LZWTextPack pack = PackTextByLZW(State.LZW, Stream, VarLengthCB->isChecked(), Sym256CB->isChecked(), &trace);
    const std::array<std::string, 2> labels = LZWPackLabels(pack, DecimalSeparator().toStdString());
    PackedMemo->setPlainText(QString::fromLatin1(pack.Bits.data(), static_cast<qsizetype>(pack.Bits.size())));
    Link->Follow(LZWTextLink(Stream, trace));
    ShowDictionary(pack.ListingWidth);
    ResLabel->setText(Utf8(labels[0]));
    BitsLabel->setText(Utf8(labels[1]));
    RatioLabel->clear();
    MaxRatioLabel->clear();
    for (QLabel* label : {ResLabel, BitsLabel})
        label->adjustSize();
}

void TMainForm::ShowDictionary(std::int32_t Width)
{
    CodesLB->setItems(ListTexts(DictionaryItems(State.LZW, Width)));
}

void TMainForm::ShowBusy(bool Busy)
{
    // While a file job runs, the other commands are off, and look it; the control that had
    // the focus gets it back afterwards.
    if (Busy)
        focusBeforeJob_ = QApplication::focusWidget();
    for (QWidget* control : std::initializer_list<QWidget*>{MethodCB, VarLengthCB, Sym256CB, OpenBtn1, OpenBtn2,
                                                            AnalyzeBtn, HelpBtn, PackBtn, TreeBtn,
                                                            StepsBtn, CompareBtn, FanoBtn, BitErrorBtn})
        control->setEnabled(!Busy);
    if (!Busy && focusBeforeJob_ != nullptr && focusBeforeJob_->window() == this)
        focusBeforeJob_->setFocus();
}

void TMainForm::HelpBtnClick()
{
    Runner->run([this] {
        if (HelpForm == nullptr)
            HelpForm = new THelpForm(kHuffmanHelpCaption, this);
        // Closing only hides the window: the next showing finds the text where it was left.
        HelpForm->exec();
    });
}


void TMainForm::FollowPack(std::span<const std::uint8_t> Text, int Method)
{
    Views->FollowPack(Text, Method, VarLengthCB->isChecked(), Sym256CB->isChecked(),
                      Method == kMethodLZW ? ShownForest{} : ShownForestOf(State.Prefix.NodeList[0]));
}

void TMainForm::TreeBtnClick()
{
    Runner->run([this] { Views->OpenTree(); });
}

void TMainForm::StepsBtnClick()
{
    Runner->run([this] { Views->OpenSteps(); });
}

void TMainForm::CompareBtnClick()
{
    Runner->run([this] { Views->OpenCompare(); });
}

void TMainForm::FanoBtnClick()
{
    Runner->run([this] { Views->OpenFano(); });
}

void TMainForm::BitErrorBtnClick()
{
    Runner->run([this] { Views->OpenBitError(); });
}

void TMainForm::CodesLBChange()
{
    const QListWidgetItem* item = CodesLB->currentItem();
    // The item is the symbol, then its value right-aligned in three places after a space.
    Views->SymbolChosen(item != nullptr ? item->text().mid(1, 4).trimmed().toInt() : -1);
}

void TMainForm::PackedMemoSelectionChange()
{
    if (Views->TreeForm == nullptr)
        return;
    Views->CodesSelected(CodesUnder(PackedMemo->toPlainText(), PackedMemo->selectionStart(), PackedMemo->selectionEnd()));
}
