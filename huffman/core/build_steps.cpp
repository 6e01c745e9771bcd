/*
 * Rebuilds the state of a code tree's construction after k steps by replaying the recorded merges
 * or splits from the start. The Huffman replay joins roots taken from the end of a list, while the
 * Shannon-Fano replay splits one group of all symbols further and further. Both gather nodes in
 * creation order, and a last pass copies them into pre-order with new indices. No state is kept
 * between calls, so steps may be asked for in any order, but k must not exceed the recorded steps.
 */
#include "huffman/core/build_steps.h"

#include "huffman/core/prefix_state.h"

#include <utility>

namespace {

// The forest in pre-order, root by root, from nodes made in any order.
ShownForest InPreOrder(const std::vector<ShownNode>& nodes, const std::vector<std::int32_t>& roots)
{
    ShownForest forest;
    forest.Nodes.reserve(nodes.size());
    // node indexes the source nodes, parent the forest being built; -1 marks a root.
    struct Pending {
        std::int32_t node;
        std::int32_t parent;
        bool right;
    };
    std::vector<Pending> stack;
    for (const std::int32_t root : roots) {
        forest.Roots.push_back(static_cast<std::int32_t>(forest.Nodes.size()));
        stack.push_back({root, -1, false});
        while (!stack.empty()) {
            const Pending top = stack.back();
            stack.pop_back();
            const auto index = static_cast<std::int32_t>(forest.Nodes.size());
            const ShownNode& source = nodes[static_cast<std::size_t>(top.node)];
            ShownNode& copy = forest.Nodes.emplace_back();
            copy.Weight = source.Weight;
            copy.Symbols = source.Symbols;
            // A child's new index is known only once it is copied, so the child fills in its
            // parent's link.
            if (top.parent >= 0)
                (top.right ? forest.Nodes[static_cast<std::size_t>(top.parent)].Right
                           : forest.Nodes[static_cast<std::size_t>(top.parent)].Left) = index;
            if (!source.IsLeaf()) {
                // The right child goes on first, so the left one is popped first and its whole
                // subtree is placed before the right child.
                stack.push_back({source.Right, index, true});
                stack.push_back({source.Left, index, false});
            }
        }
    }
    return forest;
}

ShownNode Leaf(std::int64_t weight, std::string symbols)
{
    ShownNode leaf;
    leaf.Weight = weight;
    leaf.Symbols = std::move(symbols);
    return leaf;
}

ShownNode Inner(const std::vector<ShownNode>& nodes, std::int32_t left, std::int32_t right)
{
    ShownNode node;
    node.Weight = nodes[static_cast<std::size_t>(left)].Weight + nodes[static_cast<std::size_t>(right)].Weight;
    node.Left = left;
    node.Right = right;
    return node;
}

ShownForest HuffmanForest(const BuildSteps& steps, std::int32_t k)
{
    std::vector<ShownNode> nodes;
    std::vector<std::int32_t> list;
    for (std::size_t i = 0; i < steps.Symbols.size(); ++i) {
        list.push_back(static_cast<std::int32_t>(nodes.size()));
        nodes.push_back(Leaf(steps.Counts[i], std::string(1, static_cast<char>(steps.Symbols[i]))));
    }
    for (std::int32_t step = 0; step < k; ++step) {
        const HuffmanMerge& merge = steps.Merges[static_cast<std::size_t>(step)];
        const std::int32_t right = list.back();
        list.pop_back();
        const std::int32_t left = list.back();
        list.pop_back();
        // MovedTo counts places after both roots have left the list. With counts 5, 2, 1 and
        // MovedTo 1, nodes 1 and 2 leave, and node 3 of weight 3 makes the list 0, 3.
        list.insert(list.begin() + merge.MovedTo, static_cast<std::int32_t>(nodes.size()));
        nodes.push_back(Inner(nodes, left, right));
    }
    return InPreOrder(nodes, list);
}

ShownForest ShannonFanoForest(const BuildSteps& steps, std::int32_t k)
{
    // Without symbols the first group would write to an empty groupAt.
    if (steps.Symbols.empty())
        return {};
    // The leaf standing for the unsplit group that starts at each position (relative to First).
    std::vector<std::int32_t> groupAt(steps.Symbols.size(), -1);
    std::vector<ShownNode> nodes;
    // Adds a leaf for the positions lo to hi, both included, and makes it the group found at lo.
    const auto group = [&](std::int32_t lo, std::int32_t hi) {
        ShownNode leaf;
        for (std::int32_t i = lo; i <= hi; ++i) {
            leaf.Weight += steps.Counts[static_cast<std::size_t>(i)];
            leaf.Symbols.push_back(static_cast<char>(steps.Symbols[static_cast<std::size_t>(i)]));
        }
        groupAt[static_cast<std::size_t>(lo)] = static_cast<std::int32_t>(nodes.size());
        nodes.push_back(std::move(leaf));
    };
    group(0, static_cast<std::int32_t>(steps.Symbols.size()) - 1);
    for (std::int32_t step = 0; step < k; ++step) {
        const ShannonFanoSplit& split = steps.Splits[static_cast<std::size_t>(step)];
        const std::int32_t lo = split.Lo - steps.First;
        const std::int32_t mid = split.K - steps.First;
        const std::int32_t hi = split.Hi - steps.First;
        // Must be read before the left half is made, which overwrites the entry at lo.
        const std::int32_t node = groupAt[static_cast<std::size_t>(lo)];
        group(lo, mid);
        const std::int32_t left = groupAt[static_cast<std::size_t>(lo)];
        group(mid + 1, hi);
        const std::int32_t right = groupAt[static_cast<std::size_t>(mid + 1)];
        // The split leaf is replaced in place, so its parent's link stays valid and the root stays
        // node 0. Splitting positions 0 to 3 after 1 adds leaves 1 and 2 under node 0.
        nodes[static_cast<std::size_t>(node)] = Inner(nodes, left, right);
    }
    return InPreOrder(nodes, {0});
}

} // namespace

ShownForest ForestAfterStep(const BuildSteps& steps, std::int32_t k)
{
    return steps.Method == kMethodHuffman ? HuffmanForest(steps, k) : ShannonFanoForest(steps, k);
}
