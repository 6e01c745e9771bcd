#include "common/ui/zq_hide_rich_edit.h"

#include "common/ui/viewer_support.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QtMath>

TzqRichEdit::TzqRichEdit(QWidget* parent) : QTextEdit(parent) {}

void TzqRichEdit::setSingleLine(bool on)
{
    if (singleLine_ == on)
        return;
    singleLine_ = on;
    setLineWrapMode(on ? QTextEdit::NoWrap : QTextEdit::WidgetWidth);
    setVerticalScrollBarPolicy(on ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(on ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    if (on) {
        applySingleLineHeight();
    } else {
        setMinimumHeight(0);
        setMaximumHeight(QWIDGETSIZE_MAX);
    }
}

void TzqRichEdit::applySingleLineHeight()
{
    const int height = fontMetrics().lineSpacing() + 2 * qCeil(document()->documentMargin()) + 2 * frameWidth();
    setFixedHeight(height);
}

void TzqRichEdit::keyPressEvent(QKeyEvent* event)
{
    if (singleLine_ && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        event->ignore();  // a single-line edit has no second line; the form may use the key
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void TzqRichEdit::changeEvent(QEvent* event)
{
    QTextEdit::changeEvent(event);
    if (singleLine_ && event->type() == QEvent::FontChange)
        applySingleLineHeight();
}

TzqHideRichEdit::TzqHideRichEdit(QWidget* parent) : TzqRichEdit(parent)
{
    MakeCaretless(this);
}

void TzqHideRichEdit::scrollOneLine(bool down)
{
    // A rich text's lines differ in height (headings, spacing), so the scroll bar's pixel
    // step is no line: walk the laid-out lines next to the top of the view instead.
    QScrollBar* bar = verticalScrollBar();
    const qreal top = bar->value();
    QAbstractTextDocumentLayout* layout = document()->documentLayout();
    const auto lineTop = [layout](const QTextBlock& block, int line) {
        return layout->blockBoundingRect(block).top() + block.layout()->lineAt(line).y();
    };
    // Line tops are fractional and the bar's value is whole: a line counts as above or below
    // the top of the view only when it is more than half a pixel away from it.
    QTextBlock block = cursorForPosition(QPoint(0, 0)).block();
    if (down) {
        // The line at the top of the view goes; the line after it comes to the top.
        bool passedTopLine = false;
        for (; block.isValid(); block = block.next()) {
            for (int i = 0; i < block.layout()->lineCount(); ++i) {
                const qreal y = lineTop(block, i);
                if (passedTopLine) {
                    bar->setValue(qRound(y));
                    return;
                }
                passedTopLine = y + block.layout()->lineAt(i).height() > top + 0.5;
            }
        }
        return;
    }
    // The nearest line starting above the view's top comes to the top; the document's first
    // line brings the view to its very start, margin included.
    for (; block.isValid(); block = block.previous()) {
        for (int i = block.layout()->lineCount() - 1; i >= 0; --i) {
            const qreal y = lineTop(block, i);
            if (y < top - 0.5) {
                const bool first = i == 0 && !block.previous().isValid();
                bar->setValue(first ? bar->minimum() : qRound(y));
                return;
            }
        }
    }
    bar->setValue(bar->minimum());
}

void TzqHideRichEdit::keyPressEvent(QKeyEvent* event)
{
    if (!IsLineScrollKey(event)) {
        TzqRichEdit::keyPressEvent(event);
        return;
    }
    scrollOneLine(event->key() == Qt::Key_Down);
    // Plain Up and Down leave the hidden caret where it is: moving it could pull the view
    // back to a caret far off screen. Shift extends the selection from it as usual.
    if (event->modifiers() & Qt::ShiftModifier)
        TzqRichEdit::keyPressEvent(event);
    else
        event->accept();
}

void TzqHideRichEdit::contextMenuEvent(QContextMenuEvent* event)
{
    ExecViewerMenu(this, event, textCursor().hasSelection(), [this] { copy(); }, [this] { selectAll(); });
}
