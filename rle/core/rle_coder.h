#pragma once
// Run-length coding of byte buffers, and the header of packed files (.rle).
//
// Packed data is a sequence of blocks with no count, end marker or checksum; it ends where
// the buffer ends. Each block starts with a control byte; its high bit tells the kind and
// its low 7 bits the length n:
//   0x01..0x7F  literal block: n bytes follow and are output unchanged
//   0x81..0xFF  run block:     one byte follows and is output n times
//   0x00        empty literal: nothing follows, nothing is output   (never written)
//   0x80        empty run:     one byte follows and is dropped        (never written)
//
// A packed file starts with a header: the six bytes "RLE1.0", the bytes of the packed
// file's name (1 to 255, no 0 byte among them), and one 0 byte. The blocks follow.
//
// Names are raw bytes: the caller chooses their encoding (see common/text/stored_name.h).
// Both routines keep no state between calls and may run on any thread.

#include <cstdint>
#include <vector>

using RleBytes = std::vector<std::uint8_t>;

// Replaces Stream with its packed form, preceded by the header when Name is not empty.
//
// Every maximal run of L >= 2 equal bytes becomes run blocks: FF b while more than 127
// remain, then one block of the rest (128 -> FF b 81 b). The bytes between runs become
// literal blocks of 127 while more than 127 remain, then one block of the rest. So a
// literal block never holds two adjacent equal bytes, a run of two costs two bytes, and
// the output can be about 4/3 of the input (ABBABB -> 01 41 82 42 01 41 82 42).
//
// REQUIRES: Name has at most 255 bytes and no 0 byte; otherwise CoreError and Stream is
//           unchanged (such a header could not be read back).
// FAILS:    with CoreError, Stream unchanged, when the packed form would reach 2 GiB.
// COST:     O(n) time; the input plus at most about 4/3 of it in memory.
void RLEEncode(const RleBytes& Name, RleBytes& Stream);

// Replaces Stream with the bytes its blocks stand for.
//
// Name on entry: empty means Stream holds blocks only and Name stays empty; non-empty
// (any content) means Stream starts with a header, and Name receives the stored name:
// the bytes up to the first 0 byte, or all of them when the data ends first.
//
// Data that ends inside a block is not an error: the output always has the length that
// the control bytes announce, and a missing byte repeats the last data byte read before
// it (the name's 0 byte after a header; 0 when nothing at all was read).
//
// FAILS (CoreError, Stream left empty, Name unchanged):
//   - a header is expected and the first six bytes are not "RLE1.0" (also when fewer):
//     "Выбранный файл имеет неверный формат.";
//   - 256 name bytes without a 0 byte and data still after them: "Range check error";
//   - the output would reach 2 GiB (sizes are signed 32-bit values).
// COST: O(input + output) time; the output is sized exactly before it is written.
void RLEDecode(RleBytes& Stream, RleBytes& Name);
