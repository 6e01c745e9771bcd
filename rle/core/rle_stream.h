#pragma once
// RLEEncode and RLEDecode (rle_coder.h) for data that comes in pieces, such as a file read
// a megabyte at a time: the same bytes out, with buffers of bounded size.
//
// Each step takes the bytes at hand and says how many it used; the caller keeps the rest
// (never more than a block's worth when more input follows), puts the next piece after
// them, and calls again. `last` tells that no more input follows.

#include "rle/core/rle_coder.h"

#include <cstdint>
#include <span>

struct RleStep {
    std::size_t consumed = 0;  // input bytes used, from the front
    std::size_t written = 0;   // output bytes produced
};

// The header of a packed file: "RLE1.0", name, 0.
// FAILS like RLEEncode for a name of more than 255 bytes or one holding a 0 byte.
RleBytes RleHeaderBytes(const RleBytes& name);

// The room RleEncodeStep may need for `inputSize` bytes of input (about 4/3 of it).
std::size_t RleEncodeBound(std::size_t inputSize);

// Packs the front of input into out, exactly as RLEEncode packs it within the whole.
// Without `last`, stops before what the following bytes could still change: at most 128
// bytes are left unconsumed (a stretch whose block split, or a run whose length, is not
// known yet). With `last`, consumes everything.
// REQUIRES: out has room for RleEncodeBound(input.size()) bytes.
RleStep RleEncodeStep(std::span<const std::uint8_t> input, bool last, std::uint8_t* out);

// Reads the header at the front of input: returns the stored name and sets headerSize to
// the bytes it takes (signature, name, and its 0 byte when there is one).
// REQUIRES: input holds at least 263 bytes, or all the data there is.
// FAILS exactly like RLEDecode with a header.
RleBytes RleReadHeader(std::span<const std::uint8_t> input, std::size_t& headerSize);

// Unpacks whole blocks from the front of input into out while their output fits in
// capacity. With `last`, a block cut short by the end of the data is completed as
// RLEDecode completes it. `data` carries the last data byte read from call to call; it
// starts at 0 (after a header, that is the name's 0 byte). Returns no progress when the
// front block is incomplete and more input follows, or when it does not fit in capacity.
// REQUIRES: capacity >= 127 for progress.
RleStep RleDecodeStep(std::span<const std::uint8_t> input, bool last, std::uint8_t* out, std::size_t capacity,
                      std::uint8_t& data);
