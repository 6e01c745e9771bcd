#include "huffman/core/prefix_tree.h"

TCodeNode* NewNode(std::int32_t weight, std::uint8_t symbol)
{
    auto* node = new TCodeNode;
    node->Weight = weight;
    node->Symbol = symbol;
    return node;
}

void FreeTree(TCodeNode* node)
{
    // Rotate each left child up until the node at hand has none, then release it and go on to
    // its right subtree. Every node is released once, none is touched after its release, and
    // no stack grows with the depth of the tree (a restored tree may be thousands deep).
    while (node != nullptr) {
        if (TCodeNode* left = node->Left) {
            node->Left = left->Right;
            left->Right = node;
            node = left;
        } else {
            TCodeNode* right = node->Right;
            delete node;
            node = right;
        }
    }
}
