#pragma once
// The link between a text and the RLE blocks it was packed into (code_link.h): a run block
// (its control byte and its byte) stands for its whole run; a literal block's control byte
// for all its bytes, and each of its data bytes for itself.

#include "common/core/code_link.h"

#include <cstdint>
#include <span>

// REQUIRES nothing of packed: links nothing when its blocks do not unpack to exactly as many
// bytes as text holds (data cut inside a block included). O(packed).
CodeLink RLEBlockLink(std::span<const std::uint8_t> text, std::span<const std::uint8_t> packed);
