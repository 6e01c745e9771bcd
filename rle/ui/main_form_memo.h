#pragma once
// TCp1251Memo: the text pane of rle's window. Its text is packed as Windows-1251 bytes, so
// every character that this code page cannot hold becomes "?" as it enters: when typed,
// composed by an input method, pasted or dropped. What the pupil sees is what gets packed,
// and each such change stays one ordinary undo step with the caret where the typing left it.

#include <QPlainTextEdit>

class TCp1251Memo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TCp1251Memo(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
};
