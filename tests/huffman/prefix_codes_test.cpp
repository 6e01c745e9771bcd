// Coding by the code table, the packed tree, decoding by a tree, and the packed-bit forms
// against the text forms.
#include "common/core/core_error.h"
#include "huffman/core/bits.h"
#include "huffman/core/prefix_codes.h"
#include "huffman/core/prefix_packed.h"
#include "huffman/core/prefix_stats.h"
#include "tests/support/error_of.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes BytesOf(std::string_view text)
{
    return Bytes(text.begin(), text.end());
}

struct Decoded {
    Bytes bytes;
    DecodeOutcome outcome;
    bool operator==(const Decoded&) const = default;
};

Decoded DecodeText(std::string_view bits, const TCodeNode* root)
{
    Decoded d;
    d.outcome = DecodeByTree(bits, root, d.bytes);
    return d;
}

Decoded DecodePacked(const PackedBits& bits, const TCodeNode* root)
{
    Decoded d;
    d.outcome = DecodeByTreePacked(bits, root, d.bytes);
    return d;
}

// The whole road of a file through one method: codes, packed bits equal to the text form,
// the tree through its packed form, and both decoders back to the data.
void VerifyRoundTrip(const Bytes& data, int method, const std::string& what)
{
    PrefixCoderState s;
    BuildCodes(s, data, method);
    const std::string text = EncodeByCodes(s, data, false);
    const PackedBits packed = EncodeByCodesPacked(s, data);
    ASSERT_EQ(packed.bitCount, static_cast<std::int64_t>(text.size())) << what;
    ASSERT_EQ(packed, PackBitString(text)) << what;

    PrefixCoderState reader;
    const OwnedTree tree = UnpackTree(reader, PackTree(s.NodeList[0]));
    ASSERT_EQ(PackTree(tree.get()), PackTree(s.NodeList[0])) << what;
    const Decoded viaText = DecodeText(text, tree.get());
    const Decoded viaPacked = DecodePacked(packed, tree.get());
    ASSERT_EQ(viaText.outcome, DecodeOutcome::Complete) << what;
    ASSERT_EQ(viaText.bytes, data) << what;
    ASSERT_EQ(viaPacked, viaText) << what;
}

Bytes RandomData(std::mt19937& rng, std::size_t size, int kind)
{
    Bytes data(size);
    std::geometric_distribution<int> skew(kind == 1 ? 0.5 : 0.02);
    for (std::uint8_t& b : data) {
        switch (kind) {
        case 0: b = static_cast<std::uint8_t>(rng()); break;                                // flat
        case 1: b = static_cast<std::uint8_t>(std::min(skew(rng), 255)); break;             // very skewed
        case 2: b = static_cast<std::uint8_t>('a' + std::min(skew(rng), 25)); break;        // text-like
        default: b = static_cast<std::uint8_t>(rng() % 3 == 0 ? rng() : 'e'); break;        // one dominant
        }
    }
    return data;
}

} // namespace

TEST(EncodeByCodes, WorkedExamples)
{
    struct Case {
        std::string text;
        int method;
        std::string dotted;
        std::string plain;
    };
    const Case cases[] = {
        {"abracadabra", 0, "1.01.000.1.0010.1.0011.1.01.000.1", "10100010010100111010001"},
        {"abracadabra", 1, "0.10.110.0.1110.0.1111.0.10.110.0", "01011001110011110101100"},
        {"aaaa", 0, "0.0.0.0", "0000"},
        {"ab", 1, "0.1", "01"},
        {"a", 0, "0", "0"},
        {"", 0, "", ""},
    };
    for (const Case& c : cases) {
        PrefixCoderState s;
        BuildCodes(s, std::string_view(c.text), c.method);
        MemoryStream stream{BytesOf(c.text), 0};
        EXPECT_EQ(EncodeByCodes(s, stream, true), c.dotted) << c.text;
        EXPECT_EQ(stream.position, stream.Size());
        stream.position = 1;
        EXPECT_EQ(EncodeByCodes(s, stream, false), c.plain) << c.text; // always from the start
        EXPECT_EQ(BitString(EncodeByCodesPacked(s, stream.bytes)), c.plain) << c.text;
    }
}

TEST(PackTree, UnpacksToTheSameTreeAndCodes)
{
    const std::string abracadabra = "1011100101011000111011001000010110001001011000010";
    PrefixCoderState s;
    s.DistinctCount = 3;
    const OwnedTree tree = UnpackTree(s, abracadabra);
    EXPECT_EQ(s.DistinctCount, 8); // adds the five leaves
    EXPECT_EQ(PackTree(tree.get()), abracadabra);
    const Decoded d = DecodeText("10100010010100111010001", tree.get());
    EXPECT_EQ(d.bytes, BytesOf("abracadabra"));
    EXPECT_EQ(d.outcome, DecodeOutcome::Complete);

    // Codes of a restored tree equal those of the built one, for every method and text.
    for (const char* text : {"abracadabra", "aabbccdd", "aaaa", "ab", "Съешь же ещё этих мягких булок\r\n"}) {
        for (int method : {0, 1}) {
            PrefixCoderState built;
            BuildCodes(built, std::string_view(text), method);
            PrefixCoderState restored;
            const OwnedTree r = UnpackTree(restored, PackTree(built.NodeList[0]));
            AssignCodes(restored, r.get(), restored.DistinctCount == 1 ? "0" : "");
            EXPECT_EQ(restored.DistinctCount, built.DistinctCount) << text;
            for (int v = 0; v < 256; ++v) {
                if (built.SymbolCounts[v] > 0) {
                    EXPECT_EQ(restored.CodeTable[v], built.CodeTable[v]) << text << " " << v;
                }
            }
        }
    }
}

TEST(UnpackTree, OddAndDamagedForms)
{
    struct Case {
        const char* what;
        std::string packed;
        std::string error;      // "" when the form is accepted
        std::string repacked;   // when accepted
        int leaves;
    };
    const Case cases[] = {
        {"empty", "", "", "", 0},
        {"one leaf", "101100001", "", "101100001", 1},
        {"short leaf digits read as 0", "1011", "", "101100000", 1},
        {"any other character joins", "101100001101100010x", "", "1011000011011000100", 2},
        {"two leaves, no join", "101100001101100010", kBadPackedTreeMessage, "", 0},
        {"trailing join after the root", "10110000110110001000", kBadListIndexMessage, "", 0},
        {"starts with a join", "0", kBadListIndexMessage, "", 0},
        {"join with one node", "1011000010", kBadListIndexMessage, "", 0},
        {"dot among the digits", "1011.0001", kNotABitMessage, "", 0},
        {"digit 2 among the digits", "10110000211", kNotABitMessage, "", 0},
    };
    for (const Case& c : cases) {
        PrefixCoderState s;
        if (c.error.empty()) {
            const OwnedTree t = UnpackTree(s, c.packed);
            EXPECT_EQ(PackTree(t.get()), c.repacked) << c.what;
            EXPECT_EQ(s.DistinctCount, c.leaves) << c.what;
        } else {
            EXPECT_EQ(ErrorOf([&] { UnpackTree(s, c.packed); }), c.error) << c.what;
        }
    }
}

TEST(DecodeByTree, EdgeCasesInBothForms)
{
    PrefixCoderState s;
    BuildCodes(s, std::string_view("abracadabra"), 0);
    const TCodeNode* abra = s.NodeList[0];
    PrefixCoderState one;
    BuildCodes(one, std::string_view("aaaa"), 0);
    const TCodeNode* lone = one.NodeList[0];

    struct Case {
        const char* what;
        const TCodeNode* root;
        std::string bits;
        std::string bytes;
        DecodeOutcome outcome;
    };
    using enum DecodeOutcome;
    const std::string full = "10100010010100111010001";
    const Case cases[] = {
        {"whole text", abra, full, "abracadabra", Complete},
        {"empty", abra, "", "", Complete},
        {"cut after a whole code", abra, full.substr(0, 22), "abracadabr", Complete},
        {"cut inside a code", abra, full.substr(0, 21), std::string("abracadab") + '\0', StoppedInsideCode},
        {"one bit inside a code", abra, "0", std::string(1, '\0'), StoppedInsideCode},
        {"one-leaf tree", lone, "0000", "aaaa", Complete},
        {"one-leaf tree takes any bit", lone, "0101", "aaaa", Complete},
    };
    for (const Case& c : cases) {
        const Decoded want{BytesOf(c.bytes), c.outcome};
        EXPECT_EQ(DecodeText(c.bits, c.root), want) << c.what;
        EXPECT_EQ(DecodePacked(PackBitString(c.bits), c.root), want) << c.what;
    }

    // A character that is no bit inside a code ends decoding like the end of the data does.
    EXPECT_EQ(DecodeText("1.01", abra), (Decoded{Bytes{'a', 0}, StoppedInsideCode}));
    // Appends to what out already holds.
    Bytes out{'x'};
    DecodeByTree("01", abra, out);
    DecodeByTreePacked(PackBitString("01"), abra, out);
    EXPECT_EQ(out, BytesOf("xbb"));
    // Data without a tree cannot be decoded.
    EXPECT_EQ(ErrorOf([] { DecodeText("0", nullptr); }), kBadPackedTreeMessage);
    EXPECT_EQ(ErrorOf([] { DecodePacked(PackBitString("0"), nullptr); }), kBadPackedTreeMessage);
    EXPECT_EQ(DecodeText("", nullptr), (Decoded{{}, Complete}));
}

TEST(PackedCoding, RoundTripsAgreeWithTheTextForm)
{
    std::mt19937 rng(99);
    Bytes all(256 * 3);
    for (std::size_t i = 0; i < all.size(); ++i)
        all[i] = static_cast<std::uint8_t>(i);
    std::vector<std::pair<std::string, Bytes>> inputs = {
        {"empty", {}},
        {"one byte", {0x41}},
        {"long run", Bytes(100'000, 0x00)},
        {"two values", BytesOf("abababbbbbababaaaab")},
        {"all 256 values", all},
        {"abracadabra", BytesOf("abracadabra")},
    };
    for (int kind = 0; kind < 4; ++kind)
        for (std::size_t size : {7u, 63u, 64u, 65u, 1000u, 70'000u})
            inputs.emplace_back("random kind " + std::to_string(kind) + " size " + std::to_string(size),
                                RandomData(rng, size, kind));
    // Fibonacci counts make codes longer than one table lookup (and than one 56-bit write).
    Bytes deep;
    for (int v = 0, a = 1, b = 1; v < 25; ++v, b = a + b, a = b - a)
        deep.insert(deep.end(), static_cast<std::size_t>(a), static_cast<std::uint8_t>(v * 7));
    std::shuffle(deep.begin(), deep.end(), rng);
    inputs.emplace_back("deep tree", deep);

    for (const auto& [what, data] : inputs)
        for (int method : {0, 1})
            VerifyRoundTrip(data, method, what + " method " + std::to_string(method));
}

TEST(PackedCoding, EveryCutOfTheDataDecodesAsTheTextForm)
{
    // Data stopping at every possible bit: the fast decoder must give exactly the text form's
    // bytes and outcome, whatever table it stands in when the data runs out.
    std::mt19937 rng(5);
    // Fibonacci counts give codes of up to 21 bits, which pass through two levels of
    // second-level tables; the rare, long codes are put near the end where the cuts fall.
    Bytes common, rare;
    for (int v = 0, a = 1, b = 1; v < 22; ++v, b = a + b, a = b - a)
        (a <= 5 ? rare : common).insert((a <= 5 ? rare : common).end(), static_cast<std::size_t>(a),
                                         static_cast<std::uint8_t>(v));
    std::shuffle(common.begin(), common.end(), rng);
    Bytes deep(common.begin(), common.end() - 60);
    Bytes tail(common.end() - 60, common.end());
    tail.insert(tail.end(), rare.begin(), rare.end());
    std::shuffle(tail.begin(), tail.end(), rng);
    deep.insert(deep.end(), tail.begin(), tail.end());

    for (const Bytes& data : {RandomData(rng, 400, 2), RandomData(rng, 300, 0), deep}) {
        for (int method : {0, 1}) {
            PrefixCoderState s;
            BuildCodes(s, data, method);
            // Codes begin where the last 160 bytes begin, so their bits decode on their own.
            const std::span<const std::uint8_t> last =
                std::span(data).subspan(data.size() - std::min<std::size_t>(data.size(), 160));
            const std::string text = EncodeByCodes(s, last, false);
            for (std::size_t cut = 0; cut <= text.size(); ++cut) {
                const std::string bits = text.substr(0, cut);
                ASSERT_EQ(DecodePacked(PackBitString(bits), s.NodeList[0]), DecodeText(bits, s.NodeList[0]))
                    << "method " << method << " cut " << cut;
            }
            if (data.size() == deep.size()) {
                std::size_t longest = 0;
                for (const std::string& code : s.CodeTable)
                    longest = std::max(longest, code.size());
                EXPECT_GT(longest, 17u) << "the deep tree should need two second-level tables";
            }
        }
    }
}

TEST(PackedCoding, DeepAndLargeRestoredTreesDecodeAsTheTextForm)
{
    // Chains of leaves as deep as a stored tree can make them: 256 leaves (the deepest tree
    // the writer could store, through dozens of chained tables) and 3001 leaves (more than
    // byte values, which only a damaged file holds; walked bit by bit).
    std::mt19937 rng(11);
    for (const int leaves : {40, 256, 3001}) {
        std::string packed = "1";
        packed += ByteToBin(0);
        for (int i = 1; i < leaves; ++i) {
            packed += '1';
            packed += ByteToBin(static_cast<std::uint8_t>(i));
            packed += '0'; // joins everything so far (Left) with this leaf (Right)
        }
        PrefixCoderState s;
        const OwnedTree tree = UnpackTree(s, packed);
        EXPECT_EQ(s.DistinctCount, leaves);
        EXPECT_EQ(PackTree(tree.get()), packed);

        // Mostly zeros, in stretches of different density, so that long codes occur; long
        // enough for the decoder's tables of long data.
        std::string bits;
        for (const unsigned oneIn : {4u, 64u, 1000u, 2u})
            for (int i = 0; i < 80'000; ++i)
                bits += static_cast<char>('0' + (rng() % oneIn == 0));
        for (const std::size_t cut : {bits.size(), bits.size() - 1, bits.size() - 100}) {
            const std::string part = bits.substr(0, cut);
            const Decoded text = DecodeText(part, tree.get());
            ASSERT_EQ(DecodePacked(PackBitString(part), tree.get()), text) << leaves << " leaves, cut " << cut;
            EXPECT_GT(text.bytes.size(), 50u);
        }

        // Leaf i sits below n - 1 - i steps to Left and, but for leaf 0, one step to Right; of
        // leaves repeating a symbol, the last one walked (the highest i) keeps the code.
        AssignCodes(s, tree.get(), "");
        for (const int v : {0, 1}) {
            const int i = v + (leaves - 1 - v) / 256 * 256;
            const std::string code = std::string(static_cast<std::size_t>(leaves - 1 - i), '0') + (i == 0 ? "" : "1");
            EXPECT_EQ(s.CodeTable[v], code) << leaves << " leaves, symbol " << v;
        }
    }
}

TEST(PackedCoding, LongDataOfEveryTreeShapeDecodesAsTheTextForm)
{
    // Long enough for the decoder to take several stretches at once (each later one starting on
    // a guess inside a code), over trees whose codes fall into step soon, late or never (also
    // in one stretch and not the next), and cut at places near the end, inside a code and
    // between codes.
    std::mt19937 rng(21);
    const auto drawn = [&](std::size_t size, auto&& draw) {
        Bytes data(size);
        for (std::uint8_t& b : data)
            b = static_cast<std::uint8_t>(draw());
        return data;
    };
    Bytes runs; // long runs of a two-bit code, as zeros in programs, between flat noise
    while (runs.size() < 300'000) {
        runs.insert(runs.end(), 1 + rng() % 3000, 0);
        for (int i = 0; i < 200; ++i)
            runs.push_back(static_cast<std::uint8_t>(rng()));
    }
    Bytes deep; // Fibonacci counts: codes of up to 24 bits, through chained tables
    for (int v = 0, a = 1, b = 1; v < 26; ++v, b = a + b, a = b - a)
        deep.insert(deep.end(), static_cast<std::size_t>(a) * 2, static_cast<std::uint8_t>(v * 9));
    std::shuffle(deep.begin(), deep.end(), rng);
    const struct {
        const char* shape;
        Bytes data;
    } cases[] = {
        {"256 codes of 8 bits", drawn(200'000, [&] { return rng(); })},
        {"128 codes of 7 bits (never in step off a byte boundary)", drawn(200'000, [&] { return rng() % 128; })},
        {"3 codes, one of 1 bit", drawn(400'000, [&] { return rng() % 4 == 0 ? 1 + rng() % 2 : 0; })},
        // A tree shallower than the first lookup's bits: each lookup holds several codes.
        {"24 codes of 4 and 5 bits", drawn(100'000, [&] { return rng() % 24; })},
        {"text-like", RandomData(rng, 300'000, 2)},
        {"very skewed", RandomData(rng, 300'000, 1)},
        {"runs of a short code", runs},
        {"deep tree", deep},
        {"mixed codes, then codes of one length", [&] {
             Bytes data = RandomData(rng, 150'000, 2);
             const Bytes flat = drawn(150'000, [&] { return 128 + rng() % 64; });
             data.insert(data.end(), flat.begin(), flat.end());
             return data;
         }()},
    };
    for (const auto& c : cases) {
        for (int method : {0, 1}) {
            PrefixCoderState s;
            BuildCodes(s, c.data, method);
            const std::string text = EncodeByCodes(s, c.data, false);
            ASSERT_GT(text.size(), 400'000u) << c.shape; // several stretches of up to 2^17 bits
            for (const std::size_t cut : {text.size(), text.size() - 1, text.size() - 9, text.size() * 2 / 3 + 1}) {
                const std::string bits = text.substr(0, cut);
                const Decoded want = DecodeText(bits, s.NodeList[0]);
                ASSERT_EQ(DecodePacked(PackBitString(bits), s.NodeList[0]), want)
                    << c.shape << ", method " << method << ", cut " << cut;
                if (cut == text.size()) {
                    ASSERT_EQ(want.bytes, c.data) << c.shape;
                }
            }
        }
    }
}

TEST(PackedCoding, ProgressComesInCoarseStepsAndEndsFull)
{
    std::mt19937 rng(1);
    const Bytes data = RandomData(rng, 3'000'000, 2);
    PrefixCoderState s;
    BuildCodes(s, data, 0);
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<std::pair<std::int64_t, std::int64_t>> reports;
        const ProgressCallback record = [&](std::int64_t done, std::int64_t total) {
            reports.emplace_back(done, total);
            return true;
        };
        const PackedBits packed = EncodeByCodesPacked(s, data, pass == 0 ? record : ProgressCallback{});
        Bytes out;
        DecodeByTreePacked(packed, s.NodeList[0], out, pass == 1 ? record : ProgressCallback{});
        const std::int64_t total = pass == 0 ? static_cast<std::int64_t>(data.size()) : packed.bitCount;
        ASSERT_FALSE(reports.empty());
        EXPECT_LE(reports.size(), 300u);
        EXPECT_GE(reports.size(), 20u);
        EXPECT_EQ(reports.back(), std::make_pair(total, total));
        for (std::size_t i = 1; i < reports.size(); ++i)
            EXPECT_LE(reports[i - 1].first, reports[i].first);
    }
}
