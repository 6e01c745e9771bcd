// TzqHideMemo: what the mouse and the keys do. None of it changes the text.
#include "common/ui/zq_hide_memo.h"

#include "common/ui/viewer_support.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimerEvent>
#include <QtMath>

namespace {

// How often a drag past the top or bottom edge scrolls one more row.
constexpr int kAutoScrollMs = 50;

bool IsSelectAllKey(QKeyEvent* event)
{
    return IsCtrlA(event) || event->matches(QKeySequence::SelectAll);
}

bool IsWordCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

}  // namespace

bool TzqHideMemo::event(QEvent* event)
{
    // Copying and selecting everything are the viewer's own, even where the window has
    // shortcuts on the same keys.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (IsCopyKey(key) || IsSelectAllKey(key)) {
            event->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

void TzqHideMemo::keyPressEvent(QKeyEvent* event)
{
    QScrollBar* const bar = verticalScrollBar();
    if (IsCopyKey(event)) {
        copy();
    } else if (IsSelectAllKey(event)) {
        selectAll();
    } else if (IsLineScrollKey(event)) {
        const bool down = event->key() == Qt::Key_Down;
        if (event->modifiers() & Qt::ShiftModifier) {
            // The selection's moving end goes to the same column of the next or previous
            // row, or to the text's very end or start from the last or first row.
            const qsizetype row = rowOf(cursor_);
            const qsizetype target = row + (down ? 1 : -1);
            qsizetype cursor = down ? text_.size() : 0;
            if (target >= 0 && target < rowCount())
                cursor = rowStarts_[target]
                         + std::min(cursor_ - rowStarts_[row], rowEnd(target) - rowStarts_[target]);
            setSelectionRange(anchor_, cursor);
        }
        scrollRows(down ? 1 : -1);
    } else if (event->matches(QKeySequence::MoveToPreviousPage)) {
        bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    } else if (event->matches(QKeySequence::MoveToNextPage)) {
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    } else if (event->matches(QKeySequence::MoveToStartOfDocument)) {
        bar->triggerAction(QAbstractSlider::SliderToMinimum);
    } else if (event->matches(QKeySequence::MoveToEndOfDocument)) {
        bar->triggerAction(QAbstractSlider::SliderToMaximum);
    } else {
        // Function keys and the rest are the window's.
        event->ignore();
        return;
    }
    event->accept();
}

void TzqHideMemo::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const qsizetype position = positionAt(event->position().toPoint());
    if (event->modifiers() & Qt::ShiftModifier)
        setSelectionRange(anchor_, position);
    else
        setSelectionRange(position, position);
    dragging_ = true;
    lastDragPoint_ = event->position().toPoint();
}

void TzqHideMemo::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragging_ || !(event->buttons() & Qt::LeftButton))
        return;
    lastDragPoint_ = event->position().toPoint();
    const int y = lastDragPoint_.y();
    if ((y < 0 || y >= viewport()->height()) && !autoScroll_.isActive()) {
        // Past the edge: one row at once, then one more at every tick while it stays there.
        scrollRows(y < 0 ? -1 : 1);
        autoScroll_.start(kAutoScrollMs, this);
    }
    dragTo(lastDragPoint_);
}

void TzqHideMemo::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    dragging_ = false;
    autoScroll_.stop();
    // Where the system has a selection clipboard (X11), a selection goes there as usual.
    QClipboard* const clipboard = QGuiApplication::clipboard();
    if (hasSelection() && clipboard->supportsSelection())
        clipboard->setText(selectedText(), QClipboard::Selection);
}

void TzqHideMemo::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    dragging_ = false;
    // The character under the pointer, not the gap nearest to it.
    const QPoint point = event->position().toPoint();
    const qsizetype gap = positionAt(point);
    const qsizetype row = rowOf(gap);
    const qsizetype start = rowStarts_[row];
    const qsizetype end = rowEnd(row);
    if (end == start)
        return;
    const qsizetype column = qFloor(static_cast<qreal>(point.x() - kMargin) / advance_);
    selectWordAt(start + std::clamp<qsizetype>(column, 0, end - start - 1));
}

void TzqHideMemo::selectWordAt(qsizetype position)
{
    if (!IsWordCharacter(text_.at(position))) {
        setSelectionRange(position, position + 1);
        return;
    }
    qsizetype from = position;
    while (from > 0 && IsWordCharacter(text_.at(from - 1)))
        --from;
    qsizetype to = position + 1;
    while (to < text_.size() && IsWordCharacter(text_.at(to)))
        ++to;
    setSelectionRange(from, to);
}

void TzqHideMemo::dragTo(const QPoint& viewportPoint)
{
    setSelectionRange(anchor_, positionAt(viewportPoint));
}

void TzqHideMemo::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != autoScroll_.timerId()) {
        QAbstractScrollArea::timerEvent(event);
        return;
    }
    const int y = lastDragPoint_.y();
    if (!dragging_ || (y >= 0 && y < viewport()->height())) {
        autoScroll_.stop();
        return;
    }
    scrollRows(y < 0 ? -1 : 1);
    dragTo(lastDragPoint_);
}

void TzqHideMemo::contextMenuEvent(QContextMenuEvent* event)
{
    ExecViewerMenu(this, event, hasSelection(), [this] { copy(); }, [this] { selectAll(); });
}
