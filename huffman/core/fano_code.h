#pragma once
// Prefix codes as the exam tasks on the Fano condition see them: a table of letters with
// code words, the condition it must keep, the breaches of it, the Kraft sum, the code tree
// with its free places, and the ways a bit string reads by the table.
//
// A letter is one code point, compared exactly; a code word is a non-empty string of '0' and
// '1' (an empty word means that the letter has no code yet). Under the direct condition no
// word may be the beginning of another, under the reverse one no word the end of another,
// and under both no word may repeat. Everything is exact: no floating point anywhere.

#include "huffman/core/big_natural.h"

#include <cstdint>
#include <string>
#include <vector>

enum class FanoCondition { Direct, Reverse };

struct FanoEntry {
    char32_t Letter = 0;
    std::string Word;  // "" while the letter has no code

    friend bool operator==(const FanoEntry&, const FanoEntry&) = default;
};

using FanoTable = std::vector<FanoEntry>;

// The word as the direct condition sees it: reversed under the reverse condition, so that
// "end of" becomes "beginning of" and every task is solved on one kind of tree.
std::string OrientedWord(const std::string& word, FanoCondition condition);

// Whether word is non-empty and holds only '0' and '1'.
bool IsCodeWord(const std::string& word);

// One breach of the condition: entry Short's word is the beginning (the end, under the
// reverse condition) of entry Long's, or, for Repeat, both words are the same (Short < Long).
struct FanoBreach {
    enum class Kind { Prefix, Repeat };
    Kind Type = Kind::Prefix;
    std::size_t Short = 0;  // indices into the table
    std::size_t Long = 0;

    friend bool operator==(const FanoBreach&, const FanoBreach&) = default;
};

// Every breach among the table's words (entries without a word take no part), in the order
// of the entries. O(n^2 * word length).
std::vector<FanoBreach> FanoBreaches(const FanoTable& table, FanoCondition condition);

// The sum of 2^-length over the table's words as a reduced fraction Numerator / 2^Exponent
// (0/1 for no words).
struct KraftSum {
    BigNatural Numerator;
    std::size_t Exponent = 0;

    // -1, 0 or 1 as the sum is below, equal to or above 1.
    int CompareWithOne() const;
    // "13/16", "1", "0".
    std::string Text() const;
};
KraftSum KraftSumOf(const FanoTable& table);

// The free places of a code that keeps the condition: the nodes of its (oriented) tree that
// are neither on the path to a word nor below one, shallowest first and, at one depth, in
// ascending order. A word put at one of them, or anywhere below, keeps the condition. With no
// words, the root ("") alone. REQUIRES: no breaches.
std::vector<std::string> FreeNodes(const FanoTable& table, FanoCondition condition);

// The code tree of a table as the workshop draws it: the trie of the oriented words, with the
// letters at the nodes where their words end and the free places as extra leaves. Nodes in
// pre-order, root first.
struct FanoTreeNode {
    std::int32_t Zero = -1;  // children, -1 for none
    std::int32_t One = -1;
    std::string Path;        // the oriented word of the node
    std::vector<std::size_t> Entries;  // table entries whose word ends here
    bool Free = false;       // a free place (no children, no entries)
    // A word here breaks the condition: it has words below it, or more than one letter.
    bool Breach() const { return Entries.size() > 1 || (!Entries.empty() && (Zero >= 0 || One >= 0)); }
};
// Free places are shown only where the tree has room: under an inner node without a letter.
// Iterative; O(total length of the words).
std::vector<FanoTreeNode> FanoTreeOf(const FanoTable& table, FanoCondition condition);

// Every way to read bits as a sequence of the table's words (entries without a word take no
// part; two letters with one word give two readings). Count is exact; Readings holds the
// first `limit` of them, each as its letters, in the order of a search that tries the
// entries in table order at every position. REQUIRES: bits holds only '0' and '1'.
// O(bits * entries * word length) plus the readings listed.
struct FanoDecodings {
    BigNatural Count;
    std::vector<std::u32string> Readings;
};
FanoDecodings DecodeAllWays(const FanoTable& table, const std::string& bits, std::size_t limit = 100);

// A letter in the workshop's texts: itself, "‹пробел›" for a space, "‹N›" for a control
// character (the views' notation), UTF-8.
std::string LetterText(char32_t letter);
// The letter as UTF-8 (a lone surrogate or a value past U+10FFFF as U+FFFD).
std::string Utf8Of(char32_t letter);
std::string Utf8Of(const std::u32string& letters);
