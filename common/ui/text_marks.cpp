/*
 * Marks are extra selections whose format carries their kind as a number, so several kinds share
 * the edit's one list. DifferingMarks turns two texts into stretches, ShowTextMarks turns
 * stretches into coloured selections, and ReplaceMarks swaps those in for the old ones of their
 * kind. The edit holds all the state.
 */
#include "common/ui/text_marks.h"

#include <QList>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextEdit>

QColor ChangedTextColor()
{
    // Pink, apart from the link's amber: a pupil may see both in one pane.
    return QColor(255, 190, 200);
}

namespace {
// A selection without this property reads as 0, below both kinds, so ReplaceMarks keeps it, first
// in the list.
constexpr int kMarkKindProperty = QTextFormat::UserProperty + 1;
} // namespace

void ReplaceMarks(QPlainTextEdit* edit, MarkKind kind, QList<QTextEdit::ExtraSelection> marks)
{
    // Rebuilt in ascending kind to keep the painting order: new Changed marks (1) go in ahead of
    // the Link marks (2) already there.
    QList<QTextEdit::ExtraSelection> all;
    for (const QTextEdit::ExtraSelection& mark : edit->extraSelections())
        if (mark.format.intProperty(kMarkKindProperty) < static_cast<int>(kind))
            all.append(mark);
    for (QTextEdit::ExtraSelection& mark : marks)
        mark.format.setProperty(kMarkKindProperty, static_cast<int>(kind));
    all.append(marks);
    for (const QTextEdit::ExtraSelection& mark : edit->extraSelections())
        if (mark.format.intProperty(kMarkKindProperty) > static_cast<int>(kind))
            all.append(mark);
    edit->setExtraSelections(all);
}

QList<QTextEdit::ExtraSelection> MarksOf(const QPlainTextEdit* edit, MarkKind kind)
{
    QList<QTextEdit::ExtraSelection> marks;
    for (const QTextEdit::ExtraSelection& mark : edit->extraSelections())
        if (mark.format.intProperty(kMarkKindProperty) == static_cast<int>(kind))
            marks.append(mark);
    return marks;
}

void ShowTextMarks(QPlainTextEdit* edit, std::span<const TextMark> marks)
{
    QList<QTextEdit::ExtraSelection> selections;
    selections.reserve(static_cast<qsizetype>(marks.size()));
    QTextCharFormat format;
    format.setBackground(ChangedTextColor());
    // The count includes the closing paragraph separator: "abc" counts 4, so end is 3, and a mark
    // {2, 5} is cut to {2, 1}.
    const int end = edit->document()->characterCount() - 1;
    for (const auto& [start, length] : marks) {
        if (length <= 0 || start >= end)
            continue;
        QTextCursor cursor(edit->document());
        cursor.setPosition(static_cast<int>(start));
        cursor.setPosition(static_cast<int>(std::min<qsizetype>(start + length, end)), QTextCursor::KeepAnchor);
        selections.append({cursor, format});
    }
    ReplaceMarks(edit, MarkKind::Changed, std::move(selections));
}

std::vector<TextMark> DifferingMarks(std::u16string_view before, std::u16string_view after)
{
    std::vector<TextMark> marks;
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (i < before.size() && before[i] == after[i])
            continue;
        const auto at = static_cast<qsizetype>(i);
        // "abcd" turned into "axyd" gives {1, 2}: the y at 2 touches the stretch {1, 1} and
        // lengthens it. Characters merely cut from the end leave no mark.
        if (!marks.empty() && marks.back().first + marks.back().second == at)
            ++marks.back().second;
        else
            marks.emplace_back(at, 1);
    }
    return marks;
}
