#include "huffman/core/analysis.h"

#include "common/core/plural.h"
#include "huffman/core/prefix_codes.h"
#include "huffman/core/prefix_stats.h"
#include "common/core/translate.h"

#include <cmath>
#include <cstdio>

FileAnalysis AnalyzeData(PrefixCoderState& state, std::span<const std::uint8_t> data, int methodIndex)
{
    ByteCounts counts;
    counts.Add(data);
    return AnalyzeData(state, counts, methodIndex);
}

FileAnalysis AnalyzeData(PrefixCoderState& state, const ByteCounts& counts, int methodIndex)
{
    BuildCodes(state, counts, methodIndex);
    FileAnalysis a;
    a.Size = counts.Total();
    a.Entropy = Entropy(state);
    a.LimitBits = static_cast<std::int64_t>(std::trunc(static_cast<double>(a.Size) * a.Entropy));
    a.LimitBytes = (a.LimitBits + 7) / 8;
    return a;
}

std::string FixedTwoDecimals(double value, std::string_view decimalSeparator)
{
    // The digits are taken from the exact decimal expansion of the double (glibc prints it
    // exactly), so only a value that truly lies halfway is rounded up; 2.675, stored as
    // 2.67499..., stays 2.67. The windows' ratios (QLocale) round the same way.
    if (!std::isfinite(value)) {
        char text[16];
        std::snprintf(text, sizeof text, "%.2f", value);
        return text;
    }
    const bool negative = value < 0;
    char exact[512]; // room for the 309 integer digits of the largest double and 80 decimals
    std::snprintf(exact, sizeof exact, "%.80f", std::fabs(value));
    std::string digits(exact);
    const std::size_t point = digits.find('.');
    const bool roundUp = digits[point + 3] >= '5';
    digits.resize(point + 3);
    digits.erase(point, 1);
    if (roundUp) {
        std::size_t i = digits.size();
        while (i > 0 && digits[i - 1] == '9')
            digits[--i] = '0';
        if (i == 0)
            digits.insert(digits.begin(), '1');
        else
            ++digits[i - 1];
    }
    std::string out = negative ? "-" : "";
    out.append(digits, 0, digits.size() - 2);
    out += decimalSeparator;
    out.append(digits, digits.size() - 2, 2);
    return out;
}

std::array<std::string, 5> AnalysisReportLines(const FileAnalysis& analysis, std::string_view fileName,
                                               std::string_view decimalSeparator)
{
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
