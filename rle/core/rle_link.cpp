/*
 * Walks the blocks of packed and links each to the text bytes it stands for, giving an empty link
 * when a block is cut short or the lengths disagree.
 */
#include "rle/core/rle_link.h"

CodeLink RLEBlockLink(std::span<const std::uint8_t> text, std::span<const std::uint8_t> packed)
{
    CodeLink link(text, 0);
    std::size_t at = 0;
    while (at < packed.size()) {
        const std::uint8_t control = packed[at];
        const std::int64_t n = control & 0x7F;
        const bool run = (control & 0x80) != 0;
        // A run takes 2 bytes whatever its length; literal 03 takes 4.
        const std::size_t blockSize = run ? 2 : 1 + static_cast<std::size_t>(n);
        if (packed.size() - at < blockSize)
            return {};
        link.AddPiece(n, static_cast<std::int64_t>(blockSize), !run);
        at += blockSize;
    }
    return link.SourceSize() == static_cast<std::int64_t>(text.size()) ? link : CodeLink{};
}
