#include "huffman/core/prefix_build.h"

#include <cmath>
#include <utility>

void BuildHuffmanTree(PrefixCoderState& state, int n)
{
    auto& list = state.NodeList;
    while (n > 1) {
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
        for (int k = n - 1; k > 0 && list[k - 1]->Weight < list[k]->Weight; --k)
            std::swap(list[k - 1], list[k]);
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

TCodeNode* BuildShannonFanoTree(const PrefixCoderState& state, int lo, int hi)
{
    if (hi < lo)
        return nullptr;
    if (lo == hi)
        return NewNode(CountAt(state, lo), static_cast<std::uint8_t>(state.SymbolOrder[lo]));
    const int k = FindSplit(state, lo, hi);
    // Recursion depth is at most the number of symbols (256). The node owns what is built
    // below it, so a failed allocation part-way releases the part already made.
    OwnedTree x(NewNode(0, 0));
    x->Left = BuildShannonFanoTree(state, lo, k);
    x->Right = BuildShannonFanoTree(state, k + 1, hi);
    return x.release();
}
