#pragma once
// The LZW encoder: bytes to codes, and the symbol table stored ahead of them.
//
// Codes are binary numbers of the current code width, most significant digit first. The
// width starts at FirstWidth and grows by one whenever the dictionary outgrows it. When the
// dictionary holds Limit - 1 entries and another is due, it falls back to the alphabet and
// the reset code (all ones at the current width: 111111111 with the limit 512) is written.
//
// Symbol table (all numbers 8 binary digits): the alphabet size n (1 to 255), FirstWidth, and
// the byte of each alphabet entry in order; or just 8 zero digits for the full alphabet of
// all 256 byte values.

#include "common/core/piece_source.h"
#include "huffman/core/bit_io.h"
#include "huffman/core/lzw_tables.h"
#include "huffman/core/lzw_trace.h"
#include "huffman/core/progress.h"

#include <cstdint>
#include <span>
#include <string>

// Clears tables.Alphabet and appends a one-byte entry for each byte value of input at its
// first appearance. Returns the number of entries.
std::int32_t ScanSymbols(LZWTables& tables, std::span<const std::uint8_t> input);

// Encodes input into the code text Bits, with a "." between codes when Dotted.
//   SymbolCount (in/out): 256 or more asks for the full alphabet (all 256 byte values in
//     ascending order), a negative value for the bytes present, in order of first appearance;
//     a negative value is replaced by the number of distinct bytes. An input holding all 256
//     byte values always gets the full alphabet.
//   DictSize (in/out): negative on a first run; otherwise the dictionary size the first width
//     is computed from (the one-width variant runs the encoder twice, feeding the first run's
//     DictSize to the second). Out: the number of Dictionary entries at the end.
//   FirstWidth (out): the smallest w >= 1 with 2^w > DictSize as it stood after the alphabet.
//   CodeWidth (out): the width at the end.
//   Limit: the dictionary limit; REQUIRES Limit <= kLZWLimit (callers pass kLZWLimit).
// Effects: tables hold the run's alphabet and final dictionary (also when the run fails).
// An empty input gives no code and an empty Bits.
// Throws CoreError(kUnexpectedResetMessage) if a data code would read as the reset code and
// CoreError(kIntOverflowMessage) if DictSize is too large for a 32-bit bound; neither happens
// with the program's arguments. progress(bytes consumed, input size) about every 1/256; a
// false answer throws the cancel error (progress.h).
// Cost: O(input size) time; besides the output, a lookup table of up to 257 KiB (and as much
// again for data of long runs) and the final dictionary as strings.
// With trace, it is replaced by a row for each code written (lzw_trace.h; about 6 bytes per
// byte of input) and refers to input.
void LZWEncode(LZWTables& tables, std::span<const std::uint8_t> input, bool Dotted,
               std::int32_t& SymbolCount, std::int32_t& DictSize, std::int32_t& FirstWidth,
               std::int32_t& CodeWidth, std::int32_t Limit, std::string& Bits,
               const ProgressCallback& progress = {}, LZWTrace* trace = nullptr);

// LZWEncode without dots into packed bits: bits is the packed form of the code text that
// LZWEncode gives with Dotted false, and all other results are the same.
void LZWEncodePacked(LZWTables& tables, std::span<const std::uint8_t> input,
                     std::int32_t& SymbolCount, std::int32_t& DictSize, std::int32_t& FirstWidth,
                     std::int32_t& CodeWidth, std::int32_t Limit, PackedBits& bits,
                     const ProgressCallback& progress = {});

// LZWEncodePacked that hands the code bytes to deliver in order, in pieces of about a MiB,
// instead of gathering them: the last piece ends with the partial byte padded with zeros.
// Returns the number of code bits. By the first piece, SymbolCount, FirstWidth and
// tables.Alphabet already hold their results, so a caller can write what precedes the codes.
// Throws what LZWEncodePacked throws and what deliver throws; pieces delivered before a
// failure are the caller's to discard. Memory: about a MiB for the codes.
std::int64_t LZWEncodePackedTo(LZWTables& tables, std::span<const std::uint8_t> input,
                               std::int32_t& SymbolCount, std::int32_t& DictSize, std::int32_t& FirstWidth,
                               std::int32_t& CodeWidth, std::int32_t Limit, const ByteConsumer& deliver,
                               const ProgressCallback& progress = {});

// LZWEncodePackedTo over a source read in pieces, never held whole: passed over once for the
// alphabet (not when SymbolCount asks for the full one, and only until all 256 byte values
// are met when the source knows its size) and once for the codes, the same codes and results.
// progress, with two passes: the alphabet pass as the first half of the work, (bytes scanned,
// 2 * size), the codes as the second, (size + bytes coded, 2 * size), where size is the
// source's expected size during the scan and the bytes scanned after it; with the full
// alphabet one pass, (bytes coded, size). The span forms above scan memory unreported.
// Throws, besides, what the source throws, CoreError(kSourceChangedMessage)
// as soon as the second pass meets a byte the first did not (a file changed meanwhile; bytes
// that merely differ give the codes of the second pass), CoreError(kDataTooLargeMessage)
// for 2^31 bytes or more, and the cancel error of either pass (progress.h).
std::int64_t LZWEncodePackedTo(LZWTables& tables, PieceSource& source, std::int32_t& SymbolCount,
                               std::int32_t& DictSize, std::int32_t& FirstWidth, std::int32_t& CodeWidth,
                               std::int32_t Limit, const ByteConsumer& deliver, const ProgressCallback& progress = {});

// The symbol table of tables.Alphabet: 8 zero digits when SymbolCount >= 256; otherwise the
// number of Alphabet entries, FirstWidth and each entry's byte, 8 digits each. Call it after
// the encoder with the SymbolCount and FirstWidth that the run returned.
std::string SymbolTableBits(const LZWTables& tables, std::int32_t SymbolCount,
                            std::int32_t FirstWidth);
