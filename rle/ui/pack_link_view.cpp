#include "rle/ui/pack_link_view.h"

#include "common/ui/link_mark.h"
#include "common/ui/zq_hide_memo.h"
#include "rle/ui/hex_editor.h"

#include <QAbstractButton>
#include <QEvent>
#include <QPlainTextEdit>

TPackLinkView::TPackLinkView(QPlainTextEdit* text, HexEditor* bytes, TzqHideMemo* codeLine, QAbstractButton* hexButton,
                             QObject* parent)
    : QObject(parent), text_(text), bytes_(bytes), codeLine_(codeLine), hexButton_(hexButton)
{
    connect(text_, &QPlainTextEdit::selectionChanged, this, &TPackLinkView::TextSelectionChanged);
    connect(text_, &QPlainTextEdit::textChanged, this, [this] { Drop(false); });
    connect(bytes_, &HexEditor::positionChanged, this, &TPackLinkView::BytesSelectionChanged);
    connect(bytes_, &HexEditor::dataChanged, this, [this] { Drop(true); });
    connect(codeLine_, &TzqHideMemo::selectionChanged, this, &TPackLinkView::CodeLineSelectionChanged);
    connect(codeLine_, &TzqHideMemo::textChanged, this, &TPackLinkView::CodeLineRewritten);
    // A click where the caret-less viewer already had its empty selection changes nothing
    // there, yet points at a number all the same.
    codeLine_->viewport()->installEventFilter(this);
}

void TPackLinkView::Follow(CodeLink link)
{
    link_ = std::move(link);
    offByEdit_ = false;
    ClearMarks();
    emit linkChanged();
}

void TPackLinkView::Drop(bool byEdit)
{
    if (!Linked())
        return;
    link_ = CodeLink();
    offByEdit_ = byEdit;
    ClearMarks();
    emit linkChanged();
}

void TPackLinkView::ClearMarks()
{
    SetMemoLinkMark(text_, {});
    bytes_->setLinkMark(0, 0);
    codeLine_->setLinkMark(0, 0);
    codeLineBytes_ = {};
    codeLineRole_ = CodeLineRole::Marked;
}

std::int64_t TPackLinkView::CodeLineStep() const
{
    // A number's digits and the space after it.
    return hexButton_->isChecked() ? 3 : 9;
}

LinkSpan TPackLinkView::CodeLineOfBytes(LinkSpan bytes) const
{
    if (bytes.Empty())
        return {};
    const std::int64_t step = CodeLineStep();
    return {bytes.From * step, bytes.To * step - 1};
}

LinkSpan TPackLinkView::BytesOfCodeLine(LinkSpan positions) const
{
    // Byte k's digits are [k * step, k * step + step - 1): the first byte whose digits end
    // after From, up to the last one whose digits start before To.
    const std::int64_t step = CodeLineStep();
    const LinkSpan bytes{(positions.From + 1) / step, std::min((positions.To + step - 1) / step, link_.CodeSize())};
    return bytes.Empty() ? LinkSpan{} : bytes;
}

void TPackLinkView::MarkCodeLine(LinkSpan bytes)
{
    codeLineBytes_ = bytes;
    codeLineRole_ = CodeLineRole::Marked;
    const LinkSpan numbers = CodeLineOfBytes(bytes);
    codeLine_->setLinkMark(numbers.From, numbers.To);
}

void TPackLinkView::TextSelectionChanged()
{
    if (!Linked())
        return;
    const QTextCursor cursor = text_->textCursor();
    SetMemoLinkMark(text_, {});
    const LinkSpan bytes = link_.CodesOfMemo({cursor.selectionStart(), cursor.selectionEnd()});
    bytes_->setLinkMark(bytes.From, bytes.To);
    MarkCodeLine(bytes);
}

void TPackLinkView::BytesSelectionChanged()
{
    if (!Linked())
        return;
    bytes_->setLinkMark(0, 0);
    // Without a selection, the byte under the caret.
    const std::int64_t start = bytes_->selectionStart();
    const std::int64_t length = bytes_->selectionLength();
    const LinkSpan selected = length > 0 ? LinkSpan{start, start + length} : LinkSpan{start, start + 1};
    SetMemoLinkMark(text_, link_.MemoOfCodes(selected));
    MarkCodeLine({selected.From, std::min(selected.To, link_.CodeSize())});
}

void TPackLinkView::MarkFromCodeLine(LinkSpan bytes, CodeLineRole role)
{
    codeLineBytes_ = bytes;
    codeLineRole_ = role;
    codeLine_->setLinkMark(0, 0);
    SetMemoLinkMark(text_, link_.MemoOfCodes(bytes));
    bytes_->setLinkMark(bytes.From, bytes.To);
}

void TPackLinkView::CodeLineSelectionChanged()
{
    if (!Linked() || !codeLine_->hasSelection())
        return;
    MarkFromCodeLine(BytesOfCodeLine({codeLine_->selectionStart(), codeLine_->selectionEnd()}), CodeLineRole::Selected);
}

void TPackLinkView::CodeLineClicked()
{
    if (!Linked() || codeLine_->hasSelection())
        return;
    // The number the click fell in or ended, as the hex view takes the byte under its caret.
    const std::int64_t byte =
        std::min<std::int64_t>(codeLine_->selectionStart() / CodeLineStep(), link_.CodeSize() - 1);
    MarkFromCodeLine({byte, byte + 1}, CodeLineRole::Clicked);
}

void TPackLinkView::CodeLineRewritten()
{
    if (!Linked() || codeLineBytes_.Empty())
        return;
    // A click's number shows only in the other panes, which keep their marks.
    if (codeLineRole_ == CodeLineRole::Marked) {
        MarkCodeLine(codeLineBytes_);
    } else if (codeLineRole_ == CodeLineRole::Selected) {
        // The same numbers selected in the new notation.
        const LinkSpan numbers = CodeLineOfBytes(codeLineBytes_);
        codeLine_->setSelection(numbers.From, numbers.To - numbers.From);
        codeLine_->ensureVisible(numbers.From);
    }
}

bool TPackLinkView::eventFilter(QObject* watched, QEvent* event)
{
    // The type first: the filter also sees the events of the viewport's destruction, when the
    // pane around it is half gone and must not be asked for anything.
    if (event->type() == QEvent::MouseButtonRelease && watched == codeLine_->viewport())
        CodeLineClicked();
    return QObject::eventFilter(watched, event);
}
