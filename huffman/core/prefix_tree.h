#pragma once
// The node of every code tree: trees built from counts and trees restored from their packed
// form.
//
// A node is a leaf exactly when both children are null; no builder makes a node with one
// child. A tree is owned by whoever holds its root: the coder state's NodeList owns the tree
// built by BuildCodes, the caller owns a tree returned by UnpackTree (as an OwnedTree).

#include <cstdint>
#include <memory>

struct TCodeNode {
    TCodeNode* Left = nullptr;  // reached by the bit 0; null in a leaf
    TCodeNode* Right = nullptr; // reached by the bit 1; null in a leaf
    // A counted leaf: the symbol's count; a Huffman inner node: the sum of its children's
    // weights; every other node: 0.
    std::int32_t Weight = 0;
    std::uint8_t Symbol = 0; // the byte value of a leaf; 0 in inner nodes

    bool IsLeaf() const { return Left == nullptr && Right == nullptr; }
};

// A new node with both children null. The caller owns it.
TCodeNode* NewNode(std::int32_t weight, std::uint8_t symbol);

// Releases the whole tree below and including node; null does nothing. Iterative: a tree of
// any depth is released without deep recursion, in time linear in its size.
void FreeTree(TCodeNode* node);

struct TreeDeleter {
    void operator()(TCodeNode* node) const { FreeTree(node); }
};

// A tree owned by its holder, released with FreeTree.
using OwnedTree = std::unique_ptr<TCodeNode, TreeDeleter>;
