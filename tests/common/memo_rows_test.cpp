// The wrapping arithmetic of the plain-text viewer, without a widget: where the rows of a
// dotted bit string and of a line of numbers start at each width.
#include "common/ui/memo_rows.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

QStringList Rows(const QString& text, qsizetype columns)
{
    const std::vector<qsizetype> starts = WrapRows(text, columns);
    QStringList rows;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const qsizetype end = i + 1 < starts.size() ? starts[i + 1] : text.size();
        rows << text.mid(starts[i], end - starts[i]);
    }
    return rows;
}

// Around each dot of "101.0011.1" (dots at 3 and 8): one cell short of the dot, the dot in
// the row's last cell, the dot just past the row.
TEST(MemoRowsTest, DottedBitsWrapAfterADotAtEachWidthAroundIt)
{
    struct Case {
        qsizetype columns;
        QStringList rows;
    };
    const QString bits = QStringLiteral("101.0011.1");
    const std::vector<Case> cases = {
        {1, {"1", "0", "1", ".", "0", "0", "1", "1", ".", "1"}},
        {2, {"10", "1.", "00", "11", ".1"}},
        {3, {"101", ".", "001", "1.1"}},
        {4, {"101.", "0011", ".1"}},
        {5, {"101.", "0011.", "1"}},
        {6, {"101.", "0011.1"}},
        {8, {"101.", "0011.1"}},
        {9, {"101.0011.", "1"}},
        {10, {"101.0011.1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.columns << " columns");
        EXPECT_EQ(Rows(bits, c.columns), c.rows);
    }
}

// Every width of a long seeded bit string: the rows give the text back, no row is wider than
// the width, a row ends after a dot unless one code fills it, and the next code did not fit.
TEST(MemoRowsTest, CodesBreakOnlyWhenLongerThanARow)
{
    std::mt19937 random(11);
    QString bits;
    for (int code = 0; code < 400; ++code) {
        if (!bits.isEmpty())
            bits += QLatin1Char('.');
        for (int i = 1 + static_cast<int>(random() % 12); i > 0; --i)
            bits += QLatin1Char(random() & 1 ? '1' : '0');
    }
    for (qsizetype columns = 1; columns <= 40; ++columns) {
        SCOPED_TRACE(testing::Message() << columns << " columns");
        const QStringList rows = Rows(bits, columns);
        ASSERT_EQ(rows.join(QString()), bits);
        qsizetype start = 0;
        for (qsizetype i = 0; i + 1 < rows.size(); ++i) {
            const QString& row = rows[i];
            ASSERT_LE(row.size(), columns) << "row " << i;
            if (!row.endsWith(QLatin1Char('.'))) {
                // A piece of a code longer than the row: the row is full and holds no dot.
                ASSERT_EQ(row.size(), columns) << "row " << i;
                ASSERT_FALSE(row.contains(QLatin1Char('.'))) << "row " << i << ": " << row.toStdString();
            }
            qsizetype next = bits.indexOf(QLatin1Char('.'), start + row.size());
            next = next < 0 ? bits.size() : next + 1;
            ASSERT_GT(next - start, columns) << "row " << i << " had room for the next code";
            start += row.size();
        }
        ASSERT_LE(rows.last().size(), columns);
    }
}

// A line of numbers still wraps between the numbers, its space hanging past the row; a dot
// and a space in one line break at whichever comes later.
TEST(MemoRowsTest, SpacesAndDots)
{
    struct Case {
        const char* name;
        QString text;
        qsizetype columns;
        QStringList rows;
    };
    const std::vector<Case> cases = {
        {"space just past the row", "84 41 01 42", 5, {"84 41 ", "01 42"}},
        {"space in the row", "84 41 01 42", 7, {"84 41 ", "01 42"}},
        {"number longer than a row", "10000100 01", 5, {"10000", "100 ", "01"}},
        {"dot after the space", "84 1.01", 6, {"84 1.", "01"}},
        {"space after the dot", "1.01 84", 6, {"1.01 ", "84"}},
        {"each line on its own", "1.01.000\n84 41", 5, {"1.01.", "000\n", "84 41"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Rows(c.text, c.columns), c.rows);
    }
}

} // namespace
