// The one-bit error experiment: what damaged bits of the worked examples decode to, what is
// marked and the figures, by each method; combined flips, the reset, the seeded random error;
// and the experiment's decoders against the real ones over many random flips.
#include "common/core/core_error.h"
#include "huffman/core/bit_error.h"
#include "huffman/core/lzw_decoder.h"
#include "huffman/core/lzw_tables.h"
#include "huffman/core/prefix_codes.h"
#include "huffman/core/prefix_state.h"
#include "huffman/core/text_pack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes ToBytes(std::string_view s) { return Bytes(s.begin(), s.end()); }
std::string ToString(const Bytes& b) { return std::string(b.begin(), b.end()); }

// The marked characters as the text shows them: each span in brackets.
std::string MarkedText(const BitErrorResult& r)
{
    std::string shown;
    std::int64_t at = 0;
    const std::string text = ToString(r.Damaged.Text);
    for (const TextSpan& span : r.Marks) {
        shown += text.substr(static_cast<std::size_t>(at), static_cast<std::size_t>(span.Start - at));
        shown += "[" + text.substr(static_cast<std::size_t>(span.Start), static_cast<std::size_t>(span.Length)) + "]";
        at = span.Start + span.Length;
    }
    return shown + text.substr(static_cast<std::size_t>(at));
}

struct FlipCase {
    const char* name;
    const char* text;
    int method;
    bool varLength;
    bool sym256;
    std::vector<std::int64_t> flips;
    const char* marked;  // the damaged text, marked spans in brackets
    std::int64_t markedCharacters;
    std::int64_t markedCodes;
    bool backInStep;
    DecodingEnd end;
    const char* message;
};

class FlipCases : public testing::TestWithParam<FlipCase> {};

TEST_P(FlipCases, DecodeMarkAndCount)
{
    const FlipCase& c = GetParam();
    BitErrorExperiment e = BitErrorExperiment::OfText(ToBytes(c.text), c.method, c.varLength, c.sym256);
    EXPECT_EQ(ToString(e.Sound().Text), c.text);
    for (const std::int64_t bit : c.flips)
        e.Flip(bit);
    const BitErrorResult r = e.Result();
    EXPECT_EQ(MarkedText(r), c.marked);
    EXPECT_EQ(r.MarkedCharacters, c.markedCharacters);
    EXPECT_EQ(r.MarkedCodes, c.markedCodes);
    EXPECT_EQ(r.BackInStep, c.backInStep);
    EXPECT_EQ(r.Damaged.End, c.end);
    EXPECT_EQ(r.Damaged.Message, c.message);
    EXPECT_EQ(static_cast<std::int64_t>(std::count(r.Marked.begin(), r.Marked.end(), true)), r.MarkedCodes);
}

// abracadabra by Huffman: a 1, b 01, r 000, c 0010, d 0011, so 1.01.000.1.0010.1.0011.1.01.000.1
// with codes starting at bits 0, 1, 3, 6, 7, 11, 12, 16, 17, 19, 22. By Shannon-Fano: a 0, b 10,
// r 110, c 1110, d 1111. ABRACADABRA by LZW with growing codes:
// 000.001.010.000.0011.0000.0100.0101.0111 (A B R A C A D AB RA), codes starting at 0, 3, 6, 9,
// 12, 16, 20, 24, 28.
INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, FlipCases,
    testing::Values(
        FlipCase{"NoFlip", "abracadabra", kMethodHuffman, true, false, {}, "abracadabra", 0, 0, true,
                 DecodingEnd::Normal, ""},
        // 0010.0010.01.01 then in step at bit 12, the sound code of d.
        FlipCase{"HuffmanFirstBit", "abracadabra", kMethodHuffman, true, false, {0}, "[ccbb]dabra", 4, 4, true,
                 DecodingEnd::Normal, ""},
        // b 01 becomes 00 and takes the next bit: 000 r, 0010 c, 01 b, 01 b, in step at d.
        FlipCase{"HuffmanCodeOfB", "abracadabra", kMethodHuffman, true, false, {2}, "a[rcbb]dabra", 4, 4, true,
                 DecodingEnd::Normal, ""},
        // The last bit of the last a: the walk stops inside the tree.
        FlipCase{"HuffmanLastBitUnfinished", "abracadabra", kMethodHuffman, true, false, {22}, "abracadabr", 0, 1,
                 false, DecodingEnd::Unfinished, "Ошибка!"},
        FlipCase{"ShannonFanoSecondBit", "abracadabra", kMethodShannonFano, true, false, {1}, "a[aa]racadabra", 2, 2,
                 true, DecodingEnd::Normal, ""},
        // Two flips far apart: two stretches out of step, in step between them and after.
        FlipCase{"HuffmanTwoFlips", "abracadabra", kMethodHuffman, true, false, {0, 22}, "[ccbb]dabr", 4, 5, false,
                 DecodingEnd::Unfinished, "Ошибка!"},
        // A flip and its undoing: the sound text again.
        FlipCase{"HuffmanFlipTwice", "abracadabra", kMethodHuffman, true, false, {7, 7}, "abracadabra", 0, 0, true,
                 DecodingEnd::Normal, ""},
        // The fourth code 000 (A) becomes 100 (D), and the entry made of it RD instead of RA:
        // the last code, 0111, uses that entry.
        FlipCase{"LZWAlphabetCode", "ABRACADABRA", kMethodLZW, true, false, {9}, "ABR[D]CADAB[RD]", 3, 2, false,
                 DecodingEnd::Normal, ""},
        // The second code 001 (B) becomes 011 (C): the entry AB becomes AC, and the code 0101,
        // which meant AB, later reads AC; the codes between are sound.
        FlipCase{"LZWDamagedEntry", "ABRACADABRA", kMethodLZW, true, false, {4}, "A[C]RACAD[AC]RA", 3, 2, true,
                 DecodingEnd::Normal, ""},
        // The code 5 (0101) becomes 13 (1101), beyond the 11 entries the decoder has: read as the
        // entry it would make next (D + D), and the next code finds no entry 13 to build on.
        FlipCase{"LZWCodeBeyondDictionary", "ABRACADABRA", kMethodLZW, true, false, {24}, "ABRACAD[DD]", 2, 2, false,
                 DecodingEnd::Stopped, "Неверный индекс элемента списка (13)"},
        // The first code 000 becomes 110 (6), outside the alphabet of 5 symbols: the decoder
        // stops at once.
        FlipCase{"LZWFirstCodeOutsideAlphabet", "ABRACADABRA", kMethodLZW, true, false, {0, 1}, "", 0, 1, false,
                 DecodingEnd::Stopped, "Неверный индекс элемента списка (6)"},
        // abababab with the full alphabet: 97, 98, 256, 258, 98 in 9 digits. The third code
        // 100000000 made 111111111 is a reset that was not there: every code from it on is out
        // of step. After it 258 reads as b + b, the entry the decoder makes next, and the next
        // code finds no entry 258 to build on, neither in the dictionary nor in the one saved.
        FlipCase{"LZWResetAppears", "abababab", kMethodLZW, true, true, {19, 20, 21, 22, 23, 24, 25, 26}, "ab[bb]", 2,
                 3, false, DecodingEnd::Stopped, "Неверный индекс элемента списка (258)"}),
    [](const testing::TestParamInfo<FlipCase>& param) { return std::string(param.param.name); });

TEST(BitErrorExperiment, ResetRestoresTheSoundBitsAndText)
{
    BitErrorExperiment e = BitErrorExperiment::OfText(ToBytes("abracadabra"), kMethodShannonFano, true, false);
    e.Flip(3);
    e.Flip(10);
    EXPECT_EQ(e.Flipped(), (std::vector<std::int64_t>{3, 10}));
    EXPECT_NE(e.Bits(), e.SoundBits());
    e.Reset();
    EXPECT_EQ(e.Bits(), e.SoundBits());
    EXPECT_TRUE(e.Flipped().empty());
    const BitErrorResult r = e.Result();
    EXPECT_EQ(ToString(r.Damaged.Text), "abracadabra");
    EXPECT_TRUE(r.Marks.empty());
}

TEST(BitErrorExperiment, TheSameSeedFlipsTheSameBits)
{
    const Bytes text = ToBytes("the quick brown fox jumps over the lazy dog");
    for (const int method : {int{kMethodHuffman}, int{kMethodLZW}}) {
        std::vector<std::int64_t> first;
        for (int run = 0; run < 2; ++run) {
            BitErrorExperiment e = BitErrorExperiment::OfText(text, method, true, false);
            std::mt19937 random(20240601);
            std::vector<std::int64_t> flipped;
            for (int i = 0; i < 5; ++i) {
                const std::int64_t bit = e.FlipRandom(random);
                ASSERT_GE(bit, 0);
                ASSERT_LT(bit, static_cast<std::int64_t>(e.Bits().size()));
                flipped.push_back(bit);
            }
            if (run == 0)
                first = flipped;
            else
                EXPECT_EQ(flipped, first) << method;
        }
    }
    BitErrorExperiment none;
    std::mt19937 random(1);
    EXPECT_EQ(none.FlipRandom(random), -1);
}

TEST(BitErrorExperiment, ALongPackIsCutAfterAWholeCode)
{
    std::string text;
    for (int i = 0; i < 3000; ++i)
        text += "abracadabra ";
    for (const int method : {int{kMethodHuffman}, int{kMethodShannonFano}, int{kMethodLZW}}) {
        SCOPED_TRACE(method);
        const BitErrorExperiment e = BitErrorExperiment::OfText(ToBytes(text), method, method == kMethodLZW, false, 1000);
        EXPECT_LE(e.SoundBits().size(), 1000u);
        EXPECT_GT(e.SoundBits().size(), 980u);
        EXPECT_GT(e.PackBits(), 1000);
        // The bits kept decode whole to the start of the text.
        EXPECT_EQ(e.Sound().End, DecodingEnd::Normal);
        EXPECT_EQ(ToString(e.Sound().Text), text.substr(0, e.Sound().Text.size()));
        EXPECT_EQ(e.Sound().Codes.back().BitStart + e.Sound().Codes.back().BitLength,
                  static_cast<std::int64_t>(e.SoundBits().size()));
    }
}

TEST(BitErrorExperiment, AnEmptyTextHasNoBits)
{
    const BitErrorExperiment e = BitErrorExperiment::OfText({}, kMethodHuffman, true, false);
    EXPECT_TRUE(e.Bits().empty());
    EXPECT_TRUE(e.Result().Damaged.Codes.empty());
    EXPECT_TRUE(e.Result().BackInStep);
}

// The experiment's decoders give what the program's decoders give for the same damaged bits,
// and stop where they throw, with their message.
TEST(BitErrorExperiment, DecodesDamagedBitsAsTheProgramsDecoders)
{
    const std::string texts[] = {"abracadabra", "ABRACADABRA", "abababab", "aaaa",
                                 "Съешь же ещё этих мягких французских булок, да выпей чаю"};
    std::mt19937 random(7);
    for (const std::string& text : texts) {
        for (const int method : {int{kMethodHuffman}, int{kMethodShannonFano}, int{kMethodLZW}}) {
            for (const bool sym256 : {false, true}) {
                BitErrorExperiment e = BitErrorExperiment::OfText(ToBytes(text), method, true, sym256);
                for (int round = 0; round < 40; ++round) {
                    if (round % 10 == 0)
                        e.Reset();
                    e.FlipRandom(random);
                    SCOPED_TRACE(text + " " + std::to_string(method) + " " + e.Bits());
                    const BitErrorResult r = e.Result();
                    Bytes expected;
                    std::optional<std::string> thrown;
                    if (method == kMethodLZW) {
                        LZWTables tables;
                        PackTextByLZW(tables, ToBytes(text), true, sym256);
                        MemoryStream out;
                        try {
                            const auto firstWidth = static_cast<std::int32_t>(e.Sound().Codes[0].BitLength);
                            LZWDecode(tables, e.Bits(), firstWidth, kLZWLimit, out);
                        } catch (const CoreError& error) {
                            thrown = error.what();
                        }
                        expected = out.bytes;
                    } else {
                        PrefixCoderState state;
                        BuildCodes(state, ToBytes(text), method);
                        if (DecodeByTree(e.Bits(), state.NodeList[0], expected) == DecodeOutcome::StoppedInsideCode) {
                            ASSERT_EQ(expected.back(), 0);
                            expected.pop_back();
                            thrown = "Ошибка!";
                        }
                    }
                    if (thrown) {
                        EXPECT_NE(r.Damaged.End, DecodingEnd::Normal);
                        EXPECT_EQ(r.Damaged.Message, *thrown);
                    } else {
                        EXPECT_TRUE(r.Damaged.Message.empty());
                        EXPECT_EQ(ToString(r.Damaged.Text), ToString(expected));
                    }
                    // The codes tile the bits and the text, in order.
                    std::int64_t bit = 0, character = 0;
                    for (const DecodedCode& code : r.Damaged.Codes) {
                        EXPECT_EQ(code.BitStart, bit);
                        EXPECT_EQ(code.TextStart, character);
                        bit += code.BitLength;
                        character += code.TextLength;
                    }
                    EXPECT_EQ(character, static_cast<std::int64_t>(r.Damaged.Text.size()));
                    if (r.Damaged.End == DecodingEnd::Normal) {
                        EXPECT_EQ(bit, static_cast<std::int64_t>(e.Bits().size()));
                    }
                }
            }
        }
    }
}

} // namespace
