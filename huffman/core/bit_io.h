#pragma once
// Packed bits: the one bit writer and the one bit reader of the huffman core.
//
// Bit order: first bit first, eight bits to a byte, the first bit of a byte its most
// significant one -- the layout of the stored bit block (bits.h), so a PackedBits value is
// written to a file and read back by a plain copy of its bytes. Padding: the unused low bits
// of the last byte are always 0.

#include "huffman/core/memory_stream.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A bit string held eight bits to a byte.
// Invariants: bytes.size() == (bitCount + 7) / 8; bitCount >= 0; padding bits are 0.
struct PackedBits {
    std::vector<std::uint8_t> bytes;
    std::int64_t bitCount = 0;

    friend bool operator==(const PackedBits&, const PackedBits&) = default;
};

// Appends bits to a PackedBits, MSB-first.
// While writing, out.bytes may hold spare bytes past the written bits and out.bitCount is
// stale; Finish() (also run by the destructor) restores the invariants of PackedBits. Don't
// read `out` before then. Cost: amortised O(1) per call, one 8-byte store per Write.
class BitWriter {
public:
    // Continues after the bits out already holds.
    explicit BitWriter(PackedBits& out);
    ~BitWriter();
    BitWriter(const BitWriter&) = delete;
    BitWriter& operator=(const BitWriter&) = delete;

    // Appends the low `count` bits of value, the most significant of them first.
    // REQUIRES 0 <= count <= kMaxWrite; bits of value above them are 0.
    void Write(std::uint64_t value, int count)
    {
        if (count == 0)
            return;
        acc_ |= value << (64 - accBits_ - count);
        accBits_ += count;
        FlushBytes();
    }

    // Appends a bit string's characters. Throws CoreError(kNotABitMessage) at a character
    // other than '0'/'1'; the bits before it stay written.
    void WriteText(std::string_view bits);

    // Total bits written so far, those of `out` before the writer included.
    std::int64_t BitCount() const { return byteCount_ * 8 + accBits_; }

    // Stores the pending bits with zero padding and trims out.bytes. Idempotent.
    void Finish();

    static constexpr int kMaxWrite = 56;

private:
    void FlushBytes()
    {
        // acc_ holds accBits_ (at most 63) pending bits at its top; store all eight bytes
        // and keep only the whole ones.
        if (byteCount_ + 8 > static_cast<std::int64_t>(out_.bytes.size()))
            Grow();
        std::uint8_t* p = out_.bytes.data() + byteCount_;
        for (int i = 0; i < 8; ++i)
            p[i] = static_cast<std::uint8_t>(acc_ >> (56 - 8 * i));
        const int whole = accBits_ >> 3;
        byteCount_ += whole;
        acc_ = whole == 0 ? acc_ : acc_ << (8 * whole);
        accBits_ &= 7;
    }
    void Grow();

    PackedBits& out_;
    std::uint64_t acc_ = 0;    // pending bits, left-aligned; the bits below them are 0
    int accBits_ = 0;          // between 0 and 7 between calls
    std::int64_t byteCount_ = 0;  // whole bytes stored in out_.bytes
    bool finished_ = false;
};

// Reads bits MSB-first from a byte buffer holding bitCount bits.
// Invariant: 0 <= Position() <= BitCount(). The buffer must outlive the reader.
class BitReader {
public:
    BitReader(const std::uint8_t* data, std::int64_t bitCount) : data_(data), bitCount_(bitCount) {}
    explicit BitReader(const PackedBits& bits) : BitReader(bits.bytes.data(), bits.bitCount) {}

    std::int64_t Position() const { return pos_; }
    std::int64_t BitCount() const { return bitCount_; }
    std::int64_t Remaining() const { return bitCount_ - pos_; }

    // The next `count` bits as a number, the first of them most significant; positions past
    // the end read as 0. Does not move. REQUIRES 1 <= count <= kMaxPeek.
    std::uint64_t Peek(int count) const
    {
        const std::int64_t byte = pos_ >> 3;
        std::uint64_t word;
        if (bitCount_ - pos_ >= 64) {
            // Whole eight bytes lie inside the buffer: one big-endian load.
            const std::uint8_t* p = data_ + byte;
            word = std::uint64_t{p[0]} << 56 | std::uint64_t{p[1]} << 48 | std::uint64_t{p[2]} << 40 |
                   std::uint64_t{p[3]} << 32 | std::uint64_t{p[4]} << 24 | std::uint64_t{p[5]} << 16 |
                   std::uint64_t{p[6]} << 8 | std::uint64_t{p[7]};
        } else {
            word = TailWord();
        }
        return (word << (pos_ & 7)) >> (64 - count);
    }

    // Moves on by count bits. REQUIRES 0 <= count <= Remaining().
    void Skip(std::int64_t count) { pos_ += count; }

    // The next bit (0 or 1). REQUIRES Remaining() > 0.
    unsigned ReadBit()
    {
        const unsigned bit = (data_[pos_ >> 3] >> (7 - (pos_ & 7))) & 1u;
        ++pos_;
        return bit;
    }

    static constexpr int kMaxPeek = 57;

private:
    std::uint64_t TailWord() const;

    const std::uint8_t* data_;
    std::int64_t bitCount_;
    std::int64_t pos_ = 0;
};

// The packed form of a bit string. Throws CoreError(kNotABitMessage) at a character other
// than '0' and '1'.
PackedBits PackBitString(std::string_view bits);

// The bit string of packed bits: one character '0' or '1' per bit.
std::string BitString(const PackedBits& bits);

// Writes the bit block of bits at the stream's position; byte for byte what WriteBitBlock
// writes for BitString(bits). Throws CoreError(kBlockTooLongMessage), writing nothing, when
// bits.bitCount does not fit a signed 32-bit count.
void WritePackedBitBlock(MemoryStream& stream, const PackedBits& bits);

// Reads one bit block at the stream's position into packed bits, leaving the position after
// it; BitString of the result equals what ReadBitBlock gives. A count of 0 or less reads as
// empty. Stray padding bits of a damaged block are cleared. Throws
// CoreError(kDataCutShortMessage) when the block runs past the end of the stream; then the
// position is left at the block's start and nothing is reserved for the announced size.
PackedBits ReadPackedBitBlock(MemoryStream& stream);
