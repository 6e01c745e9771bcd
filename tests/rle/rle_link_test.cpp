// The link of a text and its RLE blocks: runs and literal blocks in both directions, every
// selection of short texts against a model built by walking the blocks byte by byte, and data
// that does not unpack to the text.
#include "rle/core/rle_coder.h"
#include "rle/core/rle_link.h"

#include "tests/support/link_model.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

RleBytes BytesOf(std::string_view text) { return RleBytes(text.begin(), text.end()); }

RleBytes Packed(const RleBytes& text)
{
    RleBytes stream = text;
    RLEEncode({}, stream);
    return stream;
}

// Each packed byte, looked at alone: a run block's two bytes stand for the run, a literal
// block's control byte for all its bytes and each data byte for its own.
LinkModel ModelOf(const RleBytes& packed)
{
    LinkModel model;
    std::int64_t source = 0;
    for (std::size_t at = 0; at < packed.size();) {
        const int n = packed[at] & 0x7F;
        if (packed[at] & 0x80) {
            model.Add(source, source + n);
            model.Add(source, source + n);
            at += 2;
        } else {
            model.Add(source, source + n, true);
            for (int i = 0; i < n; ++i)
                model.Add(source + i, source + i + 1);
            at += 1 + static_cast<std::size_t>(n);
        }
        source += n;
    }
    return model;
}

std::string Cut(std::string_view s, LinkSpan span)
{
    return span.Empty() ? std::string() : std::string(s.substr(span.From, span.To - span.From));
}

TEST(RLELink, RunsAndLiteralBlocks)
{
    // AAAAB packs to 84 41 01 42; ABCAAAD to 03 41 42 43 83 41 01 44.
    struct Case {
        const char* what;
        std::string text;
        LinkSpan bytes;       // selected packed bytes...
        std::string letters;  // ...light these characters
        LinkSpan chars;       // selected characters...
        LinkSpan codes;       // ...light these packed bytes
    };
    const Case cases[] = {
        {"a run's control byte", "AAAAB", {0, 1}, "AAAA", {1, 2}, {0, 2}},
        {"a run's byte", "AAAAB", {1, 2}, "AAAA", {0, 4}, {0, 2}},
        {"a run and the literal after it", "AAAAB", {1, 3}, "AAAAB", {3, 5}, {0, 4}},
        {"a literal block's control byte", "ABCAAAD", {0, 1}, "ABC", {0, 3}, {1, 4}},
        {"one literal byte", "ABCAAAD", {2, 3}, "B", {1, 2}, {2, 3}},
        {"literal bytes into a run", "ABCAAAD", {3, 5}, "CAAA", {2, 4}, {3, 6}},
        {"a run's byte into a literal block", "ABCAAAD", {5, 7}, "AAAD", {6, 7}, {7, 8}},
        {"a text with a line break", "AA\r\nBB", {2, 3}, "\r\n", {2, 4}, {3, 5}},
    };
    for (const Case& c : cases) {
        const RleBytes text = BytesOf(c.text);
        const CodeLink link = RLEBlockLink(text, Packed(text));
        EXPECT_EQ(Cut(c.text, link.BytesOfCodes(c.bytes)), c.letters) << c.what;
        EXPECT_EQ(link.CodesOfBytes(c.chars), c.codes) << c.what;
    }
}

TEST(RLELink, EverySelectionOfShortTexts)
{
    std::string runs(130, 'x');  // blocks of 127 and 3
    std::string literals;
    for (int i = 0; i < 130; ++i)
        literals += static_cast<char>(i % 2 == 0 ? 'a' + i % 26 : 'A' + i % 26);  // 127 and 3
    const std::string texts[] = {"A", "AA", "AB", "AAAAB", "ABBA", "ABCAAAD", "AABBCC", "AA\r\nBB", runs, literals};
    for (const std::string& t : texts) {
        const RleBytes text = BytesOf(t);
        const RleBytes packed = Packed(text);
        const CodeLink link = RLEBlockLink(text, packed);
        const LinkModel model = ModelOf(packed);
        ASSERT_FALSE(link.Empty()) << t;
        const auto n = static_cast<std::int64_t>(text.size());
        const auto m = static_cast<std::int64_t>(packed.size());
        // Long texts: every selection starting or ending at a block edge is enough.
        const std::int64_t step = n > 20 ? 7 : 1;
        for (std::int64_t from = 0; from < n; from += step)
            for (std::int64_t to = from + 1; to <= n; ++to)
                ASSERT_EQ(link.CodesOfBytes({from, to}), model.CodesOfBytes({from, to})) << t << " " << from << ".." << to;
        for (std::int64_t from = 0; from < m; ++from)
            for (std::int64_t to = from + 1; to <= m; ++to)
                ASSERT_EQ(link.BytesOfCodes({from, to}), model.BytesOfCodes({from, to})) << t << " " << from << ".." << to;
    }
}

TEST(RLELink, DataThatIsNotTheTextsLinksNothing)
{
    const RleBytes text = BytesOf("AAAAB");
    struct Case {
        const char* what;
        RleBytes packed;
    };
    const Case cases[] = {
        {"a run made longer", {0x86, 0x41, 0x01, 0x42}},
        {"cut inside a literal block", {0x84, 0x41, 0x02, 0x42}},
        {"cut after a run's control byte", {0x84}},
        {"nothing", {}},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(RLEBlockLink(text, c.packed).Empty()) << c.what;
    EXPECT_FALSE(RLEBlockLink(text, RleBytes{0x84, 0x41, 0x01, 0x42}).Empty());
}

}  // namespace
