#pragma once
// The LZW encoder's dictionary in its working form, and its fast walk over the input: the
// encoder's own business (lzw_encoder.cpp), apart from the encoder's loop so that each reads
// alone. The dictionary as strings, which the window lists, is TCaseStringList (lzw_tables.h).

#include "huffman/core/lzw_tables.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace lzw_encoding {

constexpr std::int16_t kNone = -1;

// Prefix codes stay below kLZWLimit: with Limit <= kLZWLimit the dictionary never holds more
// than max(Limit - 1, alphabet size + 1) <= 511 entries.
constexpr std::int32_t kMaxEntries = kLZWLimit;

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

inline std::uint64_t Load64(const std::uint8_t* p)
{
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    return word;
}

// Eight bytes of b.
inline std::uint64_t Repeated(std::uint8_t b) { return b * 0x0101010101010101ULL; }

// The number of bytes equal to b at the start of [at, end).
inline std::size_t RunLength(const std::uint8_t* at, const std::uint8_t* end, std::uint8_t b)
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
    // Takes the byte at `byte`; 1 when it ends the prefix, 0 when it extends it, and kMark at
    // a mark, leaving everything as it was.
    constexpr std::uint32_t kMark = 2;
    const auto step = [&](const std::uint8_t* byte) -> std::uint32_t {
        const std::uint32_t key = columnOfByte[*byte] | prefix;
        const std::uint32_t slot = columnStart[*byte][prefix];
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

} // namespace lzw_encoding
