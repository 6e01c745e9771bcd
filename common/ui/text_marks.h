#pragma once
// Marks on a text pane: the characters that changed, drawn alike in both programs (the
// characters a damaged bit string decodes otherwise in huffman, the characters an edit of the
// packed bytes changed in rle).

#include <QColor>
#include <QList>
#include <QTextEdit>
#include <QtGlobal>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

class QPlainTextEdit;

// The kinds of marks a text pane can show at once: each is set without touching the others,
// and a later kind paints over an earlier one where they meet.
enum class MarkKind { Changed = 1, Link = 2 };

// Replaces the marks of kind on edit with marks (extra selections), keeping those of other
// kinds; MarksOf gives them back.
void ReplaceMarks(QPlainTextEdit* edit, MarkKind kind, QList<QTextEdit::ExtraSelection> marks);
QList<QTextEdit::ExtraSelection> MarksOf(const QPlainTextEdit* edit, MarkKind kind);

// A stretch of characters: its first one and how many.
using TextMark = std::pair<qsizetype, qsizetype>;

// The background of a changed character.
QColor ChangedTextColor();

// Shows marks (document positions, ascending) on edit in place of any changed marks it
// showed; none clears them. The text itself is not touched, nor its undo history.
void ShowTextMarks(QPlainTextEdit* edit, std::span<const TextMark> marks);

// The characters of after that differ from before at the same place, and those past its
// end, joined into stretches: a character inserted or removed shifts the rest, and the
// marks show it.
std::vector<TextMark> DifferingMarks(std::u16string_view before, std::u16string_view after);
