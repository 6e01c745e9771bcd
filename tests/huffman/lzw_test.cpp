// Worked examples and edge cases of the LZW coder.
#include "common/core/core_error.h"
#include "huffman/core/bit_io.h"
#include "huffman/core/bits.h"
#include "huffman/core/lzw_decoder.h"
#include "huffman/core/lzw_encoder.h"
#include "tests/support/error_of.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Checks the LZW coder against bit strings and dictionaries worked out by hand, against round
// trips of generated input, and against damaged tables and codes. Encode produces the code text,
// the sizes and the symbol table; Decode starts again from that table text and returns the bytes.
// Both work on the caller's LZWTables, and decoding refills them, so a test looks at the encoder's
// dictionary before it decodes with the same object. Codes are mostly handled as text of 0 and 1
// digits, with optional dots between them, and several tests require the packed form to give the
// same result.
Bytes ToBytes(const std::string& s)
{
    return Bytes(s.begin(), s.end());
}

// Turns dotted code text into the plain digits the decoder is given: "0.0" becomes "00". The
// string is taken by value, so the caller's dotted text stays intact.
std::string WithoutDots(std::string s)
{
    s.erase(std::remove(s.begin(), s.end(), '.'), s.end());
    return s;
}

// What one encoding leaves behind. FirstWidth is the digit count of the first code and is also
// written into Table; CodeWidth is the digit count at the end. For ABRACADABRA with growing codes
// they are 3 and 4.
struct EncodeResult {
    std::string Bits;
    std::int32_t SymbolCount, DictSize, FirstWidth, CodeWidth;
    std::string Table;
};

// Runs the encoder as the pack command does: once for growing codes, twice for one width.
EncodeResult Encode(LZWTables& tables, const Bytes& input, bool fullAlphabet, bool oneWidth, bool dotted)
{
    EncodeResult r{};
    // The count is both input and output: 256 asks for the full alphabet, while -1 lets the
    // encoder take the bytes present and write back how many it found, 5 for ABRACADABRA.
    r.SymbolCount = fullAlphabet ? 256 : -1;
    // With -1 the final size is not known yet, so the codes start narrow and grow. The call
    // replaces it with the size reached.
    r.DictSize = -1;
    LZWEncode(tables, input, dotted, r.SymbolCount, r.DictSize, r.FirstWidth, r.CodeWidth, kLZWLimit, r.Bits);
    // The first run left the final dictionary size in r.DictSize, and this run takes its single
    // width from it. ABRACADABRA ends with 13 entries, which needs 4 digits, so the first code
    // becomes 0000 instead of 000.
    if (oneWidth)
        LZWEncode(tables, input, dotted, r.SymbolCount, r.DictSize, r.FirstWidth, r.CodeWidth, kLZWLimit, r.Bits);
    // Has to follow the last run, because the table records that run's alphabet and first width;
    // after a second run the width in it is the wider one.
    r.Table = SymbolTableBits(tables, r.SymbolCount, r.FirstWidth);
    return r;
}

// The items are C strings, so an entry holding a zero byte cannot be written this way; tests that
// need one build it with std::string(1, '\0').
std::vector<std::string> Strings(std::initializer_list<const char*> items)
{
    return {items.begin(), items.end()};
}

// Expected dictionary for the full alphabet: entry b is the single byte b, so the first added
// string gets index 256.
std::vector<std::string> FullAlphabetPlus(std::initializer_list<const char*> added)
{
    std::vector<std::string> all;
    for (int b = 0; b < 256; ++b)
        all.emplace_back(1, static_cast<char>(b));
    all.insert(all.end(), added.begin(), added.end());
    return all;
}

std::string Bin8(int v)
{
    return IntToBin(v, 8);
}

// Decodes through the symbol table, as the packed-file reader does.
std::string Decode(LZWTables& tables, const std::string& table, const std::string& bits)
{
    // The starting width comes from the table and not from the encoder's result, so a wrong width
    // in the table would break the round trip. This call also loads the alphabet that LZWDecode
    // needs.
    const std::int32_t width = ReadSymbolTable(tables, table);
    MemoryStream out;
    LZWDecode(tables, bits, width, kLZWLimit, out);
    return std::string(out.bytes.begin(), out.bytes.end());
}

} // namespace

TEST(LZWEncode, WorkedExamples)
{
    // Table layout: symbol count, first width, then the symbols, eight digits each. The symbols
    // stand in the order they first appear in the text, which is why R comes before C.
    const std::string abraTable = Bin8(5) + Bin8(3) + Bin8('A') + Bin8('B') + Bin8('R') + Bin8('C') + Bin8('D');
    const std::string abraTable4 = Bin8(5) + Bin8(4) + Bin8('A') + Bin8('B') + Bin8('R') + Bin8('C') + Bin8('D');
    const auto abraDict = Strings({"A", "B", "R", "C", "D", "AB", "BR", "RA", "AC", "CA", "AD", "DA", "ABR"});
    const auto abraFull = FullAlphabetPlus({"AB", "BR", "RA", "AC", "CA", "AD", "DA", "ABR"});
    // Each code has nine digits from the start, since 256 symbols already need them: A is 65, and
    // the last two codes are 256 (AB) and 258 (RA). The 264 entries still fit nine digits, so
    // growing and single width give the same text.
    const std::string abraFullCodes =
        "001000001.001000010.001010010.001000001.001000011.001000001.001000100.100000000.100000010";
    const std::string abTable = Bin8(2) + Bin8(2) + Bin8('a') + Bin8('b');
    const std::string abTable3 = Bin8(2) + Bin8(3) + Bin8('a') + Bin8('b');
    const auto abDict = Strings({"a", "b", "ab", "ba", "aba", "abab"});
    const auto abFull = FullAlphabetPlus({"ab", "ba", "aba", "abab"});
    const std::string abFullCodes = "001100001.001100010.100000000.100000010.001100010";

    // One input with its options and everything the encoder should report. dottedBits keeps the
    // dots so that a change of width can be seen; in 00.01.10.100.001 the fourth code is the first
    // with three digits.
    struct Case {
        std::string input;
        bool fullAlphabet, oneWidth;
        std::string dottedBits;
        std::int32_t symbolCount, dictSize, firstWidth, codeWidth;
        std::vector<std::string> dictionary;
        std::string table;
    } cases[] = {
        {"ABRACADABRA", false, false, "000.001.010.000.0011.0000.0100.0101.0111", 5, 13, 3, 4, abraDict, abraTable},
        {"ABRACADABRA", false, true, "0000.0001.0010.0000.0011.0000.0100.0101.0111", 5, 13, 4, 4, abraDict, abraTable4},
        {"ABRACADABRA", true, false, abraFullCodes, 256, 264, 9, 9, abraFull, "00000000"},
        {"ABRACADABRA", true, true, abraFullCodes, 256, 264, 9, 9, abraFull, "00000000"},
        {"abababab", false, false, "00.01.10.100.001", 2, 6, 2, 3, abDict, abTable},
        {"abababab", false, true, "000.001.010.100.001", 2, 6, 3, 3, abDict, abTable3},
        {"abababab", true, false, abFullCodes, 256, 260, 9, 9, abFull, "00000000"},
        {"abababab", true, true, abFullCodes, 256, 260, 9, 9, abFull, "00000000"},
        {"x", false, false, "0", 1, 1, 1, 1, Strings({"x"}), Bin8(1) + Bin8(1) + Bin8('x')},
        {"xx", false, false, "0.0", 1, 2, 1, 1, Strings({"x", "xx"}), Bin8(1) + Bin8(1) + Bin8('x')},
        {"xx", false, true, "00.00", 1, 2, 2, 2, Strings({"x", "xx"}), Bin8(1) + Bin8(2) + Bin8('x')},
        // An empty input gives no code; its table reads back as the full alphabet.
        {"", false, false, "", 0, 0, 1, 1, {}, Bin8(0) + Bin8(1)},
        {"", true, false, "", 256, 256, 9, 9, FullAlphabetPlus({}), "00000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input + (c.fullAlphabet ? " full" : " present") + (c.oneWidth ? " one width" : " growing"));
        for (const bool dotted : {true, false}) {
            // Fresh tables for each form, so that nothing left by the previous decoding can affect
            // the dictionary compared below.
            LZWTables tables;
            const EncodeResult r = Encode(tables, ToBytes(c.input), c.fullAlphabet, c.oneWidth, dotted);
            EXPECT_EQ(r.Bits, dotted ? c.dottedBits : WithoutDots(c.dottedBits));
            EXPECT_EQ(r.SymbolCount, c.symbolCount);
            EXPECT_EQ(r.DictSize, c.dictSize);
            EXPECT_EQ(r.FirstWidth, c.firstWidth);
            EXPECT_EQ(r.CodeWidth, c.codeWidth);
            EXPECT_EQ(tables.Dictionary.Items(), c.dictionary);
            EXPECT_EQ(r.Table, c.table);
            // Comes last because it reloads the same tables; the encoder's dictionary would be
            // gone if this ran before the comparison.
            EXPECT_EQ(Decode(tables, r.Table, WithoutDots(r.Bits)), c.input);
        }
    }
}

// The first width is the number of binary digits of the alphabet size itself, not of its highest
// code. Four symbols have codes 0 to 3, yet the width is 3 because 4 is 100 in binary; likewise 8
// gives 4 and 256 gives 9.
TEST(LZWEncode, FirstWidthFollowsTheAlphabetSize)
{
    const struct {
        int symbols;
        std::int32_t firstWidth;
    } cases[] = {{1, 1}, {2, 2}, {3, 2}, {4, 3}, {5, 3}, {8, 4}, {9, 4}, {128, 8}, {255, 8}, {256, 9}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.symbols);
        // The bytes run down from 255, so order of appearance and ascending order differ, and the
        // test can tell which of the two the alphabet follows.
        Bytes input;
        for (int i = 0; i < c.symbols; ++i)
            input.push_back(static_cast<std::uint8_t>(255 - i));
        LZWTables tables;
        const EncodeResult r = Encode(tables, input, false, false, false);
        EXPECT_EQ(r.FirstWidth, c.firstWidth);
        EXPECT_EQ(r.SymbolCount, c.symbols);
        if (c.symbols == 256) {
            // All byte values present: the full alphabet in ascending order and its short table.
            EXPECT_EQ(tables.Alphabet.Items(), FullAlphabetPlus({}));
            EXPECT_EQ(r.Table, "00000000");
        } else {
            EXPECT_EQ(tables.Alphabet.Get(0), std::string(1, '\xFF'));
            // Eight digits for the count, eight for the width and eight per symbol: 5 symbols give
            // 56 digits.
            EXPECT_EQ(r.Table.size(), 16u + 8u * c.symbols);
        }
        EXPECT_EQ(Decode(tables, r.Table, r.Bits), std::string(input.begin(), input.end()));
    }
}

// Exercises a dictionary that fills up repeatedly. The dotted text makes each code's width
// visible, so the codes on both sides of a reset can be examined.
TEST(LZWEncode, LongInputPassesResets)
{
    // A fixed seed gives the same input on each run, so a failure can be repeated.
    std::mt19937 rng(7);
    Bytes input(60000);
    for (auto& b : input)
        b = static_cast<std::uint8_t>('a' + rng() % 20);
    for (const bool oneWidth : {false, true}) {
        SCOPED_TRACE(oneWidth);
        LZWTables tables;
        const EncodeResult r = Encode(tables, input, false, oneWidth, true);
        // Split the dotted text into codes and find the resets.
        std::vector<std::string> codes;
        std::size_t from = 0;
        for (std::size_t dot; (dot = r.Bits.find('.', from)) != std::string::npos; from = dot + 1)
            codes.push_back(r.Bits.substr(from, dot - from));
        // No dot follows the last code, so the loop above leaves it over.
        codes.push_back(r.Bits.substr(from));
        int resets = 0;
        for (std::size_t i = 0; i < codes.size(); ++i) {
            // Nine ones are 511, the code kLZWLimit - 1, which is kept for the reset and does not
            // stand for an entry.
            if (codes[i] != "111111111")
                continue;
            ++resets;
            // These two stop the test before the neighbours are read: with i at 0, i - 1 would
            // wrap around to a huge index.
            ASSERT_GT(i, 0u);
            ASSERT_LT(i + 1, codes.size());
            EXPECT_EQ(codes[i - 1].size(), 9u);
            // The width stays at nine digits after a reset, even in growing mode, although the
            // dictionary has shrunk back to the alphabet. A decoder that returned to the first
            // width here would lose its place in the digits.
            EXPECT_EQ(codes[i + 1].size(), 9u);
        }
        EXPECT_GT(resets, 5);
        // After the last reset only the entries appended since follow the alphabet.
        EXPECT_LT(tables.Dictionary.Count(), 511);
        EXPECT_EQ(r.CodeWidth, 9);
        EXPECT_EQ(Decode(tables, r.Table, WithoutDots(r.Bits)), std::string(input.begin(), input.end()));
    }
}

// Runs the text encoder and the packed encoder on the same input with separate tables; the bits,
// all four reported numbers, the alphabet and the dictionary have to agree.
TEST(LZWEncode, PackedBitsMatchTheText)
{
    std::mt19937 rng(3);
    Bytes input(20000);
    // About two thirds of the bytes are q and the rest are arbitrary, which mixes repeated strings
    // with rarely seen bytes.
    for (auto& b : input)
        b = static_cast<std::uint8_t>(rng() % 3 == 0 ? rng() : 'q');
    LZWTables text, packed;
    std::int32_t count1 = -1, size1 = -1, first1 = 0, width1 = 0;
    std::int32_t count2 = -1, size2 = -1, first2 = 0, width2 = 0;
    std::string bits;
    PackedBits packedBits;
    LZWEncode(text, input, false, count1, size1, first1, width1, kLZWLimit, bits);
    LZWEncodePacked(packed, input, count2, size2, first2, width2, kLZWLimit, packedBits);
    EXPECT_EQ(packedBits, PackBitString(bits));
    EXPECT_EQ(std::tie(count1, size1, first1, width1), std::tie(count2, size2, first2, width2));
    EXPECT_EQ(text.Alphabet, packed.Alphabet);
    EXPECT_EQ(text.Dictionary, packed.Dictionary);
}

// Over a million bytes there should be between 100 and 300 progress calls, with values that do not
// go down and a final call that reports the whole size. Decoding counts in bits instead of bytes.
TEST(LZWEncode, ProgressComesInCoarseSteps)
{
    Bytes input(1 << 20);
    std::mt19937 rng(1);
    for (auto& b : input)
        b = static_cast<std::uint8_t>(rng() % 7);
    std::vector<std::int64_t> done;
    const ProgressCallback progress = [&](std::int64_t d, std::int64_t total) {
        EXPECT_EQ(total, static_cast<std::int64_t>(input.size()));
        done.push_back(d);
        return true;
    };
    LZWTables tables;
    std::int32_t count = -1, size = -1, first = 0, width = 0;
    PackedBits bits;
    LZWEncodePacked(tables, input, count, size, first, width, kLZWLimit, bits, progress);
    EXPECT_GE(done.size(), 100u);
    EXPECT_LE(done.size(), 300u);
    EXPECT_TRUE(std::is_sorted(done.begin(), done.end()));
    EXPECT_EQ(done.back(), static_cast<std::int64_t>(input.size()));

    // The decoder's callback appends to the same list, so the encoder's values have to go first.
    done.clear();
    // The table text is complete before ReadSymbolTable starts to overwrite the tables it was
    // built from, so using one object for both is fine.
    const std::int32_t tableWidth = ReadSymbolTable(tables, SymbolTableBits(tables, count, first));
    MemoryStream out;
    const ProgressCallback decodeProgress = [&](std::int64_t d, std::int64_t total) {
        EXPECT_EQ(total, bits.bitCount);
        done.push_back(d);
        return true;
    };
    LZWDecodePacked(tables, bits, tableWidth, kLZWLimit, out, decodeProgress);
    EXPECT_EQ(out.bytes, input);
    EXPECT_LE(done.size(), 300u);
    EXPECT_EQ(done.back(), bits.bitCount);
}

// Reads each table as text and again packed, expecting the same width and alphabet. Digits after
// the last symbol are ignored, and a count of 0 means the full alphabet with width 8, whatever
// width group follows.
TEST(ReadSymbolTable, CutShortAndFull)
{
    const struct {
        std::string text;
        std::int32_t width;
        std::vector<std::string> alphabet;
    } cases[] = {
        {Bin8(2) + Bin8(3) + Bin8('a') + Bin8('b') + "0101", 3, Strings({"a", "b"})},
        {"00000000", 8, FullAlphabetPlus({})},
        {"00000000" + Bin8(3), 8, FullAlphabetPlus({})},
        // Cut short: the last group is the value of the digits left, missing groups are 0.
        {Bin8(2) + "0000001", 1, {std::string(1, '\0'), std::string(1, '\0')}},
        {Bin8(2) + Bin8(2) + "011", 2, {std::string(1, '\3'), std::string(1, '\0')}},
        {"0000001", 0, {std::string(1, '\0')}},
        {"", 8, FullAlphabetPlus({})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        LZWTables tables;
        EXPECT_EQ(ReadSymbolTable(tables, c.text), c.width);
        EXPECT_EQ(tables.Alphabet.Items(), c.alphabet);
        LZWTables fromPacked;
        EXPECT_EQ(ReadSymbolTable(fromPacked, PackBitString(c.text)), c.width);
        EXPECT_EQ(fromPacked.Alphabet, tables.Alphabet);
    }
}

// Each case runs through the text decoder and the packed decoder. Output and dictionary are
// compared even when an error is expected, so the bytes decoded before the failure must already be
// in the stream.
TEST(LZWDecode, EdgeCases)
{
    // Two symbols with starting width 2: a is code 0, b is code 1, and the first free index is 2.
    const std::string ab = Bin8(2) + Bin8(2) + Bin8('a') + Bin8('b');
    const std::string x = Bin8(1) + Bin8(1) + Bin8('x');
    const struct {
        const char* name;
        std::string table;
        std::string bits;
        std::int32_t limit;
        std::string output;
        std::vector<std::string> dictionary;
        std::string error;
    } cases[] = {
        {"worked example", Bin8(5) + Bin8(3) + Bin8('A') + Bin8('B') + Bin8('R') + Bin8('C') + Bin8('D'),
         "00000101000000110000010001010111", kLZWLimit, "ABRACADABRA",
         Strings({"A", "B", "R", "C", "D", "AB", "BR", "RA", "AC", "CA", "AD", "DA", "ABR"}), ""},
        // The code 4 is not yet an entry when it is read: ab followed by its own first byte.
        {"code one step ahead", ab, "000110100001", kLZWLimit, "abababab",
         Strings({"a", "b", "ab", "ba", "aba", "abab"}), ""},
        {"two equal bytes", x, "00", kLZWLimit, "xx", Strings({"x", "xx"}), ""},
        {"single byte", x, "0", kLZWLimit, "x", Strings({"x"}), ""},
        // An empty code string holds no code: no byte comes out.
        {"empty code string", x, "", kLZWLimit, "", Strings({"x"}), ""},
        {"empty code string, full alphabet", "00000000", "", kLZWLimit, "", FullAlphabetPlus({}), ""},
        // The full alphabet's width 8 is raised to 9.
        {"full alphabet", "00000000", "001100001001100010100000000", kLZWLimit, "abab",
         FullAlphabetPlus({"ab", "ba"}), ""},
        // With the limit 4 the code 3 resets; the code after it (2, not an entry any more)
        // is built from the code before the reset, taken from the saved dictionary.
        {"reset", ab, "00" "01" "10" "011" "010", 4, "abababa", Strings({"a", "b", "aba"}), ""},
        // The last code stops inside its digits: "00" of three is read as 0.
        {"cut inside a code", ab, "00011010000", kLZWLimit, "abababaa",
         Strings({"a", "b", "ab", "ba", "aba", "abaa"}), ""},
        {"first code outside the alphabet", ab, "11", kLZWLimit, "", Strings({"a", "b"}),
         "Неверный индекс элемента списка (3)"},
        // 3 is past the next free index 2: decoded as if it were 2, then no list holds it.
        {"previous code in no list", ab, "00" "11" "00", kLZWLimit, "aaa", Strings({"a", "b", "aa"}),
         "Неверный индекс элемента списка (3)"},
        {"reset, then reset again", ab, "00" "01" "10" "011" "011" "000", 4, "abab", Strings({"a", "b"}),
         "Неверный индекс элемента списка (2)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool packed : {false, true}) {
            LZWTables tables;
            // Loaded anew for each form, because decoding adds entries to the dictionary.
            const std::int32_t width = ReadSymbolTable(tables, c.table);
            MemoryStream out;
            // Gives the message of the error raised inside, or an empty string when the decoding
            // finishes.
            const std::string error = ErrorOf([&] {
                if (packed)
                    LZWDecodePacked(tables, PackBitString(c.bits), width, c.limit, out);
                else
                    LZWDecode(tables, c.bits, width, c.limit, out);
            });
            EXPECT_EQ(error, c.error);
            EXPECT_EQ(std::string(out.bytes.begin(), out.bytes.end()), c.output);
            EXPECT_EQ(tables.Dictionary.Items(), c.dictionary);
        }
    }
}

TEST(LZWDecode, CodesBuildingAnEntryNoEncoderMakesAreRefusedAsDamaged)
{
    // One symbol; codes 0..510 each name the entry one step ahead, so entry k holds k + 1
    // bytes and the last one 511. After the reset, the previous code still names that entry
    // in the saved dictionary: code 1 builds 512 bytes (the longest an encoder makes), code 2
    // would build 513.
    const std::string table = Bin8(1) + Bin8(1) + Bin8('x');
    LZWTables tables;
    std::int32_t width = ReadSymbolTable(tables, table);
    // The size at which codes get one digit more. It starts at 2 for width 1 and doubles with each
    // step.
    std::int64_t bound = std::int64_t{1} << width;
    std::int32_t size = 1;
    std::string bits;
    // Writes one code and then follows the decoder's growth. The widening comes after the write,
    // so it applies to the next code: code 1 is written with one digit, brings the size to 2 and
    // makes code 2 two digits wide.
    const auto put = [&](std::int32_t code, bool adds) {
        bits += IntToBin(code, width);
        if (adds && ++size >= bound) {
            bound *= 2;
            ++width;
        }
    };
    // The first code has no previous code to build on, so it adds no entry.
    put(0, false);
    for (std::int32_t k = 1; k <= 510; ++k)
        put(k, true);
    // By now the size is 511 and the width 9, so the reset is written as nine ones.
    put(kLZWLimit - 1, false);
    // Back to the one-symbol alphabet. The bound and width are left alone, because a reset does
    // not narrow the codes.
    size = 1;
    put(1, true);
    // Copied before code 2 is added, so the accepted string and the refused one differ by that
    // single code.
    const std::string longest = bits;
    put(2, true);
    for (const bool packed : {false, true}) {
        SCOPED_TRACE(packed ? "packed" : "text");
        for (const auto& [codes, error] : {std::pair{longest, std::string()}, std::pair{bits, std::string(kEntryTooLongMessage)}}) {
            LZWTables t;
            const std::int32_t w = ReadSymbolTable(t, table);
            MemoryStream out;
            EXPECT_EQ(ErrorOf([&] {
                          if (packed)
                              LZWDecodePacked(t, PackBitString(codes), w, kLZWLimit, out);
                          else
                              LZWDecode(t, codes, w, kLZWLimit, out);
                      }),
                      error);
        }
    }
}

// Reading the table accepts a width of 200 as it stands; the failure comes from decoding, where a
// number of that many digits does not fit.
TEST(LZWDecode, WidthFromADamagedTable)
{
    LZWTables tables;
    const std::int32_t width = ReadSymbolTable(tables, Bin8(1) + Bin8(200) + Bin8('z'));
    EXPECT_EQ(width, 200);
    MemoryStream out;
    EXPECT_EQ(ErrorOf([&] { LZWDecode(tables, "0101", width, kLZWLimit, out); }), kIntOverflowMessage);
    // A wide but possible width: every code is a 30-digit number.
    std::string bits(30, '0');
    // The second code is 1, the next free index after the single symbol z, so it yields zz, and
    // with the first z the output is zzz. The same stream is used for both decodings, so this also
    // shows that the failed one wrote nothing.
    bits += std::string(29, '0') + "1";
    EXPECT_EQ(ErrorOf([&] { LZWDecode(tables, bits, 30, kLZWLimit, out); }), "");
    EXPECT_EQ(std::string(out.bytes.begin(), out.bytes.end()), "zzz");
}

// Decoding writes from the stream's position instead of its end. The eight bytes starting at 3
// replace the seven old ones there and lengthen the stream by one, leaving the position at 11.
TEST(LZWDecode, AppendsAtTheStreamPosition)
{
    LZWTables tables;
    const std::int32_t width = ReadSymbolTable(tables, Bin8(2) + Bin8(2) + Bin8('a') + Bin8('b'));
    MemoryStream out;
    out.bytes = ToBytes("0123456789");
    out.position = 3;
    LZWDecode(tables, "000110100001", width, kLZWLimit, out);
    EXPECT_EQ(std::string(out.bytes.begin(), out.bytes.end()), "012abababab");
    EXPECT_EQ(out.position, 11);
}
