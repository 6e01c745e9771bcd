// ReadPackedFile on any bytes, against the streaming ReadPackedFileTo (from memory and from a
// source in pieces) and against the same file
// read field by field with the text forms of the coders (on small inputs); what it accepted is written again by WritePackedFile and
// read back; and the input taken as a source file goes through WritePackedFile and
// ReadPackedFile by one of the four methods (Huffman, Shannon-Fano, LZW with the bytes present
// or with all 256), the streaming WritePackedFileTo giving the same file.
//
// Input: the packed file.
#include "fuzz/fuzz_support.h"
#include "huffman/core/bit_io.h"
#include "huffman/core/bits.h"
#include "huffman/core/container.h"
#include "huffman/core/file_names.h"
#include "huffman/core/lzw_decoder.h"
#include "huffman/core/prefix_codes.h"

#include <cstring>

namespace packed_file_fuzz {

constexpr std::size_t kTextFormBytes = 1 << 12;

struct Outcome {
    std::string error;
    std::vector<std::uint8_t> bytes;
    std::vector<std::uint8_t> name;
    bool stoppedInsideCode = false;
};

// A bit block whose count says more than maxBits is refused as soon as its count is read,
// before its bytes are looked for.
void RequireCountWithin(const MemoryStream& stream, std::int32_t maxBits, const char* message)
{
    MemoryStream count{stream.bytes, stream.position};
    std::int32_t bits = 0;
    if (ReadInt32LE(count, bits) && bits > maxBits)
        throw CoreError(message);
}

// The file read field by field, one character per bit.
Outcome ReadByFields(const std::vector<std::uint8_t>& file)
{
    Outcome r;
    try {
        if (file.size() < 6)
            throw CoreError(kWrongFormatMessage);
        const bool prefix = std::memcmp(file.data(), "SFH1.0", 6) == 0;
        if (!prefix && std::memcmp(file.data(), "LZW1.0", 6) != 0)
            throw CoreError(kWrongFormatMessage);
        std::size_t at = 6;
        // 256 name bytes without a 0 overflow the name; fewer then the end cut the file short.
        while (true) {
            if (r.name.size() == 256)
                throw CoreError(kRangeErrorMessage);
            if (at == file.size())
                throw CoreError(kDataCutShortMessage);
            const std::uint8_t b = file[at++];
            if (b == 0)
                break;
            r.name.push_back(b);
        }
        MemoryStream stream{file, static_cast<std::int64_t>(at)};
        if (prefix) {
            RequireCountWithin(stream, 10 * 256 - 1, kTreeTooLargeMessage);
            const std::string treeText = ReadBitBlock(stream);
            PrefixCoderState state;
            const OwnedTree tree = UnpackTree(state, treeText);
            const std::string dataText = ReadBitBlock(stream);
            r.stoppedInsideCode = DecodeByTree(dataText, tree.get(), r.bytes) == DecodeOutcome::StoppedInsideCode;
        } else {
            RequireCountWithin(stream, 16 + 8 * 255, kSymbolTableTooLargeMessage);
            const std::string tableText = ReadBitBlock(stream);
            LZWTables tables;
            const std::int32_t width = ReadSymbolTable(tables, tableText);
            std::int32_t limit = 0;
            if (!ReadInt32LE(stream, limit))
                throw CoreError(kDataCutShortMessage);
            const std::string codes = ReadBitBlock(stream);
            MemoryStream out;
            LZWDecode(tables, codes, width, limit, out);
            r.bytes = std::move(out.bytes);
        }
    } catch (const CoreError& e) {
        r.error = e.what();
        r.bytes.clear();
        r.name.clear();
        r.stoppedInsideCode = false;
    }
    return r;
}

// The file read from a source in small pieces: its error, or its restored bytes and result.
std::string ReadFromPieces(const std::vector<std::uint8_t>& file, std::vector<std::uint8_t>& delivered,
                           ReadPackedResult& result)
{
    HuffmanState state;
    SpanPieces source(file, 1 + file.size() % 7);
    return CoreErrorOf([&] {
        result = ReadPackedFileTo(state, source, [&](std::span<const std::uint8_t> piece) {
            delivered.insert(delivered.end(), piece.begin(), piece.end());
        });
    });
}

Outcome Read(const std::vector<std::uint8_t>& file, PackedKind* kind = nullptr)
{
    Outcome r;
    std::vector<std::uint8_t> fromPieces;
    ReadPackedResult piecesResult;
    const std::string piecesError = ReadFromPieces(file, fromPieces, piecesResult);
    HuffmanState state;
    MemoryStream stream{file, 3};
    ReadPackedResult result;
    r.error = CoreErrorOf([&] { result = ReadPackedFile(state, stream); });
    if (!r.error.empty()) {
        FUZZ_CHECK(stream.bytes == file);  // a refused file leaves the stream's bytes alone
        HuffmanState streamingState;
        MemoryStream again{file, 0};
        const std::string streamedError =
            CoreErrorOf([&] { ReadPackedFileTo(streamingState, again, [](std::span<const std::uint8_t>) {}); });
        FUZZ_CHECK(streamedError == r.error);
        FUZZ_CHECK(piecesError == r.error);
        return r;
    }
    FUZZ_CHECK(stream.position == 0);

    // The streaming reader hands over the same bytes in pieces and leaves the file alone.
    HuffmanState streamingState;
    MemoryStream file2{file, 0};
    std::vector<std::uint8_t> delivered;
    ReadPackedResult streamed;
    const std::string streamedError = CoreErrorOf([&] {
        streamed = ReadPackedFileTo(streamingState, file2, [&](std::span<const std::uint8_t> piece) {
            delivered.insert(delivered.end(), piece.begin(), piece.end());
        });
    });
    FUZZ_CHECK(streamedError.empty());
    FUZZ_CHECK(file2.bytes == file);
    FUZZ_CHECK(delivered == stream.bytes);
    FUZZ_CHECK(streamed.StoredName == result.StoredName && streamed.Kind == result.Kind &&
               streamed.StoppedInsideCode == result.StoppedInsideCode);
    // And so does the reader of a source in pieces.
    FUZZ_CHECK(piecesError.empty());
    FUZZ_CHECK(fromPieces == stream.bytes);
    FUZZ_CHECK(piecesResult.StoredName == result.StoredName && piecesResult.Kind == result.Kind &&
               piecesResult.StoppedInsideCode == result.StoppedInsideCode);

    r.bytes = std::move(stream.bytes);
    r.name = std::move(result.StoredName);
    r.stoppedInsideCode = result.StoppedInsideCode;
    FUZZ_CHECK(r.name.size() <= 255 && std::find(r.name.begin(), r.name.end(), 0) == r.name.end());
    if (kind)
        *kind = result.Kind;
    return r;
}

// Writes source as a packed file by method and reads it back.
void CheckWriteRead(const std::vector<std::uint8_t>& source, std::span<const std::uint8_t> name, std::uint8_t method,
                    bool allBytes)
{
    HuffmanState state;
    MemoryStream stream{source, 0};
    if (method != kMethodLZW)
        BuildCodes(state.Prefix, std::span<const std::uint8_t>(source), method);
    WritePackedFile(state, stream, name, method, allBytes);
    if (method != kMethodLZW) {
        // The streaming writer gives the same file.
        std::vector<std::uint8_t> pieces;
        const std::int64_t written = WritePackedFileTo(state, source, name, [&](std::span<const std::uint8_t> piece) {
            pieces.insert(pieces.end(), piece.begin(), piece.end());
        });
        FUZZ_CHECK(pieces == stream.bytes);
        FUZZ_CHECK(written == static_cast<std::int64_t>(pieces.size()));
        // So does the writer that counts and codes a source in pieces itself.
        HuffmanState sourceState;
        SpanPieces sourcePieces(source, 1 + source.size() % 5);
        std::vector<std::uint8_t> fromSource;
        WritePackedFileTo(sourceState, sourcePieces, name, method, [&](std::span<const std::uint8_t> piece) {
            fromSource.insert(fromSource.end(), piece.begin(), piece.end());
        });
        FUZZ_CHECK(fromSource == stream.bytes);
    }
    PackedKind kind{};
    const Outcome back = Read(stream.bytes, &kind);
    FUZZ_CHECK(back.error.empty());
    FUZZ_CHECK(!back.stoppedInsideCode);
    FUZZ_CHECK(back.bytes == source);
    FUZZ_CHECK(std::equal(back.name.begin(), back.name.end(), name.begin(), name.end()));
    FUZZ_CHECK(kind == (method == kMethodLZW ? PackedKind::LZW : PackedKind::Prefix));
}

int TestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::uint8_t> file(data, data + size);
    PackedKind kind{};
    const Outcome read = Read(file, &kind);
    if (size <= kTextFormBytes) {
        const Outcome fields = ReadByFields(file);
        FUZZ_CHECK(fields.error == read.error);
        FUZZ_CHECK(fields.bytes == read.bytes);
        FUZZ_CHECK(fields.name == read.name);
        FUZZ_CHECK(fields.stoppedInsideCode == read.stoppedInsideCode);
    }

    // The last byte picks how the restored bytes and the input itself are packed again.
    const std::uint8_t pick = size > 0 ? data[size - 1] : 0;
    if (read.error.empty() && IsStorableName(read.name)) {
        const std::uint8_t method = kind == PackedKind::LZW ? kMethodLZW : (pick & 1 ? kMethodShannonFano : kMethodHuffman);
        CheckWriteRead(read.bytes, read.name, method, pick & 2);
    }
    const std::uint8_t name[] = {'a', '.', 't', 'x', 't'};
    const std::uint8_t method = (pick >> 2) % 3;
    CheckWriteRead(file, name, method, pick & 0x20);
    return 0;
}

}  // namespace packed_file_fuzz

#ifndef ZQ_FUZZ_REGRESSION
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return packed_file_fuzz::TestOneInput(data, size);
}
#endif
