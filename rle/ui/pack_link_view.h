#pragma once
// TPackLinkView: ties rle's text to its packed bytes through the last pack. Selecting bytes
// in the hex view (or clicking one) marks the characters they encode, a block's control byte
// all of its block's; selecting characters marks their bytes in the hex view and their
// numbers in the code line, which keeps them marked when it switches notation. An edit of the
// packed bytes or of the text switches the link off until the next pack; an edit of the bytes
// is told in the text's status line.

#include "common/core/code_link.h"

#include <QObject>

class HexEditor;
class QAbstractButton;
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

signals:
    // The link went off or on.
    void linkChanged();

private:
    void Drop(bool byEdit);
    void ClearMarks();
    void TextSelectionChanged();
    void BytesSelectionChanged();
    // The code line was rewritten (in the other notation): its mark again.
    void CodeLineRewritten();
    // Marks the numbers of bytes [from, to) in the code line.
    void MarkCodeLine(LinkSpan bytes);
    // The positions in the code line of bytes [from, to).
    std::int64_t CodeLineStep() const;
    LinkSpan CodeLineOfBytes(LinkSpan bytes) const;

    QPlainTextEdit* text_;
    HexEditor* bytes_;
    TzqHideMemo* codeLine_;
    QAbstractButton* hexButton_;
    CodeLink link_;
    bool offByEdit_ = false;
    // The bytes the code line marks: what a rewrite of the code line restores.
    LinkSpan codeLineBytes_;
};
