#pragma once
// Packed bits: the one bit writer and the one bit reader of the huffman core.
//
// Bit order: first bit first, eight bits to a byte, the first bit of a byte its most
// significant one -- the layout of the stored bit block (bits.h), so a PackedBits value is
// written to a file and read back by a plain copy of its bytes. Padding: the unused low bits
// of the last byte are always 0.

#include "huffman/core/memory_stream.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <span>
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

// Takes bytes piece by piece, in order: say, to write them to a file as they are made.
using ByteConsumer = std::function<void(std::span<const std::uint8_t>)>;

// Stores v at p as eight bytes, most significant first (p needs room for all eight).
inline void StoreBigEndian(std::uint8_t* p, std::uint64_t v)
{
#if defined(__GNUC__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    v = __builtin_bswap64(v);
    std::memcpy(p, &v, 8);
#else
    for (int i = 0; i < 8; ++i)
        p[i] = static_cast<std::uint8_t>(v >> (56 - 8 * i));
#endif
}

// Appends bits to a PackedBits, MSB-first, or hands their bytes on to a consumer.
// Bits gather in a small buffer of the writer and reach out.bytes in blocks, so out.bytes is
// only ever appended to (reserve it when the size is known). Until Finish() (also run by the
// destructor of a writer to a PackedBits) out.bitCount is stale and the last bits are
// missing: don't read `out` before.
// Cost: O(1) per Write, one 8-byte store into the writer's buffer.
class BitWriter {
public:
    // Continues after the bits out already holds.
    explicit BitWriter(PackedBits& out);
    // Hands the bytes to deliver in order, in pieces of about a MiB, instead of keeping them:
    // the bits of data of any size take about a MiB. Finish() hands on the last piece, which
    // ends with the partial byte padded with zeros; a writer destroyed without Finish()
    // (say, by an exception) hands on nothing more. expectedBytes sizes the first buffer, so
    // that a few bits take little memory. deliver must outlive the writer.
    BitWriter(const ByteConsumer& deliver, std::size_t expectedBytes);
    ~BitWriter();
    BitWriter(const BitWriter&) = delete;
    BitWriter& operator=(const BitWriter&) = delete;

    // Appends the low `count` bits of value, the most significant of them first.
    // REQUIRES 0 <= count <= kMaxWrite; bits of value above them are 0.
    void Write(std::uint64_t value, int count)
    {
        if (count == 0)
            return;
        // Work on copies and store the members last, so that the byte stores (which may alias
        // anything) don't force the members to be reloaded.
        const std::uint64_t acc = acc_ | value << (64 - accBits_ - count);
        const int bits = accBits_ + count; // at most 63
        const int used = used_;
        // Store all eight bytes of the accumulator; keep only the whole ones.
        StoreBigEndian(buffer_ + used, acc);
        const int whole = bits >> 3;
        acc_ = acc << (8 * whole);
        accBits_ = bits & 7;
        used_ = used + whole;
        if (used_ >= kBufferSize)
            Spill();
    }

    // Appends a bit string's characters. Throws CoreError(kNotABitMessage) at a character
    // other than '0'/'1'; the bits before it stay written.
    void WriteText(std::string_view bits);

    // Total bits written so far, those of `out` before the writer included.
    std::int64_t BitCount() const { return spilledBits_ + std::int64_t{used_} * 8 + accBits_; }

    // Appends the pending bits with zero padding and sets out.bitCount (hands them on, for a
    // writer to a consumer). Idempotent.
    void Finish();

    static constexpr int kMaxWrite = 56;

private:
    static constexpr int kBufferSize = 4096;
    static constexpr std::size_t kDeliverStep = std::size_t{1} << 20;

    void Spill();

    PackedBits own_;                         // the bytes not yet handed on, for a consumer
    PackedBits& out_;                        // own_ for a consumer
    const ByteConsumer* deliver_ = nullptr;
    std::int64_t spilledBits_; // bits in out_.bytes and handed on (whole bytes only while writing)
    std::uint64_t acc_ = 0;    // pending bits, left-aligned; the bits below them are 0
    int accBits_ = 0;          // between 0 and 7 between calls
    int used_ = 0;             // whole bytes in buffer_, below kBufferSize between calls
    bool finished_ = false;
    std::uint8_t buffer_[kBufferSize + 8];
};

// Reads bits MSB-first from a byte buffer holding bitCount bits.
// Invariant: 0 <= Position() <= BitCount(). The buffer must outlive the reader.
class BitReader {
public:
    BitReader(const std::uint8_t* data, std::int64_t bitCount) : data_(data), bitCount_(bitCount) {}
    explicit BitReader(const PackedBits& bits) : BitReader(bits.bytes.data(), bits.bitCount) {}

    std::int64_t Position() const { return pos_; }
    std::int64_t BitCount() const { return bitCount_; }
    // The bytes read from: bit i is bit 7 - i % 8 of byte i / 8. Decoders that keep their own
    // bit window read them directly and Skip what they took.
    const std::uint8_t* Data() const { return data_; }
    std::int64_t Remaining() const { return bitCount_ - pos_; }

    // The next `count` bits as a number, the first of them most significant; positions past
    // the end read as 0. Does not move. REQUIRES 1 <= count <= kMaxPeek.
    std::uint64_t Peek(int count) const
    {
        std::uint64_t word;
        if (bitCount_ - pos_ >= 64) {
            // Whole eight bytes lie inside the buffer: one big-endian load.
            word = LoadBigEndian(data_ + (pos_ >> 3));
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

    // The eight bytes at p as a number, the first most significant.
    static std::uint64_t LoadBigEndian(const std::uint8_t* p)
    {
#if defined(__GNUC__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
        std::uint64_t v;
        std::memcpy(&v, p, 8);
        return __builtin_bswap64(v);
#else
        std::uint64_t v = 0;
        for (int i = 0; i < 8; ++i)
            v = v << 8 | p[i];
        return v;
#endif
    }

private:
    std::uint64_t TailWord() const;

    const std::uint8_t* data_;
    std::int64_t bitCount_;
    std::int64_t pos_ = 0;
};

// Fills out with the next bytes of something read in order; returns how many, fewer than
// out.size() only at its end.
using ByteProducer = std::function<std::size_t(std::span<std::uint8_t> out)>;

// The bits of a block, read through a BitReader: held whole, or, when they come in pieces,
// through a buffer of about a MiB that slides along them. Slide() keeps the bits not yet
// read and appends the next bytes behind them.
class BitWindow {
public:
    // bitCount bits held whole at data.
    BitWindow(const std::uint8_t* data, std::int64_t bitCount) : reader_(data, bitCount), bitCount_(bitCount) {}
    // bitCount bits whose first bytes are first (any number, even all) and the rest what more
    // gives. Throws CoreError(kDataCutShortMessage) when more ends before the bits do, here or
    // in Slide.
    BitWindow(std::span<const std::uint8_t> first, const ByteProducer& more, std::int64_t bitCount);
    BitWindow(const BitWindow&) = delete;
    BitWindow& operator=(const BitWindow&) = delete;

    // The reader over the bits at hand; the same object after each Slide.
    BitReader& Reader() { return reader_; }
    // Bits read from the start of the block.
    std::int64_t Position() const { return base_ * 8 + reader_.Position(); }
    std::int64_t BitCount() const { return bitCount_; }

    // Moves the buffer on to the bits not yet read and the next bytes; false, changing
    // nothing, when all bits are at hand already.
    bool Slide();

private:
    void Fill();

    BitReader reader_;
    std::int64_t bitCount_;
    const ByteProducer* more_ = nullptr;
    std::span<const std::uint8_t> first_;
    std::vector<std::uint8_t> buffer_;
    std::int64_t base_ = 0; // bytes of the block before the buffer's first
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
