#include "huffman/core/prefix_build.h"

#include <cmath>
#include <utility>

void BuildHuffmanTree(PrefixCoderState& state, int n, BuildSteps* steps)
{
    auto& list = state.NodeList;
    if (steps != nullptr) {
        *steps = BuildSteps{};
        steps->Method = kMethodHuffman;
        for (int i = 0; i < n; ++i) {
            steps->Symbols.push_back(list[i]->Symbol);
            steps->Counts.push_back(list[i]->Weight);
        }
    }
    while (n > 1) {
        HuffmanMerge* merge = nullptr;
        if (steps != nullptr) {
            merge = &steps->Merges.emplace_back();
            for (int i = 0; i < n; ++i)
                merge->Weights.push_back(list[i]->Weight);
        }
        TCodeNode* x = NewNode(0, 0);
        x->Left = list[n - 2];
        x->Right = list[n - 1];
        x->Weight = x->Left->Weight + x->Right->Weight;
        list[n - 2] = x;
        list[n - 1] = nullptr;
        --n;
        // The list before x was in order, so x is the only entry out of place: it moves
        // forward past strictly lighter entries and stops behind the last one at least as
        // heavy.
        int k = n - 1;
        for (; k > 0 && list[k - 1]->Weight < list[k]->Weight; --k)
            std::swap(list[k - 1], list[k]);
        if (merge != nullptr) {
            merge->NewWeight = x->Weight;
            merge->MovedTo = k;
        }
    }
}

namespace {

std::int32_t CountAt(const PrefixCoderState& state, int position)
{
    return state.SymbolCounts[state.SymbolOrder[position]];
}

} // namespace

int FindSplit(const PrefixCoderState& state, int lo, int hi)
{
    double total = 0;
    for (int i = lo; i <= hi; ++i)
        total += CountAt(state, i);
    // d runs over (first group) - (second group) as the first group grows one symbol at a
    // time; only a strictly smaller |d| moves the split, so the earliest minimum wins.
    double best = total;
    double d = -total;
    int k = lo;
    for (int i = lo; i < hi; ++i) {
        d += 2.0 * CountAt(state, i);
        if (std::fabs(d) < best) {
            best = std::fabs(d);
            k = i;
        }
    }
    return k;
}

namespace {

TCodeNode* BuildGroup(const PrefixCoderState& state, int lo, int hi, BuildSteps* steps)
{
    if (hi < lo)
        return nullptr;
    if (lo == hi)
        return NewNode(CountAt(state, lo), static_cast<std::uint8_t>(state.SymbolOrder[lo]));
    const int k = FindSplit(state, lo, hi);
    if (steps != nullptr) {
        ShannonFanoSplit& split = steps->Splits.emplace_back();
        split.Lo = lo;
        split.Hi = hi;
        split.K = k;
        for (int i = lo; i <= hi; ++i)
            (i <= k ? split.LeftSum : split.RightSum) += CountAt(state, i);
    }
    // Recursion depth is at most the number of symbols (256). The node owns what is built
    // below it, so a failed allocation part-way releases the part already made.
    OwnedTree x(NewNode(0, 0));
    x->Left = BuildGroup(state, lo, k, steps);
    x->Right = BuildGroup(state, k + 1, hi, steps);
    return x.release();
}

} // namespace

TCodeNode* BuildShannonFanoTree(const PrefixCoderState& state, int lo, int hi, BuildSteps* steps)
{
    if (steps != nullptr) {
        *steps = BuildSteps{};
        steps->Method = kMethodShannonFano;
        steps->First = lo;
        for (int i = lo; i <= hi; ++i) {
            steps->Symbols.push_back(static_cast<std::uint8_t>(state.SymbolOrder[i]));
            steps->Counts.push_back(CountAt(state, i));
        }
    }
    return BuildGroup(state, lo, hi, steps);
}
