/*
 * Answers questions about a table of binary code words by comparing words, adding up lengths and
 * growing a binary tree from them. The breach check, the free places and the tree pass each word
 * through OrientedWord first, so the reverse condition becomes a question of prefixes, and the
 * paths they return are oriented too. The Kraft sum needs lengths alone, and DecodeAllWays reads
 * words as written, whatever the condition. The functions share no state and leave the table
 * unchanged.
 */
#include "huffman/core/fano_code.h"

#include "common/core/translate.h"

#include <algorithm>
#include <map>
#include <set>

// Reversal undoes itself, so a second call with the same condition gives back the word as written:
// 011 becomes 110, then 011 again.
std::string OrientedWord(const std::string& word, FanoCondition condition)
{
    return condition == FanoCondition::Reverse ? std::string(word.rbegin(), word.rend()) : word;
}

bool IsCodeWord(const std::string& word)
{
    return !word.empty() && word.find_first_not_of("01") == std::string::npos;
}

std::vector<FanoBreach> FanoBreaches(const FanoTable& table, FanoCondition condition)
{
    std::vector<FanoBreach> breaches;
    std::vector<std::string> words;
    words.reserve(table.size());
    for (const FanoEntry& entry : table)
        words.push_back(OrientedWord(entry.Word, condition));
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (words[i].empty())
            continue;
        for (std::size_t k = 0; k < words.size(); ++k) {
            if (k == i || words[k].empty())
                continue;
            // An equal pair is met twice, as (i, k) and (k, i), and i < k keeps one of them. A
            // prefix pair needs no such test, because only the shorter word can be i. The words 0,
            // 01, 0 give Prefix (0, 1), Repeat (0, 2), Prefix (2, 1).
            if (words[i] == words[k]) {
                if (i < k)
                    breaches.push_back({FanoBreach::Kind::Repeat, i, k});
            } else if (words[k].size() > words[i].size() && words[k].compare(0, words[i].size(), words[i]) == 0) {
                breaches.push_back({FanoBreach::Kind::Prefix, i, k});
            }
        }
    }
    return breaches;
}

int KraftSum::CompareWithOne() const
{
    return Compare(Numerator, BigNatural::PowerOfTwo(Exponent));
}

std::string KraftSum::Text() const
{
    if (Exponent == 0)
        return Numerator.ToString();
    return Numerator.ToString() + "/" + BigNatural::PowerOfTwo(Exponent).ToString();
}

// Puts all lengths over the common denominator 2^(longest length), so whole numbers are enough.
// Words 0, 10 and 110 give exponent 3 and 4 + 2 + 1 = 7, thus 7/8.
KraftSum KraftSumOf(const FanoTable& table)
{
    KraftSum sum;
    for (const FanoEntry& entry : table)
        sum.Exponent = std::max(sum.Exponent, entry.Word.size());
    for (const FanoEntry& entry : table)
        if (!entry.Word.empty())
            sum.Numerator += BigNatural::PowerOfTwo(sum.Exponent - entry.Word.size());
    if (sum.Numerator.IsZero())
        sum.Exponent = 0;
    // Reduces the fraction: 0, 10, 11 add up to 4/4, and two halvings leave 1 with exponent 0,
    // which Text prints without a denominator.
    while (sum.Exponent > 0 && sum.Numerator.IsEven()) {
        sum.Numerator.Halve();
        --sum.Exponent;
    }
    return sum;
}

std::vector<std::string> FreeNodes(const FanoTable& table, FanoCondition condition)
{
    std::set<std::string> prefixes;  // every node on a path to a word, the words included
    for (const FanoEntry& entry : table) {
        const std::string word = OrientedWord(entry.Word, condition);
        for (std::size_t length = 0; length <= word.size(); ++length)
            prefixes.insert(word.substr(0, length));
    }
    if (prefixes.size() <= 1)
        return {std::string()};
    std::set<std::string> words;
    for (const FanoEntry& entry : table)
        if (!entry.Word.empty())
            words.insert(OrientedWord(entry.Word, condition));
    std::vector<std::string> free;
    // A missing child of an inner node is the top of an unused subtree. With 0 and 110 the inner
    // nodes are the root, 1 and 11: the root has both children, 1 lacks 10 and 11 lacks 111, so
    // the result is 10, 111. A full code such as 0, 1 gives an empty list.
    for (const std::string& node : prefixes) {
        if (words.count(node) != 0)
            continue;  // a word: nothing below it is free
        for (const char bit : {'0', '1'}) {
            const std::string child = node + bit;
            if (prefixes.count(child) == 0)
                free.push_back(child);
        }
    }
    std::sort(free.begin(), free.end(), [](const std::string& a, const std::string& b) {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    return free;
}

std::vector<FanoTreeNode> FanoTreeOf(const FanoTable& table, FanoCondition condition)
{
    // The trie first (children by index, built in table order), then a pre-order copy.
    std::vector<FanoTreeNode> trie(1);
    for (std::size_t e = 0; e < table.size(); ++e) {
        if (table[e].Word.empty())
            continue;
        const std::string word = OrientedWord(table[e].Word, condition);
        // Nodes are named by index, not by reference, because push_back below may move the whole
        // vector.
        std::int32_t at = 0;
        for (const char bit : word) {
            std::int32_t next = bit == '0' ? trie[static_cast<std::size_t>(at)].Zero : trie[static_cast<std::size_t>(at)].One;
            if (next < 0) {
                next = static_cast<std::int32_t>(trie.size());
                FanoTreeNode child;
                child.Path = trie[static_cast<std::size_t>(at)].Path + bit;
                trie.push_back(std::move(child));
                (bit == '0' ? trie[static_cast<std::size_t>(at)].Zero : trie[static_cast<std::size_t>(at)].One) = next;
            }
            at = next;
        }
        trie[static_cast<std::size_t>(at)].Entries.push_back(e);
    }
    // Free places under inner nodes that hold no letter.
    const std::size_t built = trie.size();
    for (std::size_t i = 0; i < built; ++i) {
        if (!trie[i].Entries.empty() || (trie[i].Zero < 0 && trie[i].One < 0))
            continue;
        for (const char bit : {'0', '1'}) {
            if ((bit == '0' ? trie[i].Zero : trie[i].One) >= 0)
                continue;
            FanoTreeNode place;
            place.Path = trie[i].Path + bit;
            place.Free = true;
            const auto index = static_cast<std::int32_t>(trie.size());
            trie.push_back(std::move(place));
            (bit == '0' ? trie[i].Zero : trie[i].One) = index;
        }
    }
    if (built == 1)
        trie[0].Free = true;
    std::vector<FanoTreeNode> ordered;
    ordered.reserve(trie.size());
    std::vector<std::int32_t> newIndex(trie.size(), -1);
    std::vector<std::int32_t> stack{0};
    while (!stack.empty()) {
        const std::int32_t old = stack.back();
        stack.pop_back();
        newIndex[static_cast<std::size_t>(old)] = static_cast<std::int32_t>(ordered.size());
        ordered.push_back(trie[static_cast<std::size_t>(old)]);
        // One is pushed before Zero so that Zero is popped first: the whole 0 side of a node
        // precedes its 1 side.
        if (trie[static_cast<std::size_t>(old)].One >= 0)
            stack.push_back(trie[static_cast<std::size_t>(old)].One);
        if (trie[static_cast<std::size_t>(old)].Zero >= 0)
            stack.push_back(trie[static_cast<std::size_t>(old)].Zero);
    }
    // The copied children still hold trie indices, and newIndex is complete only once the walk has
    // ended.
    for (FanoTreeNode& node : ordered) {
        if (node.Zero >= 0)
            node.Zero = newIndex[static_cast<std::size_t>(node.Zero)];
        if (node.One >= 0)
            node.One = newIndex[static_cast<std::size_t>(node.One)];
    }
    return ordered;
}

FanoDecodings DecodeAllWays(const FanoTable& table, const std::string& bits, std::size_t limit)
{
    const std::size_t n = bits.size();
    // ways[p]: the readings of bits from position p to the end.
    std::vector<BigNatural> ways(n + 1);
    ways[n] = BigNatural(1);
    // Empty words must be refused here: they would make ways[p] depend on itself and let the
    // search go down without moving forward.
    auto fits = [&](const std::string& word, std::size_t p) {
        return !word.empty() && word.size() <= n - p && bits.compare(p, word.size(), word) == 0;
    };
    // Runs backwards because ways[p] draws on later positions. With A=0, B=00 and bits 00: ways[2]
    // = 1, ways[1] = 1, ways[0] = ways[1] + ways[2] = 2. For empty bits ways[0] is 1, one reading
    // without letters.
    for (std::size_t p = n; p-- > 0;)
        for (const FanoEntry& entry : table)
            if (fits(entry.Word, p))
                ways[p] += ways[p + entry.Word.size()];
    FanoDecodings result;
    result.Count = ways[0];
    if (limit == 0 || ways[0].IsZero())
        return result;
    // Depth-first, entries in table order; a branch that cannot reach the end is never
    // entered, so every step leads to a reading.
    struct Step {
        std::size_t position;
        std::size_t nextEntry;
    };
    // The letters are one fewer than the steps in path, since no letter leads to the first step;
    // hence the test for empty letters at each pop.
    std::vector<Step> path{{0, 0}};
    std::u32string letters;
    while (!path.empty() && result.Readings.size() < limit) {
        Step& step = path.back();
        if (step.position == n) {
            result.Readings.push_back(letters);
            path.pop_back();
            if (!letters.empty())
                letters.pop_back();
            continue;
        }
        bool advanced = false;
        while (step.nextEntry < table.size()) {
            const FanoEntry& entry = table[step.nextEntry++];
            if (fits(entry.Word, step.position) && !ways[step.position + entry.Word.size()].IsZero()) {
                letters.push_back(entry.Letter);
                // This push_back may invalidate step, so the loop is left without touching it
                // again. Its nextEntry has already moved on, so a later return resumes with the
                // following entry.
                path.push_back({step.position + entry.Word.size(), 0});
                advanced = true;
                break;
            }
        }
        if (!advanced) {
            path.pop_back();
            if (!letters.empty())
                letters.pop_back();
        }
    }
    return result;
}

std::string Utf8Of(char32_t c)
{
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        c = 0xFFFD;
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        // The lead byte carries the high bits and each following byte six more: U+043F gives 0xD0
        // 0xBF.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

std::string Utf8Of(const std::u32string& letters)
{
    std::string out;
    for (const char32_t c : letters)
        out += Utf8Of(c);
    return out;
}

std::string LetterText(char32_t letter)
{
    if (letter == U' ')
        return "\u2039" + ZqTr("FanoTexts", "пробел") + "\u203a";
    if (letter < 32 || letter == 127)
        return "\u2039" + std::to_string(static_cast<unsigned>(letter)) + "\u203a";
    return Utf8Of(letter);
}
