// The builders' step records: abracadabra's merges and splits as a worked example, and on
// seeded random texts the steps replayed give exactly the finished tree, each step's forest
// agrees with its record, and recording changes no code.
#include "huffman/core/build_steps.h"
#include "huffman/core/prefix_codes.h"
#include "huffman/core/shown_tree.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

using Weights = std::vector<std::int64_t>;

std::vector<std::uint8_t> BytesOf(const std::string& s)
{
    return {s.begin(), s.end()};
}

// BuildCodes fills both outputs in one run: the codes and tree go into the caller's state, the
// step records into the returned steps. That lets a test compare the record with the very tree it
// describes. Method 0 is Huffman and 1 is Shannon-Fano, as the worked examples check.
BuildSteps Record(PrefixCoderState& state, const std::vector<std::uint8_t>& text, int method)
{
    BuildSteps steps;
    BuildCodes(state, text, method, &steps);
    return steps;
}

// The roots' weights and bytes, left to right: "5:a 2:b 2:r 2:cd".
std::string Roots(const ShownForest& forest)
{
    std::string text;
    // The lambda takes itself as its first argument because a lambda held in auto cannot call
    // itself by name. An inner node is written as the symbols of its leaves joined together, so r
    // beside the pair cd reads "rcd".
    const auto describe = [&](auto& self, std::int32_t index) -> std::string {
        const ShownNode& node = forest.Nodes[static_cast<std::size_t>(index)];
        if (node.IsLeaf())
            return node.Symbols;
        // Left goes before right, so the string also pins which child is which: 6 made of rcd and
        // b reads "rcdb", and swapped children would read "brcd".
        std::string both = self(self, node.Left);
        both.append(self(self, node.Right));
        return both;
    };
    for (const std::int32_t root : forest.Roots) {
        if (!text.empty())
            text += ' ';
        text.append(std::to_string(forest.Nodes[static_cast<std::size_t>(root)].Weight));
        text.push_back(':');
        text.append(describe(describe, root));
    }
    return text;
}

TEST(BuildStepsTest, AbracadabraByHuffman)
{
    PrefixCoderState state;
    const BuildSteps steps = Record(state, BytesOf("abracadabra"), 0);
    EXPECT_EQ(steps.Method, kMethodHuffman);
    EXPECT_EQ(steps.Symbols, BytesOf("abrcd"));
    EXPECT_EQ(steps.Counts, (Weights{5, 2, 2, 1, 1}));
    // The loop below indexes Merges up to 3, so a wrong size has to end the test here rather than
    // read past the end.
    ASSERT_EQ(steps.Merges.size(), 4u);
    EXPECT_TRUE(steps.Splits.empty());
    // weight is the sum of the last two entries of before. movedTo is the index that sum takes in
    // the shortened list: from 5 2 2 2 the last two make 4, which moves ahead of the remaining 2
    // to index 1, giving 5 4 2.
    struct Merge {
        Weights before;
        std::int64_t weight;
        std::int32_t movedTo;
        const char* forestAfter;
    };
    const Merge expected[] = {
        // c and d make 2, which stays behind the 2s already there.
        {{5, 2, 2, 1, 1}, 2, 3, "5:a 2:b 2:r 2:cd"},
        {{5, 2, 2, 2}, 4, 1, "5:a 4:rcd 2:b"},
        {{5, 4, 2}, 6, 0, "6:rcdb 5:a"},
        {{6, 5}, 11, 0, "11:rcdba"},
    };
    // Step 0 is the forest before any merge, one root per symbol. Hence the loop compares record i
    // with the forest after step i + 1.
    EXPECT_EQ(Roots(ForestAfterStep(steps, 0)), "5:a 2:b 2:r 1:c 1:d");
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(steps.Merges[i].Weights, expected[i].before);
        EXPECT_EQ(steps.Merges[i].NewWeight, expected[i].weight);
        EXPECT_EQ(steps.Merges[i].MovedTo, expected[i].movedTo);
        EXPECT_EQ(Roots(ForestAfterStep(steps, static_cast<std::int32_t>(i + 1))), expected[i].forestAfter);
    }
}

TEST(BuildStepsTest, AbracadabraByShannonFano)
{
    PrefixCoderState state;
    const BuildSteps steps = Record(state, BytesOf("abracadabra"), 1);
    EXPECT_EQ(steps.Method, kMethodShannonFano);
    EXPECT_EQ(steps.Symbols, BytesOf("abrcd"));
    EXPECT_EQ(steps.Counts, (Weights{5, 2, 2, 1, 1}));
    EXPECT_TRUE(steps.Merges.empty());
    struct Split {
        // Indices into Symbols, with lo and hi both inside the group and k the last index of its
        // left part. In the first row k = 0 leaves a (5) on the left and indices 1 to 4 on the
        // right, 2 + 2 + 1 + 1 = 6.
        std::int32_t lo, hi, k;
        std::int64_t left, right, difference;
        const char* groupsAfter;  // the leaves of the forest after the split, in pre-order
    };
    const Split expected[] = {
        {0, 4, 0, 5, 6, 1, "5:a 6:brcd"},
        // b | rcd (2 against 4) beats br | cd (4 against 2): the earlier of equal differences.
        {1, 4, 1, 2, 4, 2, "5:a 2:b 4:rcd"},
        {2, 4, 2, 2, 2, 0, "5:a 2:b 2:r 2:cd"},
        {3, 4, 3, 1, 1, 0, "5:a 2:b 2:r 1:c 1:d"},
    };
    ASSERT_EQ(steps.Splits.size(), 4u);
    // Goes through Nodes in stored order without following child links, so the expected strings
    // hold only while the forest keeps its nodes in pre-order.
    const auto leaves = [](const ShownForest& forest) {
        std::string text;
        for (const ShownNode& node : forest.Nodes)
            if (node.IsLeaf()) {
                if (!text.empty())
                    text.push_back(' ');
                text.append(std::to_string(node.Weight));
                text.push_back(':');
                text.append(node.Symbols);
            }
        return text;
    };
    EXPECT_EQ(leaves(ForestAfterStep(steps, 0)), "11:abrcd");
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const ShannonFanoSplit& split = steps.Splits[i];
        EXPECT_EQ(split.Lo, expected[i].lo);
        EXPECT_EQ(split.Hi, expected[i].hi);
        EXPECT_EQ(split.K, expected[i].k);
        EXPECT_EQ(split.LeftSum, expected[i].left);
        EXPECT_EQ(split.RightSum, expected[i].right);
        EXPECT_EQ(split.Difference(), expected[i].difference);
        const ShownForest forest = ForestAfterStep(steps, static_cast<std::int32_t>(i + 1));
        // Splits grow a single tree downwards, so there is one root after each step, unlike the
        // merges, which begin with a root for each symbol.
        EXPECT_EQ(forest.Roots.size(), 1u);
        EXPECT_EQ(leaves(forest), expected[i].groupsAfter);
    }
}

// Texts of every shape the builders meet: none, one symbol, two, a few skewed ones, and all
// 256 byte values with counts from flat to steep (many ties and long merge chains).
std::vector<std::vector<std::uint8_t>> RandomTexts()
{
    std::vector<std::vector<std::uint8_t>> texts = {{}, BytesOf("x"), BytesOf("zzzz"), BytesOf("ab"), BytesOf("abracadabra")};
    // The seed is fixed and the standard defines mt19937's output, so a failing text comes up
    // again on the next run.
    std::mt19937 rng(20260);
    for (int round = 0; round < 40; ++round) {
        const int alphabet = 1 + static_cast<int>(rng() % 256);
        const std::size_t length = 1 + rng() % 3000;
        const int skew = static_cast<int>(rng() % 4);
        std::vector<std::uint8_t> text(length);
        for (std::uint8_t& b : text) {
            // Each skew pass scales v by a random fraction below one, pushing the counts towards
            // small byte values: with an alphabet of 256, v = 200 and a draw of 128 give 200 * 128
            // / 256 = 100. v stays below alphabet, so it fits a byte.
            unsigned v = rng() % static_cast<unsigned>(alphabet);
            for (int s = 0; s < skew; ++s)
                v = v * (rng() % static_cast<unsigned>(alphabet)) / static_cast<unsigned>(alphabet);
            b = static_cast<std::uint8_t>(v);
        }
        texts.push_back(std::move(text));
    }
    // All 256 values with counts of only 1 to 7, so each count is shared by 36 or 37 bytes and
    // ties are everywhere.
    std::vector<std::uint8_t> all;
    for (int b = 0; b < 256; ++b)
        all.insert(all.end(), static_cast<std::size_t>(1 + b % 7), static_cast<std::uint8_t>(b));
    texts.push_back(std::move(all));
    return texts;
}

TEST(BuildStepsTest, ReplayingEveryStepGivesTheFinishedTree)
{
    for (const std::vector<std::uint8_t>& text : RandomTexts()) {
        for (const int method : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "method " << method << ", " << text.size() << " bytes");
            PrefixCoderState plain;
            // Built without a record, as the reference for checking that recording leaves the
            // codes alone.
            BuildCodes(plain, text, method);
            PrefixCoderState state;
            const BuildSteps steps = Record(state, text, method);
            EXPECT_EQ(state.CodeTable, plain.CodeTable);
            EXPECT_EQ(steps.Symbols.size(), static_cast<std::size_t>(state.DistinctCount));
            const std::int32_t n = state.DistinctCount;
            // A merge takes one root off the list and a split adds one leaf, so n symbols need n -
            // 1 steps. The condition keeps an empty text at 0 instead of -1.
            EXPECT_EQ(steps.StepCount(), n > 1 ? n - 1 : 0);
            ASSERT_EQ(ForestAfterStep(steps, steps.StepCount()), ShownForestOf(state.NodeList[0]));

            for (std::int32_t k = 0; k < steps.StepCount(); ++k) {
                const ShownForest before = ForestAfterStep(steps, k);
                if (method == 0) {
                    // The record's list is the forest's roots, and the merge takes the last two.
                    const HuffmanMerge& merge = steps.Merges[static_cast<std::size_t>(k)];
                    // merge.Weights holds the list as it was before the merge, so it is compared
                    // with the forest after k steps, not k + 1.
                    Weights roots;
                    for (const std::int32_t root : before.Roots)
                        roots.push_back(before.Nodes[static_cast<std::size_t>(root)].Weight);
                    ASSERT_EQ(roots, merge.Weights) << k;
                    EXPECT_EQ(merge.NewWeight, roots[roots.size() - 2] + roots.back());
                    continue;
                }
                // The split's group is a leaf of the forest before it, and its point is the
                // earliest one with the smallest difference, found here by trying every one.
                const ShannonFanoSplit& split = steps.Splits[static_cast<std::size_t>(k)];
                std::string group;
                std::int64_t total = 0;
                for (std::int32_t i = split.Lo; i <= split.Hi; ++i) {
                    group.push_back(static_cast<char>(steps.Symbols[static_cast<std::size_t>(i)]));
                    total += steps.Counts[static_cast<std::size_t>(i)];
                }
                bool found = false;
                // Symbols and weight must both match, and the node must still be a leaf: a group
                // already divided cannot be split again.
                for (const ShownNode& node : before.Nodes)
                    found = found || (node.IsLeaf() && node.Symbols == group && node.Weight == total);
                EXPECT_TRUE(found) << k;
                std::int64_t left = 0;
                // The difference can be at most total, so starting one above it means the first
                // point tried is taken.
                std::int64_t best = total + 1;
                std::int32_t bestK = -1;
                // Stops before Hi so that the right part keeps at least one symbol.
                for (std::int32_t i = split.Lo; i < split.Hi; ++i) {
                    left += steps.Counts[static_cast<std::size_t>(i)];
                    // 2 * left - total equals left minus right. The strict comparison keeps the
                    // earlier of equal points: for b r c d with counts 2 2 1 1, the points after b
                    // and after r both give 2, and the one after b stays.
                    if (std::llabs(2 * left - total) < best) {
                        best = std::llabs(2 * left - total);
                        bestK = i;
                    }
                }
                EXPECT_EQ(split.K, bestK) << k;
                EXPECT_EQ(split.Difference(), best) << k;
                EXPECT_EQ(split.LeftSum + split.RightSum, total) << k;
            }
        }
    }
}

} // namespace
