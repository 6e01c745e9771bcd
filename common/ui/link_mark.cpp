/*
 * Sets and reads back one background mark in a text pane. SetMemoLinkMark clamps the span, scrolls
 * to it if needed and hands the list to ReplaceMarks; MemoLinkMark therefore returns the clamped
 * span, not the one requested.
 */
#include "common/ui/link_mark.h"

#include "common/ui/text_marks.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>

void SetMemoLinkMark(QPlainTextEdit* memo, LinkSpan characters)
{
    QList<QTextEdit::ExtraSelection> marks;
    // characterCount() includes the final paragraph separator, which is no text position to mark.
    const int size = memo->document()->characterCount() - 1;
    const auto from = static_cast<int>(std::clamp<std::int64_t>(characters.From, 0, size));
    // Clamping from below at from turns a reversed span into an empty one. In a text of 10
    // characters, 8 to 15 becomes 8 to 10, and 12 to 15 becomes empty.
    const auto to = static_cast<int>(std::clamp<std::int64_t>(characters.To, from, size));
    if (from < to) {
        QTextEdit::ExtraSelection mark;
        mark.cursor = QTextCursor(memo->document());
        mark.cursor.setPosition(from);
        mark.cursor.setPosition(to, QTextCursor::KeepAnchor);
        mark.format.setBackground(kLinkMarkColour);
        marks.append(mark);

        // The pane scrolls by visual lines: the block's first line plus the line inside it.
        const QTextBlock block = memo->document()->findBlock(from);
        int line = block.firstLineNumber();
        // A block not yet laid out has no lines; its first line number then has to do.
        if (const QTextLayout* layout = block.layout(); layout != nullptr && layout->lineCount() > 0) {
            const QTextLine inBlock = layout->lineForTextPosition(from - block.position());
            if (inBlock.isValid())
                line += inBlock.lineNumber();
        }
        QScrollBar* bar = memo->verticalScrollBar();
        if (line < bar->value() || line >= bar->value() + bar->pageStep())
            bar->setValue(line);
    }
    ReplaceMarks(memo, MarkKind::Link, std::move(marks));
}

LinkSpan MemoLinkMark(const QPlainTextEdit* memo)
{
    const QList<QTextEdit::ExtraSelection> marks = MarksOf(memo, MarkKind::Link);
    if (marks.isEmpty())
        return {};
    return {marks.front().cursor.selectionStart(), marks.front().cursor.selectionEnd()};
}
