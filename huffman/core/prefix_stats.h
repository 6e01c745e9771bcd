#pragma once
// Symbol statistics of the prefix coder: counting byte values and their entropy.

#include "common/core/translate.h"
#include "common/core/piece_source.h"
#include "huffman/core/memory_stream.h"
#include "huffman/core/prefix_state.h"
#include "huffman/core/progress.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

// Message for data too long for the 32-bit counts.
inline constexpr const char* kDataTooLargeMessage =
    ZQ_TRANSLATE_NOOP("CoreError", "Слишком большой объём данных: допускается не более 2147483647 байтов.");

// How often each byte value occurs in data met piece by piece.
class ByteCounts {
public:
    // Counts data's bytes in. Throws CoreError(kDataTooLargeMessage), counting nothing, when
    // the total would reach 2^31 bytes.
    void Add(std::span<const std::uint8_t> data);
    // The counts of all a source gives from its start (it is rewound first).
    // progress: (bytes counted, the source's expected size) about every 1/256 of it, and at
    // the end (bytes counted, the same), whatever the source turned out to hold; a source
    // longer than expected reports (expected, expected) until its end. A caller that codes
    // the source afterwards reports the count as the first half of its work (HalfOf).
    // Throws what Add throws, what the source throws, and the cancel error (progress.h).
    static ByteCounts Of(PieceSource& source, const ProgressCallback& progress = {});

    std::int32_t Count(int value) const { return counts_[static_cast<std::size_t>(value)]; }
    std::int64_t Total() const { return total_; }

private:
    std::array<std::int32_t, 256> counts_{};
    std::int64_t total_ = 0;
};

// Counts the byte values of data into the state's tables: releases every tree in NodeList,
// fills SymbolCounts, DistinctCount and SymbolOrder (sorted by SortSymbols), and for
// CurrentMethod == kMethodHuffman puts one leaf per occurring value into
// NodeList[0..DistinctCount-1], in SymbolOrder order with Weight = count. Other methods leave
// NodeList all null. CodeTable and CurrentMethod are not changed. O(data.size()).
// Throws CoreError(kDataTooLargeMessage), changing nothing, for 2^31 bytes or more.
void CountSymbols(PrefixCoderState& state, std::span<const std::uint8_t> data);
// The same over a text's single-byte characters.
void CountSymbols(PrefixCoderState& state, std::string_view text);
// The same for data already counted.
void CountSymbols(PrefixCoderState& state, const ByteCounts& counts);
// The same over a stream's bytes; leaves the stream's position at its end.
void CountSymbols(PrefixCoderState& state, MemoryStream& stream);

// Sorts positions lo..hi of SymbolOrder by count descending, stably: among equal counts the
// earlier entry stays first (byte value ascending when SymbolOrder starts as the identity).
// REQUIRES 0 <= lo, hi <= 255.
void SortSymbols(PrefixCoderState& state, int lo, int hi);

// The Shannon entropy of SymbolCounts in bits per symbol; 0 for no data. Summed over byte
// values in ascending order, each term p * log10(1 / p) / log10(2), so that the figure agrees
// to the last digit wherever it is shown.
double Entropy(const PrefixCoderState& state);
