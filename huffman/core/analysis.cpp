/*
 * Turns byte counts into a size, an entropy and the smallest size byte-wise coding could reach,
 * then words them as report lines. Raw data is counted first and joins the path for counted data,
 * which builds the codes in the caller's state and reads the entropy from it.
 */
#include "huffman/core/analysis.h"

#include "common/core/decimal.h"
#include "common/core/plural.h"
#include "huffman/core/prefix_codes.h"
#include "huffman/core/prefix_stats.h"
#include "common/core/translate.h"

#include <cmath>

FileAnalysis AnalyzeData(PrefixCoderState& state, std::span<const std::uint8_t> data, int methodIndex)
{
    ByteCounts counts;
    counts.Add(data);
    return AnalyzeData(state, counts, methodIndex);
}

FileAnalysis AnalyzeData(PrefixCoderState& state, const ByteCounts& counts, int methodIndex)
{
    // Must come before Entropy, which takes its figures from the state filled here.
    BuildCodes(state, counts, methodIndex);
    FileAnalysis a;
    a.Size = counts.Total();
    a.Entropy = Entropy(state);
    a.LimitBits = static_cast<std::int64_t>(std::trunc(static_cast<double>(a.Size) * a.Entropy));
    // For "aab", S is 3 and H about 0.918, so S * H is about 2.75, T is 2, L is (2 + 7) / 8 = 1
    // and the ratio is 3.
    a.LimitBytes = (a.LimitBits + 7) / 8;
    return a;
}

std::array<std::string, 5> AnalysisReportLines(const FileAnalysis& analysis, std::string_view fileName,
                                               std::string_view decimalSeparator)
{
    // The ratio is asked for only when L is above 0: empty data or one repeated byte value has
    // entropy 0, and Ratio() would divide by zero.
    return {
        ZqArg(ZqTr("Analysis", "Файл: \"%1\""), fileName),
        ZqArg(ZqTr("Analysis", "Размер: %1"), PluralCount(analysis.Size, PluralUnit::Byte)),
        ZqArg(ZqTr("Analysis", "Энтропия: %1 бит"), FixedTwoDecimals(analysis.Entropy, decimalSeparator)),
        ZqArg(ZqTr("Analysis", "Предел сжатия (при побайтном кодировании): %1"),
              PluralCount(analysis.LimitBytes, PluralUnit::Byte)),
        ZqArg(ZqTr("Analysis", "Предельный коэффициент сжатия: %1"),
              analysis.HasRatio() ? FixedTwoDecimals(analysis.Ratio(), decimalSeparator) : std::string("-")),
    };
}
