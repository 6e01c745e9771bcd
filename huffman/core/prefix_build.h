#pragma once
// The two code-tree builders over the last counted statistics.
//
// Both tie rules decide every code the window shows and every tree stored in a packed file,
// so they are kept exactly: another tie rule gives other codes of the same total length,
// which would change stored files.

#include "huffman/core/build_steps.h"
#include "huffman/core/prefix_state.h"

// Merges the n leaves in NodeList[0..n-1] (count descending, as CountSymbols leaves them)
// into one Huffman tree; afterwards NodeList[0] holds the root (null for n == 0) and every
// other element is null. Each step merges the last two entries, the earlier one (weight >=
// the other's) becoming Left, the "0" child; the new node moves forward past every entry of
// strictly smaller weight, so it stands behind all entries of equal weight.
// REQUIRES NodeList[0..n-1] non-null and ordered by Weight descending; 0 <= n <= 256.
// With steps, they are replaced by the leaves and each merge (build_steps.h); without, the
// build costs nothing more.
void BuildHuffmanTree(PrefixCoderState& state, int n, BuildSteps* steps = nullptr);

// A new Shannon-Fano tree over the symbols at positions lo..hi of SymbolOrder, or null when
// hi < lo. The caller owns the tree. Leaves carry their counts; inner nodes weight 0.
// REQUIRES 0 <= lo and hi < DistinctCount when hi >= lo.
// With steps, they are replaced by the leaves and each split (build_steps.h).
TCodeNode* BuildShannonFanoTree(const PrefixCoderState& state, int lo, int hi, BuildSteps* steps = nullptr);

// For lo < hi: the position k (lo <= k < hi) of the last symbol of the first group, the first
// position that minimises |count(lo..k) - count(k+1..hi)| (the earlier one wins a tie).
int FindSplit(const PrefixCoderState& state, int lo, int hi);
