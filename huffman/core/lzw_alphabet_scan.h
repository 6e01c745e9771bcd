#pragma once
// The alphabet of data met piece by piece: the LZW encoder's first pass over its input.

#include "huffman/core/lzw_tables.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Appends to an alphabet a one-byte entry for each byte value at its first appearance in the
// data added, in that order. Holds a reference to the alphabet's entries: the alphabet must
// outlive the scan. Cost: a table lookup per byte, eight bytes a load, and a walk in order
// only through the rare block of 64 bytes holding a value not met before.
class AlphabetScan {
public:
    // Clears alphabet and starts the scan over it.
    explicit AlphabetScan(TCaseStringList& alphabet) : items_(alphabet.Items())
    {
        unmet_.fill(1);
        items_.clear();
    }

    // Scans data, after everything added before.
    void Add(std::span<const std::uint8_t> data);

    // Whether all 256 byte values are met: then nothing added can change the alphabet.
    bool Full() const { return items_.size() >= 256; }

private:
    bool HasUnmet(std::span<const std::uint8_t> block) const;

    std::array<std::uint8_t, 256> unmet_;
    std::vector<std::string>& items_;
};
