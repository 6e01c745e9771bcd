// The views' copy of a code tree: weights summed, children in place, codes equal to the
// coder's own table.
#include "huffman/core/prefix_codes.h"
#include "huffman/core/shown_tree.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

// Codes texts by both prefix methods and compares the tree copied for display with the coder's own
// results. BuildCodes fills a PrefixCoderState, NodeList[0] of that state goes to ShownForestOf,
// and ExpectMatchesCoder checks the flat node list against CodeTable, SymbolCounts and
// DistinctCount. The state and the text given to that check must belong together, since the root's
// weight is compared with the text's size.
std::vector<std::uint8_t> BytesOf(const std::string& s)
{
    return {s.begin(), s.end()};
}

// Every leaf's code equals CodeTable's entry for its byte, every inner node weighs the sum of
// its children, and the root weighs the text's length.
void ExpectMatchesCoder(const PrefixCoderState& state, const std::vector<std::uint8_t>& text)
{
    const ShownForest forest = ShownForestOf(state.NodeList[0]);
    // An empty text must give no nodes at all, and returning here keeps Nodes[0] below from being
    // read.
    if (text.empty()) {
        EXPECT_TRUE(forest.Nodes.empty());
        EXPECT_TRUE(forest.Roots.empty());
        return;
    }
    ASSERT_EQ(forest.Roots, std::vector<std::int32_t>{0});
    EXPECT_EQ(forest.Nodes[0].Weight, static_cast<std::int64_t>(text.size()));
    const std::vector<std::string> codes = ShownCodes(forest, 0);
    int leaves = 0;
    for (std::size_t i = 0; i < forest.Nodes.size(); ++i) {
        const ShownNode& node = forest.Nodes[i];
        if (node.IsLeaf()) {
            ++leaves;
            ASSERT_EQ(node.Symbols.size(), 1u);
            const auto symbol = static_cast<std::uint8_t>(node.Symbols[0]);
            EXPECT_EQ(codes[i], state.CodeTable[symbol]) << int(symbol);
            EXPECT_EQ(node.Weight, state.SymbolCounts[symbol]);
        } else {
            // Parents come before their children in the list, so this also rejects a negative
            // index before it is used to look up the weights.
            ASSERT_GT(node.Left, static_cast<std::int32_t>(i));
            ASSERT_GT(node.Right, static_cast<std::int32_t>(i));
            EXPECT_EQ(node.Weight, forest.Nodes[node.Left].Weight + forest.Nodes[node.Right].Weight);
            EXPECT_EQ(codes[i], "");
        }
    }
    EXPECT_EQ(leaves, state.DistinctCount);
}

TEST(ShownTreeTest, AbracadabraByBothMethods)
{
    struct Case {
        int method;
        std::vector<std::int64_t> weights;  // pre-order
    };
    // A 0 bit goes left and a 1 bit right. By method 0 the walk is root 11, then 6, 4, r = 2, cd =
    // 2, c = 1, d = 1, b = 2 and last a = 5.
    const Case cases[] = {
        // a = 1, b = 01, r = 000, c = 0010, d = 0011
        {0, {11, 6, 4, 2, 2, 1, 1, 2, 5}},
        // a = 0, b = 10, r = 110, c = 1110, d = 1111
        {1, {11, 5, 6, 2, 4, 2, 2, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        PrefixCoderState state;
        const auto text = BytesOf("abracadabra");
        BuildCodes(state, text, c.method);
        ExpectMatchesCoder(state, text);
        std::vector<std::int64_t> weights;
        for (const ShownNode& node : ShownForestOf(state.NodeList[0]).Nodes)
            weights.push_back(node.Weight);
        EXPECT_EQ(weights, c.weights);
    }
}

TEST(ShownTreeTest, EdgeTextsAndRandomTexts)
{
    std::vector<std::vector<std::uint8_t>> texts = {{}, BytesOf("aaaa"), BytesOf("ab")};
    std::vector<std::uint8_t> all;
    // Each byte value occurs 1 to 7 times, so all 256 symbols are present with many equal weights.
    for (int b = 0; b < 256; ++b)
        all.insert(all.end(), static_cast<std::size_t>(b % 7 + 1), static_cast<std::uint8_t>(b));
    texts.push_back(all);
    std::mt19937 random(20261214);
    for (int i = 0; i < 20; ++i) {
        std::vector<std::uint8_t> text(1 + random() % 400);
        // An alphabet of 1 makes every byte zero, which repeats the single-symbol case at random
        // lengths.
        const unsigned alphabet = 1 + random() % 256;
        for (auto& b : text)
            b = static_cast<std::uint8_t>(random() % alphabet);
        texts.push_back(text);
    }
    for (const auto& text : texts) {
        for (int method : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "size " << text.size() << " method " << method);
            PrefixCoderState state;
            BuildCodes(state, text, method);
            ExpectMatchesCoder(state, text);
        }
    }
}

}  // namespace
