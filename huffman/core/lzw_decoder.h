#pragma once
// The LZW decoder: the symbol table and the code string back to bytes.
//
// The decoder rebuilds the encoder's dictionary one entry behind it. It does not check the
// codes it reads: a code past the next free index is decoded as the next free one, and a
// code string that stops inside a code gives a last, shorter code. What it refuses is a code
// that names no entry at all (the list-index error).
//
// Damaged data cannot make it run away: the dictionary never grows past the 511 entries of
// 512 bytes at most that the encoder can build with the limit 512 (a code read while it is
// full adds no entry; codes that would build a longer entry are refused as damaged), so every
// code gives at most 513 bytes. Every code string that an encoder with a limit of at most 512
// writes decodes exactly.

#include "huffman/core/bit_io.h"
#include "huffman/core/lzw_tables.h"
#include "huffman/core/memory_stream.h"
#include "huffman/core/progress.h"

#include <cstdint>
#include <string_view>

// Reads a symbol table from the start of text into tables.Alphabet and returns the first code
// width (8 for the full alphabet, whose count is 0). Digits after the table are ignored. A
// table cut short reads its last group as the value of the digits left and every missing
// group as 0 (missing symbols become the byte 0). Never throws for a text of '0' and '1'.
std::int32_t ReadSymbolTable(LZWTables& tables, std::string_view text);

// The same for a table held as packed bits.
std::int32_t ReadSymbolTable(LZWTables& tables, const PackedBits& bits);

// Decodes the code text Bits ('0' and '1') with the first width Width (from ReadSymbolTable)
// and the dictionary limit Limit (Limit - 1 is the reset code), writing the bytes at
// Output's position. tables.Alphabet must hold the alphabet (one byte an entry, as
// ReadSymbolTable and the encoder leave it); afterwards tables.Dictionary holds the final
// dictionary. An empty Bits gives no byte. Other characters than '0' and '1' in Bits are read
// as BinToInt reads them (and may overflow). REQUIRES Width >= 0.
// Throws CoreError(ListIndexErrorMessage(code)) for a first code outside the alphabet or a
// code that neither the dictionary nor the one saved at the last reset holds; the bytes
// decoded before stay written to Output. Throws CoreError(kIntOverflowMessage) when Width is
// 31 or more, CoreError(kEntryTooLongMessage) for codes that would build an entry of more than
// 512 bytes, and CoreError(kDecodedTooLongMessage) past 2^31 - 1 output bytes.
// progress(bits read, length of Bits) about every 1/256.
// Cost: O(length of Bits + output size); memory: the output and about 600 KiB.
void LZWDecode(LZWTables& tables, std::string_view Bits, std::int32_t Width, std::int32_t Limit,
               MemoryStream& Output, const ProgressCallback& progress = {});

// LZWDecode of the bit string that bits packs.
void LZWDecodePacked(LZWTables& tables, const PackedBits& bits, std::int32_t Width,
                     std::int32_t Limit, MemoryStream& Output, const ProgressCallback& progress = {});

// How often, in bytes, the LZW decoder hands restored bytes on to a file: small enough that
// they are still in the cache when the file copies them.
inline constexpr std::int64_t kLZWDeliverStep = std::int64_t{256} << 10;

// LZWDecodePacked handing the decoded bytes to deliver, in order and in pieces, instead of
// writing them to a stream: the same bytes, dictionary and failures (bytes handed on before
// a failure are the caller's to discard). A piece is handed on about every pieceSize bytes
// (smaller pieces, for tests, move the bytes kept far more often). Memory: about pieceSize
// whatever the output's size; damaged codes that never reset the dictionary may keep its
// entries' bytes, up to all of them.
void LZWDecodePackedTo(LZWTables& tables, const PackedBits& bits, std::int32_t Width, std::int32_t Limit,
                       const ByteConsumer& deliver, const ProgressCallback& progress = {},
                       std::int64_t pieceSize = kLZWDeliverStep);

// The same for bitCount bits of codes whose bytes are read as they are needed instead of held
// whole: first holds the first of them (any number, even all), more gives the rest. Throws
// CoreError(kDataCutShortMessage) as soon as more ends before the bits do.
void LZWDecodePackedTo(LZWTables& tables, std::span<const std::uint8_t> first, const ByteProducer& more,
                       std::int64_t bitCount, std::int32_t Width, std::int32_t Limit, const ByteConsumer& deliver,
                       const ProgressCallback& progress = {});
