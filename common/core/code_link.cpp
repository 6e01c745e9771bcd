#include "common/core/code_link.h"

#include <algorithm>

CodeLink::CodeLink(std::span<const std::uint8_t> text, std::int64_t separatorWidth) : separator_(separatorWidth)
{
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '\r' && text[i + 1] == '\n') {
            lineBreaks_.push_back(static_cast<std::int64_t>(i));
            ++i;
        }
    }
}

void CodeLink::AddPiece(std::int64_t sourceLength, std::int64_t codeLength, bool literal)
{
    literal_.push_back(literal);
    sourceStart_.push_back(sourceStart_.back() + sourceLength);
    codeStart_.push_back(codeStart_.back() + codeLength + separator_);
}

std::int64_t CodeLink::CodeSize() const
{
    return Empty() ? 0 : codeStart_.back() - separator_;
}

std::size_t CodeLink::PieceOfByte(std::int64_t byte) const
{
    // The last piece starting at or before byte: pieces of no bytes before it are passed over.
    const auto after = std::upper_bound(sourceStart_.begin(), sourceStart_.end() - 1, byte);
    return static_cast<std::size_t>(after - sourceStart_.begin()) - 1;
}

LinkSpan CodeLink::CodesOfBytes(LinkSpan bytes) const
{
    const std::int64_t from = std::max<std::int64_t>(bytes.From, 0);
    const std::int64_t to = std::min(bytes.To, SourceSize());
    if (to <= from)
        return {};
    const std::size_t first = PieceOfByte(from);
    const std::size_t last = PieceOfByte(to - 1);
    LinkSpan codes{CodeStart(first), CodeEnd(last)};
    if (Literal(first))
        codes.From = CodeStart(first) + 1 + (from - sourceStart_[first]);
    if (Literal(last))
        codes.To = CodeStart(last) + 1 + (to - sourceStart_[last]);
    return codes;
}

LinkSpan CodeLink::BytesOfCodes(LinkSpan codes) const
{
    const std::int64_t from = std::max<std::int64_t>(codes.From, 0);
    const std::int64_t to = std::min(codes.To, CodeSize());
    if (to <= from)
        return {};
    // The first piece ending after from, and the last one starting before to.
    const auto firstEnd =
        std::upper_bound(codeStart_.begin() + 1, codeStart_.end(), from + separator_) - (codeStart_.begin() + 1);
    const auto lastStart = std::lower_bound(codeStart_.begin(), codeStart_.end() - 1, to) - codeStart_.begin() - 1;
    if (lastStart < 0 || firstEnd > lastStart)
        return {};
    const auto first = static_cast<std::size_t>(firstEnd);
    const auto last = static_cast<std::size_t>(lastStart);
    LinkSpan bytes{sourceStart_[first], sourceStart_[last + 1]};
    // Inside a literal block's bytes each unit is its own byte; its header stands for them all.
    if (Literal(first) && from > CodeStart(first))
        bytes.From = sourceStart_[first] + (from - CodeStart(first) - 1);
    if (Literal(last) && from > CodeStart(last))
        bytes.To = sourceStart_[last] + (std::min(to, CodeEnd(last)) - CodeStart(last) - 1);
    return bytes;
}

LinkSpan CodeLink::BytesOfClick(std::int64_t gap) const
{
    for (const std::int64_t position : {gap, gap - 1}) {
        if (position < 0 || position >= CodeSize())
            continue;
        const auto piece = static_cast<std::size_t>(
            std::upper_bound(codeStart_.begin(), codeStart_.end() - 1, position) - codeStart_.begin() - 1);
        if (position < CodeEnd(piece))
            return BytesOfCodes({position, position + 1});
    }
    return {};
}

std::int64_t CodeLink::MemoOfByte(std::int64_t byte) const
{
    // Every pair whose CR lies before byte is one character less (the LF of a pair is the
    // same character as its CR).
    return byte - (std::lower_bound(lineBreaks_.begin(), lineBreaks_.end(), byte) - lineBreaks_.begin());
}

LinkSpan CodeLink::MemoOfBytes(LinkSpan bytes) const
{
    if (bytes.Empty())
        return {};
    return {MemoOfByte(bytes.From), MemoOfByte(bytes.To - 1) + 1};
}

LinkSpan CodeLink::BytesOfMemo(LinkSpan characters) const
{
    if (characters.Empty())
        return {};
    // The line break j stands at memo character lineBreaks_[j] - j; every one before a
    // character adds a byte.
    const auto byteOf = [this](std::int64_t character) {
        const auto before = std::partition_point(lineBreaks_.begin(), lineBreaks_.end(), [&](const std::int64_t& cr) {
            return cr - (&cr - lineBreaks_.data()) < character;
        });
        return character + (before - lineBreaks_.begin());
    };
    return {byteOf(characters.From), byteOf(characters.To)};
}
