#pragma once
// The link mark: the background that shows, in one pane, what the pupil's selection in the
// other pane stands for (the codes of selected letters, the letters of selected codes). Its
// own colour, apart from the selection's, so both can show at once.

#include "common/core/code_link.h"

#include <QColor>

class QPlainTextEdit;

inline const QColor kLinkMarkColour(255, 214, 130);

// Marks the characters of a text pane with an extra selection of the link colour (the
// pane's own selection and caret stay) and scrolls the mark's first line into view when it
// is out of sight; an empty span removes the mark. O(log of the text's blocks).
void SetMemoLinkMark(QPlainTextEdit* memo, LinkSpan characters);
// The characters the link mark covers; empty when there is none.
LinkSpan MemoLinkMark(const QPlainTextEdit* memo);
