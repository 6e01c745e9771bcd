// CodeLink on hand-built pieces: separators, pieces of no bytes, literal pieces, and the
// translation between memo characters and text bytes around CR LF pairs.
#include "common/core/code_link.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace {

std::vector<std::uint8_t> BytesOf(std::string_view s) { return {s.begin(), s.end()}; }

// "a.bc..d" style: pieces of 1, 2 and 1 bytes with codes of 1, 2, 0 and 1 positions (the
// third piece, of no bytes, stands for nothing, as LZW's reset code does).
CodeLink Dotted()
{
    static const std::vector<std::uint8_t> text = BytesOf("abcd");
    CodeLink link(text, 1);
    link.AddPiece(1, 1);  // a   at 0
    link.AddPiece(2, 2);  // bc  at 2..3
    link.AddPiece(0, 3);  // --- at 5..7 (reset)
    link.AddPiece(1, 1);  // d   at 9
    return link;
}

TEST(CodeLink, CodesToBytes)
{
    struct Case {
        LinkSpan codes;
        LinkSpan bytes;
    };
    const Case cases[] = {
        {{0, 1}, {0, 1}},   // a
        {{1, 2}, {}},       // the dot after it
        {{1, 3}, {1, 3}},   // a dot and part of bc: all of bc
        {{3, 4}, {1, 3}},
        {{0, 10}, {0, 4}},
        {{5, 8}, {}},       // the reset code stands for no byte
        {{4, 9}, {}},       // dots and the reset code only
        {{4, 10}, {3, 4}},
        {{-5, 100}, {0, 4}},
        {{3, 3}, {}},
    };
    const CodeLink link = Dotted();
    for (const Case& c : cases) {
        const LinkSpan got = link.BytesOfCodes(c.codes);
        EXPECT_EQ(got.Empty() ? LinkSpan{} : got, c.bytes) << c.codes.From << ".." << c.codes.To;
    }
}

TEST(CodeLink, BytesToCodesAndClicks)
{
    const CodeLink link = Dotted();
    EXPECT_EQ(link.CodesOfBytes({0, 1}), (LinkSpan{0, 1}));
    EXPECT_EQ(link.CodesOfBytes({2, 3}), (LinkSpan{2, 4}));
    EXPECT_EQ(link.CodesOfBytes({2, 4}), (LinkSpan{2, 10}));  // the reset code lies between
    EXPECT_EQ(link.CodesOfBytes({3, 4}), (LinkSpan{9, 10}));
    EXPECT_TRUE(link.CodesOfBytes({4, 9}).Empty());
    EXPECT_TRUE(link.CodesOfBytes({1, 1}).Empty());
    EXPECT_EQ(link.CodeSize(), 10);
    EXPECT_EQ(link.SourceSize(), 4);

    // A click: the position after the gap, else the one before; between two dots nothing.
    EXPECT_EQ(link.BytesOfClick(0), (LinkSpan{0, 1}));
    EXPECT_EQ(link.BytesOfClick(1), (LinkSpan{0, 1}));
    EXPECT_EQ(link.BytesOfClick(2), (LinkSpan{1, 3}));
    EXPECT_EQ(link.BytesOfClick(10), (LinkSpan{3, 4}));
    EXPECT_TRUE(link.BytesOfClick(11).Empty());
    EXPECT_TRUE(CodeLink().BytesOfClick(0).Empty());
    EXPECT_TRUE(CodeLink().CodesOfBytes({0, 1}).Empty());
}

TEST(CodeLink, LiteralPieces)
{
    // 02 41 42 | 83 43: a literal block of AB and a run of three C.
    const std::vector<std::uint8_t> text = BytesOf("ABCCC");
    CodeLink link(text, 0);
    link.AddPiece(2, 3, true);
    link.AddPiece(3, 2);
    struct Case {
        LinkSpan codes;
        LinkSpan bytes;
    };
    const Case forward[] = {
        {{0, 1}, {0, 2}}, {{1, 2}, {0, 1}}, {{2, 3}, {1, 2}}, {{1, 3}, {0, 2}},
        {{2, 4}, {1, 5}}, {{4, 5}, {2, 5}}, {{0, 5}, {0, 5}},
    };
    for (const Case& c : forward)
        EXPECT_EQ(link.BytesOfCodes(c.codes), c.bytes) << c.codes.From << ".." << c.codes.To;
    const Case backward[] = {
        {{1, 2}, {0, 1}}, {{2, 3}, {1, 2}}, {{1, 3}, {0, 2}}, {{2, 5}, {1, 3}}, {{3, 5}, {3, 4}}, {{3, 5}, {2, 5}},
    };
    for (const Case& c : backward)
        EXPECT_EQ(link.CodesOfBytes(c.bytes), c.codes) << c.bytes.From << ".." << c.bytes.To;
}

TEST(CodeLink, MemoCharactersAndBytes)
{
    // The memo shows a, b, two line breaks, c, a lone CR and d; the bytes hold each line
    // break as CR LF, and the lone CR is one character like any other byte.
    const std::vector<std::uint8_t> text = BytesOf("ab\r\n\r\nc\rd");
    const CodeLink link(text, 0);
    struct Case {
        LinkSpan memo;
        LinkSpan bytes;
    };
    const Case both[] = {
        {{0, 1}, {0, 1}}, {{1, 3}, {1, 4}}, {{2, 3}, {2, 4}}, {{3, 4}, {4, 6}},
        {{2, 4}, {2, 6}}, {{4, 5}, {6, 7}}, {{5, 7}, {7, 9}}, {{0, 7}, {0, 9}},
    };
    for (const Case& c : both) {
        EXPECT_EQ(link.BytesOfMemo(c.memo), c.bytes) << c.memo.From << ".." << c.memo.To;
        EXPECT_EQ(link.MemoOfBytes(c.bytes), c.memo) << c.bytes.From << ".." << c.bytes.To;
    }
    // Either byte of a pair is the one character.
    EXPECT_EQ(link.MemoOfBytes({3, 4}), (LinkSpan{2, 3}));
    EXPECT_EQ(link.MemoOfBytes({3, 5}), (LinkSpan{2, 4}));
    EXPECT_TRUE(link.MemoOfBytes({}).Empty());
}

}  // namespace
