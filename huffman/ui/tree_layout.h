#pragma once
// Where each node of a shown forest is drawn: a tidy layered picture, top-down.
//
// One layer per depth; the leaves of all trees stand in their left-to-right order, each in a
// slot as wide as its box, so no two boxes overlap; every inner node stands centred over its
// two children. A forest's trees stand side by side in the order of its roots. Iterative and
// linear in the number of nodes: a tree of any depth is laid out without deep recursion.

#include "huffman/core/shown_tree.h"

#include <QRectF>
#include <QSizeF>
#include <cstdint>
#include <vector>

struct TreeLayout {
    // Each node's box in scene coordinates (pixels at zoom 1), indexed like the forest's Nodes.
    // A node no root reaches keeps an empty box.
    std::vector<QRectF> Boxes;
    // Each node's parent, -1 for a root (and for a node no root reaches).
    std::vector<std::int32_t> Parents;
    // The whole picture with its margins.
    QSizeF Size;
};

// Lays out forest with each node's box of the given size (REQUIRES sizes.size() ==
// forest.Nodes.size()).
TreeLayout LayOutForest(const ShownForest& forest, const std::vector<QSizeF>& sizes);
