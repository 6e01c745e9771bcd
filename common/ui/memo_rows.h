#pragma once
// How TzqHideMemo wraps its text into rows of a fixed number of character cells: every
// character takes one cell (a fixed-pitch font; tabs are not expanded), "\n" ends a line,
// and each line wraps greedily on its own:
//
//   - a row takes as much of the line as fits; if the rest of the line does not fit, the
//     row ends after the last space or dot that still fits, whichever comes later: a space
//     may stand in the cell just past the row's end (it hangs there unseen), a dot stays in
//     the row's cells. So space-separated numbers and dot-separated codes never break while
//     one fits a row, and every row of a dotted bit string but the last ends with its dot;
//   - a number or code longer than a row (no space or dot to break after) breaks exactly
//     where the row ends, as one long word does.
//
// Rows are kept as the index of their first character in the text. A line break belongs to
// the row it ends but is never shown; an empty line (and the empty text) is one empty row.

#include <QStringView>
#include <vector>

// Appends to rowStarts the start of every row of text[from, text.size()); from is 0 or the
// index just after a "\n". columns: the cells of a row, at least 1.
// Costs one pass over the characters; no allocation beyond the growing vector.
void AppendRowStarts(QStringView text, qsizetype from, qsizetype columns, std::vector<qsizetype>& rowStarts);

// The row starts of a whole text: AppendRowStarts from 0 into an empty vector. Never empty.
std::vector<qsizetype> WrapRows(QStringView text, qsizetype columns);
