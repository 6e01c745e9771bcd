/*
 * Shows what flipped bits do to a packed text. An experiment packs the text once, keeps the bits
 * up to a limit, decodes them as the sound reference and lets the caller flip bits in a copy.
 * Asking for the result decodes that copy and compares it with the reference code by code, marking
 * the codes that went wrong and joining their text into spans. Both decoders record where each
 * code lies in the bits and in the text, which is what the comparison works on.
 */
#include "huffman/core/bit_error.h"

#include "common/core/translate.h"
#include "huffman/core/bits.h"
#include "huffman/core/lzw_tables.h"
#include "huffman/core/prefix_codes.h"
#include "huffman/core/prefix_state.h"
#include "huffman/core/text_pack.h"

#include <algorithm>
#include <utility>

namespace {

// The most the LZW decoder holds: 511 entries (codes 0 to 510) of at most 512 bytes.
constexpr std::size_t kMaxEntries = kLZWLimit - 1;
constexpr std::size_t kMaxEntryLength = kLZWLimit;

// Copies the linked tree into an array with the root at index 0, so the result does not depend on
// the nodes' lifetime. An explicit stack replaces recursion, however deep the tree.
DecodeTree TreeOf(const TCodeNode* root)
{
    DecodeTree tree;
    if (root == nullptr)
        return tree;
    // Nodes are numbered as they are met; each waits on the stack with the number it got.
    std::vector<std::pair<const TCodeNode*, std::int32_t>> pending{{root, 0}};
    tree.Nodes.emplace_back();
    while (!pending.empty()) {
        const auto [node, index] = pending.back();
        pending.pop_back();
        tree.Nodes[static_cast<std::size_t>(index)].Symbol = node->Symbol;
        // The parent is looked up by index again after each emplace_back, since growing the array
        // may move it and would leave a reference dangling.
        if (node->Left != nullptr) {
            const auto left = static_cast<std::int32_t>(tree.Nodes.size());
            tree.Nodes.emplace_back();
            tree.Nodes[static_cast<std::size_t>(index)].Left = left;
            pending.emplace_back(node->Left, left);
        }
        if (node->Right != nullptr) {
            const auto right = static_cast<std::int32_t>(tree.Nodes.size());
            tree.Nodes.emplace_back();
            tree.Nodes[static_cast<std::size_t>(index)].Right = right;
            pending.emplace_back(node->Right, right);
        }
    }
    return tree;
}

// The dotted bit string without its dots, cut after the last whole code within maxBits.
std::string BitsWithin(std::string_view dotted, std::int64_t maxBits, std::int64_t& allBits)
{
    // For "101.0.11" and maxBits 5, the code boundaries fall at 3, 4 and 6 bits. Five bits are
    // gathered, the result is cut to "1010", and allBits still reports 6.
    std::string bits;
    bits.reserve(static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(dotted.size()), maxBits)));
    std::size_t kept = 0;  // bits up to the last code boundary within maxBits
    allBits = 0;
    for (const char c : dotted) {
        if (c == '.') {
            if (allBits <= maxBits)
                kept = static_cast<std::size_t>(allBits);
            continue;
        }
        if (allBits < maxBits)
            bits += c;
        ++allBits;
    }
    // The end of the string is a code boundary too, though no dot need follow the last code.
    if (allBits <= maxBits)
        kept = static_cast<std::size_t>(allBits);
    bits.resize(kept);
    return bits;
}

// Joins the text of the marked codes into spans.
void MarkSpans(BitErrorResult& result)
{
    // Needs Damaged and Marked filled in already, with one mark for each code.
    const std::vector<DecodedCode>& codes = result.Damaged.Codes;
    for (std::size_t k = 0; k < codes.size(); ++k) {
        if (!result.Marked[k])
            continue;
        ++result.MarkedCodes;
        const DecodedCode& code = codes[k];
        // A code that wrote nothing, such as a reset, counts as marked but has no span. It does
        // not split one either, since the next code starts at the same place in the text.
        if (code.TextLength == 0)
            continue;
        result.MarkedCharacters += code.TextLength;
        // Text that follows straight on the last span extends it: characters 4 and 5, each from
        // its own marked code, give one span with start 4 and length 2.
        if (!result.Marks.empty() && result.Marks.back().Start + result.Marks.back().Length == code.TextStart)
            result.Marks.back().Length += code.TextLength;
        else
            result.Marks.push_back({code.TextStart, code.TextLength});
    }
    // The decoding is back in step if it ran to its normal end and its last code is right; with no
    // codes at all nothing can be out of step.
    result.BackInStep = result.Damaged.End == DecodingEnd::Normal && (codes.empty() || !result.Marked.back());
}

} // namespace

// With the codes a = 0 and b = 10, the bits "0101" give "ab" and a third code, the lone "1", that
// ends inside the tree.
Decoding DecodePrefixSpans(std::string_view bits, const DecodeTree& tree)
{
    Decoding d;
    const auto n = static_cast<std::int64_t>(bits.size());
    if (tree.Nodes.empty() || n == 0)
        return d;
    const std::vector<DecodeTree::Node>& nodes = tree.Nodes;
    // When the root is itself a leaf, each bit stands for its symbol. The walk below would read no
    // bits there, so p would never move and the loop would not end.
    const bool oneLeaf = nodes[0].Left < 0 && nodes[0].Right < 0;
    // Every code takes at least one bit, so the number of bits bounds both lists.
    d.Text.reserve(bits.size());
    d.Codes.reserve(bits.size());
    std::int64_t p = 0;
    while (p < n) {
        DecodedCode code;
        code.BitStart = p;
        code.TextStart = static_cast<std::int64_t>(d.Text.size());
        std::int32_t at = 0;
        if (oneLeaf) {
            ++p;
        } else {
            // The walk as DecodeByTree makes it: a bit with no child to take is read all the
            // same and the walk stays where it is.
            while (p < n && (nodes[static_cast<std::size_t>(at)].Left >= 0 || nodes[static_cast<std::size_t>(at)].Right >= 0)) {
                const DecodeTree::Node& node = nodes[static_cast<std::size_t>(at)];
                if (bits[static_cast<std::size_t>(p)] == '0' && node.Left >= 0)
                    at = node.Left;
                else if (bits[static_cast<std::size_t>(p)] == '1' && node.Right >= 0)
                    at = node.Right;
                ++p;
            }
        }
        code.BitLength = p - code.BitStart;
        const DecodeTree::Node& reached = nodes[static_cast<std::size_t>(at)];
        // The bits ran out at an inner node. The code is recorded with its bits, so that it can be
        // marked, but it adds no text.
        if (!oneLeaf && (reached.Left >= 0 || reached.Right >= 0)) {
            d.Codes.push_back(code);
            d.End = DecodingEnd::Unfinished;
            d.Message = ZqTr("CoreError", kDecodeErrorMessage);
            break;
        }
        d.Text.push_back(reached.Symbol);
        code.TextLength = 1;
        d.Codes.push_back(code);
    }
    return d;
}

// Rebuilds the dictionary while reading, as an LZW decoder does, starting from the alphabet alone.
// Apart from the bits it needs only the alphabet in the encoder's order and the width of the first
// code.
Decoding DecodeLZWSpans(std::string_view bits, std::span<const std::uint8_t> alphabet, std::int32_t width)
{
    Decoding d;
    const auto n = static_cast<std::int64_t>(bits.size());
    const std::size_t alphabetSize = alphabet.size();
    std::vector<std::string> dictionary;
    for (const std::uint8_t b : alphabet)
        dictionary.emplace_back(1, static_cast<char>(b));
    std::vector<std::string> saved;
    // bound stays equal to 2^width. An alphabet of 4 with width 2 meets its bound of 4 at once and
    // starts at width 3; from width 9 the bound of 512 is never reached by 511 entries, so the
    // width is fixed.
    std::int64_t bound = std::int64_t{1} << width;
    while (static_cast<std::int64_t>(alphabetSize) >= bound) {
        bound *= 2;
        ++width;
    }
    std::int64_t p = 0;
    // Reads the next code as LZWDecode does: fewer digits at the end read as the number they
    // make.
    auto next = [&](DecodedCode& code) {
        code.BitStart = p;
        code.BitLength = std::min<std::int64_t>(width, n - p);
        code.TextStart = static_cast<std::int64_t>(d.Text.size());
        const std::int32_t value = BinToInt(bits.substr(static_cast<std::size_t>(p), static_cast<std::size_t>(code.BitLength)));
        // Moves on by the full width even after a short last code, so p passes n and the loop
        // ends.
        p += width;
        if (code.BitLength < width)
            d.End = DecodingEnd::Unfinished;
        return value;
    };
    // Records the offending code with its bits but no text, and overrides an Unfinished end that
    // next may have set for the same code.
    auto stop = [&](DecodedCode code, std::string message) {
        d.Codes.push_back(code);
        d.End = DecodingEnd::Stopped;
        d.Message = std::move(message);
        return d;
    };
    auto write = [&](DecodedCode& code, const std::string& entry) {
        d.Text.insert(d.Text.end(), entry.begin(), entry.end());
        code.TextLength = static_cast<std::int64_t>(entry.size());
        d.Codes.push_back(code);
    };
    if (n == 0)
        return d;

    DecodedCode firstCode;
    std::int32_t previous = next(firstCode);
    // No earlier text exists to build on, so the first code must name an alphabet entry; even a
    // reset code stops the decoding here.
    if (previous < 0 || static_cast<std::size_t>(previous) >= alphabetSize)
        return stop(firstCode, ListIndexErrorMessage(previous));
    std::string written = dictionary[static_cast<std::size_t>(previous)];
    write(firstCode, written);
    char lastFirst = written[0];

    const std::int32_t resetCode = kLZWLimit - 1;
    while (p < n) {
        DecodedCode code;
        const std::int32_t value = next(code);
        if (value == resetCode) {
            // previous may name an entry the reset removes, and the code after the reset still
            // needs its text. With an alphabet of 256 and previous 300, that text comes from
            // saved. A second reset in a row overwrites saved with the short dictionary, and the
            // lookup then stops the decoding.
            saved = dictionary;
            // Only the entries go; width and bound stay, so codes after a reset are read as wide
            // as before.
            dictionary.resize(alphabetSize);
            code.Reset = true;
            d.Codes.push_back(code);
            continue;
        }
        const auto prev = static_cast<std::size_t>(previous);
        std::string previousText;
        if (prev < dictionary.size())
            previousText = dictionary[prev];
        else if (prev < saved.size())
            previousText = saved[prev];
        else
            return stop(code, ListIndexErrorMessage(previous));
        // A code past the next free index stands, as the next free one does, for the entry the
        // encoder made a step ahead: the previous text and its first byte.
        if (static_cast<std::size_t>(value) < dictionary.size())
            written = dictionary[static_cast<std::size_t>(value)];
        else
            written = previousText + lastFirst;
        // Tested before anything is written, and only while an entry would still be added: one
        // more byte would take that entry past the longest allowed.
        if (dictionary.size() < kMaxEntries && previousText.size() >= kMaxEntryLength)
            return stop(code, ZqTr("CoreError", kEntryTooLongMessage));
        write(code, written);
        if (dictionary.size() < kMaxEntries) {
            // With the alphabet a, b, the codes 0, 1, 2 write "a", "b", "ab" and add "ab" as entry
            // 2 and "ba" as entry 3. A code 4 coming next is not in the list yet and reads as "ab"
            // + "a".
            dictionary.push_back(previousText + written[0]);
            // The next code may already name the index about to be filled, so the width grows as
            // soon as the size reaches bound: with 4 entries, index 4 needs 3 bits.
            if (static_cast<std::int64_t>(dictionary.size()) >= bound) {
                bound *= 2;
                ++width;
            }
        }
        previous = value;
        lastFirst = written[0];
    }
    return d;
}

// Needs flipped in ascending order, as Flipped() returns it. With a = 0, b = 10, c = 11, the text
// "abac" is 010011; flipping bit 0 gives 110011, read as "caac". The codes at bits 0 and 2 are
// marked, while those at 3 and 4 start where sound ones do, so one span of two characters results
// and the decoding is back in step.
BitErrorResult ComparePrefixDecodings(const Decoding& sound, Decoding damaged, std::span<const std::int64_t> flipped)
{
    BitErrorResult result;
    result.Damaged = std::move(damaged);
    const std::vector<DecodedCode>& codes = result.Damaged.Codes;
    result.Marked.assign(codes.size(), false);
    // A code that starts where a sound code starts and holds no flipped bit reads exactly as
    // that sound code: the same bits walk the same tree from its root.
    std::size_t s = 0;  // the first sound code starting at or after the damaged code
    std::size_t f = 0;  // the first flipped bit at or after the damaged code's start
    for (std::size_t k = 0; k < codes.size(); ++k) {
        const DecodedCode& code = codes[k];
        // Both indexes only move forward, so the comparison takes one pass over the codes and the
        // flips.
        while (s < sound.Codes.size() && sound.Codes[s].BitStart < code.BitStart)
            ++s;
        while (f < flipped.size() && flipped[f] < code.BitStart)
            ++f;
        const bool sharedStart = s < sound.Codes.size() && sound.Codes[s].BitStart == code.BitStart &&
                                 sound.Codes[s].BitLength == code.BitLength;
        // f is the first flip not before this code, so if that one lies beyond its end, all later
        // ones do too.
        const bool holdsFlip = f < flipped.size() && flipped[f] < code.BitStart + code.BitLength;
        // An unfinished walk never matches a whole sound code.
        const bool unfinished = k + 1 == codes.size() && result.Damaged.End != DecodingEnd::Normal;
        result.Marked[k] = !sharedStart || holdsFlip || unfinished;
    }
    MarkSpans(result);
    return result;
}

// Pairs codes by their number, not by their position alone, because what an LZW code means depends
// on the codes before it.
BitErrorResult CompareLZWDecodings(const Decoding& sound, Decoding damaged)
{
    BitErrorResult result;
    result.Damaged = std::move(damaged);
    const Decoding& d = result.Damaged;
    result.Marked.assign(d.Codes.size(), false);
    bool outOfStep = false;
    for (std::size_t k = 0; k < d.Codes.size(); ++k) {
        const DecodedCode& code = d.Codes[k];
        // Once a start, a width or a reset differs, the pairing is lost for good and every later
        // code is marked. Wrong text alone does not break it, so later codes can come out right
        // again.
        if (!outOfStep) {
            outOfStep = k >= sound.Codes.size() || code.BitStart != sound.Codes[k].BitStart ||
                        code.BitLength != sound.Codes[k].BitLength || code.Reset != sound.Codes[k].Reset;
        }
        if (outOfStep) {
            result.Marked[k] = true;
            continue;
        }
        const DecodedCode& other = sound.Codes[k];
        const bool stoppedHere = k + 1 == d.Codes.size() && d.End == DecodingEnd::Stopped;
        // The lengths are compared first, which keeps std::equal within the sound text. A flipped
        // code that still writes the same text stays unmarked.
        result.Marked[k] = stoppedHere || code.TextLength != other.TextLength ||
                           !std::equal(d.Text.begin() + code.TextStart, d.Text.begin() + code.TextStart + code.TextLength,
                                       sound.Text.begin() + other.TextStart);
    }
    MarkSpans(result);
    return result;
}

BitErrorExperiment BitErrorExperiment::OfText(std::span<const std::uint8_t> text, int method, bool varLength,
                                              bool sym256, std::int64_t maxBits)
{
    BitErrorExperiment e;
    e.method_ = method;
    // Empty text leaves the bits and the sound decoding empty.
    if (text.empty())
        return e;
    std::string dotted;
    if (method == kMethodLZW) {
        LZWTables tables;
        dotted = PackTextByLZW(tables, text, varLength, sym256).Bits;
        for (const std::string& entry : tables.Alphabet.Items())
            e.alphabet_.push_back(static_cast<std::uint8_t>(entry[0]));
        // The first dot stands right after the first code, so its position is that code's width: 2
        // for "01.10". With a single code there is no dot, and min takes the whole length instead
        // of npos.
        e.firstWidth_ = static_cast<std::int32_t>(std::min(dotted.find('.'), dotted.size()));
    } else {
        PrefixCoderState state;
        BuildCodes(state, text, method);
        dotted = EncodeByCodes(state, text, true);
        // state ends with this block, so the tree has to be copied out of it here.
        e.tree_ = TreeOf(state.NodeList[0]);
    }
    e.soundBits_ = BitsWithin(dotted, maxBits, e.packBits_);
    e.bits_ = e.soundBits_;
    // Decode depends on the method and on the tree or the alphabet and first width, so these must
    // be set by now. The reference comes from the cut bits, so it covers the same stretch as any
    // damaged decoding.
    e.sound_ = e.Decode(e.soundBits_);
    return e;
}

Decoding BitErrorExperiment::Decode(std::string_view bits) const
{
    return method_ == kMethodLZW ? DecodeLZWSpans(bits, alphabet_, firstWidth_) : DecodePrefixSpans(bits, tree_);
}

void BitErrorExperiment::Flip(std::int64_t bit)
{
    // at() throws std::out_of_range for a bit outside the string; a negative one becomes a huge
    // index and throws too. Flipping the same bit twice restores it.
    char& b = bits_.at(static_cast<std::size_t>(bit));
    b = b == '0' ? '1' : '0';
}

std::int64_t BitErrorExperiment::FlipRandom(std::mt19937& random)
{
    if (bits_.empty())
        return -1;
    // Plain arithmetic on the generator's output: distributions may differ between libraries.
    const std::uint64_t draw = (static_cast<std::uint64_t>(random()) << 32) | random();
    // The remainder is always a valid index. The draw may hit a bit that is already flipped and so
    // set it right again.
    const auto bit = static_cast<std::int64_t>(draw % bits_.size());
    Flip(bit);
    return bit;
}

void BitErrorExperiment::Reset()
{
    bits_ = soundBits_;
}

std::vector<std::int64_t> BitErrorExperiment::Flipped() const
{
    // Found by comparing with the sound bits, so a bit flipped twice is not listed, and the order
    // is ascending.
    std::vector<std::int64_t> flipped;
    for (std::size_t i = 0; i < bits_.size(); ++i)
        if (bits_[i] != soundBits_[i])
            flipped.push_back(static_cast<std::int64_t>(i));
    return flipped;
}

BitErrorResult BitErrorExperiment::Result() const
{
    // Decoded anew on each call, so the result follows the current bits and nothing needs updating
    // after a flip.
    Decoding damaged = Decode(bits_);
    if (method_ == kMethodLZW)
        return CompareLZWDecodings(sound_, std::move(damaged));
    // The prefix comparison needs the flips themselves: a flipped bit can lead to another symbol
    // whose code has the same start and length.
    const std::vector<std::int64_t> flipped = Flipped();
    return ComparePrefixDecodings(sound_, std::move(damaged), flipped);
}
