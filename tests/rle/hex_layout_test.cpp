// The hex editor's line layout at the data sizes a pupil meets: offsets as wide as the
// largest offset needs, hex bytes in groups, the characters last, and every x of a line
// landing on the byte drawn there.
#include "rle/ui/hex_layout.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

QFontMetrics EditorMetrics()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(16);
    font.setFixedPitch(true);
    return QFontMetrics(font);
}

TEST(HexLayout, OffsetDigitsFollowTheLargestOffset)
{
    struct Case {
        std::int64_t size;
        int digits;
    };
    // The caret may stand past the last byte, so a size of exactly 16^n needs n + 1 digits.
    const std::vector<Case> cases = {
        {0, 4},          {1 << 10, 4},         {0xFFFF, 4},     {0x10000, 5},
        {1 << 20, 6},    {(16 << 20) - 1, 6},  {16 << 20, 7},   {std::int64_t{1} << 31, 8},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HexLayout::OffsetDigitsFor(c.size), c.digits) << c.size;
}

TEST(HexLayout, ColumnsFollowEachOtherWithoutOverlap)
{
    const QFontMetrics metrics = EditorMetrics();
    const HexLayout smallest(metrics, HexLayout::OffsetDigitsFor(0));
    for (const std::int64_t size : {std::int64_t{1} << 10, std::int64_t{1} << 20, std::int64_t{16} << 20}) {
        SCOPED_TRACE(size);
        const int digits = HexLayout::OffsetDigitsFor(size);
        const HexLayout l(metrics, digits);
        const int cw = l.charWidth();
        ASSERT_GT(cw, 0);

        // The offset and its ":" end before the first hex cell, with a gap.
        const int offsetEnd = l.offsetX() + (digits + 1) * cw;
        EXPECT_GT(l.hexCell(0).left(), offsetEnd);
        for (int i = 0; i < kHexBytesPerLine; ++i) {
            EXPECT_EQ(l.hexCell(i).width(), 2 * cw) << i;
            EXPECT_EQ(l.hexDigit(i, 0).left(), l.hexCell(i).left()) << i;
            EXPECT_EQ(l.hexDigit(i, 1).left(), l.hexCell(i).left() + cw) << i;
            EXPECT_EQ(l.textCell(i).width(), cw) << i;
            if (i == 0)
                continue;
            // Bytes of a group touch; a new group starts after a gap.
            const int gap = l.hexCell(i).left() - (l.hexCell(i - 1).right() + 1);
            if (i % kHexBytesPerGroup == 0)
                EXPECT_GE(gap, 3) << i;
            else
                EXPECT_EQ(gap, 0) << i;
            EXPECT_EQ(l.textCell(i).left(), l.textCell(i - 1).right() + 1) << i;
        }
        EXPECT_GT(l.textCell(0).left(), l.hexCell(kHexBytesPerLine - 1).right() + 1);
        EXPECT_GT(l.contentWidth(), l.textCell(kHexBytesPerLine - 1).right());

        // Only the offset grows with the data: the rest of the line moves right by its digits.
        const int shift = (digits - smallest.offsetDigits()) * cw;
        EXPECT_EQ(l.hexCell(0).left(), smallest.hexCell(0).left() + shift);
        EXPECT_EQ(l.textCell(0).left(), smallest.textCell(0).left() + shift);
        EXPECT_EQ(l.contentWidth(), smallest.contentWidth() + shift);
    }
}

TEST(HexLayout, EveryPointOfALineHitsTheByteDrawnThere)
{
    const HexLayout l(EditorMetrics(), HexLayout::OffsetDigitsFor(16 << 20));
    for (int i = 0; i < kHexBytesPerLine; ++i) {
        for (const QRect& cell : {l.hexCell(i), l.textCell(i)}) {
            const HexColumn column = cell == l.hexCell(i) ? HexColumn::Hex : HexColumn::Text;
            for (const int x : {cell.left(), cell.center().x(), cell.right()}) {
                const HexHit hit = l.hitTest(x);
                EXPECT_EQ(hit.column, column) << i << " at " << x;
                EXPECT_EQ(hit.byteInLine, i) << i << " at " << x;
            }
        }
    }
    // Between and beyond the cells every x still lands on some byte, never going backwards.
    HexHit previous = l.hitTest(0);
    EXPECT_EQ(previous.column, HexColumn::Hex);
    EXPECT_EQ(previous.byteInLine, 0);
    for (int x = 1; x < l.contentWidth() + 20; ++x) {
        const HexHit hit = l.hitTest(x);
        const int order = (hit.column == HexColumn::Text ? kHexBytesPerLine : 0) + hit.byteInLine;
        const int previousOrder = (previous.column == HexColumn::Text ? kHexBytesPerLine : 0) + previous.byteInLine;
        EXPECT_TRUE(order == previousOrder || order == previousOrder + 1) << x;
        previous = hit;
    }
    EXPECT_EQ(previous.column, HexColumn::Text);
    EXPECT_EQ(previous.byteInLine, kHexBytesPerLine - 1);
}

}  // namespace
