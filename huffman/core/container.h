#pragma once
// The packed file of huffman: one container for Huffman, Shannon-Fano and LZW.
//
// Layout (all counts signed 32-bit little-endian):
//   magic        6 bytes   "SFH1.0" (Huffman, Shannon-Fano) or "LZW1.0", no terminator
//   name         1..255    the source file's bare name (bytes; see common/text/stored_name.h)
//   0            1 byte
// then after "SFH1.0":
//   packed tree  bit block the tree of the codes, PackTree form; empty for an empty source
//   data         bit block the source's codes one after another
// or after "LZW1.0":
//   symbols      bit block SymbolTableBits of the run
//   limit        4 bytes   the dictionary limit, always 512
//   codes        bit block the LZW codes, of growing width
// Nothing follows; a reader ignores anything that does. There is no checksum and no size of
// the source. A reader recognises the kind by the magic alone, whatever method is chosen.
//
// Files go through the packed-bit coders (one bit per bit, never one character per bit).
// Sizes: a source of 2 GiB or more, or coded data longer than a block's 32-bit count, is
// refused before anything is produced.
//
// Every reader and writer here takes a progress callback (progress.h): a false answer stops
// it with the cancel error, leaving what any other failure leaves.

#include "common/core/translate.h"
#include "common/core/piece_source.h"
#include "huffman/core/huffman_state.h"
#include "huffman/core/memory_stream.h"
#include "huffman/core/prefix_packed.h"
#include "huffman/core/progress.h"

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

inline constexpr const char* kWrongFormatMessage = ZQ_TRANSLATE_NOOP("CoreError", "Выбранный файл имеет неверный формат.");
// A packed tree longer than one of 256 leaves (10 * 256 - 1 bits), which no encoder writes:
// refused before it is built, so that a small file cannot take memory for millions of nodes.
inline constexpr const char* kTreeTooLargeMessage =
    ZQ_TRANSLATE_NOOP("CoreError", "Файл повреждён: дерево кодов в нём больше дерева из 256 символов, какого не бывает при сжатии.");
// A symbol table longer than the longest an encoder writes (a count, a width and 255
// symbols: 2056 bits): refused before its bytes are read.
inline constexpr const char* kSymbolTableTooLargeMessage =
    ZQ_TRANSLATE_NOOP("CoreError", "Файл повреждён: таблица символов в нём длиннее, чем бывает при сжатии.");
// The platform's range error: a stored name of more than 255 bytes before its 0 byte.
inline constexpr const char* kRangeErrorMessage = "Range check error";

enum class PackedKind {
    Prefix, // "SFH1.0": Huffman or Shannon-Fano
    LZW,    // "LZW1.0"
};

// Replaces stream.bytes, the source, with the packed file of it by method (kMethodHuffman,
// kMethodShannonFano or kMethodLZW) under the stored name, and sets the position to 0.
// REQUIRES for the prefix methods: state.Prefix holds what BuildCodes(state.Prefix,
// stream.bytes, method) leaves (the counts, the tree in NodeList[0] and the code table);
// a std::logic_error is thrown when the counts plainly describe other data.
// allBytes (LZW only): the alphabet of all 256 byte values instead of the bytes present.
// LZW leaves state.LZW holding the run's alphabet and dictionary.
// progress: (source bytes coded, source size), about every 1/256.
// Throws CoreError, leaving stream unchanged, for a name IsStorableName refuses
// (kNameNotStorableMessage), a source of 2^31 bytes or more (kDataTooLargeMessage), or codes
// of 2^31 bits or more (kBlockTooLongMessage; for the prefix methods before any coding).
// Memory: the source, the codes and the packed file at once.
void WritePackedFile(HuffmanState& state, MemoryStream& stream, std::span<const std::uint8_t> name,
                     std::uint8_t method, bool allBytes = false, const ProgressCallback& progress = {});

// WritePackedFile for Huffman and Shannon-Fano (method kMethodHuffman or kMethodShannonFano)
// that hands the packed file of source to deliver in order, in pieces of a few MiB, instead
// of building it whole; the same bytes, requirements, refusals (all before the first piece)
// and progress. Returns the packed file's size.
std::int64_t WritePackedFileTo(HuffmanState& state, std::span<const std::uint8_t> source,
                               std::span<const std::uint8_t> name, const ByteConsumer& deliver,
                               const ProgressCallback& progress = {});

// WritePackedFileTo that counts the source and builds the codes itself (BuildCodes by method,
// kMethodHuffman or kMethodShannonFano, into state.Prefix), passing over the source twice:
// once counting, once coding. A source of any size thus takes only its pieces' room.
// progress: the count as the first half of the work, (bytes counted, 2 * expected size), the
// coding as the second, (size + bytes coded, 2 * size); see ByteCounts::Of and HalfOf.
// Throws, besides what WritePackedFileTo throws, what the source throws, and
// CoreError(kSourceChangedMessage) when the second pass gives other bytes than the first
// (noticed when they need other bits or a byte uncounted, or their number differs; bytes
// that merely change places give a file of the bytes of the second pass).
std::int64_t WritePackedFileTo(HuffmanState& state, PieceSource& source, std::span<const std::uint8_t> name,
                               std::uint8_t method, const ByteConsumer& deliver, const ProgressCallback& progress = {});

// Writes bytes over ones already handed on, at an offset from the start of the file.
using ByteRewriter = std::function<void(std::int64_t offset, std::span<const std::uint8_t>)>;

// WritePackedFile for LZW that hands the packed file of source to deliver in order, in pieces
// of about a MiB, instead of building it whole. The codes' bit count stands before them but
// is known only at the end: the first piece holds 0 in its place, and rewrite is called once,
// last, with the count's four bytes and their offset. The same bytes, effects and refusals;
// codes of 2^31 bits or more are refused as soon as the bytes delivered show it (pieces
// delivered before a failure are the caller's to discard). Returns the packed file's size.
// Memory: the codes take about a MiB, whatever the size of the source.
std::int64_t WriteLZWFileTo(HuffmanState& state, std::span<const std::uint8_t> source,
                            std::span<const std::uint8_t> name, bool allBytes, const ByteConsumer& deliver,
                            const ByteRewriter& rewrite, const ProgressCallback& progress = {});

// WriteLZWFileTo over a source read in pieces (see LZWEncodePackedTo: twice, unless allBytes),
// never held whole. progress as LZWEncodePackedTo over a source gives it: with two passes the
// alphabet scan is the first half of the work and the codes the second. Throws besides what the source throws, CoreError(kSourceChangedMessage)
// when the second pass meets a byte the first did not, and CoreError(kDataTooLargeMessage)
// for a source of 2^31 bytes or more.
std::int64_t WriteLZWFileTo(HuffmanState& state, PieceSource& source, std::span<const std::uint8_t> name,
                            bool allBytes, const ByteConsumer& deliver, const ByteRewriter& rewrite,
                            const ProgressCallback& progress = {});

struct ReadPackedResult {
    PackedKind Kind = PackedKind::Prefix;
    // The stored name as it stands in the file: any bytes but 0, possibly empty or holding
    // folder parts; the caller makes a safe output name of it.
    std::vector<std::uint8_t> StoredName;
    // The data stopped inside a code (the decoder's "Ошибка!", kDecodeErrorMessage): the byte 0
    // stands for the unfinished symbol and decoding ended there. The restored bytes are still
    // returned; the caller reports the message and saves them.
    bool StoppedInsideCode = false;
};

// Replaces stream.bytes, a packed file, with the restored bytes and sets the position to 0.
// For "SFH1.0" the tree is restored with UnpackTree (state.Prefix.DistinctCount counts its
// leaves from 0); for "LZW1.0" state.LZW is left holding the file's alphabet and the final
// dictionary. progress: (bits decoded, bits of the data block), about every 1/256.
// Throws CoreError, leaving stream.bytes as they were (the position unspecified), for:
//   - first six bytes that are neither magic, or fewer than six: kWrongFormatMessage;
//   - a name of more than 255 bytes before its 0 byte: kRangeErrorMessage;
//   - a file that ends inside the name, a block's count or bytes, or the LZW limit:
//     kDataCutShortMessage;
//   - a damaged packed tree or damaged LZW codes: the coders' messages (UnpackTree,
//     DecodeByTreePacked, LZWDecodePacked), among them restored data past 2^31 - 1 bytes.
// Memory: the packed file, the restored bytes and the coders' tables.
ReadPackedResult ReadPackedFile(HuffmanState& state, MemoryStream& stream, const ProgressCallback& progress = {});

// ReadPackedFile that hands the restored bytes to deliver, in order and in pieces, instead of
// putting them into stream.bytes, which stay as they were (the position unspecified). The
// restored data are never held whole.
// Throws what ReadPackedFile throws, and what deliver throws; bytes delivered before a
// failure are the caller's to discard.
ReadPackedResult ReadPackedFileTo(HuffmanState& state, MemoryStream& stream, const ByteConsumer& deliver,
                                  const ProgressCallback& progress = {});

// ReadPackedFileTo for a packed file read from a source: the coded data is decoded as it is
// read, never held whole.
// The same results, messages and order of checks; a file that ends inside its coded data
// is refused before decoding when the source's expected size shows it, else as soon as the
// bytes run out (kDataCutShortMessage either way).
// headRead, when given, is called once the head is read and checked, before any byte is
// restored, with the kind and stored name (StoppedInsideCode still false); it may throw to
// stop there, say when the name leads nowhere the caller may write.
ReadPackedResult ReadPackedFileTo(HuffmanState& state, PieceSource& source, const ByteConsumer& deliver,
                                  const ProgressCallback& progress = {},
                                  const std::function<void(const ReadPackedResult&)>& headRead = {});
