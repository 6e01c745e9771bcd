#pragma once
// TPackLinkView: ties rle's text to its packed bytes through the last pack. Selecting bytes
// in the hex view (or clicking one) marks the characters they encode, a block's control byte
// all of its block's, and their numbers in the code line; selecting numbers in the code line
// (or clicking one: each number is one byte) marks their characters and their bytes in the
// hex view; selecting characters marks their bytes in the hex view and their numbers in the
// code line. Switching the code line's notation keeps the same bytes marked or selected there.
// An edit of the packed bytes or of the text switches the link off until the next pack; an
// edit of the bytes is told in the text's status line.

#include "common/core/code_link.h"

#include <QObject>

class HexEditor;
class QAbstractButton;
class QEvent;
class QPlainTextEdit;
class TzqHideMemo;

class TPackLinkView : public QObject {
    Q_OBJECT
public:
    // hexButton: down while the code line shows two hexadecimal digits a byte (else eight
    // binary ones).
    TPackLinkView(QPlainTextEdit* text, HexEditor* bytes, TzqHideMemo* codeLine, QAbstractButton* hexButton,
                  QObject* parent = nullptr);

    // Links by link from now on (REQUIRES: the hex view holds this pack's bytes, the text is
    // unchanged since); nothing is marked until the pupil selects.
    void Follow(CodeLink link);
    bool Linked() const { return !link_.Empty(); }
    // Whether the link is off because the packed bytes were edited after the pack.
    bool OffByEdit() const { return offByEdit_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // The link went off or on.
    void linkChanged();

private:
    void Drop(bool byEdit);
    void ClearMarks();
    void TextSelectionChanged();
    void BytesSelectionChanged();
    // A selection of numbers in the code line; an empty one (a click's) is taken on the
    // button's release, not when a press or a new text empties the selection.
    void CodeLineSelectionChanged();
    void CodeLineClicked();
    // What the code line's bytes are to the link: marked for another pane's selection,
    // selected by the pupil, or clicked (one number, no selection).
    enum class CodeLineRole { Marked, Selected, Clicked };
    // Marks the characters and the hex view's bytes of the code line's bytes.
    void MarkFromCodeLine(LinkSpan bytes, CodeLineRole role);
    // The code line was rewritten (in the other notation): its mark or selection again.
    void CodeLineRewritten();
    // Marks the numbers of bytes [from, to) in the code line.
    void MarkCodeLine(LinkSpan bytes);
    // The positions in the code line of bytes [from, to), and back: the bytes whose
    // numbers any of the positions [from, to) touch (a space between numbers touches none).
    std::int64_t CodeLineStep() const;
    LinkSpan CodeLineOfBytes(LinkSpan bytes) const;
    LinkSpan BytesOfCodeLine(LinkSpan positions) const;

    QPlainTextEdit* text_;
    HexEditor* bytes_;
    TzqHideMemo* codeLine_;
    QAbstractButton* hexButton_;
    CodeLink link_;
    bool offByEdit_ = false;
    // The bytes the code line marks, or that the pupil selected or clicked there: what a
    // rewrite of the code line restores.
    LinkSpan codeLineBytes_;
    CodeLineRole codeLineRole_ = CodeLineRole::Marked;
};
