#include "huffman/core/lzw_encoder.h"

#include "common/core/byte_buffer.h"
#include "common/core/core_error.h"
#include "huffman/core/bits.h"
#include "huffman/core/prefix_stats.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <memory>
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

// Writes codes as packed bits straight into the output bytes: the pending bits sit in the
// low bits of a 64-bit accumulator, and every code stores eight bytes, of which only the
// whole ones are kept (the next store overwrites the rest). The whole bytes are handed on
// about every MiB and the buffer is used again, so that the codes of a large file never need
// memory of their size (fresh memory is costly to touch).
struct PackedSink {
    static constexpr std::size_t kDeliverStep = std::size_t{1} << 20;
    static constexpr std::size_t kGrowStep = std::size_t{1} << 20;

    PackedSink(std::size_t inputSize, const ByteConsumer& deliver) : deliver_(deliver)
    {
        // Room for 9-bit codes of one byte each and the reset codes among them, up to a step:
        // a small input gets a small buffer.
        ReserveMore(bytes, std::min(inputSize / 8 * 9 + inputSize / 128 + 64, kDeliverStep + kGrowStep));
    }

    // Makes room for more bytes and 8 spare ones behind them, first handing on the whole
    // bytes once there are enough; returns the bytes.
    std::uint8_t* Room(std::size_t more)
    {
        if (used >= kDeliverStep) {
            // The bits pending in acc are stored again, from the buffer's start, by the next store.
            deliver_(std::span<const std::uint8_t>(bytes.data(), used));
            delivered += static_cast<std::int64_t>(used);
            used = 0;
        }
        const std::size_t need = used + more + 8;
        if (need > bytes.size())
            bytes.resize(std::max(need, std::min(bytes.capacity(), need + kGrowStep)));
        return bytes.data();
    }

    // Stores the low pendingBits bits of acc, left-aligned, at out.
    // REQUIRES pendingBits <= 63, room for 8 bytes at out.
    static void Store(std::uint8_t* out, std::uint64_t acc, std::uint32_t pendingBits)
    {
        // Left-align the pending bits (two shifts, as pendingBits may be 0).
        StoreBigEndian(out, (acc << (63 - pendingBits)) << 1);
    }

    // REQUIRES value < 2^width, width <= 31. Stores only once 32 bits are pending.
    void Put(std::uint32_t value, std::int32_t width)
    {
        acc = acc << width | value;
        pending += static_cast<std::uint32_t>(width);
        if (pending >= 32)
            Flush();
    }

    void Flush()
    {
        std::uint8_t* out = Room(8);
        Store(out + used, acc, pending);
        used += pending >> 3;
        pending &= 7;
    }

    // Hands on the last bytes (the last store leaves the partial one in place, padded with
    // zeros); returns the number of bits.
    std::int64_t Finish()
    {
        Flush();
        const std::size_t last = used + (pending > 0 ? 1 : 0);
        if (last != 0)
            deliver_(std::span<const std::uint8_t>(bytes.data(), last));
        return (delivered + static_cast<std::int64_t>(used)) * 8 + pending;
    }

    std::vector<std::uint8_t> bytes;
    std::uint64_t acc = 0;      // the pending bits in its low bits (above them: anything)
    std::uint32_t pending = 0;  // below 32 between codes
    std::size_t used = 0;       // whole bytes in the buffer
    std::int64_t delivered = 0; // whole bytes handed on before them
    const ByteConsumer& deliver_;
};

// The dictionary in the encoder's working form. Entries past the alphabet are keyed by
// (code p, byte c): the entry whose bytes are entry p followed by c. As codes stay below 512,
// a table with one slot per pair maps each key straight to its code: one load per input byte.
// The table has a column of 512 slots for each alphabet entry and a pair's slot is
// a << 9 | p, a being c's place in the alphabet: a column is 1 KiB, so the columns of the
// bytes met most, where most lookups go, stay in the first-level cache whatever the
// alphabet's size or order. As entries are unique, a lookup finds exactly what a scan of the
// list for "entry p + c" finds.
//
// One entry needs care: the one appended right after a reset, X = old prefix + c, where the
// old prefix was removed by the reset. X can be found only once the old prefix is an entry
// again; it is filed under that entry's code the moment the old prefix is re-added. As
// entries grow by one byte from entries, the old prefix B comes back through its own
// prefixes: B[0..1], then B[0..2], and so on, each appended under the code of the one before.
// So the dictionary watches for one key at a time, that of the next of them
// (watchKey_): a single compare at each new entry.
//
// A slot holds the code of its entry; an empty one holds a, the code of its column's byte,
// which is what the prefix becomes when the pair is no entry (entries past the alphabet have
// codes of at least the alphabet's size); the watched key's slot holds kWatched. A reset
// empties just the slots its entries were filed in, found through their keys.
struct EncoderDictionary {
    static constexpr std::uint32_t kNoKey = ~std::uint32_t{0};
    static constexpr std::int32_t kCodeBits = 9;
    static_assert(kMaxEntries == 1 << kCodeBits);
    // The marks of the watched key's slot and of the slots of bytes outside the alphabet: no
    // codes (at least kMaxEntries).
    static constexpr std::uint16_t kWatched = 0xFFFF;
    static constexpr std::uint16_t kStray = 0xFFFE;

    explicit EncoderDictionary(const TCaseStringList& alphabet)
        : alphabetSize_(alphabet.Count()), size_(alphabetSize_)
    {
        // An empty slot holds the code of its column's byte: what the prefix becomes when
        // the pair is no entry. Bytes outside the alphabet share a last column of kStray.
        table_.resize(static_cast<std::size_t>(alphabetSize_ + 1) << kCodeBits, kStray);
        for (std::int32_t i = 0; i < alphabetSize_; ++i)
            std::fill_n(table_.begin() + (std::ptrdiff_t{i} << kCodeBits), kMaxEntries, static_cast<std::uint16_t>(i));
        codeOfByte_.fill(kNone);
        columnOfByte_.fill(static_cast<std::uint32_t>(alphabetSize_) << kCodeBits);
        for (std::int32_t i = 0; i < alphabetSize_; ++i) {
            const auto b = static_cast<std::uint8_t>(alphabet.Items()[static_cast<std::size_t>(i)][0]);
            byteOfCode_[static_cast<std::size_t>(i)] = b;
            if (codeOfByte_[b] == kNone) {
                codeOfByte_[b] = static_cast<std::int16_t>(i);
                columnOfByte_[b] = static_cast<std::uint32_t>(i) << kCodeBits;
            }
        }
        for (std::size_t b = 0; b < 256; ++b)
            columnStart_[b] = table_.data() + columnOfByte_[b];
        keys_.fill(kNoKey);
    }

    // The slot of the pair (p, c).
    std::uint32_t SlotOf(std::int32_t p, std::uint8_t c) const
    {
        return columnOfByte_[c] | static_cast<std::uint32_t>(p);
    }

    // Files entry k under the slot key.
    void File(std::uint32_t key, std::int32_t k)
    {
        table_[key] = static_cast<std::uint16_t>(k);
        keys_[static_cast<std::size_t>(k)] = key;
    }

    // Whether a slot's value is the code of an entry past the alphabet, rather than the code
    // an empty slot holds or a mark.
    bool IsEntry(std::uint32_t slot) const
    {
        return slot - static_cast<std::uint32_t>(alphabetSize_) < static_cast<std::uint32_t>(kMaxEntries - alphabetSize_);
    }

    // Removes every entry past the alphabet.
    void Reset()
    {
        if (watchKey_ != kNoKey)
            table_[watchKey_] = static_cast<std::uint16_t>(watchKey_ >> kCodeBits);
        for (std::int32_t k = alphabetSize_; k < size_; ++k) {
            const std::uint32_t key = keys_[static_cast<std::size_t>(k)];
            if (key != kNoKey)
                table_[key] = static_cast<std::uint16_t>(key >> kCodeBits);
        }
        size_ = alphabetSize_;
        watchKey_ = kNoKey;
        ++generation_;
    }

    // The entry of the longest run of c that is an entry and at most 1 + more bytes long, and
    // its length. The entries of runs of one byte are kept by byte until the next reset, so
    // that a long run of the data costs a lookup only for entries new since the last time.
    std::pair<std::uint32_t, std::uint32_t> RunEntry(std::uint8_t c, std::size_t more)
    {
        if (!runs_)
            runs_ = std::make_unique<std::array<RunChain, 256>>();
        RunChain& chain = (*runs_)[c];
        if (chain.generation != generation_) {
            chain.generation = generation_;
            chain.length = 1;
            chain.entries[1] = static_cast<std::uint16_t>(codeOfByte_[c]);
        }
        const std::uint16_t* column = columnStart_[c];
        const std::uint32_t want = static_cast<std::uint32_t>(std::min<std::size_t>(more, kMaxEntries) + 1);
        while (chain.length < want) {
            const std::uint32_t next = column[chain.entries[chain.length]];
            if (!IsEntry(next))
                break;
            chain.entries[++chain.length] = static_cast<std::uint16_t>(next);
        }
        const std::uint32_t length = std::min(want, chain.length);
        return {chain.entries[length], length};
    }

    // Appends the entry p + c. After a reset, p may be gone (p >= Size()): then the new entry
    // waits for p's bytes to come back.
    void Append(std::int32_t p, std::uint8_t c)
    {
        const std::int32_t k = size_++;
        if (p >= k) {
            // keys_ still describe the entries before the reset: p's bytes can be spelled.
            orphan_ = k;
            orphanByte_ = c;
            orphanPrefix_ = Bytes(p);
            keys_[static_cast<std::size_t>(k)] = kNoKey;
            watchLength_ = 1;
            Watch(codeOfByte_[static_cast<std::uint8_t>(orphanPrefix_[0])]);
            return;
        }
        const std::uint32_t key = SlotOf(p, c);
        File(key, k);
        if (key == watchKey_)
            Watched(k);
    }

    // The watched key has become entry k: watch for the next prefix of the orphan's, or, once
    // the whole old prefix is back, file the orphan under it.
    void Watched(std::int32_t k)
    {
        ++watchLength_;
        if (watchLength_ < orphanPrefix_.size()) {
            Watch(k);
            return;
        }
        File(SlotOf(k, orphanByte_), orphan_);
        watchKey_ = kNoKey;
    }

    // The prefix of watchLength_ bytes of the orphan's is entry k: watch for the next one.
    // Its slot is marked, so that a walk through the table stops there.
    void Watch(std::int32_t k)
    {
        watchKey_ = SlotOf(k, static_cast<std::uint8_t>(orphanPrefix_[watchLength_]));
        table_[watchKey_] = kWatched;
    }

    // The bytes of entry k, spelled through the keys.
    std::string Bytes(std::int32_t k) const
    {
        std::string bytes;
        while (k >= alphabetSize_) {
            const std::uint32_t key = keys_[static_cast<std::size_t>(k)];
            bytes += static_cast<char>(byteOfCode_[key >> kCodeBits]);
            k = static_cast<std::int32_t>(key & (kMaxEntries - 1));
        }
        bytes += static_cast<char>(byteOfCode_[static_cast<std::size_t>(k)]);
        std::reverse(bytes.begin(), bytes.end());
        return bytes;
    }

    // Writes the entries as strings into dictionary (the alphabet first).
    void Materialize(const TCaseStringList& alphabet, TCaseStringList& dictionary) const
    {
        // keys_ holds the key of every entry past the alphabet; only an orphan whose prefix
        // has not come back has none.
        std::vector<std::string>& items = dictionary.Items();
        items.assign(alphabet.Items().begin(), alphabet.Items().begin() + alphabetSize_);
        items.resize(static_cast<std::size_t>(size_));
        for (std::int32_t k = alphabetSize_; k < size_; ++k)
            items[static_cast<std::size_t>(k)] = keys_[static_cast<std::size_t>(k)] == kNoKey
                                                     ? orphanPrefix_ + static_cast<char>(orphanByte_)
                                                     : Bytes(k);
    }

    std::int32_t Size() const { return size_; }

    // The state, open to the encoder's loop.
    std::int32_t alphabetSize_;
    std::int32_t size_;
    std::array<std::int16_t, 256> codeOfByte_;
    std::array<std::uint8_t, 256> byteOfCode_{};
    // The column of each byte of the alphabet, its place there times kMaxEntries.
    std::array<std::uint32_t, 256> columnOfByte_;
    // The start of each byte's column in table_, so that a lookup's address is the prefix
    // plus a value that does not wait on it.
    std::array<const std::uint16_t*, 256> columnStart_;
    std::vector<std::uint16_t> table_;
    // The slot each entry is filed in, by code; kNoKey for none.
    std::array<std::uint32_t, kMaxEntries> keys_;
    // The entry appended right after the last reset, while its prefix is not an entry: its
    // code, last byte and prefix (removed by the reset), and the key of the next prefix of
    // that prefix to come back, kNoKey when none is awaited.
    std::int32_t orphan_ = 0;
    std::uint8_t orphanByte_ = 0;
    std::string orphanPrefix_;
    std::size_t watchLength_ = 0;
    std::uint32_t watchKey_ = kNoKey;
    // The entries c, cc, ccc, ... of each byte c as far as known (entries[1] on), made
    // anew once generation, the number of resets, has moved on; only when runs are met.
    struct RunChain {
        std::uint32_t generation = ~std::uint32_t{0};
        std::uint32_t length = 0;
        std::array<std::uint16_t, kMaxEntries + 2> entries;
    };
    std::uint32_t generation_ = 0;
    std::unique_ptr<std::array<RunChain, 256>> runs_;
};

std::uint64_t Load64(const std::uint8_t* p)
{
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    return word;
}

// Eight bytes of b.
std::uint64_t Repeated(std::uint8_t b) { return b * 0x0101010101010101ULL; }

// The number of bytes equal to b at the start of [at, end).
std::size_t RunLength(const std::uint8_t* at, const std::uint8_t* end, std::uint8_t b)
{
    const std::uint8_t* p = at;
    while (end - p >= 8 && Load64(p) == Repeated(b))
        p += 8;
    while (p < end && *p == b)
        ++p;
    return static_cast<std::size_t>(p - at);
}

// Where a walk of common steps stopped: the first byte not taken, the prefix before it and
// the number of entries.
struct Walk {
    const std::uint8_t* at;
    std::uint32_t prefix;
    std::uint32_t size;
    bool run; // stopped at a run: the prefix is the byte before at, and 8 more of it follow
};

// Takes the bytes from at to end while each one either extends the prefix or ends it with
// the common step (the pair filed as the next entry, the byte the next prefix), and stops
// at the watched key or a byte outside the alphabet; with kStopAtRuns also when a byte that
// ends a prefix is followed by 8 more of it before end. REQUIRES size + (end - at) < Limit
// and <= the bound of the code width, so that no reset or wider code falls due.
//
// A slot holds the prefix that follows in either case (the entry, or the byte's own code),
// so that each byte waits on one lookup and nothing else, and no branch depends on the data:
// an end of prefix is as hard to foresee as the data. The codes to write are the prefixes of
// the new entries, read off their keys afterwards.
template <bool kStopAtRuns>
Walk WalkCommonSteps(const std::uint8_t* at, const std::uint8_t* end, std::uint32_t prefix,
                     std::uint32_t size, EncoderDictionary& dict)
{
    std::uint16_t* const table = dict.table_.data();
    std::uint32_t* const keys = dict.keys_.data();
    const std::uint32_t* const columnOfByte = dict.columnOfByte_.data();
    const auto alphabetSize = static_cast<std::uint32_t>(dict.alphabetSize_);
    const std::uint16_t* const* const columnStart = dict.columnStart_.data();
    // Takes the byte at `at`; 1 when it ends the prefix, 0 when it extends it, and kMark at
    // a mark, leaving everything as it was.
    constexpr std::uint32_t kMark = 2;
    const auto step = [&](const std::uint8_t* at) -> std::uint32_t {
        const std::uint32_t key = columnOfByte[*at] | prefix;
        const std::uint32_t slot = columnStart[*at][prefix];
        if (slot >= kMaxEntries)
            return kMark;
        const std::uint32_t ends = slot < alphabetSize;
        // Past a prefix that goes on, both stores are harmless: the slot keeps its value,
        // and the key lands in the next entry's place, written again when it is made. The
        // mask keeps the compiler from branching on ends.
        const std::uint32_t endsMask = 0u - ends;
        table[key] = static_cast<std::uint16_t>(slot ^ ((slot ^ size) & endsMask));
        keys[size] = key;
        size += ends;
        prefix = slot;
        return ends;
    };
    if constexpr (kStopAtRuns) {
        // Only where the 8 bytes after a byte are within the stretch.
        const std::uint8_t* const checkedEnd = end - std::min<std::ptrdiff_t>(end - at, 8);
        for (; at < checkedEnd; ++at) {
            const std::uint32_t ends = step(at);
            if (ends == kMark)
                return {at, prefix, size, false};
            if (ends & static_cast<std::uint32_t>(Load64(at + 1) == Repeated(*at)))
                return {at + 1, prefix, size, true};
        }
    }
    for (; at < end; ++at)
        if (step(at) == kMark)
            break;
    return {at, prefix, size, false};
}

// The alphabet of data met piece by piece: a one-byte entry for each byte value at its first
// appearance.
class AlphabetScan {
public:
    explicit AlphabetScan(TCaseStringList& alphabet) : items_(alphabet.Items())
    {
        unmet_.fill(1);
        items_.clear();
    }

    void Add(std::span<const std::uint8_t> data)
    {
        // Blocks of bytes are first only checked for a byte not met before (loads, no branch
        // per byte); the rare block that has one is walked in order. Once all 256 values are
        // met the rest cannot change the alphabet.
        constexpr std::size_t kBlock = 64;
        for (std::size_t at = 0; at < data.size() && items_.size() < 256; at += kBlock) {
            const std::span<const std::uint8_t> block = data.subspan(at, std::min(kBlock, data.size() - at));
            if (!HasUnmet(block))
                continue;
            for (const std::uint8_t b : block) {
                if (unmet_[b]) {
                    unmet_[b] = 0;
                    items_.emplace_back(1, static_cast<char>(b));
                }
            }
        }
    }

    bool Full() const { return items_.size() >= 256; }

private:
    bool HasUnmet(std::span<const std::uint8_t> block) const
    {
        const std::uint8_t* in = block.data();
        const std::size_t n = block.size();
        unsigned any = 0;
        unsigned other = 0;
        std::size_t i = 0;
        // Eight bytes a load, in two independent chains.
        for (; i + 8 <= n; i += 8) {
            std::uint64_t word;
            std::memcpy(&word, in + i, 8);
            any |= unmet_[word & 0xFF] | unmet_[word >> 8 & 0xFF] | unmet_[word >> 16 & 0xFF] | unmet_[word >> 24 & 0xFF];
            other |= unmet_[word >> 32 & 0xFF] | unmet_[word >> 40 & 0xFF] | unmet_[word >> 48 & 0xFF] | unmet_[word >> 56];
        }
        for (; i < n; ++i)
            any |= unmet_[in[i]];
        return (any | other) != 0;
    }

    std::array<std::uint8_t, 256> unmet_;
    std::vector<std::string>& items_;
};

// The encoder over a source read in pieces: once for the alphabet (unless the full one is
// asked for), once for the codes. A prefix goes on from one piece into the next.
template <class Sink>
void EncodeInto(Sink& sink, LZWTables& tables, PieceSource& source,
                std::int32_t& SymbolCount, std::int32_t& DictSize, std::int32_t& FirstWidth,
                std::int32_t& CodeWidth, std::int32_t Limit, const ProgressCallback& scanProgress,
                const ProgressCallback& progress)
{
    if (Limit > kLZWLimit)
        throw std::invalid_argument("LZWEncode: the dictionary limit exceeds 512");

    AlphabetScan scan(tables.Alphabet);
    std::int64_t total = source.ExpectedSize();
    const bool scanned = SymbolCount < 256; // else every byte value is in the alphabet
    if (scanned) {
        // Pieces may be large (a whole buffer is one): they are scanned a MiB at a time, so
        // that the reports come as often as for a file read in small pieces.
        constexpr std::size_t kStretch = std::size_t{1} << 20;
        const std::int64_t expected = std::max<std::int64_t>(source.ExpectedSize(), 0);
        ProgressStepper stepper(scanProgress, expected);
        total = 0;
        source.Rewind();
        for (std::span<const std::uint8_t> piece = source.Next(); !piece.empty(); piece = source.Next()) {
            for (std::size_t at = 0; at < piece.size() && !scan.Full(); at += kStretch) {
                const std::span<const std::uint8_t> stretch = piece.subspan(at, std::min(kStretch, piece.size() - at));
                scan.Add(stretch);
                stepper.Advance(std::min(total + static_cast<std::int64_t>(at + stretch.size()), expected));
            }
            total += static_cast<std::int64_t>(piece.size());
            // All 256 values met, the rest cannot change the alphabet: a source that knows its
            // size need not be read to the end.
            if (scan.Full() && source.ExpectedSize() >= 0) {
                total = source.ExpectedSize();
                break;
            }
        }
        ReportProgress(scanProgress, total, total);
    }
    if (total > std::numeric_limits<std::int32_t>::max())
        throw CoreError(CoreErrorKind::TooLarge, kDataTooLargeMessage);
    const std::int32_t found = tables.Alphabet.Count();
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

    // The second pass must give the bytes the first found: a byte outside the alphabet has no
    // code. Its lookups find the stray mark.
    source.Rewind();
    std::span<const std::uint8_t> piece = source.Next();
    std::int64_t read = static_cast<std::int64_t>(piece.size());
    const auto nextPiece = [&] {
        piece = source.Next();
        read += static_cast<std::int64_t>(piece.size());
        if (read > std::numeric_limits<std::int32_t>::max())
            throw CoreError(CoreErrorKind::TooLarge, kDataTooLargeMessage);
        return !piece.empty();
    };
    if (piece.empty()) {
        if (total != 0 && scanned)
            throw CoreError(CoreErrorKind::SourceChanged, kSourceChangedMessage);
        DictSize = tables.Dictionary.Count();
        return;
    }

    EncoderDictionary dict(tables.Alphabet);
    ProgressStepper stepper(progress, std::max<std::int64_t>(total, 1));
    std::int64_t n = static_cast<std::int64_t>(piece.size());
    std::int64_t base = 0; // source bytes before the piece at hand
    // The reset marker is the largest signed 32-bit value: all ones at any width up to 31.
    auto ones = [](std::int32_t w) { return static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max()) >> (31 - w); };
    // A data code may never read like the reset code: at width 9, 511 would.
    auto resetLike = [](std::int32_t w) { return w == 9 ? std::uint32_t{511} : ~std::uint32_t{0}; };
    std::uint32_t lookalike = resetLike(width);
    // Digits are the lowest width bits of a code (a first width given too small drops some).
    std::uint32_t mask = ones(width);

    try {
        const std::int16_t* codeOfByte = dict.codeOfByte_.data();
        std::uint16_t* table = dict.table_.data();
        const std::uint32_t* columnOfByte = dict.columnOfByte_.data();
        std::uint32_t* keys = dict.keys_.data();
        const std::uint8_t* in = piece.data();
        std::int32_t p = codeOfByte[in[0]];
        if (p == kNone)
            throw CoreError(CoreErrorKind::SourceChanged, kSourceChangedMessage);
        // Limit - 1 overflows for the smallest limit, at the first code that is not the last.
        if ((n >= 2 || total >= 2) && Limit == std::numeric_limits<std::int32_t>::min()) {
            sink.Put(static_cast<std::uint32_t>(p) & mask, width);
            throw CoreError(kIntOverflowMessage);
        }
        const std::int64_t resetSize = static_cast<std::int64_t>(Limit) - 1;
        std::int64_t i = 1;

        auto put = [&](std::int32_t code) {
            const std::uint32_t digits = static_cast<std::uint32_t>(code) & mask;
            if (digits == lookalike)
                throw CoreError(kUnexpectedResetMessage);
            sink.Put(digits, width);
        };
        // The step for the byte c = in[at] that ends the prefix p (p + c is no entry): write p,
        // reset the dictionary when it is full, append p + c, widen the codes when the
        // dictionary outgrows them. Returns the next prefix, c (every byte is in the alphabet,
        // so a one-byte prefix is an entry). Takes and gives values, so that the loop's own
        // variables can stay in registers.
        auto endPrefix = [&](std::int32_t p, std::int64_t at) {
            put(p);
            stepper.Advance(base + at + 1);
            if (dict.Size() >= resetSize) {
                dict.Reset();
                sink.Put(mask, width);
            }
            dict.Append(p, in[at]);
            if (dict.Size() > bound) {
                bound *= 2;
                ++width;
                lookalike = resetLike(width);
                mask = ones(width);
            }
            return static_cast<std::int32_t>(codeOfByte[in[at]]);
        };

        const std::int64_t step = std::max<std::int64_t>(total / 256, 1);
        std::int64_t progressAt = step;
        std::int64_t rareSize = std::min(resetSize, bound);
        std::uint32_t watchKey = dict.watchKey_;
        // The entry count lives in a local, so that the table stores can't make the compiler
        // reload it; dict.size_ is still kept current for a way out by an exception.
        std::int32_t size = dict.size_;
        // Runs are looked for only where entries are long: elsewhere the check costs more
        // than it saves. Measured over stretches of data, by the codes made there.
        constexpr std::int64_t kMeasureStretch = 64 * 1024;
        constexpr std::int64_t kLongEntryBytes = 4;
        bool watchRuns = false;
        std::int64_t measuredFrom = 0;
        std::int64_t measuredCodes = 0;
        for (;;) {
            // The common steps in stretches: no reset or wider code can fall due within one,
            // as each byte adds at most an entry. The codes are read off the new entries' keys.
            for (;;) {
                const std::int64_t stretchEnd = std::min({n, i + (rareSize - size), progressAt - 1});
                if (stretchEnd <= i)
                    break;
                if (base + i - measuredFrom >= kMeasureStretch) {
                    watchRuns = base + i - measuredFrom >= kLongEntryBytes * measuredCodes;
                    measuredFrom = base + i;
                    measuredCodes = 0;
                }
                const auto from = static_cast<std::uint32_t>(p);
                const auto entries = static_cast<std::uint32_t>(size);
                const Walk walk = watchRuns ? WalkCommonSteps<true>(in + i, in + stretchEnd, from, entries, dict)
                                            : WalkCommonSteps<false>(in + i, in + stretchEnd, from, entries, dict);
                measuredCodes += walk.size - entries;
                // Each code is below its entry, so below rareSize - 1 <= mask: its digits are the
                // code itself, never all ones like the reset code.
                for (std::uint32_t k = entries; k < walk.size; ++k)
                    sink.Put(keys[k] & (kMaxEntries - 1), width);
                i = walk.at - in;
                p = static_cast<std::int32_t>(walk.prefix);
                size = static_cast<std::int32_t>(walk.size);
                dict.size_ = size;
                if (walk.run) {
                    // The prefix is the run's first byte: each prefix in the run is the longest
                    // entry of the byte that fits, and the byte after it makes a common step,
                    // until the run ends or a step needs more.
                    const std::uint8_t c = in[i - 1];
                    const std::int64_t runEnd = i + static_cast<std::int64_t>(RunLength(in + i, in + n, c));
                    for (;;) {
                        const auto [entry, length] = dict.RunEntry(c, static_cast<std::size_t>(runEnd - i));
                        p = static_cast<std::int32_t>(entry);
                        i += length - 1;
                        const std::uint32_t key = columnOfByte[c] | entry;
                        if (i == runEnd || size >= rareSize || key == watchKey || i + 1 >= progressAt)
                            break;
                        put(p);
                        dict.File(key, size);
                        dict.size_ = ++size;
                        p = codeOfByte[c];
                        ++i;
                        ++measuredCodes;
                    }
                    continue;
                }
                if (i < stretchEnd)
                    break; // at the watched key
            }
            // At the end of a piece, a step that needs more, or a progress report: extend the
            // prefix while prefix + c is an entry.
            std::uint32_t key = 0;
            std::uint32_t slot = 0;
            for (; i < n; ++i) {
                key = columnOfByte[in[i]] | static_cast<std::uint32_t>(p);
                slot = table[key];
                if (!dict.IsEntry(slot))
                    break;
                p = static_cast<std::int32_t>(slot);
            }
            if (i == n) {
                // The piece is used up inside a prefix: the next one goes on with it.
                if (!nextPiece())
                    break;
                base += n;
                progressAt -= n;
                in = piece.data();
                n = static_cast<std::int64_t>(piece.size());
                i = 0;
                continue;
            }
            if (slot == EncoderDictionary::kStray)
                throw CoreError(CoreErrorKind::SourceChanged, kSourceChangedMessage);
            if ((size >= rareSize) | (key == watchKey) | (i + 1 >= progressAt)) {
                if (i + 1 >= progressAt)
                    progressAt = i + 1 + step;
                p = endPrefix(p, i);
                size = dict.size_;
                rareSize = std::min(resetSize, bound);
                watchKey = dict.watchKey_;
            } else {
                // The common step: p + c just takes the free slot.
                put(p);
                dict.File(key, size);
                dict.size_ = ++size;
                p = codeOfByte[in[i]];
            }
            ++i;
        }
        put(p);
        stepper.Finish();
    } catch (...) {
        CodeWidth = width;
        dict.Materialize(tables.Alphabet, tables.Dictionary);
        throw;
    }
    // CodeWidth is set only here: through a reference it would cost a store per step.
    CodeWidth = width;
    dict.Materialize(tables.Alphabet, tables.Dictionary);
    DictSize = tables.Dictionary.Count();
}

} // namespace

std::int32_t ScanSymbols(LZWTables& tables, std::span<const std::uint8_t> input)
{
    AlphabetScan scan(tables.Alphabet);
    scan.Add(input);
    return tables.Alphabet.Count();
}

void LZWEncode(LZWTables& tables, std::span<const std::uint8_t> input, bool Dotted,
               std::int32_t& SymbolCount, std::int32_t& DictSize, std::int32_t& FirstWidth,
               std::int32_t& CodeWidth, std::int32_t Limit, std::string& Bits,
               const ProgressCallback& progress)
{
    TextSink sink(Dotted);
    SpanPieces source(input, std::max<std::size_t>(input.size(), 1));
    EncodeInto(sink, tables, source, SymbolCount, DictSize, FirstWidth, CodeWidth, Limit, {}, progress);
    Bits = std::move(sink.text_);
}

void LZWEncodePacked(LZWTables& tables, std::span<const std::uint8_t> input,
                     std::int32_t& SymbolCount, std::int32_t& DictSize, std::int32_t& FirstWidth,
                     std::int32_t& CodeWidth, std::int32_t Limit, PackedBits& bits,
                     const ProgressCallback& progress)
{
    PackedBits codes;
    // Room for 9-bit codes of one byte each and the reset codes among them.
    ReserveMore(codes.bytes, input.size() / 8 * 9 + input.size() / 128 + 64);
    codes.bitCount = LZWEncodePackedTo(
        tables, input, SymbolCount, DictSize, FirstWidth, CodeWidth, Limit,
        [&](std::span<const std::uint8_t> piece) { codes.bytes.insert(codes.bytes.end(), piece.begin(), piece.end()); },
        progress);
    bits = std::move(codes);
}

std::int64_t LZWEncodePackedTo(LZWTables& tables, std::span<const std::uint8_t> input,
                               std::int32_t& SymbolCount, std::int32_t& DictSize, std::int32_t& FirstWidth,
                               std::int32_t& CodeWidth, std::int32_t Limit, const ByteConsumer& deliver,
                               const ProgressCallback& progress)
{
    // Memory is scanned for the alphabet far faster than it is coded: only the codes report.
    SpanPieces source(input, std::max<std::size_t>(input.size(), 1));
    PackedSink sink(input.size(), deliver);
    EncodeInto(sink, tables, source, SymbolCount, DictSize, FirstWidth, CodeWidth, Limit, {}, progress);
    return sink.Finish();
}

std::int64_t LZWEncodePackedTo(LZWTables& tables, PieceSource& source, std::int32_t& SymbolCount,
                               std::int32_t& DictSize, std::int32_t& FirstWidth, std::int32_t& CodeWidth,
                               std::int32_t Limit, const ByteConsumer& deliver, const ProgressCallback& progress)
{
    PackedSink sink(static_cast<std::size_t>(std::max<std::int64_t>(source.ExpectedSize(), 0)), deliver);
    const bool twoPasses = SymbolCount < 256;
    EncodeInto(sink, tables, source, SymbolCount, DictSize, FirstWidth, CodeWidth, Limit,
               twoPasses ? HalfOf(progress, 0) : ProgressCallback{}, twoPasses ? HalfOf(progress, 1) : progress);
    return sink.Finish();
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
