/*
 * Builds a link by adding one piece per code, holding the source bytes it covers and its width in
 * bits, and gives an empty link unless the pieces cover the text's exact length.
 */
#include "huffman/core/text_link.h"

CodeLink PrefixTextLink(std::span<const std::uint8_t> text, std::string_view shown)
{
    shown = shown.substr(0, shown.find('\n'));
    if (text.empty() || shown.empty())
        return {};
    CodeLink link(text, 1);
    std::int64_t codeStart = 0;
    // Runs one step past the end to add the last code: "01.1" gives widths 2 and 1.
    for (std::size_t i = 0; i <= shown.size(); ++i) {
        if (i == shown.size() || shown[i] == '.') {
            link.AddPiece(1, static_cast<std::int64_t>(i) - codeStart);
            codeStart = static_cast<std::int64_t>(i) + 1;
        }
    }
    return link.SourceSize() == static_cast<std::int64_t>(text.size()) ? link : CodeLink{};
}

CodeLink LZWTextLink(std::span<const std::uint8_t> text, const LZWTrace& trace)
{
    CodeLink link(text, 1);
    for (const LZWTraceRow& row : trace.Rows)
        link.AddPiece(row.IsReset() ? 0 : row.Length, row.Width);
    return link.SourceSize() == static_cast<std::int64_t>(text.size()) ? link : CodeLink{};
}
