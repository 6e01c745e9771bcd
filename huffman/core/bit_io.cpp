#include "huffman/core/bit_io.h"

#include "common/core/byte_buffer.h"
#include "common/core/core_error.h"
#include "huffman/core/bits.h"

#include <algorithm>
#include <limits>

BitWriter::BitWriter(PackedBits& out) : out_(out)
{
    // Take a partial last byte back into the accumulator so that new bits follow it directly.
    accBits_ = static_cast<int>(out.bitCount & 7);
    if (accBits_ != 0) {
        acc_ = std::uint64_t{out.bytes.back()} << 56;
        out.bytes.pop_back();
    }
    spilledBits_ = static_cast<std::int64_t>(out.bytes.size()) * 8;
}

BitWriter::BitWriter(const ByteConsumer& deliver, std::size_t expectedBytes)
    : out_(own_), deliver_(&deliver), spilledBits_(0)
{
    ReserveMore(own_.bytes, std::min(expectedBytes, kDeliverStep) + kBufferSize + 8);
}

BitWriter::~BitWriter()
{
    // Normally Finish() has run already; here it completes a writer left by an exception.
    // A consumer is not called while an exception unwinds: what it got is to be discarded.
    if (deliver_)
        return;
    try {
        Finish();
    } catch (...) {
    }
}

void BitWriter::Spill()
{
    out_.bytes.insert(out_.bytes.end(), buffer_, buffer_ + used_);
    spilledBits_ += std::int64_t{used_} * 8;
    used_ = 0;
    // The buffer's room is used again, so the bits of a large file never touch fresh memory.
    if (deliver_ && out_.bytes.size() >= kDeliverStep) {
        (*deliver_)(out_.bytes);
        out_.bytes.clear();
    }
}

void BitWriter::WriteText(std::string_view bits)
{
    std::size_t i = 0;
    while (i < bits.size()) {
        const std::size_t n = std::min<std::size_t>(kMaxWrite, bits.size() - i);
        std::uint64_t value = 0;
        for (std::size_t k = 0; k < n; ++k) {
            const char c = bits[i + k];
            if (c != '0' && c != '1') {
                Write(value, static_cast<int>(k));
                throw CoreError(CoreErrorKind::Damaged, kNotABitMessage);
            }
            value = value << 1 | static_cast<std::uint64_t>(c - '0');
        }
        Write(value, static_cast<int>(n));
        i += n;
    }
}

void BitWriter::Finish()
{
    if (finished_)
        return;
    finished_ = true;
    const std::int64_t total = BitCount();
    if (accBits_ != 0)
        buffer_[used_++] = static_cast<std::uint8_t>(acc_ >> 56);
    Spill();
    out_.bitCount = total;
    if (deliver_ && !out_.bytes.empty()) {
        (*deliver_)(out_.bytes);
        out_.bytes.clear();
    }
}

std::uint64_t BitReader::TailWord() const
{
    // Fewer than 64 bits remain: assemble the bytes that exist and let zeros follow.
    const std::int64_t byte = pos_ >> 3;
    const std::int64_t end = (bitCount_ + 7) >> 3;
    std::uint64_t word = 0;
    for (int i = 0; i < 8; ++i) {
        word <<= 8;
        if (byte + i < end)
            word |= data_[byte + i];
    }
    // Bits past bitCount_ in the last byte are 0 by the PackedBits invariant; clear them anyway
    // for a raw buffer.
    const std::int64_t validFromWordStart = bitCount_ - byte * 8;
    if (validFromWordStart < 64)
        word &= validFromWordStart <= 0 ? 0 : ~std::uint64_t{0} << (64 - validFromWordStart);
    return word;
}

PackedBits PackBitString(std::string_view bits)
{
    PackedBits packed;
    packed.bytes.reserve(bits.size() / 8 + 8);
    BitWriter writer(packed);
    writer.WriteText(bits);
    writer.Finish();
    return packed;
}

std::string BitString(const PackedBits& bits)
{
    std::string text(static_cast<std::size_t>(bits.bitCount), '0');
    for (std::int64_t i = 0; i < bits.bitCount; ++i)
        if ((bits.bytes[static_cast<std::size_t>(i >> 3)] >> (7 - (i & 7))) & 1u)
            text[static_cast<std::size_t>(i)] = '1';
    return text;
}

void WritePackedBitBlock(MemoryStream& stream, const PackedBits& bits)
{
    if (bits.bitCount > std::numeric_limits<std::int32_t>::max())
        throw CoreError(CoreErrorKind::TooLarge, kBlockTooLongMessage);
    WriteInt32LE(stream, static_cast<std::int32_t>(bits.bitCount));
    WriteBytes(stream, bits.bytes);
}

PackedBits ReadPackedBitBlock(MemoryStream& stream)
{
    const std::int64_t start = stream.position;
    std::int32_t count = 0;
    if (!ReadInt32LE(stream, count))
        throw CoreError(CoreErrorKind::CutShort, kDataCutShortMessage);
    PackedBits bits;
    if (count <= 0)
        return bits;
    const std::int64_t byteCount = (std::int64_t{count} + 7) / 8;
    if (byteCount > stream.Remaining()) {
        stream.position = start;
        throw CoreError(CoreErrorKind::CutShort, kDataCutShortMessage);
    }
    const auto* first = stream.bytes.data() + stream.position;
    bits.bytes.assign(first, first + byteCount);
    bits.bitCount = count;
    if (count % 8 != 0)
        bits.bytes.back() &= static_cast<std::uint8_t>(0xFF00u >> (count % 8));
    stream.position += byteCount;
    return bits;
}

BitWindow::BitWindow(std::span<const std::uint8_t> first, const ByteProducer& more, std::int64_t bitCount)
    : reader_(nullptr, 0), bitCount_(bitCount), more_(&more), first_(first)
{
    Fill();
}

bool BitWindow::Slide()
{
    if (more_ == nullptr || base_ * 8 + reader_.BitCount() >= bitCount_)
        return false;
    const std::int64_t position = reader_.Position();
    const auto keep = static_cast<std::size_t>(position / 8);
    buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(keep));
    base_ += static_cast<std::int64_t>(keep);
    Fill();
    reader_.Skip(position % 8);
    return true;
}

// Tops the buffer up to a MiB or the block's end, from first_ and then more_.
void BitWindow::Fill()
{
    constexpr std::int64_t kWindow = std::int64_t{1} << 20;
    const std::int64_t blockBytes = (bitCount_ + 7) / 8;
    const auto wanted = static_cast<std::size_t>(std::min<std::int64_t>(kWindow, blockBytes - base_));
    if (buffer_.capacity() < wanted)
        buffer_.reserve(wanted);
    const std::size_t fromFirst = std::min(first_.size(), wanted - buffer_.size());
    buffer_.insert(buffer_.end(), first_.begin(), first_.begin() + static_cast<std::ptrdiff_t>(fromFirst));
    first_ = first_.subspan(fromFirst);
    const std::size_t had = buffer_.size();
    buffer_.resize(wanted);
    const std::size_t got = had == wanted ? 0 : (*more_)(std::span(buffer_).subspan(had));
    if (had + got < wanted)
        throw CoreError(CoreErrorKind::CutShort, kDataCutShortMessage);
    // The bits past the block's count in its last byte are never read.
    reader_ = BitReader(buffer_.data(), std::min<std::int64_t>(bitCount_ - base_ * 8, static_cast<std::int64_t>(wanted) * 8));
}
