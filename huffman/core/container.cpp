#include "huffman/core/container.h"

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
            throw CoreError(kRangeErrorMessage);
        throw CoreError(kDataCutShortMessage);
    }
    std::vector<std::uint8_t> name(begin, zero);
    in.position += static_cast<std::int64_t>(name.size()) + 1;
    return name;
}

} // namespace

void WritePackedFile(HuffmanState& state, MemoryStream& stream, std::span<const std::uint8_t> name,
                     std::uint8_t method, bool allBytes, const ProgressCallback& progress)
{
    const std::span<const std::uint8_t> source(stream.bytes);
    if (!IsStorableName(name))
        throw CoreError(kNameNotStorableMessage);
    if (stream.Size() > kMaxSize)
        throw CoreError(kDataTooLargeMessage);

    MemoryStream out;
    if (method == kMethodHuffman || method == kMethodShannonFano) {
        PrefixCoderState& prefix = state.Prefix;
        CheckCountsDescribe(prefix, source);
        if (PredictedCodeBits(prefix) > kMaxSize)
            throw CoreError(kBlockTooLongMessage);
        const std::string tree = PackTree(prefix.NodeList[0]);
        const PackedBits codes = EncodeByCodesPacked(prefix, source, progress);
        out.bytes.reserve(sizeof kPrefixMagic + name.size() + 1 + 4 + tree.size() / 8 + 1 + 4 + codes.bytes.size());
        WriteHeader(out, kPrefixMagic, name);
        WriteBitBlock(out, tree);
        WritePackedBitBlock(out, codes);
    } else {
        std::int32_t symbolCount = allBytes ? 256 : -1;
        std::int32_t dictSize = -1;
        std::int32_t firstWidth = 0;
        std::int32_t codeWidth = 0;
        PackedBits codes;
        LZWEncodePacked(state.LZW, source, symbolCount, dictSize, firstWidth, codeWidth, kLZWLimit, codes,
                        progress);
        if (codes.bitCount > kMaxSize)
            throw CoreError(kBlockTooLongMessage);
        const std::string symbols = SymbolTableBits(state.LZW, symbolCount, firstWidth);
        out.bytes.reserve(sizeof kLZWMagic + name.size() + 1 + 4 + symbols.size() / 8 + 1 + 4 + 4 + codes.bytes.size());
        WriteHeader(out, kLZWMagic, name);
        WriteBitBlock(out, symbols);
        WriteInt32LE(out, kLZWLimit);
        WritePackedBitBlock(out, codes);
    }
    stream.bytes = std::move(out.bytes);
    stream.position = 0;
}

ReadPackedResult ReadPackedFile(HuffmanState& state, MemoryStream& stream, const ProgressCallback& progress)
{
    ReadPackedResult result;
    stream.position = 0;
    if (stream.Size() < 6)
        throw CoreError(kWrongFormatMessage);
    if (std::memcmp(stream.bytes.data(), kPrefixMagic, 6) == 0)
        result.Kind = PackedKind::Prefix;
    else if (std::memcmp(stream.bytes.data(), kLZWMagic, 6) == 0)
        result.Kind = PackedKind::LZW;
    else
        throw CoreError(kWrongFormatMessage);
    stream.position = 6;
    result.StoredName = ReadStoredName(stream);

    // The fields are read and checked in the order they are stored, so a damaged file gets
    // the message of its first damaged field.
    MemoryStream restored;
    if (result.Kind == PackedKind::Prefix) {
        const PackedBits treeBits = ReadPackedBitBlock(stream);
        state.Prefix.DistinctCount = 0;
        const OwnedTree tree = UnpackTree(state.Prefix, BitString(treeBits));
        const PackedBits data = ReadPackedBitBlock(stream);
        result.StoppedInsideCode =
            DecodeByTreePacked(data, tree.get(), restored.bytes, progress) == DecodeOutcome::StoppedInsideCode;
    } else {
        const PackedBits symbols = ReadPackedBitBlock(stream);
        const std::int32_t width = ReadSymbolTable(state.LZW, symbols);
        std::int32_t limit = 0;
        if (!ReadInt32LE(stream, limit))
            throw CoreError(kDataCutShortMessage);
        const PackedBits codes = ReadPackedBitBlock(stream);
        LZWDecodePacked(state.LZW, codes, width, limit, restored, progress);
    }

    stream.bytes = std::move(restored.bytes);
    stream.position = 0;
    return result;
}
