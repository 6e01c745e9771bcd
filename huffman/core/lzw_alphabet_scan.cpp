#include "huffman/core/lzw_alphabet_scan.h"

#include "huffman/core/lzw_encoder.h"

#include <algorithm>
#include <cstring>

void AlphabetScan::Add(std::span<const std::uint8_t> data)
{
    // Blocks of bytes are first only checked for a byte not met before (loads, no branch
    // per byte); the rare block that has one is walked in order. Once all 256 values are
    // met the rest cannot change the alphabet.
    constexpr std::size_t kBlock = 64;
    for (std::size_t at = 0; at < data.size() && items_.size() < 256; at += kBlock) {
        const std::span<const std::uint8_t> block = data.subspan(at, std::min(kBlock, data.size() - at));
        if (!HasUnmet(block))
            continue;
        for (const std::uint8_t b : block) {
            if (unmet_[b]) {
                unmet_[b] = 0;
                items_.emplace_back(1, static_cast<char>(b));
            }
        }
    }
}

bool AlphabetScan::HasUnmet(std::span<const std::uint8_t> block) const
{
    const std::uint8_t* in = block.data();
    const std::size_t n = block.size();
    unsigned any = 0;
    unsigned other = 0;
    std::size_t i = 0;
    // Eight bytes a load, in two independent chains.
    for (; i + 8 <= n; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, in + i, 8);
        any |= unmet_[word & 0xFF] | unmet_[word >> 8 & 0xFF] | unmet_[word >> 16 & 0xFF] | unmet_[word >> 24 & 0xFF];
        other |= unmet_[word >> 32 & 0xFF] | unmet_[word >> 40 & 0xFF] | unmet_[word >> 48 & 0xFF] | unmet_[word >> 56];
    }
    for (; i < n; ++i)
        any |= unmet_[in[i]];
    return (any | other) != 0;
}

std::int32_t ScanSymbols(LZWTables& tables, std::span<const std::uint8_t> input)
{
    AlphabetScan scan(tables.Alphabet);
    scan.Add(input);
    return tables.Alphabet.Count();
}
