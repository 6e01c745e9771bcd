// TzqHideMemo: the text, its rows, the selection and painting. Mouse and keys are in
// zq_hide_memo_input.cpp.
#include "common/ui/zq_hide_memo.h"

#include "common/ui/link_mark.h"
#include "common/ui/memo_rows.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QtMath>

// The font is set before the metrics are read, and the metrics before relayout, which divides by
// advance_. Both are called here outright because setFont sends a FontChange only when the font
// really differs.
TzqHideMemo::TzqHideMemo(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setStyleHint(QFont::TypeWriter);
    setFont(fixed);
    updateMetrics();
    relayout();
}

// Every stored position refers to the old text, so the cursor, the selection and the link mark all
// go back to 0 before anything is laid out. The signals come last, when text, rows and scroll bar
// agree again; selectionChanged is sent only if there was a selection to lose.
void TzqHideMemo::setPlainText(const QString& text)
{
    const bool hadSelection = hasSelection();
    text_ = text;
    anchor_ = 0;
    cursor_ = 0;
    markFrom_ = markTo_ = 0;
    rowStarts_ = WrapRows(text_, columns_);
    updateScrollRange();
    verticalScrollBar()->setValue(0);
    viewport()->update();
    if (hadSelection)
        emit selectionChanged();
    emit textChanged();
}

void TzqHideMemo::clear()
{
    setPlainText(QString());
}

// The selection and the link mark stay as they are: text is added only at the end, so older
// positions keep their meaning. In an empty memo the line becomes the whole text with no break
// before it, so appending an empty line there leaves the memo empty.
void TzqHideMemo::appendPlainText(const QString& line)
{
    QScrollBar* const bar = verticalScrollBar();
    // Read before the text grows, since updateScrollRange moves the maximum. A reader who has
    // scrolled up is not pulled down by new lines.
    const bool atBottom = bar->value() == bar->maximum();
    if (text_.isEmpty()) {
        text_ = line;
        rowStarts_ = WrapRows(text_, columns_);
    } else {
        // The lines before keep their rows: a line wraps on its own.
        const qsizetype from = text_.size() + 1;
        // The break takes the index the old size gave, and the new line starts one further: after
        // "ab" the break is at 2 and the line at 3, which is from.
        text_ += QLatin1Char('\n');
        text_ += line;
        AppendRowStarts(text_, from, columns_, rowStarts_);
    }
    updateScrollRange();
    if (atBottom)
        bar->setValue(bar->maximum());
    viewport()->update();
    emit textChanged();
}

void TzqHideMemo::selectAll()
{
    setSelectionRange(0, text_.size());
}

// Without a selection the clipboard keeps what it holds.
void TzqHideMemo::copy() const
{
    if (hasSelection())
        QGuiApplication::clipboard()->setText(selectedText());
}

QString TzqHideMemo::selectedText() const
{
    return text_.mid(selectionStart(), selectionEnd() - selectionStart());
}

// A negative length selects backwards, with the cursor before the anchor. Length counts from the
// clamped start: in a text of 10 characters, start 8 with length 5 gives 8 to 10, and start 8 with
// length -3 gives anchor 8 and cursor 5.
void TzqHideMemo::setSelection(qsizetype start, qsizetype length)
{
    const qsizetype anchor = std::clamp<qsizetype>(start, 0, text_.size());
    setSelectionRange(anchor, std::clamp<qsizetype>(anchor + length, 0, text_.size()));
}

// Scrolls no further than needed. With top row 10 and 5 full rows shown, row 15 moves the top to
// 11, so it becomes the last full row; a row already in full view moves nothing.
void TzqHideMemo::ensureVisible(qsizetype position)
{
    const auto row = static_cast<int>(rowOf(std::clamp<qsizetype>(position, 0, text_.size())));
    const int top = verticalScrollBar()->value();
    if (row < top)
        verticalScrollBar()->setValue(row);
    else if (row >= top + fullRowsShown())
        verticalScrollBar()->setValue(row - fullRowsShown() + 1);
}

// A range that ends before it starts becomes empty, and an empty range removes the mark without
// scrolling. Setting the same range again does nothing, so it does not scroll back to the mark
// either.
void TzqHideMemo::setLinkMark(qsizetype from, qsizetype to)
{
    from = std::clamp<qsizetype>(from, 0, text_.size());
    to = std::clamp<qsizetype>(to, from, text_.size());
    if (from == markFrom_ && to == markTo_)
        return;
    markFrom_ = from;
    markTo_ = to;
    if (to > from)
        ensureVisible(from);
    viewport()->update();
}

void TzqHideMemo::setSelectionRange(qsizetype anchor, qsizetype cursor)
{
    if (anchor == anchor_ && cursor == cursor_)
        return;
    // Compared while the old ends are still stored. Swapping anchor and cursor covers the same
    // characters, so the new ends are kept but nothing is repainted or signalled.
    const bool changed = std::min(anchor, cursor) != selectionStart() || std::max(anchor, cursor) != selectionEnd();
    anchor_ = anchor;
    cursor_ = cursor;
    if (changed) {
        viewport()->update();
        emit selectionChanged();
    }
}

QString TzqHideMemo::rowText(qsizetype row) const
{
    if (row < 0 || row >= rowCount())
        return QString();
    return text_.mid(rowStarts_[row], rowEnd(row) - rowStarts_[row]);
}

qsizetype TzqHideMemo::firstVisibleRow() const
{
    return verticalScrollBar()->value();
}

// Finds the last row that starts at or before position, which relies on rowStarts_ ascending. With
// starts 0, 5 and 9, position 4 is in row 0 and position 5 in row 1.
qsizetype TzqHideMemo::rowOf(qsizetype position) const
{
    const auto after = std::upper_bound(rowStarts_.begin(), rowStarts_.end(), position);
    return std::max<qsizetype>(after - rowStarts_.begin() - 1, 0);
}

// Gives the end of what is shown, not the start of the next row: the line break is left out, so an
// empty line has its end equal to its start.
qsizetype TzqHideMemo::rowEnd(qsizetype row) const
{
    const qsizetype start = rowStarts_[row];
    qsizetype end = row + 1 < rowCount() ? rowStarts_[row + 1] : text_.size();
    if (end > start && text_.at(end - 1) == QLatin1Char('\n'))
        --end;
    // A space hanging past the row's last cell is not shown.
    return std::min(end, start + columns_);
}

// The column is rounded to the nearest gap between characters: with cells 8 wide, 11 pixels past
// the margin gives column 1 and 13 gives column 2. The row is floored, so a point above the first
// row shown reaches the row scrolled out before it. Points outside the text go to the nearest row
// and column.
qsizetype TzqHideMemo::positionAt(const QPoint& viewportPoint) const
{
    const qsizetype row = std::clamp<qsizetype>(
        firstVisibleRow() + qFloor(static_cast<qreal>(viewportPoint.y() - kMargin) / rowHeight_), 0, rowCount() - 1);
    const qsizetype start = rowStarts_[row];
    const qsizetype column = qRound((viewportPoint.x() - kMargin) / advance_);
    return start + std::clamp<qsizetype>(column, 0, rowEnd(row) - start);
}

// The rectangle is in viewport coordinates, so y is negative for a row scrolled well above the
// top. The x is worked out from the unrounded advance, which keeps rounding errors from adding up
// along a row.
QRect TzqHideMemo::characterRect(qsizetype position) const
{
    position = std::clamp<qsizetype>(position, 0, text_.size());
    const qsizetype row = rowOf(position);
    const qreal x = kMargin + (position - rowStarts_[row]) * advance_;
    const int y = kMargin + static_cast<int>(row - firstVisibleRow()) * rowHeight_;
    return QRect(qFloor(x), y, qCeil(advance_), rowHeight_);
}

// Each cell is as wide as "0", which fits a fixed-pitch font. The lower bounds of 1 keep the
// divisions by advance_ and rowHeight_ valid for any font.
void TzqHideMemo::updateMetrics()
{
    const QFontMetricsF metrics(font());
    advance_ = std::max<qreal>(metrics.horizontalAdvance(QLatin1Char('0')), 1);
    rowHeight_ = std::max(qCeil(metrics.lineSpacing()), 1);
    ascent_ = qRound(metrics.ascent());
    verticalScrollBar()->setSingleStep(1);
}

void TzqHideMemo::relayout()
{
    // A little slack, so a width that holds exactly n cells is not lost to rounding.
    const qreal usable = viewport()->width() - 2 * kMargin + 0.01;
    const qsizetype columns = std::max<qsizetype>(qFloor(usable / advance_), 1);
    // Taken from the old rows, before they are wrapped again: the character at the top stays in
    // view, not the row number. If it is 120 and the new rows start at 0, 60 and 120, the top row
    // becomes 2.
    const qsizetype topCharacter = rowStarts_[std::clamp<qsizetype>(firstVisibleRow(), 0, rowCount() - 1)];
    if (columns != columns_) {
        columns_ = columns;
        rowStarts_ = WrapRows(text_, columns_);
    }
    updateScrollRange();
    // Looked up in the rows as they are now, since updateScrollRange may have wrapped them once
    // more.
    verticalScrollBar()->setValue(static_cast<int>(rowOf(topCharacter)));
    viewport()->update();
}

// A row cut off at the bottom is not counted. The result is at least 1, even in a viewport lower
// than one row.
int TzqHideMemo::fullRowsShown() const
{
    return std::max((viewport()->height() - kMargin) / rowHeight_, 1);
}

// The scroll bar counts rows: 100 rows with 20 shown give a range of 0 to 80. rowStarts_ must
// already match text_ here, because a nested relayout reads both.
void TzqHideMemo::updateScrollRange()
{
    QScrollBar* const bar = verticalScrollBar();
    const int shown = fullRowsShown();
    bar->setPageStep(shown);
    // Showing or hiding the scroll bar narrows or widens the viewport, which wraps the rows
    // again (resizeEvent) before this returns: the range set last is the one that counts.
    bar->setRange(0, static_cast<int>(std::max<qsizetype>(rowCount() - shown, 0)));
}

void TzqHideMemo::scrollRows(int rows)
{
    verticalScrollBar()->setValue(verticalScrollBar()->value() + rows);
}

void TzqHideMemo::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        updateMetrics();
        // Zero cannot equal the count relayout finds, which is at least 1, so the rows are sure to
        // be wrapped again.
        columns_ = 0;  // the same width holds another number of cells
        relayout();
    } else if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ActivationChange) {
        // An active and an inactive window can have different selection colours, so a change of
        // activation repaints too.
        viewport()->update();
    }
}

void TzqHideMemo::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    relayout();
}

void TzqHideMemo::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    painter.setFont(font());
    const QPalette& colours = palette();
    const QColor textColour = colours.color(QPalette::Text);
    const QColor selectedColour = colours.color(QPalette::HighlightedText);
    const QColor highlight = colours.color(QPalette::Highlight);
    const qsizetype selectedFrom = selectionStart();
    const qsizetype selectedTo = selectionEnd();
    const QRect dirty = event->rect();

    // One drawText per run of equally coloured characters in a row. The characters are
    // read where they lie in the text: no copy of a row is made.
    const auto drawRun = [&](qsizetype from, qsizetype to, qsizetype rowStart, int top, bool selected) {
        if (from >= to)
            return;
        const qreal x = kMargin + (from - rowStart) * advance_;
        if (selected)
            painter.fillRect(QRectF(x, top, (to - from) * advance_, rowHeight_), highlight);
        painter.setPen(selected ? selectedColour : textColour);
        // The string borrows the memory of text_, so it must not outlive this call or a change of
        // the text.
        painter.drawText(QPointF(x, top + ascent_), QString::fromRawData(text_.constData() + from, to - from));
    };

    const int height = viewport()->height();
    for (qsizetype row = firstVisibleRow(), top = kMargin; row < rowCount() && top < height;
         ++row, top += rowHeight_) {
        if (top + rowHeight_ <= dirty.top())
            continue;
        if (top > dirty.bottom())
            break;
        const qsizetype start = rowStarts_[row];
        const qsizetype end = rowEnd(row);
        // Painted before the characters, so that the text shows over the mark and the selection
        // covers it.
        if (const qsizetype markFrom = std::clamp(markFrom_, start, end), markTo = std::clamp(markTo_, start, end);
            markFrom < markTo)
            painter.fillRect(QRectF(kMargin + (markFrom - start) * advance_, top, (markTo - markFrom) * advance_, rowHeight_),
                             kLinkMarkColour);
        // Clamping splits the row into three runs, some of them empty. For a row from 10 to 20 and
        // a selection from 15 to 40 they are 10 to 15 plain, 15 to 20 selected and 20 to 20, which
        // drawRun skips.
        const qsizetype from = std::clamp(selectedFrom, start, end);
        const qsizetype to = std::clamp(selectedTo, start, end);
        drawRun(start, from, start, static_cast<int>(top), false);
        drawRun(from, to, start, static_cast<int>(top), true);
        drawRun(to, end, start, static_cast<int>(top), false);
        // A selected line break shows as one highlighted cell after the line's last character.
        if (end < text_.size() && text_.at(end) == QLatin1Char('\n') && selectedFrom <= end && end < selectedTo)
            painter.fillRect(QRectF(kMargin + (end - start) * advance_, top, advance_, rowHeight_), highlight);
    }
}
