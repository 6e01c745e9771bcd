#pragma once
// The working tables of the prefix coder (Huffman and Shannon-Fano).
//
// One instance serves the whole run of the program: every counting rebuilds the tables, and
// between commands they keep the statistics, the tree and the codes of the last counted data
// for the next command to read. A worker thread may use the instance while no other thread
// touches it.

#include "huffman/core/prefix_tree.h"

#include <array>
#include <cstdint>
#include <string>

// Methods of the prefix coder and LZW, numbered as the window's method box numbers them.
enum : std::uint8_t { kMethodHuffman = 0, kMethodShannonFano = 1, kMethodLZW = 2 };

struct PrefixCoderState {
    // How often each byte value occurs in the last counted data. Sum == data length.
    std::array<std::int32_t, 256> SymbolCounts{};
    // A permutation of 0..255: count descending, equal counts by byte value ascending.
    // Positions 0..DistinctCount-1 are the values that occur.
    std::array<std::int32_t, 256> SymbolOrder{};
    // Byte values with a count of at least 1; UnpackTree also adds one per leaf it creates.
    std::int32_t DistinctCount = 0;
    // Method of the current command: kMethodHuffman, kMethodShannonFano or kMethodLZW.
    std::uint8_t CurrentMethod = kMethodHuffman;
    // The Huffman working list. After a tree is built, NodeList[0] holds its root (null for
    // no data) and every other element is null. Owns the trees in it: the next counting and
    // the destructor release them.
    std::array<TCodeNode*, 256> NodeList{};
    // The code of each byte value in the last tree given to AssignCodes, as a bit string.
    // Entries of values not in that tree keep what they held before.
    std::array<std::string, 256> CodeTable;

    PrefixCoderState() = default;
    ~PrefixCoderState();
    PrefixCoderState(const PrefixCoderState&) = delete;
    PrefixCoderState& operator=(const PrefixCoderState&) = delete;

    // Releases every tree in NodeList and sets its elements to null.
    void ReleaseNodeList();
};
