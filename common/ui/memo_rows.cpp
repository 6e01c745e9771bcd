#include "common/ui/memo_rows.h"

#include <algorithm>

void AppendRowStarts(QStringView text, qsizetype from, qsizetype columns, std::vector<qsizetype>& rowStarts)
{
    columns = std::max<qsizetype>(columns, 1);
    const char16_t* const chars = text.utf16();
    const qsizetype size = text.size();
    qsizetype lineStart = from;
    while (true) {
        // The line's end, found with the library's vectorised search: text of millions of
        // characters is mostly one long line.
        qsizetype lineEnd = text.indexOf(u'\n', lineStart);
        if (lineEnd < 0)
            lineEnd = size;
        qsizetype row = lineStart;
        rowStarts.push_back(row);
        while (lineEnd - row > columns) {
            // The last gap to break at: after a space in the cells of the row or just past
            // them (a space in the row's first cell does not count, or the row would hold
            // nothing but it), or after a dot in the row's cells. Scanning back from the
            // row's end costs about the length of the last number or code.
            const qsizetype last = row + columns;
            qsizetype p = last;
            while (p >= row && !((chars[p] == u' ' && p > row) || (chars[p] == u'.' && p < last)))
                --p;
            row = p >= row ? p + 1 : last;
            // A space that ends the line hangs on its row instead of opening an empty one.
            if (row == lineEnd)
                break;
            rowStarts.push_back(row);
        }
        if (lineEnd == size)
            return;
        lineStart = lineEnd + 1;
    }
}

std::vector<qsizetype> WrapRows(QStringView text, qsizetype columns)
{
    std::vector<qsizetype> rowStarts;
    // Enough for a text of full rows without line breaks, the form of a long code line.
    rowStarts.reserve(static_cast<std::size_t>(text.size() / std::max<qsizetype>(columns, 1) + 1));
    AppendRowStarts(text, 0, columns, rowStarts);
    return rowStarts;
}
