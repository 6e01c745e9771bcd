/*
 * Maps a method to its extension, from which NumberedPackedName builds the packed file's name; the
 * check of header names stands apart.
 */
#include "huffman/core/file_names.h"

#include "common/core/numbered_name.h"
#include "huffman/core/prefix_state.h"

#include <algorithm>

std::string_view MethodExtension(std::uint8_t method)
{
    switch (method) {
    case kMethodHuffman:
        return ".huf";
    case kMethodShannonFano:
        return ".shf";
    // A new method needs its own case above, or its files are named .lzw.
    default:
        return ".lzw";
    }
}

std::string PackedFileName(std::string_view sourcePath, std::uint8_t method)
{
    return NumberedPackedName(sourcePath, MethodExtension(method));
}

bool IsStorableName(std::span<const std::uint8_t> name)
{
    // A 255-byte name passes, a 256-byte one fails.
    return !name.empty() && name.size() <= 255 && std::find(name.begin(), name.end(), 0) == name.end();
}
