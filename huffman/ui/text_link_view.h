#pragma once
// TTextLinkView: ties the two memos of the main window through the last pack. Selecting
// characters in the text marks the codes they became in the bit string; a click or a
// selection in the bit string marks the characters its codes stand for (a dot stands for
// none). The marks have a colour of their own and scroll into view; the memos' selections
// stay the pupil's. The link follows the text as it was packed: a change of the text or of
// the bit string removes the marks until the next pack.

#include "common/core/code_link.h"

#include <QObject>

class QPlainTextEdit;
class TzqHideMemo;

class TTextLinkView : public QObject {
    Q_OBJECT
public:
    TTextLinkView(QPlainTextEdit* text, TzqHideMemo* codes, QObject* parent = nullptr);

    // Links the panes by link from now on (REQUIRES: the bit string of this pack is shown,
    // the text unchanged since it was packed); nothing is marked until the pupil selects.
    void Follow(CodeLink link);
    // Removes the marks and the link.
    void Drop();
    bool Linked() const { return !link_.Empty(); }

private:
    void TextSelectionChanged();
    void CodesSelectionChanged();
    void ClearMarks();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:

    QPlainTextEdit* text_;
    TzqHideMemo* codes_;
    CodeLink link_;
};
