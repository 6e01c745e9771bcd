#pragma once
// TzqRichEdit: a rich-text edit whose singleLine setting makes it one line high, without
// wrapping or scroll bars, and deaf to Return. TzqHideRichEdit: the read-only rich-text
// viewer built on it that never shows a text caret. Selection with the mouse and the
// keyboard, copying (Ctrl+C) and scrolling by scroll bar and wheel work as in QTextEdit;
// Up and Down scroll the view by exactly one line of text at once, whatever its height
// (with Shift they extend the selection as well).

#include <QTextEdit>

class TzqRichEdit : public QTextEdit {
    Q_OBJECT
    Q_PROPERTY(bool singleLine READ singleLine WRITE setSingleLine)
public:
    explicit TzqRichEdit(QWidget* parent = nullptr);

    bool singleLine() const { return singleLine_; }
    void setSingleLine(bool on);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applySingleLineHeight();

    bool singleLine_ = false;
};

class TzqHideRichEdit : public TzqRichEdit {
    Q_OBJECT
public:
    explicit TzqHideRichEdit(QWidget* parent = nullptr);

    // Scrolls so that the next (down) or previous (up) line of text starts at the top of
    // the view; nothing happens at either end.
    void scrollOneLine(bool down);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
};
