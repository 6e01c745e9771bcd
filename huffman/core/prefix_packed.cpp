#include "huffman/core/prefix_packed.h"

#include "common/core/core_error.h"
#include "huffman/core/bits.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

// ---- coding -------------------------------------------------------------------------------

struct PackedEncoder::Code {
    std::uint64_t value = 0;
    int length = -1; // -1: longer than one write (or not a bit string); taken from the text
};

PackedEncoder::PackedEncoder(const PrefixCoderState& state, std::int64_t expectedBytes) : state_(state), codes_(256)
{
    for (int b = 0; b < 256; ++b) {
        const std::string& text = state.CodeTable[b];
        if (text.size() > static_cast<std::size_t>(BitWriter::kMaxWrite))
            continue;
        Code code;
        code.length = static_cast<int>(text.size());
        for (const char c : text) {
            if (c != '0' && c != '1') {
                code.length = -1;
                break;
            }
            code.value = code.value << 1 | static_cast<std::uint64_t>(c - '0');
        }
        codes_[b] = code;
    }
    if (expectedBytes < (std::int64_t{1} << 16))
        return;
    pairs_.resize(std::size_t{1} << 16);
    for (int a = 0; a < 256; ++a) {
        for (int b = 0; b < 256; ++b) {
            const Code& first = codes_[a];
            const Code& second = codes_[b];
            if (first.length < 0 || second.length < 0 || first.length + second.length > BitWriter::kMaxWrite ||
                first.length + second.length == 0 || state.SymbolCounts[a] == 0 || state.SymbolCounts[b] == 0)
                continue;
            const std::uint64_t value = first.value << second.length | second.value;
            // Index as the two bytes read in memory order, first byte low.
            pairs_[static_cast<std::size_t>(b) << 8 | static_cast<std::size_t>(a)] =
                value << 6 | static_cast<std::uint64_t>(first.length + second.length);
        }
    }
}

PackedEncoder::~PackedEncoder() = default;

void PackedEncoder::WriteCode(BitWriter& writer, std::uint8_t b)
{
    if (state_.SymbolCounts[b] == 0)
        metUncounted_ = true;
    if (codes_[b].length >= 0)
        writer.Write(codes_[b].value, codes_[b].length);
    else
        writer.WriteText(state_.CodeTable[b]);
}

void PackedEncoder::Append(std::span<const std::uint8_t> data, PackedBits& out, const ProgressCallback& progress)
{
    const std::uint64_t* const pairs = pairs_.data();
    BitWriter writer(out);
    ProgressStepper stepper(progress, static_cast<std::int64_t>(data.size()));
    if (pairs_.empty()) {
        for (const std::uint8_t b : data)
            WriteCode(writer, b);
        writer.Finish();
        stepper.Finish();
        return;
    }
    constexpr std::size_t kChunk = 1 << 16;
    for (std::size_t start = 0; start < data.size(); start += kChunk) {
        const std::size_t end = std::min(data.size(), start + kChunk);
        std::size_t i = start;
        // Four bytes per write when both pairs fit one write together (short codes), else two.
        for (; i + 4 <= end; i += 4) {
            const std::uint64_t first = pairs[std::size_t{data[i]} | std::size_t{data[i + 1]} << 8];
            const std::uint64_t second = pairs[std::size_t{data[i + 2]} | std::size_t{data[i + 3]} << 8];
            const int firstLength = static_cast<int>(first & 63u);
            const int secondLength = static_cast<int>(second & 63u);
            if (first != 0 && second != 0 && firstLength + secondLength <= BitWriter::kMaxWrite) {
                writer.Write((first >> 6) << secondLength | second >> 6, firstLength + secondLength);
                continue;
            }
            for (const std::size_t at : {i, i + 2}) {
                const std::uint64_t pair = at == i ? first : second;
                if (pair != 0) {
                    writer.Write(pair >> 6, static_cast<int>(pair & 63u));
                } else {
                    WriteCode(writer, data[at]);
                    WriteCode(writer, data[at + 1]);
                }
            }
        }
        for (; i + 2 <= end; i += 2) {
            const std::uint64_t pair = pairs[std::size_t{data[i]} | std::size_t{data[i + 1]} << 8];
            if (pair != 0) {
                writer.Write(pair >> 6, static_cast<int>(pair & 63u));
            } else {
                WriteCode(writer, data[i]);
                WriteCode(writer, data[i + 1]);
            }
        }
        for (; i < end; ++i)
            WriteCode(writer, data[i]);
        stepper.Advance(static_cast<std::int64_t>(end));
    }
    writer.Finish();
    stepper.Finish();
}

PackedBits EncodeByCodesPacked(const PrefixCoderState& state, std::span<const std::uint8_t> data,
                               const ProgressCallback& progress)
{
    // Reserve what the counted statistics predict when they describe this data; the writer
    // grows the buffer should the guess fall short.
    std::int64_t counted = 0;
    std::int64_t predictedBits = 0;
    for (int b = 0; b < 256; ++b) {
        counted += state.SymbolCounts[b];
        predictedBits += std::int64_t{state.SymbolCounts[b]} * static_cast<std::int64_t>(state.CodeTable[b].size());
    }
    PackedBits packed;
    ReserveMore(packed.bytes, static_cast<std::size_t>(
        (counted == static_cast<std::int64_t>(data.size()) ? predictedBits / 8 : static_cast<std::int64_t>(data.size())) +
        16));
    AppendCodesPacked(state, data, packed, progress);
    return packed;
}

void AppendCodesPacked(const PrefixCoderState& state, std::span<const std::uint8_t> data, PackedBits& out,
                       const ProgressCallback& progress)
{
    PackedEncoder(state, static_cast<std::int64_t>(data.size())).Append(data, out, progress);
}

// The decoding loop is made twice where the compiler can: for any x86-64 processor, and for
// those since 2013, whose shifts by a count in a register take one step instead of two or
// three (a lookup shifts twice); the loader picks the one the processor runs. What the loop
// calls must then be made into it, or it would run the plain form.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_ADDRESS__)
#define ZQ_FOR_EACH_PROCESSOR [[gnu::target_clones("arch=haswell", "default")]]
#define ZQ_ALWAYS_INLINE [[gnu::always_inline]] inline
#else
#define ZQ_FOR_EACH_PROCESSOR
#define ZQ_ALWAYS_INLINE inline
#endif

namespace {

// ---- decoding -----------------------------------------------------------------------------

// Lookup tables over a tree of at most 256 leaves. Table t belongs to one inner node and is
// indexed by the next width(t) bits; an entry lists the symbols (up to six) those bits
// complete one after another and how many bits that takes, or, when no symbol ends within
// them, which table continues after all width(t) bits. Data of short codes (runs, skewed
// text) thus yields several bytes per lookup.
//
// Entry layout: bits 0-5 bits used, alone there so that the decoder shifts by the entry itself
// (a shift takes its count from the lowest six bits); bits 8-55 the symbols, the first in the
// lowest byte, so that one 8-byte little-endian store of Symbols() writes them all (the count
// above them goes into a byte the next store overwrites); bits 56-63 the number of symbols.
// With no symbol, bits 8-23 hold the index of the next table, and bit 7 marks a broken path.
// The root table is always kRootWidth wide, so that its index is a shift by a constant.
class DecodeTables {
public:
    static constexpr int kRootWidth = 12;
    static constexpr int kSubWidth = 6;
    static constexpr int kMaxInnerNodes = 255;
    static constexpr int kMaxSymbols = 6;

    // False when the tree is too large for tables (more than 255 inner nodes). quick: the
    // data is short, and the tables had better cost little to make than much to use.
    bool Build(const TCodeNode* root, bool quick)
    {
        root_ = root;
        int inner = 0;
        int depth = 0;
        if (!Measure(root, inner, depth, shortest_))
            return false;
        subWidth_ = std::min(kSubWidth, depth);
        // For short data a shallow tree's root table is filled as wide as the tree is deep,
        // then each entry repeated for the bits after it. That entry holds the symbols of
        // only `depth` bits, though: text, whose tree is often 9 or 10 deep, would get little
        // more than one symbol a lookup out of it, where the whole width gives about two.
        const int rootWidth = quick ? std::min(kRootWidth, depth) : kRootWidth;
        TableFor(root, rootWidth);
        // Tables made while filling are appended and filled in turn.
        for (std::size_t t = 0; t < tables_.size(); ++t)
            Fill(t);
        if (rootWidth < kRootWidth) {
            // Every code ends within the root table: it is the only one.
            std::vector<std::uint64_t> wide(std::size_t{1} << kRootWidth);
            for (std::size_t pattern = 0; pattern < wide.size(); ++pattern)
                wide[pattern] = entries_[pattern >> (kRootWidth - rootWidth)];
            entries_ = std::move(wide);
            tables_[0].width = kRootWidth;
        }
        return true;
    }

    const std::uint64_t* Entries(std::size_t t) const { return entries_.data() + tables_[t].offset; }
    int Width(std::size_t t) const { return tables_[t].width; }
    const TCodeNode* Node(std::size_t t) const { return tables_[t].node; }
    // The length of the shortest code: no data holds more symbols than bits / Shortest().
    int Shortest() const { return shortest_; }

    static unsigned Count(std::uint64_t entry) { return static_cast<unsigned>(entry >> 56); }
    static unsigned Used(std::uint64_t entry) { return static_cast<unsigned>(entry) & 63u; }
    static std::uint64_t Symbols(std::uint64_t entry) { return entry >> 8; }
    static std::size_t NextTable(std::uint64_t entry) { return static_cast<std::size_t>(entry >> 8) & 0xFFFFu; }
    // A path through a missing child; the bit-by-bit walk reports it.
    static constexpr std::uint64_t kBrokenEntry = std::uint64_t{1} << 7;

private:
    struct Table {
        const TCodeNode* node;
        int width;
        std::size_t offset;
    };

    // Counts inner nodes and finds the depths of the deepest and the shallowest leaf, giving up
    // beyond kMaxInnerNodes.
    static bool Measure(const TCodeNode* root, int& inner, int& depth, int& shortest)
    {
        shortest = 1 << 30;
        std::vector<std::pair<const TCodeNode*, int>> stack{{root, 0}};
        while (!stack.empty()) {
            const auto [node, d] = stack.back();
            stack.pop_back();
            if (node->IsLeaf()) {
                depth = std::max(depth, d);
                shortest = std::min(shortest, d);
                continue;
            }
            if (++inner > kMaxInnerNodes)
                return false;
            for (const TCodeNode* child : {node->Left, node->Right})
                if (child)
                    stack.emplace_back(child, d + 1);
        }
        return true;
    }

    std::size_t TableFor(const TCodeNode* node, int width)
    {
        const auto [at, added] = indexOf_.try_emplace(node, tables_.size());
        if (!added)
            return at->second;
        tables_.push_back({node, width, entries_.size()});
        entries_.resize(entries_.size() + (std::size_t{1} << width));
        return tables_.size() - 1;
    }

    // Walks from node by the bits of pattern (width bits, first bit most significant),
    // starting at bit `from`. Returns the node reached and sets `used` to the bits taken: a
    // leaf as soon as one is reached, else the inner node after all bits. A missing child
    // (never made by a builder) yields null.
    static const TCodeNode* Walk(const TCodeNode* node, unsigned pattern, int width, int from, int& used)
    {
        int i = from;
        while (node && !node->IsLeaf() && i < width) {
            const unsigned bit = (pattern >> (width - 1 - i)) & 1u;
            node = bit ? node->Right : node->Left;
            ++i;
        }
        used = i;
        return node;
    }

    void Fill(std::size_t t)
    {
        const Table table = tables_[t];
        for (unsigned pattern = 0; pattern < (1u << table.width); ++pattern) {
            int used = 0;
            const TCodeNode* first = Walk(table.node, pattern, table.width, 0, used);
            std::uint64_t entry;
            if (first == nullptr) {
                entry = kBrokenEntry;
            } else if (!first->IsLeaf()) {
                entry = std::uint64_t{TableFor(first, subWidth_)} << 8;
            } else {
                entry = std::uint64_t{first->Symbol} << 8;
                unsigned count = 1;
                // Further whole codes within the same bits, from the root again.
                while (count < kMaxSymbols && used < table.width) {
                    int next = 0;
                    const TCodeNode* leaf = Walk(root_, pattern, table.width, used, next);
                    if (leaf == nullptr || !leaf->IsLeaf())
                        break;
                    entry |= std::uint64_t{leaf->Symbol} << (8 + 8 * count);
                    ++count;
                    used = next;
                }
                entry |= std::uint64_t(used) | std::uint64_t{count} << 56;
            }
            entries_[tables_[t].offset + pattern] = entry;
        }
    }

private:
    const TCodeNode* root_ = nullptr;
    int subWidth_ = 0;
    int shortest_ = 1;
    std::vector<Table> tables_;
    std::vector<std::uint64_t> entries_;
    std::unordered_map<const TCodeNode*, std::size_t> indexOf_;
};

// Decoded bytes are written straight into one buffer of about a MiB, which is handed whole to
// the consumer when full (no copy on the way), or appended to `out`, which is reserved once
// for the most symbols the data can hold and never zero-filled.
class ByteSink {
public:
    ByteSink(std::vector<std::uint8_t>& out, std::int64_t mostSymbols, const ByteConsumer* deliver)
        : out_(out), deliver_(deliver),
          size_(deliver ? kPiece : static_cast<std::size_t>(std::min<std::int64_t>(mostSymbols + 1, kPiece / 4)) + kMostRoom),
          buffer_(new std::uint8_t[size_])
    {
        if (!deliver)
            ReserveMore(out_, static_cast<std::size_t>(mostSymbols) + 1);
    }

    // Room for at least `count` bytes (at most kMostRoom) at the returned place;
    // Commit(end) keeps the bytes written up to end.
    std::uint8_t* Room(std::size_t count)
    {
        if (used_ + count > size_)
            Flush();
        return buffer_.get() + used_;
    }
    void Commit(const std::uint8_t* end) { used_ = static_cast<std::size_t>(end - buffer_.get()); }

    void Put(std::uint8_t a) { *Room(1) = a, ++used_; }

    // Hands the bytes written so far on.
    void Flush()
    {
        if (used_ == 0)
            return;
        if (deliver_)
            (*deliver_)(std::span<const std::uint8_t>(buffer_.get(), used_));
        else
            out_.insert(out_.end(), buffer_.get(), buffer_.get() + used_);
        used_ = 0;
    }

    static constexpr std::size_t kMostRoom = std::size_t{1} << 18;

private:
    static constexpr std::size_t kPiece = std::size_t{1} << 20;

    std::vector<std::uint8_t>& out_;
    const ByteConsumer* deliver_;
    std::size_t size_;
    std::unique_ptr<std::uint8_t[]> buffer_;
    std::size_t used_ = 0;
};

void StoreLittleEndian(std::uint8_t* p, std::uint64_t v)
{
#if defined(__GNUC__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    v = __builtin_bswap64(v);
#endif
    std::memcpy(p, &v, 8);
}

// Decodes one symbol bit by bit from node on; false (with the byte 0 written) when the bits
// end inside a code or the path leads through a missing child.
bool WalkSymbol(const TCodeNode* node, BitWindow& bits, ByteSink& sink)
{
    while (!node->IsLeaf()) {
        const TCodeNode* next = nullptr;
        if (bits.Reader().Remaining() > 0 || bits.Slide())
            next = bits.Reader().ReadBit() ? node->Right : node->Left;
        if (next == nullptr) {
            sink.Put(0);
            return false;
        }
        node = next;
    }
    sink.Put(node->Symbol);
    return true;
}

} // namespace

namespace {
DecodeOutcome DecodeInto(BitWindow& bits, std::int64_t bitCount, const TCodeNode* root, std::vector<std::uint8_t>& out,
                         const ByteConsumer* deliver, const ProgressCallback& progress);
} // namespace

DecodeOutcome DecodeByTreePacked(const PackedBits& bits, const TCodeNode* root, std::vector<std::uint8_t>& out,
                                 const ProgressCallback& progress)
{
    return DecodeByTreePacked(bits.bytes.data(), bits.bitCount, root, out, progress);
}

DecodeOutcome DecodeByTreePacked(const std::uint8_t* data, std::int64_t bitCount, const TCodeNode* root,
                                 std::vector<std::uint8_t>& out, const ProgressCallback& progress)
{
    BitWindow bits(data, bitCount);
    return DecodeInto(bits, bitCount, root, out, nullptr, progress);
}

DecodeOutcome DecodeByTreePackedTo(const std::uint8_t* data, std::int64_t bitCount, const TCodeNode* root,
                                   const ByteConsumer& deliver, const ProgressCallback& progress)
{
    std::vector<std::uint8_t> piece;
    BitWindow bits(data, bitCount);
    return DecodeInto(bits, bitCount, root, piece, &deliver, progress);
}

DecodeOutcome DecodeByTreePackedTo(std::span<const std::uint8_t> first, const ByteProducer& more, std::int64_t bitCount,
                                   const TCodeNode* root, const ByteConsumer& deliver, const ProgressCallback& progress)
{
    std::vector<std::uint8_t> piece;
    if (bitCount <= 0)
        return DecodeOutcome::Complete;
    BitWindow bits(first, more, bitCount);
    return DecodeInto(bits, bitCount, root, piece, &deliver, progress);
}

namespace {

// A one-symbol tree: every bit is the lone symbol's code, so bitCount copies of it. Bits
// coming in pieces are still read through, so that a block cut short is refused before
// anything is given.
void DecodeOneSymbol(BitWindow& bits, std::int64_t bitCount, std::uint8_t symbol, std::vector<std::uint8_t>& out,
                     const ByteConsumer* deliver)
{
    do {
        bits.Reader().Skip(bits.Reader().Remaining());
    } while (bits.Slide());
    if (!deliver) {
        ReserveMore(out, static_cast<std::size_t>(bitCount));
        out.insert(out.end(), static_cast<std::size_t>(bitCount), symbol);
        return;
    }
    const std::vector<std::uint8_t> piece(static_cast<std::size_t>(std::min<std::int64_t>(bitCount, 1 << 20)), symbol);
    for (std::int64_t left = bitCount; left > 0; left -= static_cast<std::int64_t>(piece.size()))
        (*deliver)(std::span(piece).first(
            static_cast<std::size_t>(std::min<std::int64_t>(left, static_cast<std::int64_t>(piece.size())))));
}

// The common case, codes that end within the root table, decoded in rounds of four root
// lookups with no count of bits left to test. Sixteen bytes loaded at the round's first byte
// hold the 64 bits the round looks at and the 64 after its last code (a round starts at most
// 7 bits into its first byte and takes at most 4 x 12 bits), so the window for the next round
// is made from words loaded while this round's lookups run: the only chain from one round to
// the next is the lookups' own (lookup, shift by the bits used, lookup).
// Decodes from the reader's position while a round's sixteen bytes lie within the reader's
// whole bytes, up to about `budget` bytes, and moves the reader past the codes decoded.
// Stops early, at the start of the code, at a code that needs a further table.
inline void TakeRootRun(BitReader& reader, const std::uint64_t* rootEntries, ByteSink& sink, std::int64_t budget)
{
    constexpr int kRootShift = 64 - DecodeTables::kRootWidth;
    const std::int64_t start = reader.Position();
    const std::int64_t wholeBytes = reader.BitCount() / 8;
    const std::int64_t lastByte = std::min(wholeBytes - 16, (start >> 3) + budget);
    if ((start >> 3) > lastByte)
        return;
    const std::uint8_t* const data = reader.Data();
    const std::uint8_t* at = data + (start >> 3);
    const std::uint8_t* const last = data + lastByte;
    unsigned offset = static_cast<unsigned>(start & 7); // bits of *at already taken
    std::uint8_t* const first = sink.Room(ByteSink::kMostRoom);
    std::uint8_t* to = first;
    // Each round advances `to` by at most 4 x 6 and stores at most 8 bytes past that.
    const std::uint8_t* const toLast = first + ByteSink::kMostRoom - 32;
    std::uint64_t window = BitReader::LoadBigEndian(at) << offset | (BitReader::LoadBigEndian(at + 8) >> 1) >> (63 - offset);
    std::int64_t stoppedAt = -1;
    while (at <= last && to <= toLast) {
        const std::uint64_t high = BitReader::LoadBigEndian(at);
        const std::uint64_t low = BitReader::LoadBigEndian(at + 8);
        unsigned taken = offset; // bits of the sixteen bytes taken
        for (int lookup = 0; lookup < 4; ++lookup) {
            const std::uint64_t entry = rootEntries[window >> kRootShift];
            if (DecodeTables::Count(entry) == 0) {
                stoppedAt = (at - data) * 8 + taken;
                break;
            }
            StoreLittleEndian(to, DecodeTables::Symbols(entry));
            to += DecodeTables::Count(entry);
            window <<= entry & 63u;
            taken += DecodeTables::Used(entry);
        }
        if (stoppedAt >= 0)
            break;
        // taken <= 7 + 48: the window stays within the sixteen bytes.
        window = high << taken | (low >> 1) >> (63 - taken);
        at += taken >> 3;
        offset = taken & 7;
    }
    sink.Commit(to);
    reader.Skip((stoppedAt >= 0 ? stoppedAt : (at - data) * 8 + offset) - start);
}

// Where the table lookups stand between rounds: the table of the code begun (0, the root,
// between codes), its entries and width, and whether a path through a missing child was met.
struct TablePlace {
    std::size_t t;
    const std::uint64_t* entries;
    int width;
    bool broken;
};

// Lookups through every table in the next 56 bits, as many as fit whole, from place on.
// REQUIRES 64 bits or more at hand.
inline void TakeTableRound(BitReader& reader, const DecodeTables& tables, TablePlace& place, ByteSink& sink)
{
    const std::uint64_t* const rootEntries = tables.Entries(0);
    const int rootWidth = tables.Width(0);
    std::uint64_t window = reader.Peek(56) << 8; // 56 bits, left-aligned
    int available = 56;
    // Each symbol takes a bit at least; a lookup stores eight bytes.
    std::uint8_t* to = sink.Room(56 + 8);
    while (available >= place.width) {
        const std::uint64_t entry = place.entries[window >> (64 - place.width)];
        const unsigned symbols = DecodeTables::Count(entry);
        if (symbols == 0) {
            if (entry == DecodeTables::kBrokenEntry) {
                place.broken = true; // a missing child: the bit-by-bit walk stops there
                break;
            }
            window <<= place.width;
            available -= place.width;
            place.t = DecodeTables::NextTable(entry);
            place.entries = tables.Entries(place.t);
            place.width = tables.Width(place.t);
            continue;
        }
        StoreLittleEndian(to, DecodeTables::Symbols(entry));
        to += symbols;
        const unsigned used = DecodeTables::Used(entry);
        window <<= used;
        available -= static_cast<int>(used);
        place.t = 0;
        place.entries = rootEntries;
        place.width = rootWidth;
    }
    sink.Commit(to);
    reader.Skip(56 - available);
}

// The 64 bits from bit `pos` of data on, the first most significant. REQUIRES 16 bytes at
// data + pos / 8.
inline std::uint64_t WindowAt(const std::uint8_t* data, std::int64_t pos)
{
    const std::uint8_t* at = data + (pos >> 3);
    const unsigned offset = static_cast<unsigned>(pos & 7);
    return BitReader::LoadBigEndian(at) << offset | (BitReader::LoadBigEndian(at + 8) >> 1) >> (63 - offset);
}

// Decodes the code at pos (and any further whole codes its last table entry holds) through the
// tables, root first. Returns the position after them, or -1 at a path through a missing child.
// REQUIRES the code's bits and 16 bytes after them at hand.
inline std::int64_t TakeCodeByTables(const std::uint8_t* data, std::int64_t pos, const DecodeTables& tables,
                                     std::uint8_t*& to)
{
    const std::uint64_t* entries = tables.Entries(0);
    int width = tables.Width(0);
    for (;;) {
        const std::uint64_t entry = entries[WindowAt(data, pos) >> (64 - width)];
        if (DecodeTables::Count(entry) != 0) {
            StoreLittleEndian(to, DecodeTables::Symbols(entry));
            to += DecodeTables::Count(entry);
            return pos + DecodeTables::Used(entry);
        }
        if (entry == DecodeTables::kBrokenEntry)
            return -1;
        pos += width;
        const std::size_t next = DecodeTables::NextTable(entry);
        entries = tables.Entries(next);
        width = tables.Width(next);
    }
}

// Several stretches of the bits decoded at once. One code's place depends on the code before
// it, so a lone decoder waits on each lookup in turn; decoders started further on in the bits
// keep the processor busy meanwhile. Each later one starts on a guess (a byte boundary that
// may fall inside a code), but prefix codes fall into step after a few codes: a decoder, once
// past the start of the next one's stretch, walks on code by code until it stands where the
// next one began a lookup, and from there the next one's bytes are exactly the ones it would
// have made. When no such place comes within the next decoder's first lookups (codes of one
// length that the guess cuts across never fall into step), the bytes up to there are kept and
// decoding goes on from there.
class SplitDecoder {
public:
    // Three at once: with two the processor still waits on lookups, and a fourth finds no room
    // left to run in.
    static constexpr int kStretches = 3;

    SplitDecoder(const DecodeTables& tables, const TCodeNode* root) : tables_(tables), root_(root) {}

    // The longest stretch (bits) each decoder takes, so that the first one's bytes, with its
    // walk into the next stretch, fit ByteSink::kMostRoom, and each later one's its buffer.
    std::int64_t MostStretch() const
    {
        return std::min<std::int64_t>(std::int64_t{1} << 17, std::int64_t{ByteSink::kMostRoom / 4} * tables_.Shortest());
    }
    bool Enabled() const { return failures_ < kFailuresTolerated || failures_ <= 2 * successes_; }

    // Decodes about kStretches x stretch bits from the reader's position (between codes),
    // handing the bytes to sink in order, and moves the reader past the codes decoded. Stops
    // early, at the code's start, at a code through a missing child. REQUIRES the bits and 64
    // bytes after them within the reader's whole bytes, and stretch <= MostStretch().
    void Take(BitReader& reader, std::int64_t stretch, ByteSink& sink)
    {
        const std::uint8_t* const data = reader.Data();
        const std::int64_t start = reader.Position();
        const std::int64_t end = start + kStretches * stretch;
        const std::uint64_t* const root = tables_.Entries(0);

        std::array<Later, kStretches - 1>& later = later_;
        std::uint8_t* const firstTo = sink.Room(ByteSink::kMostRoom);
        Chain first{data, start, firstTo};
        const std::uint8_t* const firstLast = data + (((start + stretch) & ~std::int64_t{7}) >> 3);
        // The later decoders: each records its first lookups one at a time, then goes on in
        // rounds. One whose first lookups meet a missing child takes no part.
        int taking = kStretches - 1;
        for (int k = 0; k < kStretches - 1; ++k) {
            Later& next = later[k];
            next.chain.reset();
            const std::int64_t from = (start + (k + 1) * stretch) & ~std::int64_t{7};
            const std::int64_t to = k + 2 < kStretches ? (start + (k + 2) * stretch) & ~std::int64_t{7} : end;
            next.last = data + (to >> 3);
            next.bytes.resize(static_cast<std::size_t>((to - from + 64 * 8) / tables_.Shortest()) + 1024);
            std::uint8_t* out = next.bytes.data();
            const std::int64_t after = Record(data, from, to, out, next);
            if (after < 0) {
                taking = k;
                break;
            }
            next.chain.emplace(data, after, out);
        }

        // All decoders in rounds of four root lookups, side by side, each until it passes the
        // start of the next one's stretch (the last one, the end), then each alone.
        bool broken = false;
        std::array<bool, kStretches - 1> laterBroken{};
        bool together = true;
        while (together) {
            if (!first.Round(root) && !first.Deep(tables_)) {
                broken = true;
                break;
            }
            together = first.at <= firstLast;
            for (int k = 0; k < taking; ++k) {
                Chain& c = *later[k].chain;
                if (!c.Round(root) && !c.Deep(tables_)) {
                    laterBroken[k] = true;
                    together = false;
                }
                together = together && c.at <= later[k].last;
            }
        }
        while (!broken && first.at <= firstLast)
            if (!first.Round(root) && !first.Deep(tables_))
                broken = true;
        for (int k = 0; k < taking; ++k) {
            Chain& c = *later[k].chain;
            while (!laterBroken[k] && c.at <= later[k].last)
                if (!c.Round(root) && !c.Deep(tables_))
                    laterBroken[k] = true;
        }

        // Joined in order: each decoder walks on into the next one's stretch until in step.
        std::int64_t pos = first.Position();
        std::uint8_t* to = first.to;
        const std::uint8_t* toLast = firstTo + ByteSink::kMostRoom - 64;
        bool wasBroken = broken;
        if (taking == 0 && !broken)
            ++failures_;
        for (int k = 0; k < taking && !wasBroken; ++k) {
            std::size_t from = 0;
            if (!FallIntoStep(data, pos, to, toLast, later[k], from)) {
                if (k == 0)
                    ++failures_;
                break;
            }
            if (k == 0)
                ++successes_;
            sink.Commit(to);
            Chain& c = *later[k].chain;
            const auto count = static_cast<std::size_t>(c.to - later[k].bytes.data()) - from;
            // Room for these bytes and for the walk into the stretch after them.
            std::uint8_t* room = sink.Room(count + kWalkRoom);
            std::memcpy(room, later[k].bytes.data() + from, count);
            to = room + count;
            toLast = room + count + kWalkRoom - 64;
            pos = c.Position();
            wasBroken = laterBroken[k];
        }
        sink.Commit(to);
        reader.Skip(pos - start);
    }

private:
    static constexpr int kRecorded = 128;
    // The most bytes a walk into the next stretch can make: one a bit, over the bits of the
    // next decoder's recorded lookups (at most kRecorded x 12 bits), and a lookup's 8 stored.
    static constexpr std::size_t kWalkRoom = kRecorded * DecodeTables::kRootWidth * 2 + 64;
    // Falling out of step now and then (a long run of one short code that the guess cuts
    // across) costs little; codes that never fall into step stop the pairing.
    static constexpr int kFailuresTolerated = 8;

    // One decoder's place in the bits: the byte `at`, `offset` bits into it, and the 64 bits
    // from there, left-aligned.
    struct Chain {
        Chain(const std::uint8_t* bits, std::int64_t pos, std::uint8_t* out)
            : data(bits), at(bits + (pos >> 3)), offset(static_cast<unsigned>(pos & 7)), window(WindowAt(bits, pos)),
              to(out)
        {
        }
        std::int64_t Position() const { return (at - data) * 8 + offset; }
        void MoveTo(std::int64_t pos)
        {
            at = data + (pos >> 3);
            offset = static_cast<unsigned>(pos & 7);
            window = WindowAt(data, pos);
        }

        // Up to four root lookups (see TakeRootRun); false when it stopped at a code that
        // needs a further table.
        ZQ_ALWAYS_INLINE bool Round(const std::uint64_t* rootEntries)
        {
            const std::uint64_t high = BitReader::LoadBigEndian(at);
            const std::uint64_t low = BitReader::LoadBigEndian(at + 8);
            unsigned taken = offset;
            bool whole = true;
            for (int lookup = 0; lookup < 4; ++lookup) {
                const std::uint64_t entry = rootEntries[window >> (64 - DecodeTables::kRootWidth)];
                if (DecodeTables::Count(entry) == 0) {
                    whole = false;
                    break;
                }
                StoreLittleEndian(to, DecodeTables::Symbols(entry));
                to += DecodeTables::Count(entry);
                window <<= entry & 63u;
                taken += DecodeTables::Used(entry);
            }
            window = high << taken | (low >> 1) >> (63 - taken);
            at += taken >> 3;
            offset = taken & 7;
            return whole;
        }

        // The code that needs further tables; false at a missing child.
        bool Deep(const DecodeTables& tables)
        {
            const std::int64_t next = TakeCodeByTables(data, Position(), tables, to);
            if (next < 0)
                return false;
            MoveTo(next);
            return true;
        }

        const std::uint8_t* data;
        const std::uint8_t* at;
        unsigned offset;
        std::uint64_t window;
        std::uint8_t* to;
    };

    // A decoder started on a guess: its bytes, where it stops, and where its first lookups
    // began with how many bytes came before each.
    struct Later {
        std::vector<std::uint8_t> bytes;
        const std::uint8_t* last = nullptr;
        std::optional<Chain> chain;
        std::int64_t places[kRecorded];
        std::size_t bytesBefore[kRecorded];
        int recorded = 0;
    };

    // The decoder's first lookups one at a time (as far as `end`), noted in `later`. Returns
    // the position after them, -1 at a missing child.
    std::int64_t Record(const std::uint8_t* data, std::int64_t pos, std::int64_t end, std::uint8_t*& to,
                        Later& later) const
    {
        const std::uint8_t* const first = to;
        later.recorded = 0;
        for (int k = 0; k < kRecorded && pos <= end; ++k) {
            later.places[k] = pos;
            later.bytesBefore[k] = static_cast<std::size_t>(to - first);
            ++later.recorded;
            pos = TakeCodeByTables(data, pos, tables_, to);
            if (pos < 0)
                return -1;
        }
        return pos;
    }

    // Walks a decoder on from pos, code by code, until it stands where `later` began a
    // recorded lookup; then sets `from` to later's bytes before that lookup and returns true,
    // with pos and to after the walk's last code. False when it passes them all, meets a
    // missing child, or would write past toLast.
    bool FallIntoStep(const std::uint8_t* data, std::int64_t& pos, std::uint8_t*& to, const std::uint8_t* toLast,
                      const Later& later, std::size_t& from) const
    {
        int k = 0;
        for (;;) {
            while (k < later.recorded && later.places[k] < pos)
                ++k;
            if (k == later.recorded || to > toLast)
                return false;
            if (later.places[k] == pos) {
                from = later.bytesBefore[k];
                return true;
            }
            const TCodeNode* node = root_;
            std::int64_t at = pos;
            while (node && !node->IsLeaf()) {
                node = (data[at >> 3] >> (7 - (at & 7))) & 1u ? node->Right : node->Left;
                ++at;
            }
            if (node == nullptr)
                return false;
            *to++ = node->Symbol;
            pos = at;
        }
    }

    const DecodeTables& tables_;
    const TCodeNode* root_;
    std::array<Later, kStretches - 1> later_; // kept for their buffers
    int failures_ = 0;
    int successes_ = 0;
};

// Decodes by the tables while 64 bits or more are at hand, sliding the window along the bits.
// Returns the node where the bit-by-bit walk takes over: the root between codes, else the
// inner node of the table the last code stopped in.
const TCodeNode* DecodeByTables(BitWindow& bits, const DecodeTables& tables, ByteSink& sink, ProgressStepper& stepper)
{
    BitReader& reader = bits.Reader(); // the same reader, on the next bytes after each Slide
    const std::uint64_t* const rootEntries = tables.Entries(0);
    TablePlace place{0, rootEntries, tables.Width(0), false};
    SplitDecoder split(tables, tables.Node(0));
    do {
        while (!place.broken && reader.Remaining() >= 64) {
            if (place.t == 0) {
                // Several stretches at once where they fit the bits at hand, with room for
                // the longest code past them; one decoder on what is left.
                const std::int64_t room = (reader.BitCount() / 8 - 64 - 32) * 8 - reader.Position();
                const std::int64_t stretch = std::min(split.MostStretch(), room / SplitDecoder::kStretches);
                if (split.Enabled() && stretch >= (std::int64_t{1} << 12))
                    split.Take(reader, stretch, sink);
                else
                    TakeRootRun(reader, rootEntries, sink, std::int64_t{1} << 15);
                stepper.Advance(bits.Position());
                if (reader.Remaining() < 64)
                    break;
            }
            TakeTableRound(reader, tables, place, sink);
        }
    } while (!place.broken && bits.Slide());
    return tables.Node(place.t);
}

// Decodes the bits left symbol by symbol, the first from resumeAt on (the root, or an inner
// node a code stopped in), the rest from the root.
DecodeOutcome WalkRest(BitWindow& bits, const TCodeNode* root, const TCodeNode* resumeAt, ByteSink& sink,
                       ProgressStepper& stepper)
{
    const auto bitsLeft = [&] { return bits.Reader().Remaining() > 0 || bits.Slide(); };
    if (resumeAt == root && !bitsLeft())
        return DecodeOutcome::Complete;
    if (!WalkSymbol(resumeAt, bits, sink))
        return DecodeOutcome::StoppedInsideCode;
    while (bitsLeft()) {
        if (!WalkSymbol(root, bits, sink))
            return DecodeOutcome::StoppedInsideCode;
        stepper.Advance(bits.Position());
    }
    return DecodeOutcome::Complete;
}

DecodeOutcome DecodeInto(BitWindow& bits, std::int64_t bitCount, const TCodeNode* root, std::vector<std::uint8_t>& out,
                         const ByteConsumer* deliver, const ProgressCallback& progress)
{
    if (bitCount <= 0)
        return DecodeOutcome::Complete;
    if (root == nullptr)
        throw CoreError(CoreErrorKind::Damaged, kBadPackedTreeMessage);
    ProgressStepper stepper(progress, bitCount);
    if (root->IsLeaf()) {
        DecodeOneSymbol(bits, bitCount, root->Symbol, out, deliver);
        stepper.Finish();
        return DecodeOutcome::Complete;
    }
    // While 64 bits or more remain, codes are looked up in tables (when the tree is small
    // enough for them); the tail is walked bit by bit.
    DecodeTables tables;
    // Below 32 KiB of codes, filling the root table whole may take longer than it saves.
    const bool tablesBuilt = tables.Build(root, bitCount < (std::int64_t{1} << 18));
    ByteSink sink(out, bitCount / (tablesBuilt ? tables.Shortest() : 8), deliver);
    const TCodeNode* const resumeAt = tablesBuilt ? DecodeByTables(bits, tables, sink, stepper) : root;
    const DecodeOutcome outcome = WalkRest(bits, root, resumeAt, sink, stepper);
    sink.Flush();
    stepper.Finish();
    return outcome;
}

} // namespace
