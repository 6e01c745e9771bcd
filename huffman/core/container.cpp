#include "huffman/core/container.h"

#include "common/core/byte_buffer.h"
#include "common/core/core_error.h"
#include "huffman/core/bit_io.h"
#include "huffman/core/bits.h"
#include "huffman/core/file_names.h"
#include "huffman/core/lzw_decoder.h"
#include "huffman/core/lzw_encoder.h"
#include "huffman/core/prefix_codes.h"
#include "huffman/core/prefix_packed.h"
#include "huffman/core/prefix_stats.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace {

constexpr std::uint8_t kPrefixMagic[6] = {'S', 'F', 'H', '1', '.', '0'};
constexpr std::uint8_t kLZWMagic[6] = {'L', 'Z', 'W', '1', '.', '0'};
constexpr std::size_t kMaxStoredName = 255;
constexpr std::int64_t kMaxSize = std::numeric_limits<std::int32_t>::max();

// The bits the prefix codes of the counted data take: the sum of count times code length.
std::int64_t PredictedCodeBits(const PrefixCoderState& prefix)
{
    std::int64_t bits = 0;
    for (int b = 0; b < 256; ++b)
        bits += std::int64_t{prefix.SymbolCounts[b]} * static_cast<std::int64_t>(prefix.CodeTable[b].size());
    return bits;
}

void CheckCountsDescribe(const PrefixCoderState& prefix, std::span<const std::uint8_t> source)
{
    std::int64_t counted = 0;
    for (const std::int32_t count : prefix.SymbolCounts)
        counted += count;
    if (counted != static_cast<std::int64_t>(source.size()))
        throw std::logic_error("WritePackedFile: the prefix coder's tables describe other data");
}

void WriteHeader(MemoryStream& out, const std::uint8_t (&magic)[6], std::span<const std::uint8_t> name)
{
    WriteBytes(out, magic);
    WriteBytes(out, name);
    const std::uint8_t zero = 0;
    WriteBytes(out, std::span(&zero, 1));
}

// The stored name after the magic: the bytes before the first 0 byte, the position left just
// after that 0 byte.
std::vector<std::uint8_t> ReadStoredName(MemoryStream& in)
{
    const std::uint8_t* begin = in.bytes.data() + in.position;
    const std::uint8_t* end = in.bytes.data() + in.bytes.size();
    // A name longer than 255 bytes is a range error even when the file ends soon after: the
    // 256th name byte is the one that does not fit.
    const std::uint8_t* scanEnd = begin + std::min<std::ptrdiff_t>(end - begin, kMaxStoredName + 1);
    const std::uint8_t* zero = std::find(begin, scanEnd, 0);
    if (zero == scanEnd) {
        if (scanEnd - begin > static_cast<std::ptrdiff_t>(kMaxStoredName))
            throw CoreError(CoreErrorKind::Damaged, kRangeErrorMessage);
        throw CoreError(CoreErrorKind::CutShort, kDataCutShortMessage);
    }
    std::vector<std::uint8_t> name(begin, zero);
    in.position += static_cast<std::int64_t>(name.size()) + 1;
    return name;
}

} // namespace

void WritePackedFile(HuffmanState& state, MemoryStream& stream, std::span<const std::uint8_t> name,
                     std::uint8_t method, bool allBytes, const ProgressCallback& progress)
{
    // The streaming writers, gathered in memory; stream changes only once all went well.
    const std::span<const std::uint8_t> source(stream.bytes);
    std::vector<std::uint8_t> out;
    const ByteConsumer gather = [&](std::span<const std::uint8_t> bytes) { out.insert(out.end(), bytes.begin(), bytes.end()); };
    if (method == kMethodHuffman || method == kMethodShannonFano) {
        WritePackedFileTo(state, source, name, gather, progress);
    } else {
        WriteLZWFileTo(
            state, source, name, allBytes, gather,
            [&](std::int64_t offset, std::span<const std::uint8_t> bytes) {
                std::copy(bytes.begin(), bytes.end(), out.begin() + static_cast<std::ptrdiff_t>(offset));
            },
            progress);
    }
    stream.bytes = std::move(out);
    stream.position = 0;
}

namespace {

// The Huffman/Shannon-Fano file of source by the codes prefix holds, which must have been made
// from counts of the bytes source gives (checked as they are coded: see kSourceChangedMessage).
std::int64_t WritePrefixFile(const PrefixCoderState& prefix, PieceSource& source, std::int64_t sourceSize,
                             std::span<const std::uint8_t> name, const ByteConsumer& deliver,
                             const ProgressCallback& progress)
{
    const std::int64_t codeBits = PredictedCodeBits(prefix);
    if (codeBits > kMaxSize)
        throw CoreError(CoreErrorKind::TooLarge, kBlockTooLongMessage);

    MemoryStream head;
    WriteHeader(head, kPrefixMagic, name);
    WriteBitBlock(head, PackTree(prefix.NodeList[0]));
    WriteInt32LE(head, static_cast<std::int32_t>(codeBits));
    // Each piece's codes go behind what is pending, and the whole bytes are handed on, a last
    // partial byte kept for the next codes to continue. The room for the codes is reserved
    // once (growing it as they come would copy them and touch fresh memory again and again).
    PackedBits pending;
    pending.bytes = std::move(head.bytes);
    pending.bitCount = static_cast<std::int64_t>(pending.bytes.size()) * 8;
    ReserveMore(pending.bytes, static_cast<std::size_t>(std::min<std::int64_t>(codeBits / 8, std::int64_t{16} << 20)) + 16);
    PackedEncoder encoder(prefix, sourceSize);
    std::int64_t written = 0;
    std::int64_t coded = 0;
    std::int64_t read = 0;
    ProgressStepper stepper(progress, sourceSize);
    source.Rewind();
    for (std::span<const std::uint8_t> piece = source.Next(); !piece.empty(); piece = source.Next()) {
        if (static_cast<std::int64_t>(piece.size()) > sourceSize - read)
            throw CoreError(CoreErrorKind::SourceChanged, kSourceChangedMessage); // longer than counted
        const std::int64_t before = pending.bitCount;
        encoder.Append(piece, pending, [&](std::int64_t done, std::int64_t) {
            stepper.Advance(read + done);
            return true; // the stepper throws on a cancel
        });
        read += static_cast<std::int64_t>(piece.size());
        coded += pending.bitCount - before;
        if (coded > codeBits)
            throw CoreError(CoreErrorKind::SourceChanged, kSourceChangedMessage);
        const auto whole = static_cast<std::size_t>(pending.bitCount / 8);
        if (whole != 0)
            deliver(std::span<const std::uint8_t>(pending.bytes).first(whole));
        written += static_cast<std::int64_t>(whole);
        pending.bytes.erase(pending.bytes.begin(), pending.bytes.begin() + static_cast<std::ptrdiff_t>(whole));
        pending.bitCount -= static_cast<std::int64_t>(whole) * 8;
    }
    // Data that is not what was counted would be refused when read back, or read back as
    // other bytes.
    if (read != sourceSize || coded != codeBits || encoder.MetUncounted())
        throw CoreError(CoreErrorKind::SourceChanged, kSourceChangedMessage);
    if (!pending.bytes.empty()) {
        deliver(pending.bytes);
        written += static_cast<std::int64_t>(pending.bytes.size());
    }
    stepper.Finish();
    return written;
}

} // namespace

std::int64_t WritePackedFileTo(HuffmanState& state, std::span<const std::uint8_t> source,
                               std::span<const std::uint8_t> name, const ByteConsumer& deliver,
                               const ProgressCallback& progress)
{
    if (!IsStorableName(name))
        throw CoreError(CoreErrorKind::UnsafeName, kNameNotStorableMessage);
    if (static_cast<std::int64_t>(source.size()) > kMaxSize)
        throw CoreError(CoreErrorKind::TooLarge, kDataTooLargeMessage);
    CheckCountsDescribe(state.Prefix, source);
    SpanPieces pieces(source);
    return WritePrefixFile(state.Prefix, pieces, static_cast<std::int64_t>(source.size()), name, deliver, progress);
}

std::int64_t WritePackedFileTo(HuffmanState& state, PieceSource& source, std::span<const std::uint8_t> name,
                               std::uint8_t method, const ByteConsumer& deliver, const ProgressCallback& progress)
{
    if (!IsStorableName(name))
        throw CoreError(CoreErrorKind::UnsafeName, kNameNotStorableMessage);
    const ByteCounts counts = ByteCounts::Of(source, HalfOf(progress, 0));
    BuildCodes(state.Prefix, counts, method == kMethodHuffman ? 0 : 1);
    return WritePrefixFile(state.Prefix, source, counts.Total(), name, deliver, HalfOf(progress, 1));
}

namespace {

// The LZW file whose codes encode gives: it is called as LZWEncodePackedTo is, with the
// symbol count, dictionary size and widths to fill in and the consumer of the codes, and
// returns the number of code bits.
template <class Encode>
std::int64_t WriteLZWFile(HuffmanState& state, std::span<const std::uint8_t> name, bool allBytes,
                          const ByteConsumer& deliver, const ByteRewriter& rewrite, const Encode& encode)
{
    if (!IsStorableName(name))
        throw CoreError(CoreErrorKind::UnsafeName, kNameNotStorableMessage);
    std::int32_t symbolCount = allBytes ? 256 : -1;
    std::int32_t dictSize = -1;
    std::int32_t firstWidth = 0;
    std::int32_t codeWidth = 0;
    std::int64_t written = 0;
    std::int64_t countAt = -1; // where the codes' bit count goes, once the head is out
    const auto deliverCodes = [&](std::span<const std::uint8_t> codes) {
        if (countAt < 0) {
            // The encoder has settled the symbol table by its first codes.
            MemoryStream head;
            WriteHeader(head, kLZWMagic, name);
            WriteBitBlock(head, SymbolTableBits(state.LZW, symbolCount, firstWidth));
            WriteInt32LE(head, kLZWLimit);
            countAt = head.Size();
            WriteInt32LE(head, 0);
            deliver(head.bytes);
            written = head.Size();
        }
        // More whole bytes than a block's count can hold bits for: refused before going on.
        if ((written + static_cast<std::int64_t>(codes.size()) - countAt - 4 - 1) * 8 >= kMaxSize)
            throw CoreError(CoreErrorKind::TooLarge, kBlockTooLongMessage);
        if (!codes.empty())
            deliver(codes);
        written += static_cast<std::int64_t>(codes.size());
    };
    const std::int64_t codeBits = encode(symbolCount, dictSize, firstWidth, codeWidth, deliverCodes);
    if (codeBits > kMaxSize)
        throw CoreError(CoreErrorKind::TooLarge, kBlockTooLongMessage);
    if (countAt < 0)
        deliverCodes({}); // no codes: the head alone
    MemoryStream count;
    WriteInt32LE(count, static_cast<std::int32_t>(codeBits));
    rewrite(countAt, count.bytes);
    return written;
}

} // namespace

std::int64_t WriteLZWFileTo(HuffmanState& state, std::span<const std::uint8_t> source,
                            std::span<const std::uint8_t> name, bool allBytes, const ByteConsumer& deliver,
                            const ByteRewriter& rewrite, const ProgressCallback& progress)
{
    if (!IsStorableName(name))
        throw CoreError(CoreErrorKind::UnsafeName, kNameNotStorableMessage);
    if (static_cast<std::int64_t>(source.size()) > kMaxSize)
        throw CoreError(CoreErrorKind::TooLarge, kDataTooLargeMessage);
    return WriteLZWFile(state, name, allBytes, deliver, rewrite,
                        [&](std::int32_t& symbolCount, std::int32_t& dictSize, std::int32_t& firstWidth,
                            std::int32_t& codeWidth, const ByteConsumer& codes) {
                            return LZWEncodePackedTo(state.LZW, source, symbolCount, dictSize, firstWidth,
                                                     codeWidth, kLZWLimit, codes, progress);
                        });
}

std::int64_t WriteLZWFileTo(HuffmanState& state, PieceSource& source, std::span<const std::uint8_t> name,
                            bool allBytes, const ByteConsumer& deliver, const ByteRewriter& rewrite,
                            const ProgressCallback& progress)
{
    return WriteLZWFile(state, name, allBytes, deliver, rewrite,
                        [&](std::int32_t& symbolCount, std::int32_t& dictSize, std::int32_t& firstWidth,
                            std::int32_t& codeWidth, const ByteConsumer& codes) {
                            return LZWEncodePackedTo(state.LZW, source, symbolCount, dictSize, firstWidth,
                                                     codeWidth, kLZWLimit, codes, progress);
                        });
}

namespace {

// The kind of packed file its first six bytes name. REQUIRES stream.Size() >= 6.
PackedKind KindOf(const MemoryStream& stream)
{
    if (std::memcmp(stream.bytes.data(), kPrefixMagic, 6) == 0)
        return PackedKind::Prefix;
    if (std::memcmp(stream.bytes.data(), kLZWMagic, 6) == 0)
        return PackedKind::LZW;
    throw CoreError(CoreErrorKind::Damaged, kWrongFormatMessage);
}

// What stands before the coded data of a Huffman/Shannon-Fano file.
struct PrefixHead {
    std::vector<std::uint8_t> storedName;
    OwnedTree tree;
    std::int32_t bitCount = 0; // of the coded data, which follows at the stream's position
};

// Reads the head of a "SFH1.0" file from its start. The fields are read and checked in the
// order they are stored, so a damaged file gets the message of its first damaged field.
// Refuses, as damaged, a bit block at the stream's position that announces more than maxBits:
// before its bytes are waited for, so that a lying count costs a few bytes read, not hundreds
// of megabytes. A count not yet read whole is left for the block's reader.
void RequireBlockWithin(const MemoryStream& stream, std::int32_t maxBits, const char* message)
{
    MemoryStream count{{}, 0};
    if (stream.Remaining() < 4)
        return;
    const auto* at = stream.bytes.data() + stream.position;
    count.bytes.assign(at, at + 4);
    std::int32_t bits = 0;
    ReadInt32LE(count, bits);
    if (bits > maxBits)
        throw CoreError(CoreErrorKind::Damaged, message);
}

PrefixHead ReadPrefixHead(HuffmanState& state, MemoryStream& stream)
{
    PrefixHead head;
    stream.position = 6;
    head.storedName = ReadStoredName(stream);
    // 256 leaves of nine bits and 255 joins of one.
    RequireBlockWithin(stream, 10 * 256 - 1, kTreeTooLargeMessage);
    const PackedBits treeBits = ReadPackedBitBlock(stream);
    state.Prefix.DistinctCount = 0;
    head.tree = UnpackTree(state.Prefix, BitString(treeBits));
    if (!ReadInt32LE(stream, head.bitCount))
        throw CoreError(CoreErrorKind::CutShort, kDataCutShortMessage);
    return head;
}

// What stands before the codes' bit block in an LZW file.
struct LZWHead {
    std::vector<std::uint8_t> storedName;
    std::int32_t width = 0; // the first code width the symbol table gives
    std::int32_t limit = 0;
};

// Reads the head of an "LZW1.0" file from its start up to the codes' bit block, leaving
// state.LZW.Alphabet holding the file's alphabet. Checks in the order of the fields.
LZWHead ReadLZWHead(HuffmanState& state, MemoryStream& stream)
{
    LZWHead head;
    stream.position = 6;
    head.storedName = ReadStoredName(stream);
    // A count, a width and 255 symbols of eight bits each.
    RequireBlockWithin(stream, 16 + 8 * 255, kSymbolTableTooLargeMessage);
    const PackedBits symbols = ReadPackedBitBlock(stream);
    head.width = ReadSymbolTable(state.LZW, symbols);
    if (!ReadInt32LE(stream, head.limit))
        throw CoreError(CoreErrorKind::CutShort, kDataCutShortMessage);
    return head;
}

} // namespace

// The readers of a file in memory read it as a source in pieces: one reader, one set of
// checks in one order.
ReadPackedResult ReadPackedFile(HuffmanState& state, MemoryStream& stream, const ProgressCallback& progress)
{
    std::vector<std::uint8_t> restored;
    const ReadPackedResult result = ReadPackedFileTo(
        state, stream,
        [&](std::span<const std::uint8_t> bytes) { restored.insert(restored.end(), bytes.begin(), bytes.end()); },
        progress);
    stream.bytes = std::move(restored);
    stream.position = 0;
    return result;
}

ReadPackedResult ReadPackedFileTo(HuffmanState& state, MemoryStream& stream, const ByteConsumer& deliver,
                                  const ProgressCallback& progress)
{
    SpanPieces source(stream.bytes, std::size_t{1} << 20);
    return ReadPackedFileTo(state, source, deliver, progress);
}

ReadPackedResult ReadPackedFileTo(HuffmanState& state, PieceSource& source, const ByteConsumer& deliver,
                                  const ProgressCallback& progress,
                                  const std::function<void(const ReadPackedResult&)>& headRead)
{
    // The head is gathered piece by piece until it reads whole (it is small unless damaged);
    // the coded data after it is decoded as its pieces come.
    source.Rewind();
    MemoryStream head;
    const auto more = [&] {
        const std::span<const std::uint8_t> piece = source.Next();
        head.bytes.insert(head.bytes.end(), piece.begin(), piece.end());
        return !piece.empty();
    };
    while (head.Size() < 6 && more()) {
    }
    if (head.Size() < 6)
        throw CoreError(CoreErrorKind::Damaged, kWrongFormatMessage);
    ReadPackedResult result;
    result.Kind = KindOf(head);
    const auto whole = [&](auto read) {
        for (;;) {
            try {
                return read();
            } catch (const CoreError& e) {
                if (e.kind() != CoreErrorKind::CutShort || !more())
                    throw;
            }
        }
    };
    PrefixHead prefix;
    LZWHead lzw;
    std::int32_t bitCount = 0;
    if (result.Kind == PackedKind::Prefix) {
        prefix = whole([&] { return ReadPrefixHead(state, head); });
        result.StoredName = std::move(prefix.storedName);
        bitCount = prefix.bitCount;
    } else {
        lzw = whole([&] {
            LZWHead read = ReadLZWHead(state, head);
            if (!ReadInt32LE(head, bitCount))
                throw CoreError(CoreErrorKind::CutShort, kDataCutShortMessage);
            return read;
        });
        result.StoredName = std::move(lzw.storedName);
    }
    bitCount = std::max(bitCount, 0);
    // A file that is plainly too short is refused before anything is decoded, as when it is
    // read whole; one that shrinks while it is read is refused when its bytes run out.
    const std::int64_t dataBytes = (std::int64_t{bitCount} + 7) / 8;
    if (source.ExpectedSize() > 0 && head.position + dataBytes > std::max(source.ExpectedSize(), head.Size()))
        throw CoreError(CoreErrorKind::CutShort, kDataCutShortMessage);
    if (headRead)
        headRead(result);
    if (result.Kind == PackedKind::Prefix && bitCount == 0)
        return result;
    std::span<const std::uint8_t> piece;
    const ByteProducer fill = [&](std::span<std::uint8_t> out) {
        std::size_t filled = 0;
        while (filled < out.size()) {
            if (piece.empty() && (piece = source.Next()).empty())
                break;
            const std::size_t n = std::min(piece.size(), out.size() - filled);
            std::memcpy(out.data() + filled, piece.data(), n);
            piece = piece.subspan(n);
            filled += n;
        }
        return filled;
    };
    const std::span<const std::uint8_t> first =
        std::span<const std::uint8_t>(head.bytes).subspan(static_cast<std::size_t>(head.position));
    if (result.Kind == PackedKind::Prefix) {
        const DecodeOutcome outcome =
            DecodeByTreePackedTo(first, fill, bitCount, prefix.tree.get(), deliver, progress);
        result.StoppedInsideCode = outcome == DecodeOutcome::StoppedInsideCode;
    } else {
        LZWDecodePackedTo(state.LZW, first, fill, bitCount, lzw.width, lzw.limit, deliver, progress);
    }
    return result;
}
