#pragma once
// Codes from a tree, coding into bit strings, the packed tree, and decoding by a tree.
//
// These are the text forms: one character per bit, what the window shows. File data goes
// through the packed forms of prefix_packed.h, which give the same bits.
//
// Packed tree: a post-order walk writing "1" and the eight binary digits of the symbol for a
// leaf and "0" for an inner node after both its children. A tree of L leaves gives 10L - 1
// characters; the empty tree gives "".

#include "common/core/translate.h"
#include "huffman/core/build_steps.h"
#include "huffman/core/memory_stream.h"
#include "huffman/core/prefix_state.h"
#include "huffman/core/prefix_stats.h"
#include "huffman/core/progress.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

inline constexpr const char* kBadPackedTreeMessage = ZQ_TRANSLATE_NOOP("CoreError", "Неверное упакованное дерево!");
inline constexpr const char* kBadListIndexMessage = ZQ_TRANSLATE_NOOP("CoreError", "Неверный индекс элемента списка (-1)");
// Shown (in a plain message box, by the caller) when decoding stops inside a code.
inline constexpr const char* kDecodeErrorMessage = ZQ_TRANSLATE_NOOP("CoreError", "Ошибка!");

// Counts data and builds the code tree and code table of a method: sets CurrentMethod to
// kMethodHuffman for methodIndex 0 and kMethodShannonFano for any other index, runs
// CountSymbols, builds the tree into NodeList[0] (null for no data) and fills CodeTable by
// AssignCodes (the lone symbol of a one-symbol tree gets "0"). No data leaves CodeTable as it
// was. Throws CoreError(kDataTooLargeMessage) for 2^31 bytes or more. O(data.size()).
// With steps, the builder records its steps there (prefix_build.h).
void BuildCodes(PrefixCoderState& state, std::span<const std::uint8_t> data, int methodIndex,
                BuildSteps* steps = nullptr);
void BuildCodes(PrefixCoderState& state, std::string_view text, int methodIndex);
// Leaves the stream's position at its end.
void BuildCodes(PrefixCoderState& state, MemoryStream& stream, int methodIndex);
// The same for data already counted.
void BuildCodes(PrefixCoderState& state, const ByteCounts& counts, int methodIndex, BuildSteps* steps = nullptr);

// Stores in CodeTable[symbol] of each leaf below node its path from node, prefixed by prefix:
// "0" for each step to Left, "1" for each step to Right. Null does nothing; CodeTable is not
// cleared first (when a restored tree repeats a symbol, its rightmost leaf wins).
// Iterative: a tree of any depth is walked without deep recursion.
void AssignCodes(PrefixCoderState& state, const TCodeNode* node, std::string_view prefix);

// The codes of data's bytes by CodeTable, in order; withDots puts one "." between codes.
// Reports progress as (bytes coded, data.size()).
std::string EncodeByCodes(const PrefixCoderState& state, std::span<const std::uint8_t> data,
                          bool withDots, const ProgressCallback& progress = {});
// The same over the stream's bytes from position 0; leaves the position at the end.
std::string EncodeByCodes(const PrefixCoderState& state, MemoryStream& stream, bool withDots,
                          const ProgressCallback& progress = {});

// The packed tree of node (see above); "" for null.
std::string PackTree(const TCodeNode* node);

// Restores a tree from its packed form; null for "". The caller owns the result. Adds the
// number of leaves made to DistinctCount. A "1" takes the next eight characters (missing
// ones read as 0) as the symbol; any other character joins the top two nodes of the stack as
// an inner node (the top one becoming Right).
// Throws CoreError with kBadListIndexMessage when a join finds fewer than two nodes,
// kNotABitMessage for another character among a leaf's digits, and kBadPackedTreeMessage when
// the text does not end with exactly one node; the partial tree is released.
OwnedTree UnpackTree(PrefixCoderState& state, std::string_view packedTree);

enum class DecodeOutcome {
    Complete,
    // The data stopped inside a code (or met a character other than '0'/'1' inside one): the
    // byte 0 was written for the unfinished symbol and decoding ended there. The caller shows
    // kDecodeErrorMessage and goes on with the bytes decoded.
    StoppedInsideCode,
};

// Appends to out one byte per symbol decoded from bits by walking the tree from root. With a
// one-leaf tree every character stands for the lone symbol. Reports progress as (characters
// read, bits.size()). Throws CoreError(kBadPackedTreeMessage) for a null root with non-empty
// bits (there is no tree to decode by).
DecodeOutcome DecodeByTree(std::string_view bits, const TCodeNode* root, std::vector<std::uint8_t>& out,
                           const ProgressCallback& progress = {});
