#pragma once
// Marks on a text pane: the characters that changed, drawn alike in both programs (the
// characters a damaged bit string decodes otherwise in huffman, the characters an edit of the
// packed bytes changed in rle).

#include <QColor>
#include <QtGlobal>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

class QPlainTextEdit;

// A stretch of characters: its first one and how many.
using TextMark = std::pair<qsizetype, qsizetype>;

// The background of a changed character.
QColor ChangedTextColor();

// Shows marks (document positions, ascending) on edit in place of any marks it showed;
// none clears them. The text itself is not touched, nor its undo history.
void ShowTextMarks(QPlainTextEdit* edit, std::span<const TextMark> marks);

// The characters of after that differ from before at the same place, and those past its
// end, joined into stretches: a character inserted or removed shifts the rest, and the
// marks show it.
std::vector<TextMark> DifferingMarks(std::u16string_view before, std::u16string_view after);
