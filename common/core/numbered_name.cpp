#include "common/core/numbered_name.h"

#include <charconv>
#include <cstdint>

namespace {

bool IsFolderSeparator(char c)
{
#if defined(_WIN32)
    return c == '/' || c == '\\';
#else
    return c == '/';
#endif
}

// The number after the extension, or -1 when the text is not a whole decimal number in the
// signed 32-bit range (an optional sign, then digits only) or is negative.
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

std::string NumberedPackedName(std::string_view sourcePath, std::string_view ext)
{
    std::size_t nameStart = 0;
    for (std::size_t i = 0; i < sourcePath.size(); ++i)
        if (IsFolderSeparator(sourcePath[i]))
            nameStart = i + 1;
    const std::size_t dot = sourcePath.rfind('.');
    const bool hasExtension = dot != std::string_view::npos && dot >= nameStart;
    const std::string_view own = hasExtension ? sourcePath.substr(dot) : std::string_view();
    if (own.substr(0, ext.size()) != ext)
        return std::string(sourcePath) + std::string(ext);

    std::string name(sourcePath.substr(0, dot));
    name += ext;
    const std::int64_t k = own.size() == ext.size() ? -1 : ExtensionNumber(own.substr(ext.size()));
    name += k < 0 ? std::string("2") : std::to_string(k + 1);
    return name;
}
