// The figures and the report lines of the file analysis.
#include "common/core/core_error.h"
#include "huffman/core/analysis.h"
#include "huffman/core/prefix_stats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// One of each value gives 256 equal shares of 1/256, so the entropy is exactly 8 bits and the
// limit equals the size: 256 bytes, ratio 1,00.
Bytes AllByteValues()
{
    Bytes data(256);
    // The counter is an int because an 8-bit one would wrap from 255 to 0 and the loop would not
    // end.
    for (int v = 0; v < 256; ++v)
        data[v] = static_cast<std::uint8_t>(v);
    return data;
}

struct ReportCase {
    const char* what;
    Bytes data;
    const char* name;
    // In the order the report is printed: name, size, entropy, limit, ratio. The ratio is a dash
    // when the limit is 0 bytes, as there is nothing to divide by.
    std::array<std::string, 5> lines;
};

TEST(AnalysisReport, LinesOfTheWorkedFiles)
{
    const ReportCase cases[] = {
        {"aab",
         {'a', 'a', 'b'},
         "a.txt",
         {"Файл: \"a.txt\"", "Размер: 3 байта", "Энтропия: 0,92 бит",
          "Предел сжатия (при побайтном кодировании): 1 байт", "Предельный коэффициент сжатия: 3,00"}},
        {"empty",
         {},
         "e",
         {"Файл: \"e\"", "Размер: 0 байтов", "Энтропия: 0,00 бит",
          "Предел сжатия (при побайтном кодировании): 0 байтов", "Предельный коэффициент сжатия: -"}},
        {"one repeated byte",
         Bytes(1000, 'z'),
         "zzz.bin",
         {"Файл: \"zzz.bin\"", "Размер: 1000 байтов", "Энтропия: 0,00 бит",
          "Предел сжатия (при побайтном кодировании): 0 байтов", "Предельный коэффициент сжатия: -"}},
        {"all 256 values",
         AllByteValues(),
         "все байты.bin",
         {"Файл: \"все байты.bin\"", "Размер: 256 байтов", "Энтропия: 8,00 бит",
          "Предел сжатия (при побайтном кодировании): 256 байтов", "Предельный коэффициент сжатия: 1,00"}},
        {"abracadabra",
         {'a', 'b', 'r', 'a', 'c', 'a', 'd', 'a', 'b', 'r', 'a'},
         "a",
         // H = 2.040373, S * H = 22.44 -> T = 22 bits, L = 3 bytes, R = 11 / 3.
         {"Файл: \"a\"", "Размер: 11 байтов", "Энтропия: 2,04 бит",
          "Предел сжатия (при побайтном кодировании): 3 байта", "Предельный коэффициент сжатия: 3,67"}},
    };
    for (const ReportCase& c : cases) {
        // A fresh state for each case keeps the counts of one file out of the figures of the next.
        PrefixCoderState state;
        const FileAnalysis a = AnalyzeData(state, c.data, 0);
        EXPECT_EQ(AnalysisReportLines(a, c.name, ","), c.lines) << c.what;
    }
}

TEST(AnalysisReport, FiguresOfAab)
{
    PrefixCoderState state;
    const Bytes aab = {'a', 'a', 'b'};
    const FileAnalysis a = AnalyzeData(state, aab, 0);
    EXPECT_EQ(a.Size, 3);
    EXPECT_NEAR(a.Entropy, 0.918296, 1e-6);
    EXPECT_EQ(a.LimitBits, 2); // 3 * 0.918 = 2.75, truncated
    // Two bits still need a whole byte: (2 + 7) / 8 = 1. The ratio below is then 3 / 1.
    EXPECT_EQ(a.LimitBytes, 1);
    // The check is fatal because the ratio is read right after it, and data with a limit of 0 has
    // none.
    ASSERT_TRUE(a.HasRatio());
    EXPECT_DOUBLE_EQ(a.Ratio(), 3.0);
    // The other separator of the locale reaches both numbers.
    const auto lines = AnalysisReportLines(a, "a.txt", ".");
    EXPECT_EQ(lines[2], "Энтропия: 0.92 бит");
    EXPECT_EQ(lines[4], "Предельный коэффициент сжатия: 3.00");
}

TEST(AnalysisReport, LeavesTheTablesOfTheAnalysedData)
{
    // The analysis counts and builds codes like any counting; the next command sees them.
    PrefixCoderState state;
    const Bytes data = {'x', 'y', 'y'};
    AnalyzeData(state, data, 1);
    EXPECT_EQ(state.CurrentMethod, 1);
    EXPECT_EQ(state.SymbolCounts['y'], 2);
    EXPECT_EQ(state.DistinctCount, 2);
    EXPECT_NE(state.NodeList[0], nullptr);
    EXPECT_FALSE(state.CodeTable['x'].empty());
}

TEST(AnalysisReport, LimitsAreWholeBitsRoundedUpToBytes)
{
    // Against the definition, on data of a few seeded shapes: T = trunc(S * H), L = ceil(T / 8).
    std::uint64_t seed = 7;
    for (int round = 0; round < 40; ++round) {
        // Sizes run from 1 to 1 + 39 * 37 = 1444 bytes.
        Bytes data(1 + round * 37);
        for (auto& b : data) {
            seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
            // The high bits are taken because the low bits of such a generator repeat after short
            // periods. Round 0 has the modulus 1, so its single byte is 0 and the entropy is 0;
            // the last round has 1 + 39 * 6 = 235 values, which still fits a byte.
            b = static_cast<std::uint8_t>((seed >> 33) % (1 + round * 6));
        }
        PrefixCoderState state;
        const FileAnalysis a = AnalyzeData(state, data, 0);
        const double h = Entropy(state);
        const auto t = static_cast<std::int64_t>(static_cast<double>(data.size()) * h);
        EXPECT_EQ(a.LimitBits, t);
        EXPECT_EQ(a.LimitBytes, (t + 7) / 8);
        // Rounding up to a byte adds at most 7 bits; 8 or more would mean a byte too many.
        EXPECT_LE(a.LimitBytes * 8 - a.LimitBits, 7);
    }
}

} // namespace
