/*
 * Copies a code tree into nodes linked by index, then derives the code of each leaf from such a
 * copy. Both walks keep an explicit stack, so a deep tree costs heap memory rather than call
 * stack. A code sits at the same index as its node.
 */
#include "huffman/core/shown_tree.h"

#include <utility>

ShownForest ShownForestOf(const TCodeNode* root)
{
    ShownForest forest;
    if (root == nullptr)
        return forest;
    forest.Roots.push_back(0);
    // Pre-order with an explicit stack of (source node, index of its copy's parent, side).
    struct Pending {
        const TCodeNode* node;
        std::int32_t parent;
        bool right;
    };
    std::vector<Pending> stack{{root, -1, false}};
    while (!stack.empty()) {
        const Pending top = stack.back();
        stack.pop_back();
        const auto index = static_cast<std::int32_t>(forest.Nodes.size());
        ShownNode& copy = forest.Nodes.emplace_back();
        if (top.node->IsLeaf()) {
            copy.Weight = top.node->Weight;
            copy.Symbols.assign(1, static_cast<char>(top.node->Symbol));
        }
        // Parents are kept as indices because emplace_back may move the nodes. The root has parent
        // -1 and is linked from nowhere.
        if (top.parent >= 0)
            (top.right ? forest.Nodes[top.parent].Right : forest.Nodes[top.parent].Left) = index;
        if (!top.node->IsLeaf()) {
            // Left is pushed last so that it is popped first, which gives the pre-order the weight
            // pass relies on.
            stack.push_back({top.node->Right, index, true});
            stack.push_back({top.node->Left, index, false});
        }
    }
    // In pre-order every child comes after its parent, so one backward pass sums the weights.
    for (auto i = static_cast<std::int32_t>(forest.Nodes.size()) - 1; i >= 0; --i) {
        ShownNode& node = forest.Nodes[i];
        if (!node.IsLeaf())
            node.Weight = forest.Nodes[node.Left].Weight + forest.Nodes[node.Right].Weight;
    }
    return forest;
}

std::vector<std::string> ShownCodes(const ShownForest& forest, std::int32_t root)
{
    std::vector<std::string> codes(forest.Nodes.size());
    if (forest.Nodes[root].IsLeaf()) {
        codes[root].push_back('0');
        return codes;
    }
    std::vector<std::pair<std::int32_t, std::string>> stack{{root, ""}};
    while (!stack.empty()) {
        auto [index, path] = std::move(stack.back());
        stack.pop_back();
        const ShownNode& node = forest.Nodes[index];
        if (node.IsLeaf()) {
            codes[index] = std::move(path);
            continue;
        }
        stack.emplace_back(node.Right, path);
        stack.back().second.push_back('1');
        // The right child has already copied path, so the left one may take it over by move.
        stack.emplace_back(node.Left, std::move(path));
        stack.back().second.push_back('0');
    }
    return codes;
}
