#include "rle/ui/pack_link_view.h"

#include "common/ui/link_mark.h"
#include "common/ui/zq_hide_memo.h"
#include "rle/ui/hex_editor.h"

#include <QAbstractButton>
#include <QPlainTextEdit>

TPackLinkView::TPackLinkView(QPlainTextEdit* text, HexEditor* bytes, TzqHideMemo* codeLine, QAbstractButton* hexButton,
                             QObject* parent)
    : QObject(parent), text_(text), bytes_(bytes), codeLine_(codeLine), hexButton_(hexButton)
{
    connect(text_, &QPlainTextEdit::selectionChanged, this, &TPackLinkView::TextSelectionChanged);
    connect(text_, &QPlainTextEdit::textChanged, this, [this] { Drop(false); });
    connect(bytes_, &HexEditor::positionChanged, this, &TPackLinkView::BytesSelectionChanged);
    connect(bytes_, &HexEditor::dataChanged, this, [this] { Drop(true); });
    connect(codeLine_, &TzqHideMemo::textChanged, this, &TPackLinkView::CodeLineRewritten);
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

void TPackLinkView::MarkCodeLine(LinkSpan bytes)
{
    codeLineBytes_ = bytes;
    const LinkSpan numbers = CodeLineOfBytes(bytes);
    codeLine_->setLinkMark(numbers.From, numbers.To);
}

void TPackLinkView::CodeLineRewritten()
{
    if (Linked() && !codeLineBytes_.Empty())
        MarkCodeLine(codeLineBytes_);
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
