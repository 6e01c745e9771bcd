// The LZW encoder's trace: ABRACADABRA row by row as a worked example, and for it and seeded
// random texts (long enough to reset the dictionary) in every option state, the trace's codes
// are the bit string the pack shows and its strings and entries agree with a plain
// dictionary of strings built from the rows, which ends as the encoder's own.
#include "huffman/core/bits.h"
#include "huffman/core/lzw_encoder.h"
#include "huffman/core/lzw_trace.h"
#include "huffman/core/text_pack.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes BytesOf(const std::string& s)
{
    return {s.begin(), s.end()};
}

struct Options {
    bool varLength;
    bool sym256;
};
const Options kOptionStates[] = {{true, false}, {false, false}, {true, true}};

std::string Describe(const Options& options)
{
    return std::string(options.varLength ? "growing" : "one width") + (options.sym256 ? ", 256 symbols" : "");
}

// A row as one line: "position string next code entry flags", "-" for none.
std::string RowText(const Bytes& text, const LZWTraceRow& row)
{
    const int next = LZWTrace::NextByteOf(text, row);
    std::string line = std::to_string(row.Position) + ' ' + std::string(LZWTrace::StringOf(text, row)) + ' ' +
                       (next < 0 || row.IsReset() ? std::string("-") : std::string(1, static_cast<char>(next))) + ' ' +
                       IntToBin(row.Code, row.Width) + ' ';
    line += row.HasEntry() ? std::to_string(row.Entry) + ':' + std::string(LZWTrace::EntryOf(text, row)) : "-";
    if (row.IsReset())
        line += " reset";
    if (row.Widens())
        line += " widens";
    return line;
}

TEST(LZWTraceTest, AbracadabraRowByRow)
{
    struct Case {
        Options options;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {{true, false},
         {"0 A B 000 5:AB", "1 B R 001 6:BR", "2 R A 010 7:RA", "3 A C 000 8:AC widens", "4 C A 0011 9:CA",
          "5 A D 0000 10:AD", "6 D A 0100 11:DA", "7 AB R 0101 12:ABR", "9 RA - 0111 -"}},
        {{false, false},
         {"0 A B 0000 5:AB", "1 B R 0001 6:BR", "2 R A 0010 7:RA", "3 A C 0000 8:AC", "4 C A 0011 9:CA",
          "5 A D 0000 10:AD", "6 D A 0100 11:DA", "7 AB R 0101 12:ABR", "9 RA - 0111 -"}},
        {{true, true},
         {"0 A B 001000001 256:AB", "1 B R 001000010 257:BR", "2 R A 001010010 258:RA", "3 A C 001000001 259:AC",
          "4 C A 001000011 260:CA", "5 A D 001000001 261:AD", "6 D A 001000100 262:DA", "7 AB R 100000000 263:ABR",
          "9 RA - 100000010 -"}},
    };
    const Bytes text = BytesOf("ABRACADABRA");
    for (const Case& c : cases) {
        SCOPED_TRACE(Describe(c.options));
        LZWTables tables;
        LZWTrace trace;
        PackTextByLZW(tables, text, c.options.varLength, c.options.sym256, &trace);
        EXPECT_EQ(trace.AlphabetSize, c.options.sym256 ? 256 : 5);
        EXPECT_EQ(trace.FullSize, 0);
        std::vector<std::string> rows;
        for (const LZWTraceRow& row : trace.Rows)
            rows.push_back(RowText(text, row));
        EXPECT_EQ(rows, c.rows);
    }
}

// Texts over small alphabets reset the 512-entry dictionary many times; the others cover one
// byte, a long run, and all 256 byte values.
std::vector<Bytes> RandomTexts()
{
    std::vector<Bytes> texts = {BytesOf("ABRACADABRA"), BytesOf("x"), Bytes(3000, 'a'), BytesOf("abababababababab")};
    std::mt19937 rng(51251);
    for (const unsigned alphabet : {2u, 3u, 5u, 26u, 256u}) {
        for (const std::size_t length : {std::size_t{700}, std::size_t{9000}, std::size_t{40000}}) {
            Bytes text(length);
            for (std::uint8_t& b : text)
                b = static_cast<std::uint8_t>('A' + rng() % alphabet);
            texts.push_back(std::move(text));
        }
    }
    return texts;
}

TEST(LZWTraceTest, CodesAndEntriesAreTheEncoders)
{
    bool resetSeen = false;
    for (const Bytes& text : RandomTexts()) {
        for (const Options& options : kOptionStates) {
            SCOPED_TRACE(testing::Message() << Describe(options) << ", " << text.size() << " bytes");
            LZWTables plainTables;
            const LZWTextPack plain = PackTextByLZW(plainTables, text, options.varLength, options.sym256);
            LZWTables tables;
            LZWTrace trace;
            const LZWTextPack pack = PackTextByLZW(tables, text, options.varLength, options.sym256, &trace);
            EXPECT_EQ(pack.Bits, plain.Bits);
            EXPECT_EQ(tables.Dictionary, plainTables.Dictionary);

            // The codes with dots between them are the bit string, and each starts where
            // DottedStart says.
            std::string dotted;
            for (std::size_t r = 0; r < trace.Rows.size(); ++r) {
                const LZWTraceRow& row = trace.Rows[r];
                if (r != 0)
                    dotted += '.';
                ASSERT_EQ(trace.DottedStart(r), static_cast<std::int64_t>(dotted.size())) << r;
                dotted += IntToBin(row.Code, row.Width);
                const bool widerNext = r + 1 < trace.Rows.size() && trace.Rows[r + 1].Width > row.Width;
                EXPECT_EQ(row.Widens(), widerNext) << r;
            }
            ASSERT_EQ(dotted, pack.Bits);

            // A dictionary of plain strings, built from the rows alone: each code's string is
            // its entry, the strings follow each other through the text, each entry is the
            // string and the next byte, and the reset clears back to the alphabet.
            std::vector<std::string> dictionary(tables.Alphabet.Items());
            ASSERT_EQ(trace.AlphabetSize, static_cast<std::int32_t>(dictionary.size()));
            std::int64_t position = 0;
            for (std::size_t r = 0; r < trace.Rows.size(); ++r) {
                SCOPED_TRACE(r);
                const LZWTraceRow& row = trace.Rows[r];
                if (row.IsReset()) {
                    resetSeen = true;
                    EXPECT_EQ(static_cast<std::int32_t>(dictionary.size()), trace.FullSize);
                    EXPECT_EQ(trace.FullSize, kLZWLimit - 1);
                    EXPECT_EQ(row.Code, (1u << row.Width) - 1);
                    ASSERT_GT(r, 0u);
                    EXPECT_FALSE(trace.Rows[r - 1].HasEntry());
                    EXPECT_EQ(row.Position, trace.Rows[r - 1].Position);
                    dictionary.resize(tables.Alphabet.Items().size());
                } else {
                    ASSERT_LT(row.Code, dictionary.size());
                    EXPECT_EQ(LZWTrace::StringOf(text, row), dictionary[row.Code]);
                    EXPECT_EQ(row.Position, position);
                    position += row.Length;
                }
                if (row.HasEntry()) {
                    EXPECT_EQ(row.Entry, dictionary.size());
                    const int next = LZWTrace::NextByteOf(text, row);
                    ASSERT_GE(next, 0);
                    std::string entry(LZWTrace::StringOf(text, row));
                    entry.push_back(static_cast<char>(next));
                    EXPECT_EQ(LZWTrace::EntryOf(text, row), entry);
                    dictionary.push_back(std::move(entry));
                } else if (!row.IsReset() && r + 1 < trace.Rows.size()) {
                    EXPECT_TRUE(trace.Rows[r + 1].IsReset());
                }
            }
            EXPECT_EQ(position, static_cast<std::int64_t>(text.size()));
            EXPECT_EQ(LZWTrace::NextByteOf(text, trace.Rows.back()), -1);
            EXPECT_EQ(dictionary, tables.Dictionary.Items());
        }
    }
    EXPECT_TRUE(resetSeen);
}

TEST(LZWTraceTest, AnEmptyTextHasNoRows)
{
    LZWTables tables;
    LZWTrace trace;
    trace.Rows.resize(3);
    std::int32_t symbolCount = -1;
    std::int32_t dictSize = -1;
    std::int32_t firstWidth = 0;
    std::int32_t codeWidth = 0;
    std::string bits = "x";
    LZWEncode(tables, {}, true, symbolCount, dictSize, firstWidth, codeWidth, kLZWLimit, bits, {}, &trace);
    EXPECT_EQ(bits, "");
    EXPECT_TRUE(trace.Rows.empty());
}

} // namespace
