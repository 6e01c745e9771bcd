#pragma once
// TzqHideMemo: a read-only plain-text viewer that never shows a text caret, built for text of
// millions of characters in a fixed-pitch font (a code line of packed bytes, a packed bit
// string). Characters are placed by arithmetic, one cell each of the width of "0" in the
// widget's font; each line wraps after a space or a dot where it can (memo_rows.h), so
// space-separated numbers and the codes of a dotted bit string are never split. The row table is computed once per text or width change and
// only the visible rows are painted, so the cost of a text is one pass over it.
//
// The user selects with the mouse (drag, with the view scrolling when the pointer leaves it;
// Shift+click extends; a double click takes the word or number under the pointer), selects
// everything with Ctrl+A (the A key whatever the layout) and copies with Ctrl+C or the
// context menu. The scroll bar, the wheel, Page Up/Down and Ctrl+Home/End scroll; Up and
// Down scroll the view by exactly one row at once (with Shift they extend the selection by
// a row as well). Keys the viewer has no use for are left unaccepted for the parent window.

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QString>
#include <algorithm>
#include <vector>

class TzqHideMemo : public QAbstractScrollArea {
    Q_OBJECT
public:
    // A fixed-pitch system font until the caller sets another; no text; scroll bar as needed.
    explicit TzqHideMemo(QWidget* parent = nullptr);

    // Replaces the text ("\n" separates lines); clears the selection, scrolls to the top and
    // emits textChanged even when the text stays the same. Shares the string, no copy;
    // costs one pass over it.
    void setPlainText(const QString& text);
    // The text exactly as set: no line break is added by wrapping.
    QString toPlainText() const { return text_; }
    // setPlainText of the empty text.
    void clear();
    // Adds line as a new last line (as the whole text when the text is empty); the view
    // stays at the bottom if it was there. Emits textChanged. Costs the length of line.
    void appendPlainText(const QString& line);
    // Always true: nothing the user does changes the text.
    bool isReadOnly() const { return true; }

    // Selects the whole text.
    void selectAll();
    // Puts the selected characters on the clipboard; nothing happens without a selection.
    void copy() const;
    // The selected characters as they are in the text (line breaks as "\n").
    QString selectedText() const;
    bool hasSelection() const { return anchor_ != cursor_; }
    // Selects length characters from start (a negative length selects backwards); both ends
    // are clamped to the text. The view does not move.
    void setSelection(qsizetype start, qsizetype length);
    // Scrolls the least needed for the row holding position to show whole.
    void ensureVisible(qsizetype position);
    // The selected characters are [selectionStart(), selectionEnd()); equal when none.
    qsizetype selectionStart() const { return std::min(anchor_, cursor_); }
    qsizetype selectionEnd() const { return std::max(anchor_, cursor_); }

    // The wrapped rows of the text at the current width; at least 1 (the empty text is one
    // empty row).
    qsizetype rowCount() const { return static_cast<qsizetype>(rowStarts_.size()); }
    // The characters shown in a row (no line break); empty for a row out of range.
    QString rowText(qsizetype row) const;
    // The cells a row holds at the current width and font; at least 1.
    qsizetype charactersPerRow() const { return columns_; }
    // The row shown at the top of the view (the vertical scroll bar counts rows).
    qsizetype firstVisibleRow() const;
    // The gap between characters nearest to a point of the viewport: 0..text size. A point
    // above or below the view falls in the rows scrolled away there (at most as far as the
    // text's first or last row); one left or right of a row, at the row's start or end.
    qsizetype positionAt(const QPoint& viewportPoint) const;
    // The cell of the character at position in viewport coordinates (possibly outside the
    // viewport when its row is scrolled away); a position at a line's end gives the empty
    // cell after its last character.
    QRect characterRect(qsizetype position) const;

    // The link mark: the characters [from, to) on a background of their own (the selection
    // paints over it), scrolled into view; none when to <= from. A new text clears it.
    void setLinkMark(qsizetype from, qsizetype to);
    qsizetype linkMarkStart() const { return markFrom_; }
    qsizetype linkMarkEnd() const { return markTo_; }

signals:
    // After every setPlainText, clear and appendPlainText.
    void textChanged();
    // After every change of the selected range.
    void selectionChanged();

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    // Blank pixels around the rows, as a plain-text edit leaves around its document.
    static constexpr int kMargin = 3;

    // Metrics of the font and the rows; the row table at the viewport's width. The first
    // row on screen keeps the character it starts with when the rows change.
    void updateMetrics();
    void relayout();
    void updateScrollRange();
    // The rows that fit the viewport whole; at least 1.
    int fullRowsShown() const;
    // The row that holds position (its start, or a character or line end in it).
    qsizetype rowOf(qsizetype position) const;
    // The characters of row shown on screen: [start, end), the line break left out.
    qsizetype rowEnd(qsizetype row) const;
    void scrollRows(int rows);
    void setSelectionRange(qsizetype anchor, qsizetype cursor);
    // The drag's end follows the pointer: the gap nearest to it, rows above or below the
    // view included.
    void dragTo(const QPoint& viewportPoint);
    // The word or number around the character at position, or that one character.
    void selectWordAt(qsizetype position);

    QString text_;
    std::vector<qsizetype> rowStarts_{0};
    qsizetype columns_ = 1;
    qreal advance_ = 1;   // the width of a cell
    int rowHeight_ = 1;
    int ascent_ = 0;
    qsizetype anchor_ = 0;  // where the selection started
    qsizetype cursor_ = 0;  // where it ends, moved by dragging and Shift
    qsizetype markFrom_ = 0;  // the link mark; none when markTo_ <= markFrom_
    qsizetype markTo_ = 0;
    bool dragging_ = false;
    QPoint lastDragPoint_;
    QBasicTimer autoScroll_;
};
