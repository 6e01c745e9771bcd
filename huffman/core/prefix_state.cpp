/*
 * Frees the trees held in NodeList, on request and at destruction.
 */
#include "huffman/core/prefix_state.h"

PrefixCoderState::~PrefixCoderState()
{
    ReleaseNodeList();
}

void PrefixCoderState::ReleaseNodeList()
{
    for (TCodeNode*& node : NodeList) {
        FreeTree(node);
        node = nullptr;
    }
}
