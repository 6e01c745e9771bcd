#include "huffman/ui/text_link_view.h"

#include "common/ui/link_mark.h"
#include "common/ui/zq_hide_memo.h"

#include <QEvent>
#include <QPlainTextEdit>

TTextLinkView::TTextLinkView(QPlainTextEdit* text, TzqHideMemo* codes, QObject* parent)
    : QObject(parent), text_(text), codes_(codes)
{
    connect(text_, &QPlainTextEdit::selectionChanged, this, &TTextLinkView::TextSelectionChanged);
    connect(text_, &QPlainTextEdit::textChanged, this, &TTextLinkView::Drop);
    connect(codes_, &TzqHideMemo::selectionChanged, this, &TTextLinkView::CodesSelectionChanged);
    connect(codes_, &TzqHideMemo::textChanged, this, &TTextLinkView::Drop);
    // A click where the caret-less viewer already had its empty selection changes nothing
    // there, yet points at a code all the same.
    codes_->viewport()->installEventFilter(this);
}

void TTextLinkView::Follow(CodeLink link)
{
    link_ = std::move(link);
    ClearMarks();
}

void TTextLinkView::Drop()
{
    link_ = CodeLink();
    ClearMarks();
}

void TTextLinkView::ClearMarks()
{
    SetMemoLinkMark(text_, {});
    codes_->setLinkMark(0, 0);
}

void TTextLinkView::TextSelectionChanged()
{
    if (!Linked())
        return;
    const QTextCursor cursor = text_->textCursor();
    SetMemoLinkMark(text_, {});
    const LinkSpan codes = link_.CodesOfMemo({cursor.selectionStart(), cursor.selectionEnd()});
    codes_->setLinkMark(codes.From, codes.To);
}

void TTextLinkView::CodesSelectionChanged()
{
    if (!Linked())
        return;
    codes_->setLinkMark(0, 0);
    const LinkSpan selected{codes_->selectionStart(), codes_->selectionEnd()};
    SetMemoLinkMark(text_, selected.Empty() ? link_.MemoOfClick(selected.From) : link_.MemoOfCodes(selected));
}

bool TTextLinkView::eventFilter(QObject* watched, QEvent* event)
{
    // The type first: the filter also sees the events of the viewport's destruction, when the
    // pane around it is half gone and must not be asked for anything.
    if (event->type() == QEvent::MouseButtonRelease && watched == codes_->viewport())
        CodesSelectionChanged();
    return QObject::eventFilter(watched, event);
}
