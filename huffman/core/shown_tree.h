#pragma once
// A code tree, or a forest of trees still being built, in the form the teaching views draw.
//
// The views never walk the coders' own nodes: a Shannon-Fano tree keeps no weights in its
// inner nodes, and the forests between the steps of a build exist only in the recordings.
// Both come here as one plain form: nodes in a vector, children by index.

#include "huffman/core/prefix_tree.h"

#include <cstdint>
#include <string>
#include <vector>

struct ShownNode {
    // A leaf's count, or the sum of the counts of every leaf below.
    std::int64_t Weight = 0;
    // Indices into ShownForest::Nodes of the child reached by the bit 0 and by the bit 1;
    // both -1 in a leaf.
    std::int32_t Left = -1;
    std::int32_t Right = -1;
    // A leaf's byte. A leaf standing for a group not yet split (a Shannon-Fano build midway)
    // holds all the group's bytes, in the order the builder keeps them.
    std::string Symbols;

    bool IsLeaf() const { return Left < 0 && Right < 0; }

    friend bool operator==(const ShownNode&, const ShownNode&) = default;
};

struct ShownForest {
    std::vector<ShownNode> Nodes;
    // The roots, left to right as the views draw them. One for a finished tree, none for no
    // data.
    std::vector<std::int32_t> Roots;

    friend bool operator==(const ShownForest&, const ShownForest&) = default;
};

// The tree below root, nodes in pre-order (root first, then its 0 side, then its 1 side),
// every inner node weighing the sum of its leaves' weights. Null gives the empty forest.
// Iterative: a tree of any depth is copied without deep recursion.
ShownForest ShownForestOf(const TCodeNode* root);

// The code of each leaf of the tree under root: the bits on the path from root, "0" for a
// step to Left; a lone leaf gets "0", as the coder gives it. Indexed like Nodes; "" for inner
// nodes. REQUIRES root to be an index of a root in forest.
std::vector<std::string> ShownCodes(const ShownForest& forest, std::int32_t root);
