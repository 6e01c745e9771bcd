#pragma once
// File analysis: how far byte-wise coding could compress some data, from the entropy of its
// byte values.

#include "huffman/core/prefix_state.h"
#include "huffman/core/prefix_stats.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

struct FileAnalysis {
    std::int64_t Size = 0;       // S: bytes of the data
    double Entropy = 0;          // H: bits per byte, 0 for no data
    std::int64_t LimitBits = 0;  // T: S * H truncated toward zero
    std::int64_t LimitBytes = 0; // L: (T + 7) div 8, T rounded up to whole bytes

    bool HasRatio() const { return LimitBytes > 0; }
    // R = S / L. REQUIRES HasRatio().
    double Ratio() const { return static_cast<double>(Size) / static_cast<double>(LimitBytes); }
};

// Analyses data with BuildCodes(state, data, methodIndex) and Entropy, so that afterwards the
// prefix coder's tables (counts, tree, codes) describe the data, as after any counting.
// Throws CoreError(kDataTooLargeMessage), changing nothing, for 2^31 bytes or more. O(size).
FileAnalysis AnalyzeData(PrefixCoderState& state, std::span<const std::uint8_t> data, int methodIndex);
// The same for data already counted.
FileAnalysis AnalyzeData(PrefixCoderState& state, const ByteCounts& counts, int methodIndex);

// The five lines of the report, UTF-8:
//   Файл: "<fileName>"
//   Размер: <S in bytes, with the agreeing unit word>
//   Энтропия: <H, two decimals> бит
//   Предел сжатия (при побайтном кодировании): <L in bytes, with the agreeing unit word>
//   Предельный коэффициент сжатия: <R, two decimals, or "-" when L is 0>
std::array<std::string, 5> AnalysisReportLines(const FileAnalysis& analysis, std::string_view fileName,
                                               std::string_view decimalSeparator);
