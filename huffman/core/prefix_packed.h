#pragma once
// Coding file data as packed bits: the fast forms of EncodeByCodes and DecodeByTree.
//
// Their bits are exactly those of the text forms (prefix_codes.h) -- BitString of the result
// equals EncodeByCodes without dots, and decoding yields the same bytes and outcome -- but
// they hold one bit per bit instead of one character, and code by table lookups.

#include "huffman/core/bit_io.h"
#include "huffman/core/prefix_codes.h"
#include "huffman/core/prefix_state.h"
#include "huffman/core/progress.h"

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

// The codes of data's bytes by CodeTable, one after another, as packed bits.
// Reports progress as (bytes coded, data.size()) about every 1/256 of the data.
// Throws CoreError(kNotABitMessage) when a code used holds a character other than '0'/'1'
// (no code made by AssignCodes does). Memory: the result plus a table of 256 codes.
PackedBits EncodeByCodesPacked(const PrefixCoderState& state, std::span<const std::uint8_t> data,
                               const ProgressCallback& progress = {});

// The same codes appended to the bits `out` already holds (reserve out.bytes beforehand to
// spare the copies of growing it): lets a file be built in place behind its header.
void AppendCodesPacked(const PrefixCoderState& state, std::span<const std::uint8_t> data, PackedBits& out,
                       const ProgressCallback& progress = {});

// AppendCodesPacked for data coded piece by piece: the tables are made once.
class PackedEncoder {
public:
    // Takes state's CodeTable and SymbolCounts as they are now; state must outlive the encoder.
    // expectedBytes: about how many bytes will be coded; below 64 KiB the table of byte pairs
    // (512 KiB, longer to make than to use on so little) is left out.
    explicit PackedEncoder(const PrefixCoderState& state, std::int64_t expectedBytes = std::int64_t{1} << 62);
    ~PackedEncoder();
    PackedEncoder(const PackedEncoder&) = delete;
    PackedEncoder& operator=(const PackedEncoder&) = delete;

    // Appends the codes of data's bytes to out, as AppendCodesPacked does.
    void Append(std::span<const std::uint8_t> data, PackedBits& out, const ProgressCallback& progress = {});

    // Whether any byte coded so far has a count of 0 in SymbolCounts: data that the counts
    // do not describe (coded by CodeTable all the same).
    bool MetUncounted() const { return metUncounted_; }

private:
    struct Code;
    void WriteCode(BitWriter& writer, std::uint8_t b);

    const PrefixCoderState& state_;
    std::vector<Code> codes_;
    // The combined codes of every pair of bytes that fit one write together (nearly all):
    // the code in the high bits, its length in the low six; 0 for a pair that does not fit
    // or holds an uncounted byte. Empty for little data: then every byte is coded alone.
    std::vector<std::uint64_t> pairs_;
    bool metUncounted_ = false;
};

// Appends to out one byte per symbol decoded from bits by the tree at root: what DecodeByTree
// gives for BitString(bits), including DecodeOutcome::StoppedInsideCode with the byte 0 when
// the data stops inside a code. Reports progress as (bits read, bits.bitCount) about every
// 1/256 of the data. Throws CoreError(kBadPackedTreeMessage) for a null root with non-empty
// bits. Memory besides out: lookup tables of a few tens of KiB for a tree of at most 256 leaves
// and buffers of about a MiB (long data is decoded three stretches at once, the later ones
// kept aside until the one before reaches them); larger restored trees are walked bit by bit.
DecodeOutcome DecodeByTreePacked(const PackedBits& bits, const TCodeNode* root, std::vector<std::uint8_t>& out,
                                 const ProgressCallback& progress = {});

// The same for bitCount bits held MSB-first at data, say inside a file's bytes; the bits of
// the last byte past bitCount are never read.
DecodeOutcome DecodeByTreePacked(const std::uint8_t* data, std::int64_t bitCount, const TCodeNode* root,
                                 std::vector<std::uint8_t>& out, const ProgressCallback& progress = {});

// The same decoding with the bytes handed to deliver in pieces of about a MiB instead of
// gathered in one buffer: a caller writing them to a file needs no room for all of them.
DecodeOutcome DecodeByTreePackedTo(const std::uint8_t* data, std::int64_t bitCount, const TCodeNode* root,
                                   const ByteConsumer& deliver, const ProgressCallback& progress = {});

// The same decoding with the bits' bytes read as they are needed instead of held whole:
// first holds the first of them (any number, even all), more gives the rest. Throws
// CoreError(kDataCutShortMessage) when more ends before bitCount bits came, possibly after
// bytes were delivered. Memory: about a MiB for the bits, whatever their number.
DecodeOutcome DecodeByTreePackedTo(std::span<const std::uint8_t> first, const ByteProducer& more, std::int64_t bitCount,
                                   const TCodeNode* root, const ByteConsumer& deliver,
                                   const ProgressCallback& progress = {});
