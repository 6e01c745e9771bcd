// Counting, entropy and the two tree builders, against worked examples and against a plain
// transcription of the merge and split rules.
#include "common/core/core_error.h"
#include "huffman/core/prefix_build.h"
#include "huffman/core/prefix_codes.h"
#include "huffman/core/prefix_stats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <vector>

// Every allocation of this test program is counted, so that a test sees whether a tree was
// released whole. Every form is replaced, the arrays and the nothrow ones too: a form left to
// the library (or to AddressSanitizer, which supplies its own) would allocate memory that
// the replaced delete then frees with free(). Not inlined: inlined into a container, free()
// on memory from operator new looks like a mismatch.
namespace {
// Counts blocks handed out and not yet released. It is atomic because any thread of the program
// may allocate, and its constant initialisation makes it valid for allocations that run before
// main.
std::atomic<long long> gLiveAllocations{0};
}

[[gnu::noinline]] void* operator new(std::size_t size)
{
    // malloc(0) may return null, which the next check would take for exhausted memory, while
    // operator new must give a distinct pointer even for size zero. So one byte is requested
    // instead.
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr)
        throw std::bad_alloc();
    // Counted only after the null check, so a failed request does not leave the counter one too
    // high.
    ++gLiveAllocations;
    return p;
}

[[gnu::noinline]] void operator delete(void* p) noexcept
{
    // Deleting null is legal and matches no allocation. Without this return the counter would drop
    // below the true number of live blocks.
    if (p == nullptr)
        return;
    --gLiveAllocations;
    std::free(p);
}

[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept
{
    // The size is not needed by free(). Forwarding keeps the decrement in one place, so each block
    // is counted down once whichever form is chosen.
    operator delete(p);
}

[[gnu::noinline]] void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    // Goes through the throwing form, which does the counting, and only translates its exception
    // into the null that nothrow callers expect.
    try {
        return operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

[[gnu::noinline]] void* operator new[](std::size_t size) { return operator new(size); }

[[gnu::noinline]] void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept
{
    return operator new(size, tag);
}

// The nothrow deletes are called by the language when a constructor throws inside a new
// (std::nothrow) expression. They must balance the counter like the ordinary ones.
[[gnu::noinline]] void operator delete(void* p, const std::nothrow_t&) noexcept { operator delete(p); }
[[gnu::noinline]] void operator delete[](void* p) noexcept { operator delete(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept { operator delete(p); }
[[gnu::noinline]] void operator delete[](void* p, const std::nothrow_t&) noexcept { operator delete(p); }

namespace {

using Codes = std::map<int, std::string>;

// The codes of the byte values that occur, as BuildCodes leaves them in CodeTable.
Codes CodesOf(const PrefixCoderState& s)
{
    // Filtered by SymbolCounts because a CodeTable entry may be left over from an earlier build:
    // coding empty data leaves the table as it was.
    Codes codes;
    for (int v = 0; v < 256; ++v)
        if (s.SymbolCounts[v] > 0)
            codes[v] = s.CodeTable[v];
    return codes;
}

// ---- A plain model of the builders, written down step by step, sharing no code ----------

struct ModelNode {
    long weight;
    int symbol;
    // Children are indexes into Model::nodes, with -1 for none. Unlike pointers, indexes stay
    // valid when the vector grows and moves its elements.
    int left = -1, right = -1;
};

// Holds the expected result for one table of counts. The constructor sorts the symbols, then
// either Huffman() or ShannonFano() appends nodes. Huffman() sets root itself, while the caller of
// ShannonFano() stores the returned index there. The codes, packed form and weights are then read
// from root.
struct Model {
    std::vector<ModelNode> nodes;
    int root = -1;
    long counts[256] = {};
    // A permutation of the 256 byte values by descending count, equal counts by ascending value.
    // For "abracadabra" it starts a, b, r, c, d.
    int order[256];

    explicit Model(const long (&c)[256])
    {
        std::copy(c, c + 256, counts);
        for (int v = 0; v < 256; ++v)
            order[v] = v;
        // Bubble sort, swapping only on a strictly greater count.
        for (int i = 0; i <= 254; ++i)
            for (int k = 254; k >= i; --k)
                if (counts[order[k + 1]] > counts[order[k]])
                    std::swap(order[k], order[k + 1]);
    }
    // As order is sorted by descending count, the symbols that occur are exactly the positions 0
    // to Distinct() - 1 of it.
    int Distinct() const { return static_cast<int>(std::count_if(counts, counts + 256, [](long c) { return c > 0; })); }
    int Add(long w, int s, int l = -1, int r = -1)
    {
        nodes.push_back({w, s, l, r});
        return static_cast<int>(nodes.size()) - 1;
    }

    void Huffman()
    {
        int n = Distinct();
        // Working list by descending weight, so the two lightest nodes stand at n - 2 and n - 1.
        // With no symbols, list[0] stays -1 and so does root.
        std::vector<int> list(256, -1);
        for (int i = 0; i < n; ++i)
            list[i] = Add(counts[order[i]], order[i]);
        // Each round joins the last two nodes, the earlier one on the left. For counts 5, 2, 2, 1,
        // 1 the joined weights are 2, 4, 6 and 11, which gives a the code 1, b 01, r 000, c 0010
        // and d 0011.
        while (n > 1) {
            const int x = Add(nodes[list[n - 2]].weight + nodes[list[n - 1]].weight, 0, list[n - 2], list[n - 1]);
            // The joined node takes the slot of its left child, so before sorting it stands behind
            // the nodes of equal weight. The strict comparison below leaves it there, and that
            // decides the codes when weights tie.
            list[n - 2] = x;
            list[n - 1] = -1;
            --n;
            for (int i = 0; i <= n - 2; ++i)
                for (int k = n - 2; k >= i; --k)
                    if (nodes[list[k]].weight < nodes[list[k + 1]].weight)
                        std::swap(list[k], list[k + 1]);
        }
        root = list[0];
    }

    int Split(int lo, int hi) const
    {
        double s = 0;
        for (int i = lo; i <= hi; ++i)
            s += counts[order[i]];
        // d is the sum of the left part minus the sum of the right part. It starts at -s, with
        // everything on the right, and moving one symbol across changes it by twice its count.
        double best = s, d = -s;
        int k = lo;
        // Stops at hi - 1 so that the right part keeps at least one symbol. Otherwise the
        // recursion in ShannonFano would not shrink its range.
        for (int i = lo; i <= hi - 1; ++i) {
            d = d + 2 * counts[order[i]];
            // Strictly smaller, so the earliest of equal differences wins. Counts 1, 1, 1 give d =
            // -1 and then 1, and the split stays at the first position.
            if (std::abs(d) < best) {
                best = std::abs(d);
                k = i;
            }
        }
        return k;
    }
    int ShannonFano(int lo, int hi)
    {
        // An empty range occurs only for empty data, where the caller passes hi = -1. The
        // resulting root of -1 yields no codes and an empty packed tree.
        if (hi < lo)
            return -1;
        if (lo == hi)
            return Add(counts[order[lo]], order[lo]);
        const int k = Split(lo, hi);
        // Inner nodes carry weight 0 here, unlike in Huffman(), and the weight comparison in the
        // tie test relies on it.
        const int x = Add(0, 0);
        const int l = ShannonFano(lo, k);
        const int r = ShannonFano(k + 1, hi);
        // The children are linked only after both calls have returned, through the index x. The
        // recursion appends to nodes, so a reference to this element taken earlier could dangle.
        nodes[x].left = l;
        nodes[x].right = r;
        return x;
    }

    void Assign(int node, const std::string& prefix, Codes& codes) const
    {
        if (node < 0)
            return;
        // Only a node without children is a leaf. The symbol of an inner node is a placeholder 0
        // and must not enter the map.
        if (nodes[node].left < 0 && nodes[node].right < 0) {
            codes[nodes[node].symbol] = prefix;
            return;
        }
        Assign(nodes[node].left, prefix + "0", codes);
        Assign(nodes[node].right, prefix + "1", codes);
    }
    Codes Codes_() const
    {
        Codes codes;
        // With one distinct symbol the root is itself a leaf and would receive an empty code, so
        // the walk starts with "0" in that case.
        Assign(root, Distinct() == 1 ? "0" : "", codes);
        return codes;
    }
    std::string Packed(int node) const
    {
        if (node < 0)
            return "";
        const ModelNode& m = nodes[node];
        // A leaf is written as 1 and its symbol in eight bits, highest first. An inner node is a 0
        // after both subtrees. "ab" gives 1 01100001, 1 01100010 and a final 0.
        if (m.left < 0 && m.right < 0) {
            std::string s = "1";
            for (int b = 7; b >= 0; --b)
                s += static_cast<char>('0' + ((m.symbol >> b) & 1));
            return s;
        }
        return Packed(m.left) + Packed(m.right) + "0";
    }
    // Weights in post-order, to compare the builders' Weight fields too.
    void Weights(int node, std::vector<long>& out) const
    {
        if (node < 0)
            return;
        Weights(nodes[node].left, out);
        Weights(nodes[node].right, out);
        out.push_back(nodes[node].weight);
    }
};

// Visits in the same post-order as Model::Weights, so the two lists can be compared element by
// element once the packed trees have shown the same shape.
void WeightsOf(const TCodeNode* node, std::vector<long>& out)
{
    if (!node)
        return;
    WeightsOf(node->Left, out);
    WeightsOf(node->Right, out);
    out.push_back(node->Weight);
}

std::vector<std::uint8_t> DataWithCounts(const long (&counts)[256], std::mt19937& rng)
{
    std::vector<std::uint8_t> data;
    for (int v = 0; v < 256; ++v)
        data.insert(data.end(), static_cast<std::size_t>(counts[v]), static_cast<std::uint8_t>(v));
    // Shuffled so that the expected tree can depend on the counts alone, not on where a value
    // first appears. The generator is taken by reference, so its state moves on between calls.
    std::shuffle(data.begin(), data.end(), rng);
    return data;
}

} // namespace

TEST(CountSymbols, TablesAfterCounting)
{
    PrefixCoderState s;
    s.CurrentMethod = kMethodHuffman;
    CountSymbols(s, std::string_view("abracadabra"));
    EXPECT_EQ(s.SymbolCounts['a'], 5);
    EXPECT_EQ(s.SymbolCounts['b'], 2);
    EXPECT_EQ(s.SymbolCounts['r'], 2);
    EXPECT_EQ(s.SymbolCounts['c'], 1);
    EXPECT_EQ(s.SymbolCounts['d'], 1);
    EXPECT_EQ(s.DistinctCount, 5);
    const int head[] = {'a', 'b', 'r', 'c', 'd'};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(s.SymbolOrder[i], head[i]);
        ASSERT_NE(s.NodeList[i], nullptr);
        EXPECT_TRUE(s.NodeList[i]->IsLeaf());
        EXPECT_EQ(s.NodeList[i]->Symbol, head[i]);
        EXPECT_EQ(s.NodeList[i]->Weight, s.SymbolCounts[head[i]]);
    }
    // The values that do not occur follow in ascending order.
    std::vector<int> rest(s.SymbolOrder.begin() + 5, s.SymbolOrder.end());
    EXPECT_TRUE(std::is_sorted(rest.begin(), rest.end()));
    EXPECT_EQ(rest.size(), 251u);
    for (int i = 5; i < 256; ++i)
        EXPECT_EQ(s.NodeList[i], nullptr);

    // A Shannon-Fano counting makes no leaves; the previous leaves are released.
    s.CurrentMethod = kMethodShannonFano;
    // The stream starts at position 2, yet the counts below include the two bytes before it:
    // counting covers the whole stream and leaves the position at its end.
    MemoryStream stream{{'\r', '\n', 0xE0, 0xE0, 'x'}, 2};
    CountSymbols(s, stream);
    EXPECT_EQ(stream.position, 5);
    EXPECT_EQ(s.DistinctCount, 4);
    EXPECT_EQ(s.SymbolCounts[13], 1);
    EXPECT_EQ(s.SymbolCounts[10], 1);
    EXPECT_EQ(s.SymbolCounts[0xE0], 2);
    EXPECT_EQ(s.SymbolOrder[0], 0xE0);
    // 10 precedes 13 although it comes second in the data, because equal counts are ordered by
    // value.
    EXPECT_EQ(s.SymbolOrder[1], 10);
    EXPECT_EQ(s.SymbolOrder[2], 13);
    EXPECT_EQ(s.SymbolOrder[3], 'x');
    for (TCodeNode* n : s.NodeList)
        EXPECT_EQ(n, nullptr);

    // Empty data: everything zero, the order the identity.
    s.CurrentMethod = kMethodHuffman;
    CountSymbols(s, std::string_view());
    EXPECT_EQ(s.DistinctCount, 0);
    for (int v = 0; v < 256; ++v) {
        EXPECT_EQ(s.SymbolCounts[v], 0);
        EXPECT_EQ(s.SymbolOrder[v], v);
        EXPECT_EQ(s.NodeList[v], nullptr);
    }
}

TEST(Entropy, Figures)
{
    struct Case {
        std::string text;
        double entropy;
        double tolerance;
    };
    const Case cases[] = {
        {"abracadabra", 2.040373, 5e-7},
        {"aabbccdd", 2.0, 0.0},
        {"aaaa", 0.0, 0.0},
        {"", 0.0, 0.0},
        {"aab", 0.918296, 5e-7},
    };
    for (const Case& c : cases) {
        PrefixCoderState s;
        BuildCodes(s, std::string_view(c.text), 0);
        // Zero tolerance selects exact comparison. It is used where the probabilities are powers
        // of two or nothing varies, so the logarithms are whole numbers and no rounding enters.
        if (c.tolerance == 0)
            EXPECT_EQ(Entropy(s), c.entropy) << c.text;
        else
            EXPECT_NEAR(Entropy(s), c.entropy, c.tolerance) << c.text;
    }
    // Each of the 256 values occurs once, so each has probability 1/256 and contributes 8/256 bit,
    // 8 bits in all.
    std::vector<std::uint8_t> all(256);
    for (int v = 0; v < 256; ++v)
        all[v] = static_cast<std::uint8_t>(v);
    PrefixCoderState s;
    BuildCodes(s, all, 1);
    EXPECT_NEAR(Entropy(s), 8.0, 1e-12);
}

TEST(BuildCodes, WorkedExamples)
{
    struct Case {
        std::string text;
        int method;
        Codes codes;
        std::string packedTree; // "" when not checked literally
    };
    // The four equal counts of "aabbccdd" show the tie rule. Huffman joins c and d first, and
    // their weight of 4 moves ahead of a and b, so c and d get the codes beginning with 0.
    // Shannon-Fano splits the sorted order in the middle and keeps a and b in front.
    const Case cases[] = {
        {"abracadabra", 0, {{'a', "1"}, {'b', "01"}, {'r', "000"}, {'c', "0010"}, {'d', "0011"}},
         "1011100101011000111011001000010110001001011000010"},
        {"abracadabra", 1, {{'a', "0"}, {'b', "10"}, {'r', "110"}, {'c', "1110"}, {'d', "1111"}}, ""},
        {"abracadabra", 7, {{'a', "0"}, {'b', "10"}, {'r', "110"}, {'c', "1110"}, {'d', "1111"}}, ""},
        {"aabbccdd", 0, {{'c', "00"}, {'d', "01"}, {'a', "10"}, {'b', "11"}}, ""},
        {"aabbccdd", 1, {{'a', "00"}, {'b', "01"}, {'c', "10"}, {'d', "11"}}, ""},
        {"aaaa", 0, {{'a', "0"}}, "101100001"},
        {"aaaa", 1, {{'a', "0"}}, "101100001"},
        {"ab", 0, {{'a', "0"}, {'b', "1"}}, "1011000011011000100"},
        {"ab", 1, {{'a', "0"}, {'b', "1"}}, "1011000011011000100"},
        {"ba", 0, {{'a', "0"}, {'b', "1"}}, "1011000011011000100"},
        {"abb", 0, {{'b', "0"}, {'a', "1"}}, ""},
    };
    for (const Case& c : cases) {
        PrefixCoderState s;
        BuildCodes(s, std::string_view(c.text), c.method);
        // Method 7 is among the cases, so a number other than 0 is expected to select Shannon-Fano
        // and to be stored as that method.
        EXPECT_EQ(s.CurrentMethod, c.method == 0 ? kMethodHuffman : kMethodShannonFano);
        EXPECT_EQ(CodesOf(s), c.codes) << c.text << " method " << c.method;
        ASSERT_NE(s.NodeList[0], nullptr);
        // After building, only slot 0 holds a node, the root. The leaves are reached through it
        // and no longer listed.
        for (int i = 1; i < 256; ++i)
            EXPECT_EQ(s.NodeList[i], nullptr);
        if (!c.packedTree.empty()) {
            EXPECT_EQ(PackTree(s.NodeList[0]), c.packedTree) << c.text;
        }
        // n leaves take nine characters each and the n - 1 inner nodes one each, which makes 10n -
        // 1: 49 for "abracadabra" and 9 for a single symbol.
        EXPECT_EQ(PackTree(s.NodeList[0]).size(), 10 * c.codes.size() - 1);
        // Only Huffman nodes add up the weights of their children, so only there does the root
        // equal the length of the text.
        if (c.method == 0) {
            EXPECT_EQ(s.NodeList[0]->Weight, static_cast<std::int32_t>(c.text.size()));
        }
    }
}

TEST(BuildCodes, EmptyDataLeavesTheCodeTable)
{
    for (int method : {0, 1}) {
        PrefixCoderState s;
        BuildCodes(s, std::string_view("xyz"), method);
        const auto before = s.CodeTable;
        BuildCodes(s, std::string_view(), method);
        EXPECT_EQ(s.NodeList[0], nullptr);
        EXPECT_EQ(s.CodeTable, before);
        // The range 0 to -1 is what zero distinct symbols lead to, and the builder answers it with
        // no tree.
        EXPECT_EQ(BuildShannonFanoTree(s, 0, -1), nullptr);
    }
}

TEST(FindSplit, EarliestSmallestDifferenceWins)
{
    struct Case {
        std::vector<int> counts; // in SymbolOrder order
        int split;
    };
    const Case cases[] = {
        {{5, 2, 2, 1, 1}, 0}, {{2, 2, 1, 1}, 0}, {{2, 1, 1}, 0}, {{1, 1}, 0},
        {{3, 1, 1, 1}, 0},    {{2, 2, 2, 2}, 1}, {{1, 1, 1}, 0}, {{4, 3, 3, 2, 2}, 1},
    };
    for (const Case& c : cases) {
        PrefixCoderState s;
        for (std::size_t i = 0; i < c.counts.size(); ++i) {
            // Positions are mapped to values ten higher, so looking up a count by position instead
            // of through SymbolOrder would read the wrong entry.
            s.SymbolOrder[i] = static_cast<int>(i) + 10;
            s.SymbolCounts[i + 10] = c.counts[i];
        }
        EXPECT_EQ(FindSplit(s, 0, static_cast<int>(c.counts.size()) - 1), c.split) << ::testing::PrintToString(c.counts);
        // The same range shifted: positions are absolute.
        if (c.counts.size() > 2) {
            // Needs at least two symbols after the first. For 5, 2, 2, 1, 1 the range 1 to 4
            // splits at 1, where an answer relative to the range would be 0.
            EXPECT_GE(FindSplit(s, 1, static_cast<int>(c.counts.size()) - 1), 1);
        }
    }
}

TEST(BuildCodes, TieRulesAgreeWithThePlainModel)
{
    std::mt19937 rng(12345);
    for (int round = 0; round < 600; ++round) {
        long counts[256] = {};
        const int kind = round % 6;
        // Values are drawn with repetition, so fewer than this many may end up distinct, but at
        // least one does. Only kind 5 is sure to cover the full alphabet.
        const int symbols = kind == 5 ? 256 : 1 + static_cast<int>(rng() % 256);
        for (int i = 0; i < symbols; ++i) {
            const int v = kind == 5 ? i : static_cast<int>(rng() % 256);
            switch (kind) {
            case 0: counts[v] = 1 + rng() % 3; break;          // many equal counts
            case 1: counts[v] = 1 + rng() % 40; break;
            case 2: counts[v] = 1 << (rng() % 9); break;       // powers of two: many ties of sums
            case 3: counts[v] = 5; break;                      // all equal
            // Mixes light and heavy symbols, with counts from 1 to 29971, for unbalanced trees.
            case 4: counts[v] = 1 + (rng() % 1000) * (rng() % 2 ? 1 : 30); break;
            case 5: counts[v] = 1 + rng() % 4; break;          // all 256 values
            }
        }
        const std::vector<std::uint8_t> data = DataWithCounts(counts, rng);
        for (int method : {0, 1}) {
            Model model(counts);
            if (method == 0)
                model.Huffman();
            else
                model.root = model.ShannonFano(0, model.Distinct() - 1);

            PrefixCoderState s;
            BuildCodes(s, data, method);
            ASSERT_EQ(CodesOf(s), model.Codes_()) << "round " << round << " method " << method;
            ASSERT_EQ(PackTree(s.NodeList[0]), model.Packed(model.root));
            std::vector<long> want, got;
            model.Weights(model.root, want);
            WeightsOf(s.NodeList[0], got);
            ASSERT_EQ(got, want);
            // Compares all 256 positions, so the order of the values that do not occur must agree
            // as well.
            for (int i = 0; i < 256; ++i)
                ASSERT_EQ(s.SymbolOrder[i], model.order[i]);
        }
    }
}

TEST(BuildCodes, DeepTreesFromFibonacciCounts)
{
    // Fibonacci counts give the deepest Huffman trees: one more level per symbol.
    long counts[256] = {};
    // The first 27 Fibonacci numbers, 514228 bytes in all. Each joined weight is light enough to
    // be joined again with the next count, so the 26 merges form one chain and the longest code
    // has 26 bits.
    long a = 1, b = 1;
    for (int v = 0; v < 27; ++v) {
        counts[v] = a;
        const long next = a + b;
        a = b;
        b = next;
    }
    std::mt19937 rng(3);
    const std::vector<std::uint8_t> data = DataWithCounts(counts, rng);
    Model model(counts);
    model.Huffman();
    PrefixCoderState s;
    BuildCodes(s, data, 0);
    EXPECT_EQ(CodesOf(s), model.Codes_());
    std::size_t longest = 0;
    for (const auto& [v, code] : CodesOf(s))
        longest = std::max(longest, code.size());
    EXPECT_EQ(longest, 26u);
}

TEST(BuildCodes, ANewCountingReleasesTheOldTree)
{
    // Run under the sanitizers, this catches a leak or a double release.
    PrefixCoderState s;
    for (int round = 0; round < 20; ++round) {
        // Alternates the two methods, so that a tree of either kind is replaced by a build of the
        // other.
        BuildCodes(s, std::string_view("the quick brown fox jumps over the lazy dog"), round % 2);
        ASSERT_NE(s.NodeList[0], nullptr);
    }
}

TEST(FreeTree, ReleasesVeryDeepTreesWithoutRecursion)
{
    // Left- and right-leaning chains deeper than any call stack would allow recursion for:
    // released without overflowing the stack, every node of them.
    for (bool leftLeaning : {true, false}) {
        SCOPED_TRACE(leftLeaning ? "left-leaning" : "right-leaning");
        // Measured as a difference, since the test framework has live allocations of its own. The
        // trace object above is created first so that its memory is part of this baseline.
        const long long before = gLiveAllocations;
        TCodeNode* root = NewNode(0, 1);
        // Each round adds an inner node and a leaf, so 500,000 rounds and the first node make
        // 1,000,001 allocations.
        for (int i = 0; i < 500'000; ++i) {
            TCodeNode* x = NewNode(0, 0);
            (leftLeaning ? x->Left : x->Right) = root;
            (leftLeaning ? x->Right : x->Left) = NewNode(0, 2);
            root = x;
        }
        // Taken into a variable before the check, so that nothing the check allocates can enter
        // the figure.
        const long long built = gLiveAllocations - before;
        EXPECT_EQ(built, 1'000'001);
        FreeTree(root);
        EXPECT_EQ(gLiveAllocations - before, 0) << "nodes left unreleased";
    }
    const long long before = gLiveAllocations;
    FreeTree(nullptr);
    EXPECT_EQ(gLiveAllocations, before);
}
