#pragma once
// TCp1251Memo: the text pane of both windows. Its text is packed as Windows-1251 bytes, so
// every character that this code page cannot hold becomes "?" as it enters: when typed,
// composed by an input method, pasted or dropped. What the pupil sees is what gets packed,
// and each such change stays one ordinary undo step with the caret where the typing left it.

#include <QPlainTextEdit>

class TCp1251Memo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TCp1251Memo(QWidget* parent = nullptr);

    // Replaces the whole text (one step that clears the undo history, like setPlainText).
    // REQUIRES: text holds only characters of the code page and "\n" line breaks.
    void loadText(const QString& text);

    // The text exactly as the memo holds it, lines separated by "\n" (toPlainText() would
    // turn no-break spaces, the byte A0, into plain spaces).
    QString memoText() const;

protected:
    // The usual menu of a text field, with the zoom ("Масштаб") at its end.
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // Wrapping at word boundaries costs time quadratic in a word's length; a text holding a
    // very long word (an unpacked run, a pasted dump) is wrapped anywhere instead.
    void chooseWrapFor(const QString& incoming);
};
