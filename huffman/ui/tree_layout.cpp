#include "tree_layout.h"

#include <algorithm>

namespace {

constexpr double kMargin = 16;
constexpr double kLeafGap = 8;      // between the slots of neighbouring leaves
// Between the trees of a forest: twice the leaves' gap tells them apart, and the forest of a
// build's start (a row of lone leaves) still fits a window at a readable size.
constexpr double kTreeGap = 16;
constexpr double kLayerStep = 62;   // from one layer's top to the next one's

} // namespace

TreeLayout LayOutForest(const ShownForest& forest, const std::vector<QSizeF>& sizes)
{
    TreeLayout layout;
    const std::size_t n = forest.Nodes.size();
    layout.Boxes.assign(n, QRectF());
    layout.Parents.assign(n, -1);
    std::vector<double> centre(n, 0);
    std::vector<std::int32_t> depth(n, 0);
    double cursor = kMargin;
    double bottom = kMargin;
    double right = kMargin;
    std::vector<std::int32_t> preorder;
    preorder.reserve(n);
    for (std::size_t r = 0; r < forest.Roots.size(); ++r) {
        if (r > 0)
            cursor += kTreeGap - kLeafGap;
        // Pre-order, the 0 side first: the leaves come in their left-to-right order.
        const std::size_t first = preorder.size();
        std::vector<std::int32_t> stack{forest.Roots[r]};
        while (!stack.empty()) {
            const std::int32_t index = stack.back();
            stack.pop_back();
            preorder.push_back(index);
            const ShownNode& node = forest.Nodes[static_cast<std::size_t>(index)];
            const QSizeF size = sizes[static_cast<std::size_t>(index)];
            if (node.IsLeaf()) {
                centre[static_cast<std::size_t>(index)] = cursor + size.width() / 2;
                cursor += size.width() + kLeafGap;
                continue;
            }
            for (const std::int32_t child : {node.Right, node.Left}) {
                if (child < 0)
                    continue;
                depth[static_cast<std::size_t>(child)] = depth[static_cast<std::size_t>(index)] + 1;
                layout.Parents[static_cast<std::size_t>(child)] = index;
                stack.push_back(child);
            }
        }
        // Children come after their parent in pre-order: backwards, every child is placed
        // before its parent is centred over it.
        for (std::size_t i = preorder.size(); i-- > first;) {
            const auto index = static_cast<std::size_t>(preorder[i]);
            const ShownNode& node = forest.Nodes[index];
            if (node.IsLeaf())
                continue;
            const std::int32_t left = node.Left >= 0 ? node.Left : node.Right;
            const std::int32_t rightChild = node.Right >= 0 ? node.Right : node.Left;
            centre[index] = (centre[static_cast<std::size_t>(left)] + centre[static_cast<std::size_t>(rightChild)]) / 2;
        }
    }
    double left = kMargin;
    for (const std::int32_t index : preorder) {
        const auto i = static_cast<std::size_t>(index);
        const QSizeF size = sizes[i];
        layout.Boxes[i] = QRectF(centre[i] - size.width() / 2, kMargin + depth[i] * kLayerStep, size.width(),
                                 size.height());
        left = std::min(left, layout.Boxes[i].left());
    }
    // An inner box wider than the leaves under it may reach past the left margin.
    for (const std::int32_t index : preorder) {
        QRectF& box = layout.Boxes[static_cast<std::size_t>(index)];
        box.translate(kMargin - left, 0);
        bottom = std::max(bottom, box.bottom());
        right = std::max(right, box.right());
    }
    layout.Size = QSizeF(right + kMargin, bottom + kMargin);
    return layout;
}
