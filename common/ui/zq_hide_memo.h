#pragma once
// TzqHideMemo: a read-only plain-text viewer that never shows a text caret. Selection with
// the mouse and the keyboard, copying (Ctrl+C) and scrolling by scroll bar and wheel work as
// in QPlainTextEdit; Up and Down scroll the view by exactly one line at once (with Shift
// they extend the selection as well).

#include <QPlainTextEdit>

class TzqHideMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TzqHideMemo(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
};
