#include "huffman/core/lzw_encoder.h"

#include "common/core/core_error.h"
#include "huffman/core/bits.h"
#include "huffman/core/lzw_buffer.h"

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

// Writes codes as packed bits, handing them to the bit writer a few codes at a time.
class PackedSink {
public:
    explicit PackedSink(std::size_t inputSize) : writer_(bits_)
    {
        // Room for 9-bit codes of one byte each and the reset codes among them.
        ReserveLargeBuffer(bits_.bytes, inputSize / 8 * 9 + inputSize / 128 + 64);
    }

    // REQUIRES the next width to be at most width + 1.
    void Put(std::uint32_t value, std::int32_t width)
    {
        pending_ = pending_ << width | value;
        pendingBits_ += width;
        if (pendingBits_ > BitWriter::kMaxWrite - 1 - width) {
            writer_.Write(pending_, pendingBits_);
            pending_ = 0;
            pendingBits_ = 0;
        }
    }

    PackedBits Take()
    {
        writer_.Write(pending_, pendingBits_);
        pending_ = 0;
        pendingBits_ = 0;
        writer_.Finish();
        return std::move(bits_);
    }

private:
    PackedBits bits_;
    BitWriter writer_;
    std::uint64_t pending_ = 0; // the last pendingBits_ bits, first bit most significant
    int pendingBits_ = 0;       // below kMaxWrite - width between calls
};

// The dictionary in the encoder's working form. Every entry is the prefix that was matched
// followed by the next byte, so its bytes are a slice of the input: entries are kept as
// (offset, length) into it and turned into strings only at the end of a run.
//
// Lookup: a hash table maps (code p, byte c) to the entry whose bytes are entry p followed by
// c. As entries are unique, this finds exactly what a scan of the list for "entry p + c"
// finds. One entry needs care: the one appended right after a reset, X = old prefix + c,
// where the old prefix was removed by the reset. X can be found only once the old prefix is
// an entry again; it is linked under that entry's code the moment the old prefix is re-added.
//
// The table has 4096 slots for at most 511 keys, so it stays in the first-level cache and a
// lookup rarely probes twice. A slot holds 0 (empty) or ((key + 1) << 9 | code), key being
// p * 256 + c (below 2^17) and code below 512.
class EncoderDictionary {
public:
    EncoderDictionary(std::span<const std::uint8_t> input, const TCaseStringList& alphabet)
        : input_(input), alphabetSize_(alphabet.Count())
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
    std::int32_t Child(std::int32_t p, std::uint8_t c) const
    {
        const std::uint32_t key = static_cast<std::uint32_t>(p) << 8 | c;
        const std::uint32_t tag = (key + 1) << 9;
        for (std::uint32_t h = Hash(key);; h = (h + 1) & kMask) {
            const std::uint32_t slot = table_[h];
            if ((slot & ~std::uint32_t{511}) == tag)
                return static_cast<std::int32_t>(slot & 511);
            if (slot == 0)
                return kNone;
        }
    }

    // Extends the prefix p with in[i], in[i + 1], ... while the longer prefix is an entry;
    // returns the index of the first byte not taken (n at the end of the input).
    std::int64_t LongestMatch(const std::uint8_t* in, std::int64_t i, std::int64_t n, std::int32_t& p) const
    {
        std::int32_t prefix = p;
        for (; i < n; ++i) {
            const std::int32_t q = Child(prefix, in[i]);
            if (q == kNone)
                break;
            prefix = q;
        }
        p = prefix;
        return i;
    }

    // Removes every entry past the alphabet.
    void Reset()
    {
        for (std::int32_t k = alphabetSize_; k < size_; ++k)
            if (slot_[k] >= 0)
                table_[slot_[k]] = 0;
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
            slot_[k] = Insert(p, c, k);
            if (orphanPending_ && length == orphanPrefixLength_ &&
                std::memcmp(input_.data() + start, input_.data() + orphanPrefixStart_,
                            static_cast<std::size_t>(length)) == 0) {
                // The removed prefix of X is an entry again: X is found under it from now on.
                slot_[orphan_] = Insert(k, orphanByte_, orphan_);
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
    static constexpr std::uint32_t kSlots = 4096;
    static constexpr std::uint32_t kMask = kSlots - 1;

    static std::uint32_t Hash(std::uint32_t key) { return (key * 2654435761u) >> 20; }

    // Files entry k under (p, c), a key not in the table yet; returns its slot.
    std::int32_t Insert(std::int32_t p, std::uint8_t c, std::int32_t k)
    {
        const std::uint32_t key = static_cast<std::uint32_t>(p) << 8 | c;
        std::uint32_t h = Hash(key);
        while (table_[h] != 0)
            h = (h + 1) & kMask;
        table_[h] = (key + 1) << 9 | static_cast<std::uint32_t>(k);
        return static_cast<std::int32_t>(h);
    }

    std::span<const std::uint8_t> input_;
    std::int32_t alphabetSize_;
    std::int32_t size_;
    std::array<std::int16_t, 256> codeOfByte_;
    std::array<std::uint32_t, kSlots> table_{};
    // Per entry past the alphabet: its slot in table_ (-1: none) and its bytes.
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
    // CodeWidth is set again at the end: through a reference it would cost a store per step.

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
        // Limit - 1 overflows for the smallest limit, at the first code that is not the last.
        if (n >= 2 && Limit == std::numeric_limits<std::int32_t>::min()) {
            putData(dict.CodeOfByte(input[0]));
            throw CoreError(kIntOverflowMessage);
        }
        const std::int64_t resetSize = static_cast<std::int64_t>(Limit) - 1;
        std::int32_t p = dict.CodeOfByte(input[0]);
        if (p == kNone)
            throw CoreError(kPrefixNotFoundMessage);
        const std::uint8_t* in = input.data();
        std::int64_t start = 0;
        std::int64_t i = 1;
        for (;;) {
            i = dict.LongestMatch(in, i, n, p);
            putData(p);
            if (i == n)
                break;
            const std::uint8_t c = in[i];
            stepper.Advance(i + 1);
            if (dict.Size() >= resetSize) {
                dict.Reset();
                sink.Put(resetMarker & ((std::uint32_t{1} << width) - 1), width);
            }
            dict.Append(p, start, i + 1);
            if (dict.Size() > bound) {
                bound *= 2;
                ++width;
            }
            p = dict.CodeOfByte(c);
            if (p == kNone)
                throw CoreError(kPrefixNotFoundMessage);
            start = i++;
        }
        stepper.Finish();
    } catch (...) {
        CodeWidth = width;
        dict.Materialize(tables.Alphabet, tables.Dictionary);
        throw;
    }
    CodeWidth = width;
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
    PackedSink sink(input.size());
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
