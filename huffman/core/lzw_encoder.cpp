#include "huffman/core/lzw_encoder.h"

#include "common/core/core_error.h"
#include "huffman/core/bits.h"

#include <array>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

constexpr std::int16_t kNone = -1;

// Prefix codes stay below kLZWLimit: with Limit <= kLZWLimit the dictionary never holds more
// than max(Limit - 1, alphabet size + 1) <= 511 entries.
constexpr std::int32_t kMaxEntries = kLZWLimit;

// Writes codes as text digits, optionally with dots between them.
class TextSink {
public:
    explicit TextSink(bool dotted) : dotted_(dotted) {}

    void Put(std::uint32_t value, std::int32_t width)
    {
        if (dotted_ && !text_.empty())
            text_.push_back('.');
        const std::size_t at = text_.size();
        text_.resize(at + static_cast<std::size_t>(width));
        char* digits = text_.data() + at;
        for (std::int32_t i = width - 1; i >= 0; --i, value >>= 1)
            digits[i] = static_cast<char>('0' + (value & 1u));
    }

    std::string text_;

private:
    bool dotted_;
};

// Writes codes as packed bits.
class PackedSink {
public:
    PackedSink() : writer_(bits_) {}

    void Put(std::uint32_t value, std::int32_t width) { writer_.Write(value, width); }

    PackedBits Take()
    {
        writer_.Finish();
        return std::move(bits_);
    }

private:
    PackedBits bits_;
    BitWriter writer_;
};

// The dictionary in the encoder's working form. Every entry is the prefix that was matched
// followed by the next byte, so its bytes are a slice of the input: entries are kept as
// (offset, length) into it and turned into strings only at the end of a run.
//
// Lookup: child[p * 256 + c] is the entry whose bytes are entry p followed by c, or kNone. As
// entries are unique, this finds exactly what a scan of the list for "entry p + c" finds.
// One entry needs care: the one appended right after a reset, X = old prefix + c, where the
// old prefix was removed by the reset. X can be found only once the old prefix is an entry
// again; it is linked under that entry's code the moment the old prefix is re-added.
class EncoderDictionary {
public:
    EncoderDictionary(std::span<const std::uint8_t> input, const TCaseStringList& alphabet)
        : input_(input), alphabetSize_(alphabet.Count()), child_(kMaxEntries * 256, kNone)
    {
        codeOfByte_.fill(kNone);
        for (std::int32_t i = 0; i < alphabetSize_; ++i) {
            const auto b = static_cast<std::uint8_t>(alphabet.Items()[i][0]);
            if (codeOfByte_[b] == kNone)
                codeOfByte_[b] = static_cast<std::int16_t>(i);
        }
        size_ = alphabetSize_;
    }

    std::int32_t Size() const { return size_; }
    std::int32_t AlphabetSize() const { return alphabetSize_; }

    // The code of the one-byte entry b (kNone when b is not in the alphabet).
    std::int32_t CodeOfByte(std::uint8_t b) const { return codeOfByte_[b]; }

    // The code of entry p followed by c, or kNone.
    std::int32_t Child(std::int32_t p, std::uint8_t c) const { return child_[p * 256 + c]; }

    // Removes every entry past the alphabet.
    void Reset()
    {
        for (std::int32_t k = alphabetSize_; k < size_; ++k)
            if (slot_[k] >= 0)
                child_[slot_[k]] = kNone;
        if (size_ > alphabetSize_)
            size_ = alphabetSize_;
        orphanPending_ = false;
    }

    // Appends input[start, end): the prefix input[start, end - 1), whose code is p (or which
    // a reset has removed when p >= Size()), followed by the byte input[end - 1].
    void Append(std::int32_t p, std::int64_t start, std::int64_t end)
    {
        const std::int32_t k = size_++;
        const std::uint8_t c = input_[static_cast<std::size_t>(end - 1)];
        const auto length = static_cast<std::int32_t>(end - start);
        offset_[k] = start;
        length_[k] = length;
        if (p < k) {
            slot_[k] = p * 256 + c;
            child_[slot_[k]] = static_cast<std::int16_t>(k);
            if (orphanPending_ && length == orphanPrefixLength_ &&
                std::memcmp(input_.data() + start, input_.data() + orphanPrefixStart_,
                            static_cast<std::size_t>(length)) == 0) {
                // The removed prefix of X is an entry again: X is found under it from now on.
                slot_[orphan_] = k * 256 + orphanByte_;
                child_[slot_[orphan_]] = static_cast<std::int16_t>(orphan_);
                orphanPending_ = false;
            }
        } else {
            slot_[k] = -1;
            orphan_ = k;
            orphanPrefixStart_ = start;
            orphanPrefixLength_ = length - 1;
            orphanByte_ = c;
            orphanPending_ = true;
        }
    }

    // Writes the entries as strings into dictionary (the alphabet first).
    void Materialize(const TCaseStringList& alphabet, TCaseStringList& dictionary) const
    {
        std::vector<std::string>& items = dictionary.Items();
        items.assign(alphabet.Items().begin(), alphabet.Items().begin() + std::min(size_, alphabetSize_));
        for (std::int32_t k = alphabetSize_; k < size_; ++k)
            items.emplace_back(reinterpret_cast<const char*>(input_.data() + offset_[k]),
                               static_cast<std::size_t>(length_[k]));
    }

private:
    std::span<const std::uint8_t> input_;
    std::int32_t alphabetSize_;
    std::int32_t size_;
    std::array<std::int16_t, 256> codeOfByte_;
    std::vector<std::int16_t> child_;
    // Per entry past the alphabet: where child_ points at it (-1: nowhere) and its bytes.
    std::array<std::int32_t, kMaxEntries> slot_{};
    std::array<std::int64_t, kMaxEntries> offset_{};
    std::array<std::int32_t, kMaxEntries> length_{};
    // The entry appended right after the last reset, while its prefix is not an entry.
    bool orphanPending_ = false;
    std::int32_t orphan_ = 0;
    std::int64_t orphanPrefixStart_ = 0;
    std::int32_t orphanPrefixLength_ = 0;
    std::uint8_t orphanByte_ = 0;
};

template <class Sink>
void EncodeInto(Sink& sink, LZWTables& tables, std::span<const std::uint8_t> input,
                std::int32_t& SymbolCount, std::int32_t& DictSize, std::int32_t& FirstWidth,
                std::int32_t& CodeWidth, std::int32_t Limit, const ProgressCallback& progress)
{
    if (Limit > kLZWLimit)
        throw std::invalid_argument("LZWEncode: the dictionary limit exceeds 512");

    const std::int32_t found = ScanSymbols(tables, input);
    if (SymbolCount < 0)
        SymbolCount = found;

    tables.Dictionary.Clear();
    if (SymbolCount >= 256) {
        std::vector<std::string>& items = tables.Alphabet.Items();
        items.clear();
        for (int b = 0; b < 256; ++b)
            items.emplace_back(1, static_cast<char>(b));
    }
    tables.Dictionary = tables.Alphabet;
    if (DictSize < 0)
        DictSize = tables.Alphabet.Count();

    std::int64_t bound = 2;
    std::int32_t width = 1;
    while (DictSize >= bound) {
        if (bound > std::numeric_limits<std::int32_t>::max() / 2)
            throw CoreError(kIntOverflowMessage);
        bound *= 2;
        ++width;
    }
    FirstWidth = width;
    CodeWidth = width;

    const auto n = static_cast<std::int64_t>(input.size());
    if (n == 0) {
        DictSize = tables.Dictionary.Count();
        return;
    }

    EncoderDictionary dict(input, tables.Alphabet);
    ProgressStepper stepper(progress, n);
    const std::uint32_t resetMarker =
        static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max());
    auto putData = [&](std::int32_t code) {
        if (width == 9 && (code & 511) == 511)
            throw CoreError(kUnexpectedResetMessage);
        sink.Put(static_cast<std::uint32_t>(code) & ((std::uint32_t{1} << width) - 1), width);
    };

    try {
        std::int32_t p = dict.CodeOfByte(input[0]);
        if (p == kNone)
            throw CoreError(kPrefixNotFoundMessage);
        std::int64_t start = 0;
        for (std::int64_t i = 1; i < n; ++i) {
            const std::uint8_t c = input[static_cast<std::size_t>(i)];
            const std::int32_t q = dict.Child(p, c);
            if (q != kNone) {
                p = q;
                continue;
            }
            putData(p);
            stepper.Advance(i + 1);
            if (Limit == std::numeric_limits<std::int32_t>::min())
                throw CoreError(kIntOverflowMessage);
            if (dict.Size() >= Limit - 1) {
                dict.Reset();
                sink.Put(resetMarker & ((std::uint32_t{1} << width) - 1), width);
            }
            dict.Append(p, start, i + 1);
            if (dict.Size() > bound) {
                bound *= 2;
                ++width;
                CodeWidth = width;
            }
            p = dict.CodeOfByte(c);
            if (p == kNone)
                throw CoreError(kPrefixNotFoundMessage);
            start = i;
        }
        putData(p);
        stepper.Finish();
    } catch (...) {
        dict.Materialize(tables.Alphabet, tables.Dictionary);
        throw;
    }
    dict.Materialize(tables.Alphabet, tables.Dictionary);
    DictSize = tables.Dictionary.Count();
}

} // namespace

std::int32_t ScanSymbols(LZWTables& tables, std::span<const std::uint8_t> input)
{
    std::vector<std::string>& items = tables.Alphabet.Items();
    items.clear();
    std::array<bool, 256> seen{};
    for (const std::uint8_t b : input) {
        if (!seen[b]) {
            seen[b] = true;
            items.emplace_back(1, static_cast<char>(b));
            if (items.size() == 256)
                break;
        }
    }
    return tables.Alphabet.Count();
}

void LZWEncode(LZWTables& tables, std::span<const std::uint8_t> input, bool Dotted,
               std::int32_t& SymbolCount, std::int32_t& DictSize, std::int32_t& FirstWidth,
               std::int32_t& CodeWidth, std::int32_t Limit, std::string& Bits,
               const ProgressCallback& progress)
{
    TextSink sink(Dotted);
    EncodeInto(sink, tables, input, SymbolCount, DictSize, FirstWidth, CodeWidth, Limit, progress);
    Bits = std::move(sink.text_);
}

void LZWEncodePacked(LZWTables& tables, std::span<const std::uint8_t> input,
                     std::int32_t& SymbolCount, std::int32_t& DictSize, std::int32_t& FirstWidth,
                     std::int32_t& CodeWidth, std::int32_t Limit, PackedBits& bits,
                     const ProgressCallback& progress)
{
    PackedSink sink;
    EncodeInto(sink, tables, input, SymbolCount, DictSize, FirstWidth, CodeWidth, Limit, progress);
    bits = sink.Take();
}

std::string SymbolTableBits(const LZWTables& tables, std::int32_t SymbolCount,
                            std::int32_t FirstWidth)
{
    if (SymbolCount >= 256)
        return std::string(8, '0');
    std::string table = IntToBin(tables.Alphabet.Count(), 8) + IntToBin(FirstWidth, 8);
    for (const std::string& entry : tables.Alphabet.Items())
        table += ByteToBin(entry.empty() ? 0 : static_cast<std::uint8_t>(entry[0]));
    return table;
}
