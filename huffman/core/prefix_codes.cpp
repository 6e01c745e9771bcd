/*
 * Builds a code tree and a table of codes from byte counts, turns bytes into bit strings by that
 * table, stores and restores the tree as text, and decodes by walking a tree. BuildCodes leaves
 * the tree in NodeList[0] and the codes in CodeTable; EncodeByCodes reads only the table, so the
 * table must be filled first. Decoding needs the tree alone. The walks over whole trees keep their
 * own stack, so a very deep restored tree doesn't use up the call stack.
 */
#include "huffman/core/prefix_codes.h"

#include "common/core/core_error.h"
#include "huffman/core/bits.h"
#include "huffman/core/prefix_build.h"
#include "huffman/core/prefix_stats.h"

#include <utility>

void BuildCodes(PrefixCoderState& state, std::span<const std::uint8_t> data, int methodIndex, BuildSteps* steps)
{
    ByteCounts counts;
    counts.Add(data);
    BuildCodes(state, counts, methodIndex, steps);
}

void BuildCodes(PrefixCoderState& state, const ByteCounts& counts, int methodIndex, BuildSteps* steps)
{
    state.CurrentMethod = methodIndex == 0 ? kMethodHuffman : kMethodShannonFano;
    // Must come before either builder: the Huffman one merges the leaves this puts in NodeList,
    // and the Shannon-Fano one reads SymbolOrder and SymbolCounts.
    CountSymbols(state, counts);
    if (state.CurrentMethod == kMethodHuffman)
        BuildHuffmanTree(state, state.DistinctCount, steps);
    else
        state.NodeList[0] = BuildShannonFanoTree(state, 0, state.DistinctCount - 1, steps);
    // A lone symbol's tree is a single leaf whose path is empty. Without the "0", its data would
    // code to an empty string and its length would be lost.
    AssignCodes(state, state.NodeList[0], state.DistinctCount == 1 ? "0" : "");
}

void BuildCodes(PrefixCoderState& state, std::string_view text, int methodIndex)
{
    BuildCodes(state, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), methodIndex);
}

void BuildCodes(PrefixCoderState& state, MemoryStream& stream, int methodIndex)
{
    // Counts the whole stream, wherever its position stood.
    BuildCodes(state, std::span<const std::uint8_t>(stream.bytes), methodIndex);
    stream.position = stream.Size();
}

void AssignCodes(PrefixCoderState& state, const TCodeNode* node, std::string_view prefix)
{
    if (node == nullptr)
        return;
    // Pre-order, Left before Right; path holds the bits from node down to the entry at hand.
    struct Pending {
        const TCodeNode* node;
        std::size_t depth; // length of the path to node
        char bit;          // the step into node; unused for the start node
    };
    std::vector<Pending> stack{{node, 0, 0}};
    std::string path(prefix);
    while (!stack.empty()) {
        const Pending at = stack.back();
        stack.pop_back();
        // Cuts path back to the parent's bits before this node's own is added. With leaf A on the
        // left and B, C below the right node, path runs "", "0" (A), "1", "10" (B), then back to
        // "1" and on to "11" (C).
        path.resize(prefix.size() + (at.depth == 0 ? 0 : at.depth - 1));
        if (at.depth != 0)
            path.push_back(at.bit);
        if (at.node->IsLeaf()) {
            state.CodeTable[at.node->Symbol] = path;
            continue;
        }
        // Right is pushed first so that Left is popped first.
        if (at.node->Right)
            stack.push_back({at.node->Right, at.depth + 1, '1'});
        if (at.node->Left)
            stack.push_back({at.node->Left, at.depth + 1, '0'});
    }
}

std::string EncodeByCodes(const PrefixCoderState& state, std::span<const std::uint8_t> data, bool withDots,
                          const ProgressCallback& progress)
{
    std::size_t length = 0;
    for (const std::uint8_t b : data)
        length += state.CodeTable[b].size();
    // For empty data, size() - 1 would wrap round to a huge length and the reserve would fail.
    if (withDots && !data.empty())
        length += data.size() - 1;
    std::string bits;
    bits.reserve(length);
    ProgressStepper stepper(progress, static_cast<std::int64_t>(data.size()));
    for (std::size_t i = 0; i < data.size(); ++i) {
        if (withDots && i != 0)
            bits += '.';
        // A byte whose table entry is empty adds no bits, so the table must have codes for every
        // byte of data.
        bits += state.CodeTable[data[i]];
        stepper.Advance(static_cast<std::int64_t>(i + 1));
    }
    stepper.Finish();
    return bits;
}

std::string EncodeByCodes(const PrefixCoderState& state, MemoryStream& stream, bool withDots,
                          const ProgressCallback& progress)
{
    std::string bits = EncodeByCodes(state, std::span<const std::uint8_t>(stream.bytes), withDots, progress);
    stream.position = stream.Size();
    return bits;
}

std::string PackTree(const TCodeNode* node)
{
    std::string packed;
    if (node == nullptr)
        return packed;
    // Post-order without recursion: a node is written once both its children are.
    struct Pending {
        const TCodeNode* node;
        bool childrenDone;
    };
    std::vector<Pending> stack{{node, false}};
    while (!stack.empty()) {
        Pending& at = stack.back();
        if (at.node->IsLeaf()) {
            packed += '1';
            packed += ByteToBin(at.node->Symbol);
            stack.pop_back();
        } else if (at.childrenDone) {
            packed += '0';
            stack.pop_back();
        } else {
            // at refers into the stack, and a push may move the elements, so the mark is set and
            // both children are read before the first push.
            at.childrenDone = true;
            const TCodeNode* left = at.node->Left;
            const TCodeNode* right = at.node->Right;
            // Left ends on top and is written first: leaves A and B give "1" A "1" B "0", 19
            // characters.
            if (right)
                stack.push_back({right, false});
            if (left)
                stack.push_back({left, false});
        }
    }
    return packed;
}

OwnedTree UnpackTree(PrefixCoderState& state, std::string_view packedTree)
{
    std::vector<OwnedTree> stack;
    std::size_t i = 0;
    while (i < packedTree.size()) {
        if (packedTree[i] == '1') {
            const std::uint8_t symbol = BitsToByte(packedTree.substr(i + 1, 8));
            stack.emplace_back(NewNode(0, symbol));
            // Adds to what the count already held, and stays raised if a later step throws.
            ++state.DistinctCount;
            i += 9;
        } else {
            if (stack.size() < 2)
                throw CoreError(CoreErrorKind::Damaged, kBadListIndexMessage);
            // The top node was written last, so it is the right child.
            OwnedTree right = std::move(stack.back());
            stack.pop_back();
            OwnedTree left = std::move(stack.back());
            stack.pop_back();
            // Made while left and right still own their nodes, so a failed allocation here
            // releases both.
            OwnedTree x(NewNode(0, 0));
            x->Left = left.release();
            x->Right = right.release();
            stack.push_back(std::move(x));
            ++i;
        }
    }
    // Tested before the stack's size, as empty text leaves no node and would otherwise count as
    // damaged.
    if (packedTree.empty())
        return nullptr;
    if (stack.size() != 1)
        throw CoreError(CoreErrorKind::Damaged, kBadPackedTreeMessage);
    return std::move(stack.back());
}

DecodeOutcome DecodeByTree(std::string_view bits, const TCodeNode* root, std::vector<std::uint8_t>& out,
                           const ProgressCallback& progress)
{
    const std::size_t n = bits.size();
    // Comes before the null test, so no bits with no tree is a complete decode.
    if (n == 0)
        return DecodeOutcome::Complete;
    if (root == nullptr)
        throw CoreError(CoreErrorKind::Damaged, kBadPackedTreeMessage);
    ProgressStepper stepper(progress, static_cast<std::int64_t>(n));
    std::size_t p = 0;
    while (p < n) {
        const TCodeNode* node = root;
        if (node->IsLeaf()) {
            // Without this step the loop would never end, as a leaf root takes no bits in the walk
            // below.
            ++p; // the lone symbol's code is one bit
        } else {
            while (!node->IsLeaf()) {
                // Past the end, '\0' matches neither bit and so takes the stopping branch. With
                // codes "0", "10" and "11", the bits "0101" give two symbols, then stop after the
                // last "1".
                const char c = p < n ? bits[p] : '\0';
                if (c == '0' && node->Left) {
                    node = node->Left;
                } else if (c == '1' && node->Right) {
                    node = node->Right;
                } else {
                    // The data ends inside a code, or holds a character that is no bit: the
                    // unfinished symbol becomes 0 and decoding ends here.
                    out.push_back(0);
                    stepper.Finish();
                    return DecodeOutcome::StoppedInsideCode;
                }
                ++p;
            }
        }
        out.push_back(node->Symbol);
        stepper.Advance(static_cast<std::int64_t>(p));
    }
    stepper.Finish();
    return DecodeOutcome::Complete;
}
