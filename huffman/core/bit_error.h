#pragma once
// The one-bit error experiment: what a damaged bit string decodes to, and how far the damage
// reaches.
//
// A packed text's bit string is decoded again with the same code tree (Huffman,
// Shannon-Fano) or by the same LZW rules after the pupil has flipped some of its bits. The
// decodings here keep, for every code, where its bits stand and which characters it gave, so
// that the damaged decoding can be laid against the sound one:
//   - prefix codes: a code is out of step when it holds a flipped bit or starts where no code
//     of the sound decoding starts; after a single flip these are exactly the codes from the
//     flipped bit up to the first code boundary that both decodings share and from which on
//     they agree (or up to the end, when there is none);
//   - LZW: the k-th code of the damaged decoding is laid against the k-th of the sound one and
//     counts when its string differs; once the code boundaries differ (a reset code appeared
//     or vanished, so the widths follow another dictionary), every code from there on counts.
//
// Decoding damaged bits never throws: where the decoder would stop with a message, the
// decoding ends there and keeps that message (already in the user's language).

#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The experiment works on at most this many bits of a pack, cut after a whole code, so that
// the window stays quick on a long text.
inline constexpr std::int64_t kBitErrorMaxBits = 16384;

// One code of a decoding.
struct DecodedCode {
    std::int64_t BitStart = 0;   // its first bit in the bit string (no dots)
    std::int64_t BitLength = 0;  // its bits; fewer than its width when the string ended inside it
    std::int64_t TextStart = 0;  // its first character in the decoded text
    std::int64_t TextLength = 0; // the characters it gave: 0 for a reset code and a code the
                                 // decoding stopped at
    bool Reset = false;          // the LZW reset code

    friend bool operator==(const DecodedCode&, const DecodedCode&) = default;
};

enum class DecodingEnd {
    Normal,
    // The last bits do not make a whole code: a prefix code's walk stopped inside the tree
    // (the decoder says "Ошибка!"), or the last LZW code had fewer digits than its width (read
    // as the smaller number it makes).
    Unfinished,
    // The decoder stopped with its own message (an LZW code the dictionary did not have).
    Stopped,
};

struct Decoding {
    std::vector<std::uint8_t> Text;
    std::vector<DecodedCode> Codes;
    DecodingEnd End = DecodingEnd::Normal;
    // The decoder's own message for Unfinished (prefix codes) and Stopped; else empty.
    std::string Message;
};

// A stretch of the decoded text.
struct TextSpan {
    std::int64_t Start = 0;
    std::int64_t Length = 0;

    friend bool operator==(const TextSpan&, const TextSpan&) = default;
};

struct BitErrorResult {
    Decoding Damaged;
    // One per code of Damaged: whether it is out of step (see above).
    std::vector<bool> Marked;
    // The characters of the marked codes, joined where they touch, in order.
    std::vector<TextSpan> Marks;
    std::int64_t MarkedCharacters = 0;
    std::int64_t MarkedCodes = 0;
    // Whether the decoding ended in step: normally, with its last code unmarked.
    bool BackInStep = true;
};

// A prefix code tree as the decoder walks it: node 0 is the root. Empty for no tree.
struct DecodeTree {
    struct Node {
        std::int32_t Left = -1;   // by the bit 0; -1 in a leaf
        std::int32_t Right = -1;  // by the bit 1
        std::uint8_t Symbol = 0;
    };
    std::vector<Node> Nodes;
};

// Decodes bits ('0' and '1') as DecodeByTree does, keeping each code's place. With a one-leaf
// tree every character is the lone symbol. A walk that the string ends inside the tree is the
// last code, with no character (DecodeByTree writes the byte 0 for it, which this leaves out),
// and the decoding ends Unfinished with the decoder's "Ошибка!". O(bits.size()).
Decoding DecodePrefixSpans(std::string_view bits, const DecodeTree& tree);

// Decodes the LZW code string bits by LZWDecode's rules (the same bytes, the same stops) from
// the alphabet and the first width, keeping each code's place. Where LZWDecode throws, the
// decoding ends Stopped with its message, the code it stopped at giving no character.
// REQUIRES 1 <= alphabet.size() <= 256, 0 <= width <= 30. O(bits.size() + text size).
Decoding DecodeLZWSpans(std::string_view bits, std::span<const std::uint8_t> alphabet, std::int32_t width);

// Lays damaged against sound, both decoded from bits of the same length by the same method;
// flipped holds the bits that differ, ascending.
BitErrorResult ComparePrefixDecodings(const Decoding& sound, Decoding damaged, std::span<const std::int64_t> flipped);
BitErrorResult CompareLZWDecodings(const Decoding& sound, Decoding damaged);

// The experiment on one pack: its bits, the flips made so far and their result.
class BitErrorExperiment {
public:
    // No pack: no bits.
    BitErrorExperiment() = default;

    // Packs text as the main window does by method (kMethodHuffman, kMethodShannonFano or
    // kMethodLZW, with the window's two LZW options) and keeps at most maxBits of the bit
    // string, cut after the last whole code within them. Throws what the coders throw.
    static BitErrorExperiment OfText(std::span<const std::uint8_t> text, int method, bool varLength, bool sym256,
                                     std::int64_t maxBits = kBitErrorMaxBits);

    int Method() const { return method_; }
    // The bits the experiment works on, as packed, and with the flips made.
    const std::string& SoundBits() const { return soundBits_; }
    const std::string& Bits() const { return bits_; }
    // The bits of the whole pack: more than SoundBits().size() when the pack was cut.
    std::int64_t PackBits() const { return packBits_; }
    // The sound decoding (the text of the bits kept).
    const Decoding& Sound() const { return sound_; }

    // Flips bit (0-based; flipping it again restores it). REQUIRES 0 <= bit < Bits().size().
    void Flip(std::int64_t bit);
    // Flips a bit that random chooses (uniformly, the same bit for the same generator state
    // everywhere); returns it, or -1 when there are no bits.
    std::int64_t FlipRandom(std::mt19937& random);
    // Restores every flipped bit.
    void Reset();
    // The bits that differ from the sound ones, ascending.
    std::vector<std::int64_t> Flipped() const;

    // The damaged decoding and its marks: the decoding of Bits() against Sound().
    BitErrorResult Result() const;

private:
    Decoding Decode(std::string_view bits) const;

    int method_ = 0;
    std::string soundBits_;
    std::string bits_;
    std::int64_t packBits_ = 0;
    Decoding sound_;
    DecodeTree tree_;
    std::vector<std::uint8_t> alphabet_;
    std::int32_t firstWidth_ = 0;
};
