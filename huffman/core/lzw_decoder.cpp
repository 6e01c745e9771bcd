#include "huffman/core/lzw_decoder.h"

#include "common/core/byte_buffer.h"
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
// The decoded bytes grow into their reserved room in steps of this size.
constexpr std::int64_t kGrowStep = 1 << 20;

// Where an entry's bytes are, packed in 64 bits: offset (bits 0-31) into one of four spaces
// (bits 48-49), length (bits 32-47) and, so that nobody has to read it back, the first byte
// (bits 56-63). Equal references have equal bytes.
using Ref = std::uint64_t;
enum Space : std::uint64_t { kOutput = 0, kAlphabet = 1, kPool0 = 2, kPool1 = 3 };

constexpr Ref MakeRef(std::uint64_t space, std::int64_t offset, std::int64_t length, std::uint8_t first)
{
    return static_cast<std::uint64_t>(offset) | static_cast<std::uint64_t>(length) << 32 | space << 48 |
           static_cast<std::uint64_t>(first) << 56;
}
constexpr std::uint32_t OffsetOf(Ref r) { return static_cast<std::uint32_t>(r); }
constexpr std::int32_t LengthOf(Ref r) { return static_cast<std::int32_t>((r >> 32) & 0xFFFF); }
constexpr std::uint64_t SpaceOf(Ref r) { return (r >> 48) & 3; }
constexpr std::uint8_t FirstOf(Ref r) { return static_cast<std::uint8_t>(r >> 56); }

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

// The next width bits of reader as a code (fewer at the end, read as BinToInt reads the
// digits left). REQUIRES 1 <= width <= 30.
std::int32_t TakeCode(BitReader& reader, std::int32_t width)
{
    const std::int64_t left = reader.Remaining();
    std::uint64_t value = reader.Peek(width);
    if (left < width) {
        value >>= width - left;
        reader.Skip(left);
    } else {
        reader.Skip(width);
    }
    return static_cast<std::int32_t>(value);
}

// Codes read from packed bits held whole.
class PackedCodes {
public:
    explicit PackedCodes(const PackedBits& bits) : reader_(bits) {}
    bool AtEnd() const { return reader_.Remaining() <= 0; }
    std::int64_t Position() const { return reader_.Position(); }
    std::int64_t Length() const { return reader_.BitCount(); }
    std::int32_t Get(std::int32_t width) { return TakeCode(reader_, width); }

private:
    BitReader reader_;
};

// Codes read from packed bits that come in pieces. (A type of its own: the decoder made for
// it alone ran 10-13% faster here than one shared with PackedCodes.)
class WindowCodes {
public:
    explicit WindowCodes(BitWindow& bits) : bits_(bits) {}
    bool AtEnd() const { return bits_.Position() >= bits_.BitCount(); }
    std::int64_t Position() const { return bits_.Position(); }
    std::int64_t Length() const { return bits_.BitCount(); }
    std::int32_t Get(std::int32_t width)
    {
        if (bits_.Reader().Remaining() < 64)
            bits_.Slide();
        return TakeCode(bits_.Reader(), width);
    }

private:
    BitWindow& bits_;
};

// The decoder's dictionary and saved dictionary are two tables of references whose first
// alphabet-size entries are the alphabet; a reset makes the dictionary the saved one and the
// other table, cut back to the alphabet, the dictionary, without moving anything.
//
// Nearly every entry is a slice of the decoded bytes: the previous text, written just
// before the current one, followed by the current one's first byte. Only damaged data makes
// an entry whose previous text was not written just before; its bytes are copied into the
// pool of its table, one 512-byte slot per index.
class Decoder {
public:
    // deliver: when given, the decoded bytes are handed to it in pieces of about deliverStep
    // bytes instead of gathered whole (see Compact).
    Decoder(const TCaseStringList& alphabet, std::int64_t codeBits, const ByteConsumer* deliver = nullptr,
            std::int64_t deliverStep = kLZWDeliverStep)
        : alphabetSize_(alphabet.Count()), deliver_(deliver), deliverStep_(std::max<std::int64_t>(deliverStep, 1))
    {
        alphabetBytes_.assign(static_cast<std::size_t>(alphabetSize_ + kSlack), 0);
        const std::size_t tableSize = static_cast<std::size_t>(std::max(alphabetSize_, kMaxEntries));
        for (int t = 0; t < 2; ++t)
            tables_[t].resize(tableSize);
        for (std::int32_t i = 0; i < alphabetSize_; ++i) {
            const std::string& entry = alphabet.Items()[static_cast<std::size_t>(i)];
            if (entry.size() != 1)
                throw std::invalid_argument("LZWDecode: an alphabet entry is not one byte");
            const auto b = static_cast<std::uint8_t>(entry[0]);
            alphabetBytes_[static_cast<std::size_t>(i)] = b;
            tables_[0][static_cast<std::size_t>(i)] = tables_[1][static_cast<std::size_t>(i)] = MakeRef(kAlphabet, i, 1, b);
        }
        bases_[kAlphabet] = alphabetBytes_.data();
        dictionary_ = tables_[0].data();
        saved_ = tables_[1].data();
        dictionarySize_ = alphabetSize_;
        // Most files give one to four bytes per code; the room grows when they give more.
        ReserveMore(out_, static_cast<std::size_t>(
                              std::min<std::int64_t>(codeBits / 9 * 4, deliver ? deliverStep_ + kMaxEntryLength + 1 : kMaxOutput) +
                              kSlack));
        bases_[kOutput] = out_.data();
    }

    template <class Codes>
    void Run(Codes& codes, std::int32_t width, std::int32_t limit, const ProgressCallback& progress)
    {
        // The width and the limit come from the file: values no encoder writes are damage.
        if (width >= 31)
            throw CoreError(CoreErrorKind::Damaged, kIntOverflowMessage);
        std::int64_t bound = Pow2(width);
        while (alphabetSize_ >= bound) {
            if (bound > std::numeric_limits<std::int32_t>::max() / 2)
                throw CoreError(CoreErrorKind::Damaged, kIntOverflowMessage);
            bound *= 2;
            ++width;
        }
        // An empty code string holds no code and so gives no byte.
        if (codes.AtEnd())
            return;

        const std::int32_t first = codes.Get(width);
        if (first < 0 || first >= alphabetSize_)
            throw CoreError(CoreErrorKind::Damaged, ListIndexErrorMessage(first));
        if (!codes.AtEnd() && limit == std::numeric_limits<std::int32_t>::min())
            throw CoreError(CoreErrorKind::Damaged, kIntOverflowMessage);
        const std::int64_t resetCode = static_cast<std::int64_t>(limit) - 1;

        // The working state lives in locals (the byte stores would otherwise make the compiler
        // reload every member after each of them); State puts it back on every way out. The
        // steps below are lambdas over these locals, which the compiler inlines.
        struct State {
            Decoder& d;
            Ref* dictionary;
            Ref* saved;
            std::int32_t dictionarySize;
            std::int32_t savedSize;
            std::uint64_t pool;
            std::uint8_t* out;
            std::int64_t used;
            ~State()
            {
                d.dictionary_ = dictionary;
                d.saved_ = saved;
                d.dictionarySize_ = dictionarySize;
                d.savedSize_ = savedSize;
                d.dictionaryPool_ = pool;
                d.used_ = used;
            }
        } st{*this, dictionary_, saved_, dictionarySize_, savedSize_, dictionaryPool_, out_.data(), used_};
        // Bytes may be copied up to room; a made-up entry puts one more behind.
        auto roomOf = [&] {
            return std::min<std::int64_t>(static_cast<std::int64_t>(out_.size()) - kSlack, kMaxOutput - 1 - delivered_);
        };
        std::int64_t room = roomOf();
        const std::uint8_t* bases[4] = {bases_[0], bases_[1], bases_[2], bases_[3]};

        // Appends the bytes of r (and up to kSlack bytes of junk behind them).
        auto copy = [&](Ref r) {
            const std::int32_t length = LengthOf(r);
            if (st.used + length > room) {
                Grow(st.used, length);
                st.out = out_.data();
                bases[kOutput] = st.out;
                room = roomOf();
            }
            std::uint8_t* to = st.out + st.used;
            const std::uint8_t* from = bases[SpaceOf(r)] + OffsetOf(r);
            if (length <= kSlack) {
                // Both sides have kSlack bytes to spare; the source lies wholly before used or
                // in another buffer, so load first, then store.
                std::uint8_t chunk[kSlack];
                std::memcpy(chunk, from, kSlack);
                std::memcpy(to, chunk, kSlack);
            } else {
                std::memcpy(to, from, static_cast<std::size_t>(length));
            }
            st.used += length;
        };

        // What the last step wrote: the code, its text, where it starts and its first byte.
        std::int32_t prev = first;
        std::int64_t lastStart = st.used;
        Ref lastWritten = st.dictionary[first];
        copy(lastWritten);
        std::uint8_t lastFirst = FirstOf(lastWritten);

        // Handing on: every deliverStep_ bytes, the bytes that no entry refers to any longer
        // go to the consumer. (Damaged data may keep entries from far back, and then little
        // goes: the bytes gather, as when not handed on.)
        std::int64_t compactAt = deliverStep_;
        auto handOn = [&] {
            const std::int64_t moved =
                Compact(st.dictionary, st.dictionarySize, st.saved, st.savedSize, st.used, lastStart, lastWritten);
            st.used -= moved;
            lastStart -= moved;
            compactAt = st.used + deliverStep_;
            // The bytes handed on count towards the 2 GiB limit too.
            room = roomOf();
        };
        // The reset code: the saved dictionary becomes the dictionary's other table, and the
        // dictionary starts again from the alphabet.
        auto reset = [&] {
            std::swap(st.dictionary, st.saved);
            st.pool ^= kPool0 ^ kPool1;
            st.savedSize = st.dictionarySize;
            st.dictionarySize = alphabetSize_;
        };
        // The text of the previous code: in the dictionary, or, right after a reset, in the
        // one saved by it.
        auto textOf = [&](std::int32_t code) {
            if (code < st.dictionarySize)
                return st.dictionary[code];
            if (code < st.savedSize)
                return st.saved[code];
            throw CoreError(CoreErrorKind::Damaged, ListIndexErrorMessage(code));
        };
        // Writes the text of code; returns it, and whether it was made up: the entry the
        // encoder made one step ahead of us, the previous text and the first byte of the text
        // before.
        auto writeText = [&](std::int32_t code, Ref prevText) -> std::pair<Ref, bool> {
            if (code < st.dictionarySize) {
                if (code < 0)
                    throw CoreError(CoreErrorKind::Damaged, ListIndexErrorMessage(code));
                copy(st.dictionary[code]);
                return {st.dictionary[code], false};
            }
            const std::int64_t start = st.used;
            copy(prevText);
            st.out[st.used++] = lastFirst;
            return {MakeRef(kOutput, start, st.used - start, FirstOf(prevText)), true};
        };
        // The entry of the previous text and the first byte written now: a slice of the
        // decoded bytes when the previous text was written just before, else a copy in the
        // pool.
        auto newEntry = [&](Ref prevText, std::uint8_t writtenFirst) {
            const std::int32_t prevLength = LengthOf(prevText);
            if (prevText == lastWritten)
                return MakeRef(kOutput, lastStart, prevLength + 1, FirstOf(prevText));
            const std::int64_t at = static_cast<std::int64_t>(st.dictionarySize - alphabetSize_) * kMaxEntryLength;
            std::uint8_t* slot = Pool(st.pool) + at;
            bases[st.pool] = slot - at;
            std::memcpy(slot, bases[SpaceOf(prevText)] + OffsetOf(prevText), static_cast<std::size_t>(prevLength));
            slot[prevLength] = writtenFirst;
            return MakeRef(st.pool, at, prevLength + 1, FirstOf(prevText));
        };

        ProgressStepper stepper(progress, codes.Length());
        while (!codes.AtEnd()) {
            stepper.Advance(codes.Position());
            if (deliver_ && st.used >= compactAt)
                handOn();
            const std::int32_t code = codes.Get(width);
            if (code == resetCode) {
                reset();
                continue;
            }
            const Ref prevText = textOf(prev);
            const std::int64_t start = st.used;
            auto [written, madeUp] = writeText(code, prevText);
            const std::uint8_t writtenFirst = FirstOf(written);
            // Only codes that refer across a reset to a long entry get here: the rules would
            // build a longer entry than the store holds, and skipping it would decode later
            // codes into other bytes than the rules give.
            if (st.dictionarySize < kMaxEntries && LengthOf(prevText) >= kMaxEntryLength)
                throw CoreError(CoreErrorKind::Damaged, kEntryTooLongMessage);
            // The dictionary stops growing at the encoder's bound (damaged data only).
            if (st.dictionarySize < kMaxEntries) {
                const Ref added = newEntry(prevText, writtenFirst);
                // Name what was written as the entry that holds the same bytes, so that the
                // next step finds its previous text right behind it.
                if (madeUp && code == st.dictionarySize && lastFirst == writtenFirst)
                    written = added;
                st.dictionary[st.dictionarySize++] = added;
                if (st.dictionarySize >= bound) {
                    bound *= 2;
                    ++width;
                }
            }
            prev = code;
            lastFirst = writtenFirst;
            lastWritten = written;
            lastStart = start;
        }
        stepper.Finish();
    }

    // Hands the decoded bytes that no entry refers to to the consumer and moves the rest to
    // the front, the entries' references with them (an entry refers to the bytes where its
    // text was written, at most two dictionaries back: a few hundred KiB). Returns by how
    // many bytes everything moved.
    std::int64_t Compact(Ref* dictionary, std::int32_t dictionarySize, Ref* saved, std::int32_t savedSize,
                         std::int64_t used, std::int64_t lastStart, Ref& lastWritten)
    {
        std::int64_t keep = lastStart;
        const auto lowest = [&](const Ref* table, std::int32_t size) {
            for (std::int32_t k = alphabetSize_; k < size; ++k)
                if (SpaceOf(table[k]) == kOutput)
                    keep = std::min<std::int64_t>(keep, OffsetOf(table[k]));
        };
        lowest(dictionary, dictionarySize);
        lowest(saved, savedSize);
        if (SpaceOf(lastWritten) == kOutput)
            keep = std::min<std::int64_t>(keep, OffsetOf(lastWritten));
        if (keep == 0)
            return 0;
        (*deliver_)(std::span<const std::uint8_t>(out_.data(), static_cast<std::size_t>(keep)));
        delivered_ += keep;
        std::memmove(out_.data(), out_.data() + keep, static_cast<std::size_t>(used - keep));
        // Offsets are the low bits and none lies below keep: a plain subtraction moves them.
        const auto move = [&](Ref* table, std::int32_t size) {
            for (std::int32_t k = alphabetSize_; k < size; ++k)
                if (SpaceOf(table[k]) == kOutput)
                    table[k] -= static_cast<std::uint64_t>(keep);
        };
        move(dictionary, dictionarySize);
        move(saved, savedSize);
        if (SpaceOf(lastWritten) == kOutput)
            lastWritten -= static_cast<std::uint64_t>(keep);
        return keep;
    }

    // Hands the decoded bytes not yet handed on to the consumer.
    void Deliver()
    {
        if (used_ > 0)
            (*deliver_)(std::span<const std::uint8_t>(out_.data(), static_cast<std::size_t>(used_)));
        delivered_ += used_;
        used_ = 0;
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
        out_ = {};
        used_ = 0;
    }

    // The final dictionary as strings (the alphabet first). After a failure: as it stood then.
    void StoreDictionary(TCaseStringList& dictionary) const
    {
        std::vector<std::string>& items = dictionary.Items();
        items.clear();
        for (std::int32_t k = 0; k < dictionarySize_; ++k) {
            const Ref r = dictionary_[k];
            const std::uint8_t* bytes = (SpaceOf(r) == kOutput ? out_.data() : bases_[SpaceOf(r)]) + OffsetOf(r);
            items.emplace_back(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(LengthOf(r)));
        }
    }

private:
    std::uint8_t* Pool(std::uint64_t space)
    {
        std::unique_ptr<std::uint8_t[]>& pool = pools_[space - kPool0];
        if (!pool) {
            pool = std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(kMaxEntries * kMaxEntryLength + kSlack));
            bases_[space] = pool.get();
        }
        return pool.get();
    }

    // Makes room for length more bytes behind the used ones, and kSlack more.
    void Grow(std::int64_t used, std::int64_t length)
    {
        if (delivered_ + used + length + 1 > kMaxOutput)
            throw CoreError(CoreErrorKind::TooLarge, kDecodedTooLongMessage);
        const std::int64_t need = used + length + kSlack;
        if (need > static_cast<std::int64_t>(out_.capacity())) {
            std::vector<std::uint8_t> larger;
            ReserveMore(larger, static_cast<std::size_t>(std::max<std::int64_t>(need, 2 * static_cast<std::int64_t>(out_.capacity()))));
            larger.assign(out_.begin(), out_.begin() + used);
            out_.swap(larger);
        }
        out_.resize(static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(out_.capacity()),
                                                                    std::max(need, used + kGrowStep))));
        bases_[kOutput] = out_.data();
    }

    std::int32_t alphabetSize_;
    std::vector<std::uint8_t> alphabetBytes_;
    std::vector<Ref> tables_[2];
    std::unique_ptr<std::uint8_t[]> pools_[2];
    const std::uint8_t* bases_[4] = {};
    std::vector<std::uint8_t> out_;
    std::int64_t used_ = 0;
    const ByteConsumer* deliver_ = nullptr;
    std::int64_t deliverStep_;
    std::int64_t delivered_ = 0; // bytes handed on before out_[0]
    // The dictionary, the saved dictionary (one table each of tables_) and the dictionary's pool.
    Ref* dictionary_ = nullptr;
    Ref* saved_ = nullptr;
    std::int32_t dictionarySize_ = 0;
    std::int32_t savedSize_ = 0;
    std::uint64_t dictionaryPool_ = kPool0;
};

template <class Codes>
void DecodeTo(LZWTables& tables, Codes& codes, std::int32_t width, std::int32_t limit, const ByteConsumer& deliver,
              const ProgressCallback& progress, std::int64_t pieceSize)
{
    if (width < 0)
        throw std::invalid_argument("LZWDecode: negative code width");
    Decoder decoder(tables.Alphabet, codes.Length(), &deliver, pieceSize);
    try {
        decoder.Run(codes, width, limit, progress);
    } catch (const CoreError&) {
        decoder.StoreDictionary(tables.Dictionary);
        throw;
    }
    decoder.StoreDictionary(tables.Dictionary);
    decoder.Deliver();
}

template <class Codes>
void Decode(LZWTables& tables, Codes& codes, std::int32_t width, std::int32_t limit,
            MemoryStream& output, const ProgressCallback& progress)
{
    if (width < 0)
        throw std::invalid_argument("LZWDecode: negative code width");
    Decoder decoder(tables.Alphabet, codes.Length());
    try {
        decoder.Run(codes, width, limit, progress);
    } catch (const CoreError&) {
        // Entries may lie in the decoded bytes: list them before handing those over.
        decoder.StoreDictionary(tables.Dictionary);
        decoder.Flush(output);
        throw;
    }
    decoder.StoreDictionary(tables.Dictionary);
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

void LZWDecodePackedTo(LZWTables& tables, const PackedBits& bits, std::int32_t Width, std::int32_t Limit,
                       const ByteConsumer& deliver, const ProgressCallback& progress, std::int64_t pieceSize)
{
    PackedCodes codes(bits);
    DecodeTo(tables, codes, Width, Limit, deliver, progress, pieceSize);
}

void LZWDecodePackedTo(LZWTables& tables, std::span<const std::uint8_t> first, const ByteProducer& more,
                       std::int64_t bitCount, std::int32_t Width, std::int32_t Limit, const ByteConsumer& deliver,
                       const ProgressCallback& progress)
{
    if (bitCount <= 0) {
        PackedBits none;
        LZWDecodePackedTo(tables, none, Width, Limit, deliver, progress);
        return;
    }
    BitWindow bits(first, more, bitCount);
    WindowCodes codes(bits);
    DecodeTo(tables, codes, Width, Limit, deliver, progress, kLZWDeliverStep);
}
