// The link of a typed text and its bit string, by each method: the worked example in both
// directions, every selection of short texts against a model built by coding each character
// on its own, line breaks, and LZW codes that stand for several characters.
#include "huffman/core/prefix_codes.h"
#include "huffman/core/prefix_state.h"
#include "huffman/core/text_link.h"
#include "huffman/core/text_pack.h"

#include "tests/support/link_model.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes BytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }

std::string Cut(std::string_view s, LinkSpan span)
{
    return span.Empty() ? std::string() : std::string(s.substr(span.From, span.To - span.From));
}

struct Packed {
    std::string shown;
    CodeLink link;
    LinkModel model;  // each character coded on its own by the code table
};

Packed PackPrefix(const Bytes& text, int method)
{
    PrefixCoderState state;
    BuildCodes(state, text, method);
    Packed p;
    p.shown = PackTextByCodes(state, text).Packed;
    p.link = PrefixTextLink(text, p.shown);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i > 0)
            p.model.Add(0, 0);  // the dot
        for (std::size_t bit = 0; bit < state.CodeTable[text[i]].size(); ++bit)
            p.model.Add(static_cast<std::int64_t>(i), static_cast<std::int64_t>(i) + 1);
    }
    return p;
}

Packed PackLZW(const Bytes& text, bool varLength, bool sym256)
{
    LZWTables tables;
    LZWTrace trace;
    Packed p;
    p.shown = PackTextByLZW(tables, text, varLength, sym256, &trace).Bits;
    p.link = LZWTextLink(text, trace);
    for (std::size_t row = 0; row < trace.Rows.size(); ++row) {
        const LZWTraceRow& r = trace.Rows[row];
        if (row > 0)
            p.model.Add(0, 0);
        const std::int64_t length = r.IsReset() ? 0 : r.Length;
        for (int bit = 0; bit < r.Width; ++bit)
            p.model.Add(r.Position, r.Position + length);
    }
    return p;
}

// Every selection of the text and every selection of the bit string agree with the model.
void ExpectAllSelectionsMatch(const Packed& p, std::size_t textSize, const std::string& what)
{
    ASSERT_FALSE(p.link.Empty()) << what;
    ASSERT_EQ(p.model.Size(), static_cast<std::int64_t>(p.shown.size())) << what;
    const auto n = static_cast<std::int64_t>(textSize);
    for (std::int64_t from = 0; from < n; ++from)
        for (std::int64_t to = from + 1; to <= n; ++to)
            ASSERT_EQ(p.link.CodesOfBytes({from, to}), p.model.CodesOfBytes({from, to})) << what << " text " << from << ".." << to;
    const auto m = static_cast<std::int64_t>(p.shown.size());
    for (std::int64_t from = 0; from < m; ++from)
        for (std::int64_t to = from + 1; to <= m; ++to) {
            const LinkSpan got = p.link.BytesOfCodes({from, to});
            ASSERT_EQ(got.Empty() ? LinkSpan{} : got, p.model.BytesOfCodes({from, to})) << what << " codes " << from << ".." << to;
        }
}

TEST(TextLink, AbracadabraByEachMethod)
{
    const Bytes lower = BytesOf("abracadabra");
    const Bytes upper = BytesOf("ABRACADABRA");
    struct Case {
        const char* method;
        std::string source;
        Packed packed;
        LinkSpan chars;       // selected characters...
        std::string codes;    // ...light these codes
        LinkSpan bits;        // selected bits...
        std::string letters;  // ...light these characters
    };
    const Case cases[] = {
        // 1.01.000.1.0010.1.0011.1.01.000.1
        {"Huffman", "abracadabra", PackPrefix(lower, 0), {1, 4}, "01.000.1", {3, 6}, "br"},
        {"Huffman, one letter", "abracadabra", PackPrefix(lower, 0), {4, 5}, "0010", {18, 19}, "d"},
        {"Huffman, a dot alone", "abracadabra", PackPrefix(lower, 0), {0, 0}, "", {4, 5}, ""},
        // 0.10.110.0.1110.0.1111.0.10.110.0
        {"Shannon-Fano", "abracadabra", PackPrefix(lower, 1), {0, 3}, "0.10.110", {7, 12}, "rac"},
        // Growing codes over the letters present, A B R A C A D AB RA:
        // 000.001.010.000.0011.0000.0100.0101.0111
        {"LZW, a code of two letters", "ABRACADABRA", PackLZW(upper, true, false), {8, 9}, "0101", {31, 32}, "AB"},
        {"LZW, a selection in two codes", "ABRACADABRA", PackLZW(upper, true, false), {8, 10}, "0101.0111",
         {34, 37}, "ABRA"},
        {"LZW, codes of one width", "ABRACADABRA", PackLZW(upper, false, false), {9, 11}, "0111", {0, 9}, "AB"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Cut(c.packed.shown, c.packed.link.CodesOfBytes(c.chars)), c.codes) << c.method;
        EXPECT_EQ(Cut(c.source, c.packed.link.BytesOfCodes(c.bits)), c.letters) << c.method;
    }
}

TEST(TextLink, EverySelectionOfShortTexts)
{
    const Bytes texts[] = {
        BytesOf("abracadabra"), BytesOf("aaaa"), BytesOf("ab"), BytesOf("a"),
        BytesOf("two\r\nlines\r\n"), BytesOf("abababababababab"), BytesOf("\xE1\xF0\xE0 \xE1\xF0\xE0"),
    };
    for (const Bytes& text : texts) {
        const std::string name(text.begin(), text.end());
        ExpectAllSelectionsMatch(PackPrefix(text, 0), text.size(), "Huffman " + name);
        ExpectAllSelectionsMatch(PackPrefix(text, 1), text.size(), "Shannon-Fano " + name);
        for (const bool varLength : {true, false})
            for (const bool sym256 : {true, false})
                ExpectAllSelectionsMatch(PackLZW(text, varLength, sym256), text.size(), "LZW " + name);
    }
}

TEST(TextLink, LineBreakIsOneMemoCharacter)
{
    // The memo shows "ab", a line break and "a": the bytes a b CR LF a.
    const Bytes text = BytesOf("ab\r\na");
    const Packed p = PackPrefix(text, 0);
    // Codes: a 0 or so; whatever they are, the line break's two codes are one character's.
    const LinkSpan breakCodes = p.link.CodesOfMemo({2, 3});
    EXPECT_EQ(breakCodes, p.link.CodesOfBytes({2, 4}));
    // Selecting only the CR's code, or only the LF's, lights the one line-break character.
    const LinkSpan crCode = p.link.CodesOfBytes({2, 3});
    const LinkSpan lfCode = p.link.CodesOfBytes({3, 4});
    EXPECT_EQ(p.link.MemoOfCodes(crCode), (LinkSpan{2, 3}));
    EXPECT_EQ(p.link.MemoOfCodes(lfCode), (LinkSpan{2, 3}));
    // After the break the memo is one character behind the bytes.
    EXPECT_EQ(p.link.MemoOfCodes(p.link.CodesOfBytes({4, 5})), (LinkSpan{3, 4}));
    EXPECT_EQ(p.link.CodesOfMemo({3, 4}), p.link.CodesOfBytes({4, 5}));
}

TEST(TextLink, MismatchedStringsLinkNothing)
{
    EXPECT_TRUE(PrefixTextLink(BytesOf("abc"), "1.0").Empty());
    EXPECT_TRUE(PrefixTextLink({}, "").Empty());
    // Only the first line counts (a second line is the restored tree's coding).
    EXPECT_FALSE(PrefixTextLink(BytesOf("ab"), "0.1\n01").Empty());
}

}  // namespace
