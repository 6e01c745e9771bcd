#include "huffman/core/lzw_encoder.h"

#include "common/core/byte_buffer.h"
#include "common/core/core_error.h"
#include "huffman/core/bits.h"
#include "huffman/core/lzw_alphabet_scan.h"
#include "huffman/core/lzw_encoder_dictionary.h"
#include "huffman/core/prefix_stats.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

using lzw_encoding::EncoderDictionary;
using lzw_encoding::kMaxEntries;
using lzw_encoding::kNone;
using lzw_encoding::RunLength;
using lzw_encoding::Walk;
using lzw_encoding::WalkCommonSteps;

// Writes codes as text digits, optionally with dots between them, and records each code in
// a trace when given one. (A trace of its own sink type would be a third copy of the coding
// loop in this file, which makes the compiler inline less in the other two.)
class TextSink {
public:
    TextSink(bool dotted, std::span<const std::uint8_t> input, LZWTrace* trace)
        : dotted_(dotted), input_(input), trace_(trace)
    {
    }

    void Put(std::uint32_t value, std::int32_t width)
    {
        Write(value, width);
        if (trace_ != nullptr)
            trace_->Code(value, width);
    }

    // The reset code, which a trace tells from the others.
    void PutReset(std::uint32_t value, std::int32_t width)
    {
        Write(value, width);
        if (trace_ != nullptr)
            trace_->Reset(value, width);
    }

    void Begin(std::int32_t alphabetSize)
    {
        if (trace_ != nullptr)
            trace_->Begin(input_, alphabetSize);
    }

    std::string text_;

private:
    void Write(std::uint32_t value, std::int32_t width)
    {
        if (dotted_ && !text_.empty())
            text_.push_back('.');
        const std::size_t at = text_.size();
        text_.resize(at + static_cast<std::size_t>(width));
        char* digits = text_.data() + at;
        for (std::int32_t i = width - 1; i >= 0; --i, value >>= 1)
            digits[i] = static_cast<char>('0' + (value & 1u));
    }

    bool dotted_;
    std::span<const std::uint8_t> input_;
    LZWTrace* trace_;
};

// Writes codes as packed bits through the bit writer, which hands them on about every MiB.
class PackedSink {
public:
    PackedSink(std::size_t inputSize, const ByteConsumer& deliver)
        // Room for 9-bit codes of one byte each and the reset codes among them.
        : writer_(deliver, inputSize / 8 * 9 + inputSize / 128 + 64)
    {
    }

    // REQUIRES value < 2^width, width <= 31.
    void Put(std::uint32_t value, std::int32_t width) { writer_.Write(value, width); }
    void PutReset(std::uint32_t value, std::int32_t width) { writer_.Write(value, width); }
    void Begin(std::int32_t /*alphabetSize*/) {}

    // Hands on the last bytes, the partial one padded with zeros; returns the number of bits.
    std::int64_t Finish()
    {
        const std::int64_t bits = writer_.BitCount();
        writer_.Finish();
        return bits;
    }

private:
    BitWriter writer_;
};

// The first pass: the alphabet of the bytes a source gives, into alphabet. Returns the number
// of bytes to code: those scanned, or the source's size once all 256 values are met and the
// source knows it (the rest cannot change the alphabet, so it is not read).
std::int64_t ScanAlphabet(TCaseStringList& alphabet, PieceSource& source, const ProgressCallback& progress)
{
    // Pieces may be large (a whole buffer is one): they are scanned a MiB at a time, so that
    // the reports come as often as for a file read in small pieces.
    constexpr std::size_t kStretch = std::size_t{1} << 20;
    AlphabetScan scan(alphabet);
    const std::int64_t expected = std::max<std::int64_t>(source.ExpectedSize(), 0);
    ProgressStepper stepper(progress, expected);
    std::int64_t total = 0;
    source.Rewind();
    for (std::span<const std::uint8_t> piece = source.Next(); !piece.empty(); piece = source.Next()) {
        for (std::size_t at = 0; at < piece.size() && !scan.Full(); at += kStretch) {
            const std::span<const std::uint8_t> stretch = piece.subspan(at, std::min(kStretch, piece.size() - at));
            scan.Add(stretch);
            stepper.Advance(std::min(total + static_cast<std::int64_t>(at + stretch.size()), expected));
        }
        total += static_cast<std::int64_t>(piece.size());
        if (scan.Full() && source.ExpectedSize() >= 0) {
            total = source.ExpectedSize();
            break;
        }
    }
    ReportProgress(progress, total, total);
    return total;
}

// Settles the alphabet and the first dictionary as LZWEncode describes: the full alphabet
// when SymbolCount asks for it, else the scanned one; SymbolCount and DictSize filled in
// where they are negative.
void SetUpTables(LZWTables& tables, std::int32_t& SymbolCount, std::int32_t& DictSize)
{
    if (SymbolCount < 0)
        SymbolCount = tables.Alphabet.Count();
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
}

// The width of the codes and what follows from it. Invariant: bound == 2^width; mask holds
// the lowest width bits (a code's digits; a first width given too small drops some), which
// are also the reset code, the largest signed 32-bit value cut to the width.
struct CodeWidths {
    std::int32_t width;
    std::int64_t bound;
    std::uint32_t mask;
    std::uint32_t lookalike; // a data code that would read like the reset code, if any

    // The smallest width w >= 1 with 2^w > dictSize. Throws CoreError(kIntOverflowMessage)
    // past 2^30.
    static CodeWidths For(std::int32_t dictSize)
    {
        CodeWidths w{1, 2, 0, 0};
        while (dictSize >= w.bound) {
            if (w.bound > std::numeric_limits<std::int32_t>::max() / 2)
                throw CoreError(kIntOverflowMessage);
            w.bound *= 2;
            ++w.width;
        }
        w.Settle();
        return w;
    }

    // One digit more, as the dictionary has outgrown the width.
    void Widen()
    {
        bound *= 2;
        ++width;
        Settle();
    }

private:
    void Settle()
    {
        mask = static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max()) >> (31 - width);
        // At width 9, 511 is the reset code with the limit 512; no other width has a lookalike.
        lookalike = width == 9 ? std::uint32_t{511} : ~std::uint32_t{0};
    }
};

// The second pass: the codes of the bytes source gives, from its first piece on, into sink.
// dict holds the alphabet; widths those of the first code. total is the size the first pass
// found (for progress and the overflow of the smallest limit). On return, or on a failure,
// widths holds the width at that point and dict the dictionary.
//
// The loop keeps its state in locals, so that the table stores cannot make the compiler
// reload it; its steps are lambdas over those locals, which the compiler inlines.
template <class Sink>
void CodeSource(Sink& sink, EncoderDictionary& dict, PieceSource& source, std::span<const std::uint8_t> piece,
                std::int64_t total, std::int32_t Limit, CodeWidths& widths, const ProgressCallback& progress)
{
    ProgressStepper stepper(progress, std::max<std::int64_t>(total, 1));
    std::int64_t read = static_cast<std::int64_t>(piece.size());
    std::int64_t n = read;
    std::int64_t base = 0; // source bytes before the piece at hand
    const std::int16_t* const codeOfByte = dict.codeOfByte_.data();
    std::uint16_t* const table = dict.table_.data();
    const std::uint32_t* const columnOfByte = dict.columnOfByte_.data();
    std::uint32_t* const keys = dict.keys_.data();
    const std::uint8_t* in = piece.data();
    std::int32_t p = codeOfByte[in[0]];
    // The second pass must give the bytes the first found: a byte outside the alphabet has no
    // code. Its lookups find the stray mark.
    if (p == kNone)
        throw CoreError(CoreErrorKind::SourceChanged, kSourceChangedMessage);
    // The widths the loop reads at every code, in locals (byte stores may alias widths).
    std::int32_t width = widths.width;
    std::uint32_t mask = widths.mask;
    std::uint32_t lookalike = widths.lookalike;
    // Limit - 1 overflows for the smallest limit, at the first code that is not the last.
    if ((n >= 2 || total >= 2) && Limit == std::numeric_limits<std::int32_t>::min()) {
        sink.Put(static_cast<std::uint32_t>(p) & mask, width);
        throw CoreError(kIntOverflowMessage);
    }
    const std::int64_t resetSize = static_cast<std::int64_t>(Limit) - 1;
    std::int64_t i = 1;

    // Writes the code of an entry, never one that reads like the reset code.
    auto put = [&](std::int32_t code) {
        const std::uint32_t digits = static_cast<std::uint32_t>(code) & mask;
        if (digits == lookalike)
            throw CoreError(kUnexpectedResetMessage);
        sink.Put(digits, width);
    };
    // The step for the byte c = in[at] that ends the prefix (prefix + c is no entry): write
    // the prefix, reset the dictionary when it is full, append prefix + c, widen the codes
    // when the dictionary outgrows them. Returns the next prefix, c (every byte is in the
    // alphabet, so a one-byte prefix is an entry). Takes and gives values, so that the loop's
    // own variables can stay in registers.
    auto endPrefix = [&](std::int32_t prefix, std::int64_t at) {
        put(prefix);
        stepper.Advance(base + at + 1);
        if (dict.Size() >= resetSize) {
            dict.Reset();
            sink.PutReset(mask, width);
        }
        dict.Append(prefix, in[at]);
        if (dict.Size() > widths.bound) {
            widths.Widen();
            width = widths.width;
            mask = widths.mask;
            lookalike = widths.lookalike;
        }
        return static_cast<std::int32_t>(codeOfByte[in[at]]);
    };
    // Moves on to the next piece of the source; false at its end.
    auto nextPiece = [&] {
        piece = source.Next();
        read += static_cast<std::int64_t>(piece.size());
        if (read > std::numeric_limits<std::int32_t>::max())
            throw CoreError(CoreErrorKind::TooLarge, kDataTooLargeMessage);
        return !piece.empty();
    };

    const std::int64_t step = std::max<std::int64_t>(total / 256, 1);
    std::int64_t progressAt = step;
    std::int64_t rareSize = std::min(resetSize, widths.bound);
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

    // At a run of the byte before i, the prefix being its first byte: each prefix in the run
    // is the longest entry of the byte that fits, and the byte after it makes a common step,
    // until the run ends or a step needs more.
    auto followRun = [&] {
        const std::uint8_t c = in[i - 1];
        const std::int64_t runEnd = i + static_cast<std::int64_t>(RunLength(in + i, in + n, c));
        for (;;) {
            const auto [entry, length] = dict.RunEntry(c, static_cast<std::size_t>(runEnd - i));
            p = static_cast<std::int32_t>(entry);
            i += length - 1;
            const std::uint32_t key = columnOfByte[c] | entry;
            if (i == runEnd || size >= rareSize || key == watchKey || i + 1 >= progressAt)
                return;
            put(p);
            dict.File(key, size);
            dict.size_ = ++size;
            p = codeOfByte[c];
            ++i;
            ++measuredCodes;
        }
    };
    // The common steps in stretches: no reset or wider code can fall due within one, as each
    // byte adds at most an entry. The codes are read off the new entries' keys. Stops where a
    // step needs more: at the end of the piece, a rare step, the watched key or a report.
    auto takeCommonStretches = [&] {
        for (;;) {
            const std::int64_t stretchEnd = std::min({n, i + (rareSize - size), progressAt - 1});
            if (stretchEnd <= i)
                return;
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
            if (walk.run)
                followRun();
            else if (i < stretchEnd)
                return; // at the watched key
        }
    };

    for (;;) {
        takeCommonStretches();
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
            rareSize = std::min(resetSize, widths.bound);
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
}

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

    const bool scanned = SymbolCount < 256; // else every byte value is in the alphabet
    const std::int64_t total = scanned ? ScanAlphabet(tables.Alphabet, source, scanProgress) : source.ExpectedSize();
    if (total > std::numeric_limits<std::int32_t>::max())
        throw CoreError(CoreErrorKind::TooLarge, kDataTooLargeMessage);
    SetUpTables(tables, SymbolCount, DictSize);
    CodeWidths widths = CodeWidths::For(DictSize);
    FirstWidth = widths.width;
    CodeWidth = widths.width;
    sink.Begin(tables.Alphabet.Count());

    source.Rewind();
    const std::span<const std::uint8_t> piece = source.Next();
    if (piece.empty()) {
        if (total != 0 && scanned)
            throw CoreError(CoreErrorKind::SourceChanged, kSourceChangedMessage);
        DictSize = tables.Dictionary.Count();
        return;
    }
    EncoderDictionary dict(tables.Alphabet);
    try {
        CodeSource(sink, dict, source, piece, total, Limit, widths, progress);
    } catch (...) {
        CodeWidth = widths.width;
        dict.Materialize(tables.Alphabet, tables.Dictionary);
        throw;
    }
    CodeWidth = widths.width;
    dict.Materialize(tables.Alphabet, tables.Dictionary);
    DictSize = tables.Dictionary.Count();
}

} // namespace

void LZWEncode(LZWTables& tables, std::span<const std::uint8_t> input, bool Dotted,
               std::int32_t& SymbolCount, std::int32_t& DictSize, std::int32_t& FirstWidth,
               std::int32_t& CodeWidth, std::int32_t Limit, std::string& Bits,
               const ProgressCallback& progress, LZWTrace* trace)
{
    TextSink sink(Dotted, input, trace);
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
