/*
 * Checks the conversion between text and Windows-1251 bytes both ways, first for single
 * characters, then for whole texts. Text to bytes writes a line end as CR LF and puts "?" where
 * the code page has no character; bytes to text reads CR LF, CR or LF as "\n" and stops at a zero
 * byte. The repertoire function makes the same "?" replacement but stays in text.
 */
#include "common/text/cp1251.h"

#include <gtest/gtest.h>

using Bytes = std::vector<std::uint8_t>;

TEST(Cp1251, EveryByteSurvivesTheRoundTrip)
{
    // Zero is left out because it ends the text; LF and CR because either alone becomes "\n",
    // which goes back as the two bytes 0D 0A.
    for (int b = 1; b < 256; ++b) {
        if (b == 10 || b == 13)
            continue;
        const Bytes one{static_cast<std::uint8_t>(b)};
        EXPECT_EQ(MemoTextToBytes(BytesToMemoText(one)), one) << b;
    }
    // The code page assigns no character to 0x98; giving it U+0098 lets it pass the loop above.
    EXPECT_EQ(Cp1251ToChar(0x98).unicode(), 0x0098);
    EXPECT_EQ(Cp1251ToChar(0xC0).unicode(), 0x0410); // А
    EXPECT_EQ(Cp1251ToChar(0xB9).unicode(), 0x2116); // №
    EXPECT_EQ(CharToCp1251(u'я'), 0xFF);
    EXPECT_EQ(CharToCp1251(u'€'), 0x88);
    EXPECT_EQ(CharToCp1251(u'ä'), -1);
}

TEST(Cp1251, MemoTextToBytes)
{
    struct Case {
        QString text;
        Bytes bytes;
    };
    // "\r\n" counts as one line end and a lone "\r" as another, so "A\r\nB\rC" gets two CR LF
    // pairs. The emoji is a surrogate pair, two QChars.
    const Case cases[] = {
        {QString(), {}},
        {QStringLiteral("AAAAB"), {0x41, 0x41, 0x41, 0x41, 0x42}},
        {QStringLiteral("AA\nBB"), {0x41, 0x41, 0x0D, 0x0A, 0x42, 0x42}},
        {QStringLiteral("A\r\nB\rC"), {0x41, 0x0D, 0x0A, 0x42, 0x0D, 0x0A, 0x43}},
        {QStringLiteral("a\u2029b"), {0x61, 0x0D, 0x0A, 0x62}},
        {QStringLiteral("\n"), {0x0D, 0x0A}},
        {QStringLiteral("Привет"), {0xCF, 0xF0, 0xE8, 0xE2, 0xE5, 0xF2}},
        {QStringLiteral("ä€"), {'?', 0x88}},
        {QString::fromUtf8("x\xF0\x9F\x98\x80y"), {'x', '?', 'y'}}, // one emoji, one "?"
    };
    for (const Case& c : cases)
        EXPECT_EQ(MemoTextToBytes(c.text), c.bytes) << c.text.toStdString();
}

TEST(Cp1251, BytesToMemoText)
{
    struct Case {
        Bytes bytes;
        QString text;
    };
    // Only CR followed by LF is joined, so {0x0A, 0x0D} gives two line ends.
    const Case cases[] = {
        {{}, QString()},
        {{0x41, 0x0D, 0x0A, 0x42}, QStringLiteral("A\nB")},
        {{0x41, 0x0D, 0x42, 0x0A, 0x43}, QStringLiteral("A\nB\nC")},
        {{0x0A, 0x0D}, QStringLiteral("\n\n")},
        {{0x41, 0x00, 0x42}, QStringLiteral("A")},
        {{0x00}, QString()},
        {{0xCF, 0xF0, 0xE8}, QStringLiteral("При")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BytesToMemoText(c.bytes), c.text);
}

TEST(Cp1251, RepertoireReplacesWhatTheCodePageCannotHold)
{
    EXPECT_EQ(ToCp1251Repertoire(QStringLiteral("Ёж ä\n€")), QStringLiteral("Ёж ?\n€"));
    EXPECT_EQ(ToCp1251Repertoire(QString::fromUtf8("\xF0\x9F\x98\x80")), QStringLiteral("?"));
}
