#include "common/ui/zq_hide_memo.h"

#include "common/ui/viewer_support.h"

#include <QKeyEvent>
#include <QScrollBar>

TzqHideMemo::TzqHideMemo(QWidget* parent) : QPlainTextEdit(parent)
{
    MakeCaretless(this);
}

void TzqHideMemo::keyPressEvent(QKeyEvent* event)
{
    if (!IsLineScrollKey(event)) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    // The vertical scroll bar of a plain-text edit counts lines, so one step is one line.
    verticalScrollBar()->triggerAction(event->key() == Qt::Key_Up ? QAbstractSlider::SliderSingleStepSub
                                                                  : QAbstractSlider::SliderSingleStepAdd);
    // Plain Up and Down leave the hidden caret where it is: moving it could pull the view
    // back to a caret far off screen. Shift extends the selection from it as usual.
    if (event->modifiers() & Qt::ShiftModifier)
        QPlainTextEdit::keyPressEvent(event);
    else
        event->accept();
}

void TzqHideMemo::contextMenuEvent(QContextMenuEvent* event)
{
    ExecViewerMenu(this, event, textCursor().hasSelection(), [this] { copy(); }, [this] { selectAll(); });
}
