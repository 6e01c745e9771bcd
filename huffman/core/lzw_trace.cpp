#include "huffman/core/lzw_trace.h"

#include "huffman/core/lzw_tables.h"

#include <stdexcept>

std::string_view LZWTrace::StringOf(std::span<const std::uint8_t> text, const LZWTraceRow& row)
{
    return {reinterpret_cast<const char*>(text.data()) + row.Position, row.Length};
}

std::string_view LZWTrace::EntryOf(std::span<const std::uint8_t> text, const LZWTraceRow& row)
{
    if (!row.HasEntry())
        return {};
    return {reinterpret_cast<const char*>(text.data()) + row.Position, std::size_t{row.Length} + 1};
}

int LZWTrace::NextByteOf(std::span<const std::uint8_t> text, const LZWTraceRow& row)
{
    const std::size_t next = static_cast<std::size_t>(row.Position) + row.Length;
    return next < text.size() ? text[next] : -1;
}

std::int64_t LZWTrace::DottedStart(std::size_t row) const
{
    std::int64_t start = static_cast<std::int64_t>(row); // one dot before each code but the first
    for (std::size_t i = 0; i < widthRuns_.size() && widthRuns_[i].FirstRow < row; ++i) {
        const std::size_t end = i + 1 < widthRuns_.size() && widthRuns_[i + 1].FirstRow < row ? widthRuns_[i + 1].FirstRow : row;
        start += static_cast<std::int64_t>(end - widthRuns_[i].FirstRow) * widthRuns_[i].Width;
    }
    return start;
}

void LZWTrace::Begin(std::span<const std::uint8_t> text, std::int32_t alphabetSize)
{
    AlphabetSize = alphabetSize;
    FullSize = 0;
    Rows.clear();
    // About one code for every two bytes of text.
    Rows.reserve(text.size() / 2 + 16);
    widthRuns_.clear();
    text_ = text;
    position_ = 0;
    size_ = alphabetSize;
    // Every entry's number stays below the limit; the alphabet's strings are one byte each.
    lengths_.assign(static_cast<std::size_t>(kLZWLimit), 0);
    for (std::int32_t i = 0; i < alphabetSize && i < kLZWLimit; ++i)
        lengths_[static_cast<std::size_t>(i)] = 1;
}

void LZWTrace::Code(std::uint32_t value, std::int32_t width)
{
    if (value >= lengths_.size() || lengths_[value] == 0)
        throw std::logic_error("LZWTrace: a code of no entry");
    LZWTraceRow row;
    row.Position = static_cast<std::int32_t>(position_);
    row.Length = lengths_[value];
    row.Code = static_cast<std::uint16_t>(value);
    row.Width = static_cast<std::uint8_t>(width);
    position_ += row.Length;
    // Every code but the last is followed by a byte, and the entry of its string and that
    // byte is added.
    if (position_ < static_cast<std::int64_t>(text_.size())) {
        if (size_ >= kLZWLimit)
            throw std::logic_error("LZWTrace: an entry past the limit");
        row.Entry = static_cast<std::uint16_t>(size_);
        lengths_[static_cast<std::size_t>(size_)] = static_cast<std::uint16_t>(row.Length + 1);
        ++size_;
    }
    Add(row);
}

void LZWTrace::Reset(std::uint32_t value, std::int32_t width)
{
    if (Rows.empty() || !Rows.back().HasEntry())
        throw std::logic_error("LZWTrace: a reset without a code before it");
    // The encoder writes the code of a string, finds the dictionary full, clears it, and only
    // then adds the entry of that string and the next byte: the reset row adds it.
    LZWTraceRow& before = Rows.back();
    FullSize = size_ - 1;
    LZWTraceRow row;
    row.Position = before.Position;
    row.Length = before.Length;
    row.Code = static_cast<std::uint16_t>(value);
    row.Width = static_cast<std::uint8_t>(width);
    row.Flags = LZWTraceRow::kReset;
    row.Entry = static_cast<std::uint16_t>(AlphabetSize);
    before.Entry = LZWTraceRow::kNoEntry;
    lengths_.assign(lengths_.size(), 0);
    for (std::int32_t i = 0; i < AlphabetSize; ++i)
        lengths_[static_cast<std::size_t>(i)] = 1;
    lengths_[static_cast<std::size_t>(AlphabetSize)] = static_cast<std::uint16_t>(row.Length + 1);
    size_ = AlphabetSize + 1;
    Add(row);
}

void LZWTrace::Add(LZWTraceRow row)
{
    if (widthRuns_.empty() || widthRuns_.back().Width != row.Width) {
        if (!Rows.empty() && row.Width > Rows.back().Width)
            Rows.back().Flags |= LZWTraceRow::kWidens;
        widthRuns_.push_back({Rows.size(), row.Width});
    }
    Rows.push_back(row);
}
