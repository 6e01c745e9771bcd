#pragma once
// What the two code-tree builders did, step by step, for a pupil to follow.
//
// The builders fill a BuildSteps as they work when given one (prefix_build.h), so the steps
// are the tie rules' own, never a second build. A step is one Huffman merge or one
// Shannon-Fano split; ForestAfterStep turns the records into the forest as it stood.

#include "huffman/core/shown_tree.h"

#include <cstdint>
#include <vector>

struct HuffmanMerge {
    // The working list's weights before the merge, left to right: heaviest first, equal
    // weights in the order the tie rule keeps them. The merge takes the last two entries: the
    // one at size - 2 (the heavier or equal) becomes the 0 child, the one at size - 1 the 1
    // child.
    std::vector<std::int64_t> Weights;
    std::int64_t NewWeight = 0;
    // The new node's position in the list after the merge: behind every entry at least as
    // heavy.
    std::int32_t MovedTo = 0;
};

struct ShannonFanoSplit {
    // The group, as positions Lo..Hi of SymbolOrder, and the split: Lo..K go to the 0 side,
    // K + 1..Hi to the 1 side.
    std::int32_t Lo = 0;
    std::int32_t Hi = 0;
    std::int32_t K = 0;
    std::int64_t LeftSum = 0;
    std::int64_t RightSum = 0;

    // The difference the split minimises (the earliest split wins a tie).
    std::int64_t Difference() const { return LeftSum > RightSum ? LeftSum - RightSum : RightSum - LeftSum; }
};

struct BuildSteps {
    // kMethodHuffman or kMethodShannonFano: which of Merges and Splits is filled.
    std::uint8_t Method = 0;
    // The leaves as the build starts, left to right: the working list for Huffman, the
    // positions First.. of SymbolOrder for Shannon-Fano. Their bytes and counts.
    std::vector<std::uint8_t> Symbols;
    std::vector<std::int64_t> Counts;
    // The SymbolOrder position of Symbols[0] (a Shannon-Fano build over lo..hi starts at lo).
    std::int32_t First = 0;
    std::vector<HuffmanMerge> Merges;
    // In the builder's order: a group, then its 0 side's splits, then its 1 side's.
    std::vector<ShannonFanoSplit> Splits;

    std::int32_t StepCount() const
    {
        return static_cast<std::int32_t>(Merges.size() + Splits.size());
    }
};

// The forest after the first k steps (k = 0: before any). Huffman: the roots are the working
// list's entries left to right. Shannon-Fano: one tree whose leaves are the groups not yet
// split, each holding all its bytes in SymbolOrder's order and weighing their sum. After the
// last step this equals ShownForestOf of the finished tree. Nodes are in pre-order, root by
// root, as ShownForestOf gives them. REQUIRES 0 <= k <= StepCount(). O(leaves * (k + 1)).
ShownForest ForestAfterStep(const BuildSteps& steps, std::int32_t k);
