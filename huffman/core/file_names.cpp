#include "huffman/core/file_names.h"

#include "huffman/core/prefix_state.h"

#include <algorithm>
#include <charconv>

std::string_view MethodExtension(std::uint8_t method)
{
    switch (method) {
    case kMethodHuffman:
        return ".huf";
    case kMethodShannonFano:
        return ".shf";
    default:
        return ".lzw";
    }
}

namespace {

// The number after the method's extension, or -1 when the text is not a whole decimal
// number in the signed 32-bit range (an optional sign, then digits only) or is negative.
std::int64_t ExtensionNumber(std::string_view rest)
{
    if (!rest.empty() && rest.front() == '+')
        rest.remove_prefix(1);
    std::int32_t k = 0;
    const char* end = rest.data() + rest.size();
    const auto [stop, error] = std::from_chars(rest.data(), end, k);
    if (rest.empty() || error != std::errc() || stop != end)
        return -1;
    return k;
}

} // namespace

std::string PackedFileName(std::string_view sourcePath, std::uint8_t method)
{
    const std::string_view x = MethodExtension(method);
    const std::size_t slash = sourcePath.rfind('/');
    const std::size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
    const std::size_t dot = sourcePath.rfind('.');
    const bool hasExtension = dot != std::string_view::npos && dot >= nameStart;
    const std::string_view ext = hasExtension ? sourcePath.substr(dot) : std::string_view();

    if (ext.substr(0, x.size()) != x)
        return std::string(sourcePath) + std::string(x);

    std::string name(sourcePath.substr(0, dot));
    name += x;
    const std::int64_t k = ext.size() == x.size() ? -1 : ExtensionNumber(ext.substr(x.size()));
    name += k < 0 ? std::string("2") : std::to_string(k + 1);
    return name;
}

bool IsStorableName(std::span<const std::uint8_t> name)
{
    return !name.empty() && name.size() <= 255 && std::find(name.begin(), name.end(), 0) == name.end();
}
