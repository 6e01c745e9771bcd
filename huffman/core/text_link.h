#pragma once
// The links between a packed text and the bit string the window shows for it (code_link.h):
// a code of the bit string stands for the byte it codes (Huffman, Shannon-Fano) or for the
// string it stands for in the dictionary (LZW; the reset code for none). The dots between
// codes belong to no code.

#include "common/core/code_link.h"
#include "huffman/core/lzw_trace.h"

#include <cstdint>
#include <span>
#include <string_view>

// The link of text and its prefix coding shown with a dot between codes (only shown's first
// line counts). Links nothing when shown does not hold one code per byte of text. O(shown).
CodeLink PrefixTextLink(std::span<const std::uint8_t> text, std::string_view shown);

// The link of text and the LZW codes whose trace the encoder recorded, shown with a dot
// between codes. Links nothing when the trace's strings do not cover text. O(codes).
CodeLink LZWTextLink(std::span<const std::uint8_t> text, const LZWTrace& trace);
