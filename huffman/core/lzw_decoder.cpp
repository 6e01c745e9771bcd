#include "huffman/core/lzw_decoder.h"

#include "common/core/core_error.h"
#include "huffman/core/bits.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

// The most the encoder ever builds with the limit 512: 511 entries (alphabet included), none
// longer than 512 bytes. Only damaged data reaches either bound.
constexpr std::int32_t kMaxEntries = kLZWLimit - 1;
constexpr std::int32_t kMaxEntryLength = kLZWLimit;
constexpr std::int64_t kMaxOutput = std::numeric_limits<std::int32_t>::max();
// Spare bytes behind every buffer an entry is copied from or to, for 16-byte copies.
constexpr std::int64_t kSlack = 16;

// Where an entry's bytes are: base + offset, or the decoded output at offset when base is null
// (the output buffer moves as it grows). Equal descriptors have equal bytes.
struct Entry {
    const std::uint8_t* base = nullptr;
    std::int64_t offset = 0;
    std::int32_t length = 0;

    friend bool operator==(const Entry&, const Entry&) = default;
};

// Dictionary or saved dictionary: the entries past the alphabet (whose first alphabet-size
// entries are always the alphabet). Nearly every entry is a slice of the output; an entry
// that is not (only damaged data makes one) is copied into this table's pool, one slot per
// index, so a reset, which hands the dictionary over to the saved one, moves no bytes.
struct EntryTable {
    std::int32_t size = 0;
    std::vector<Entry> entries;
    std::unique_ptr<std::uint8_t[]> pool;

    std::uint8_t* Slot(std::int32_t k)
    {
        if (!pool)
            pool = std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(kMaxEntries) * kMaxEntryLength + kSlack);
        return pool.get() + static_cast<std::size_t>(k) * kMaxEntryLength;
    }
};

class TextCodes {
public:
    explicit TextCodes(std::string_view bits) : bits_(bits) {}
    bool AtEnd() const { return pos_ >= Length(); }
    std::int64_t Position() const { return pos_; }
    std::int64_t Length() const { return static_cast<std::int64_t>(bits_.size()); }

    // The next width digits (fewer at the end) as BinToInt reads them; 0 past the end.
    std::int32_t Get(std::int32_t width)
    {
        if (AtEnd())
            return 0;
        const std::int32_t value = BinToInt(bits_.substr(static_cast<std::size_t>(pos_), static_cast<std::size_t>(width)));
        pos_ += width;
        return value;
    }

private:
    std::string_view bits_;
    std::int64_t pos_ = 0;
};

class PackedCodes {
public:
    explicit PackedCodes(const PackedBits& bits) : reader_(bits) {}
    bool AtEnd() const { return reader_.Remaining() <= 0; }
    std::int64_t Position() const { return reader_.Position(); }
    std::int64_t Length() const { return reader_.BitCount(); }

    // REQUIRES 1 <= width <= 30.
    std::int32_t Get(std::int32_t width)
    {
        const std::int64_t left = reader_.Remaining();
        if (left <= 0)
            return 0;
        std::uint64_t value = reader_.Peek(width);
        if (left < width) {
            value >>= width - left;
            reader_.Skip(left);
        } else {
            reader_.Skip(width);
        }
        return static_cast<std::int32_t>(value);
    }

private:
    BitReader reader_;
};

class Decoder {
public:
    explicit Decoder(const TCaseStringList& alphabet) : alphabetSize_(alphabet.Count())
    {
        std::int64_t total = 0;
        for (const std::string& entry : alphabet.Items()) {
            if (entry.empty())
                throw std::invalid_argument("LZWDecode: an alphabet entry is empty");
            total += static_cast<std::int64_t>(entry.size());
        }
        alphabetBytes_.assign(static_cast<std::size_t>(total + kSlack), 0);
        std::int64_t at = 0;
        for (const std::string& entry : alphabet.Items()) {
            std::memcpy(alphabetBytes_.data() + at, entry.data(), entry.size());
            alphabetEntries_.push_back({alphabetBytes_.data(), at, static_cast<std::int32_t>(entry.size())});
            at += static_cast<std::int64_t>(entry.size());
        }
        dictionary_.size = alphabetSize_;
        dictionary_.entries.reserve(kMaxEntries);
        saved_.entries.reserve(kMaxEntries);
    }

    template <class Codes>
    void Run(Codes& codes, std::int32_t width, std::int32_t limit, const ProgressCallback& progress)
    {
        std::int64_t bound = Pow2(width);
        while (alphabetSize_ >= bound) {
            if (bound > std::numeric_limits<std::int32_t>::max() / 2)
                throw CoreError(kIntOverflowMessage);
            bound *= 2;
            ++width;
        }
        // An empty code string holds no code and so gives no byte.
        if (codes.AtEnd())
            return;

        const std::int32_t first = codes.Get(width);
        if (first < 0 || first >= alphabetSize_)
            throw CoreError(ListIndexErrorMessage(first));
        std::int32_t prev = first;
        std::int64_t lastStart = used_;
        Entry lastWritten = alphabetEntries_[static_cast<std::size_t>(first)];
        Write(lastWritten);
        std::uint8_t lastFirst = out_[static_cast<std::size_t>(lastStart)];

        ProgressStepper stepper(progress, codes.Length());
        while (!codes.AtEnd()) {
            stepper.Advance(codes.Position());
            const std::int32_t code = codes.Get(width);
            if (limit == std::numeric_limits<std::int32_t>::min())
                throw CoreError(kIntOverflowMessage);
            if (code == static_cast<std::int64_t>(limit) - 1) {
                // The saved dictionary keeps the entries the code before the reset may name.
                std::swap(saved_, dictionary_);
                dictionary_.entries.clear();
                dictionary_.size = alphabetSize_;
                continue;
            }

            const Entry prevText = Lookup(prev);
            const std::int64_t start = used_;
            Entry written;
            bool madeUp = false;
            if (code <= dictionary_.size - 1) {
                if (code < 0)
                    throw CoreError(ListIndexErrorMessage(code));
                written = At(dictionary_, code);
                Write(written);
            } else {
                // The entry the encoder made one step ahead of us: the previous text and the
                // first byte of the text before.
                Write(prevText);
                Put(lastFirst);
                written = {nullptr, start, static_cast<std::int32_t>(used_ - start)};
                madeUp = true;
            }
            const std::uint8_t firstByte = out_[static_cast<std::size_t>(start)];

            if (dictionary_.size < kMaxEntries && prevText.length < kMaxEntryLength) {
                Entry added;
                if (prevText == lastWritten) {
                    // The previous text was written just before this entry, whose first byte
                    // follows it in the output.
                    added = {nullptr, lastStart, prevText.length + 1};
                } else {
                    std::uint8_t* slot = dictionary_.Slot(dictionary_.size - alphabetSize_);
                    std::memcpy(slot, Bytes(prevText), static_cast<std::size_t>(prevText.length));
                    slot[prevText.length] = firstByte;
                    added = {slot, 0, prevText.length + 1};
                }
                // Name what was written as the entry that holds the same bytes, so that the
                // next step finds its previous text right behind it.
                if (madeUp && code == dictionary_.size && lastFirst == firstByte)
                    written = added;
                dictionary_.entries.push_back(added);
                ++dictionary_.size;
            }
            if (dictionary_.size >= bound) {
                bound *= 2;
                ++width;
            }
            prev = code;
            lastFirst = firstByte;
            lastWritten = written;
            lastStart = start;
        }
        stepper.Finish();
    }

    // The decoded bytes, appended at the stream's position.
    void Flush(MemoryStream& output)
    {
        out_.resize(static_cast<std::size_t>(used_));
        if (output.bytes.empty() && output.position == 0) {
            output.bytes = std::move(out_);
            output.position = used_;
        } else {
            WriteBytes(output, out_);
        }
        out_.clear();
        used_ = 0;
    }

    void StoreDictionary(const TCaseStringList& alphabet, TCaseStringList& dictionary) const
    {
        std::vector<std::string>& items = dictionary.Items();
        items = alphabet.Items();
        for (const Entry& e : dictionary_.entries)
            items.emplace_back(reinterpret_cast<const char*>(Bytes(e)), static_cast<std::size_t>(e.length));
    }

private:
    const std::uint8_t* Bytes(const Entry& e) const
    {
        return (e.base != nullptr ? e.base : out_.data()) + e.offset;
    }

    const Entry& At(const EntryTable& table, std::int32_t k) const
    {
        return k < alphabetSize_ ? alphabetEntries_[static_cast<std::size_t>(k)]
                                 : table.entries[static_cast<std::size_t>(k - alphabetSize_)];
    }

    // The text of the previous code: from the dictionary while it holds the code, otherwise
    // from the dictionary saved at the last reset.
    const Entry& Lookup(std::int32_t prev) const
    {
        if (prev < dictionary_.size)
            return At(dictionary_, prev);
        if (prev < saved_.size)
            return At(saved_, prev);
        throw CoreError(ListIndexErrorMessage(prev));
    }

    void Reserve(std::int64_t length)
    {
        if (used_ + length > kMaxOutput)
            throw CoreError(kDecodedTooLongMessage);
        const std::int64_t need = used_ + length + kSlack;
        if (need > static_cast<std::int64_t>(out_.size()))
            out_.resize(static_cast<std::size_t>(std::max<std::int64_t>({need, 2 * static_cast<std::int64_t>(out_.size()), 1 << 16})));
    }

    void Write(const Entry& e)
    {
        Reserve(e.length);
        std::uint8_t* to = out_.data() + used_;
        const std::uint8_t* from = Bytes(e);
        if (e.length <= kSlack) {
            // Both sides have kSlack readable/writable bytes; the source lies wholly before
            // used_ (or in another buffer), so load first, then store.
            std::uint8_t chunk[kSlack];
            std::memcpy(chunk, from, kSlack);
            std::memcpy(to, chunk, kSlack);
        } else {
            std::memcpy(to, from, static_cast<std::size_t>(e.length));
        }
        used_ += e.length;
    }

    void Put(std::uint8_t b)
    {
        Reserve(1);
        out_[static_cast<std::size_t>(used_++)] = b;
    }

    std::int32_t alphabetSize_;
    std::vector<std::uint8_t> alphabetBytes_;
    std::vector<Entry> alphabetEntries_;
    EntryTable dictionary_;
    EntryTable saved_;
    std::vector<std::uint8_t> out_;
    std::int64_t used_ = 0;
};

template <class Codes>
void Decode(LZWTables& tables, Codes& codes, std::int32_t width, std::int32_t limit,
            MemoryStream& output, const ProgressCallback& progress)
{
    if (width < 0)
        throw std::invalid_argument("LZWDecode: negative code width");
    Decoder decoder(tables.Alphabet);
    try {
        decoder.Run(codes, width, limit, progress);
    } catch (const CoreError&) {
        // Entries may lie in the decoded bytes: list them before handing those over.
        decoder.StoreDictionary(tables.Alphabet, tables.Dictionary);
        decoder.Flush(output);
        throw;
    }
    decoder.StoreDictionary(tables.Alphabet, tables.Dictionary);
    decoder.Flush(output);
}

} // namespace

std::int32_t ReadSymbolTable(LZWTables& tables, std::string_view text)
{
    std::vector<std::string>& alphabet = tables.Alphabet.Items();
    alphabet.clear();
    std::size_t at = 0;
    // The next group of eight digits; a group cut short is read as the digits left, and a
    // missing one as 0.
    auto group = [&]() {
        const std::string_view digits = at < text.size() ? text.substr(at, 8) : std::string_view{};
        at += 8;
        return BinToInt(digits);
    };
    const std::int32_t count = group();
    if (count == 0) {
        for (int b = 0; b < 256; ++b)
            alphabet.emplace_back(1, static_cast<char>(b));
        return 8;
    }
    const std::int32_t width = group() & 0xFF;
    for (std::int32_t i = 0; i < count; ++i)
        alphabet.emplace_back(1, static_cast<char>(group() & 0xFF));
    return width;
}

std::int32_t ReadSymbolTable(LZWTables& tables, const PackedBits& bits)
{
    // The longest table: count, width and 255 symbols.
    const std::int64_t length = std::min<std::int64_t>(bits.bitCount, 16 + 8 * 255);
    std::string text(static_cast<std::size_t>(length), '0');
    BitReader reader(bits);
    for (char& c : text)
        c = static_cast<char>('0' + reader.ReadBit());
    return ReadSymbolTable(tables, text);
}

void LZWDecode(LZWTables& tables, std::string_view Bits, std::int32_t Width, std::int32_t Limit,
               MemoryStream& Output, const ProgressCallback& progress)
{
    TextCodes codes(Bits);
    Decode(tables, codes, Width, Limit, Output, progress);
}

void LZWDecodePacked(LZWTables& tables, const PackedBits& bits, std::int32_t Width,
                     std::int32_t Limit, MemoryStream& Output, const ProgressCallback& progress)
{
    PackedCodes codes(bits);
    Decode(tables, codes, Width, Limit, Output, progress);
}
