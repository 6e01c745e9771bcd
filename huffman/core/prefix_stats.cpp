#include "huffman/core/prefix_stats.h"

#include "common/core/core_error.h"

#include <algorithm>
#include <cmath>
#include <limits>

void ByteCounts::Add(std::span<const std::uint8_t> data)
{
    if (static_cast<std::int64_t>(data.size()) > std::numeric_limits<std::int32_t>::max() - total_)
        throw CoreError(CoreErrorKind::TooLarge, kDataTooLargeMessage);
    // Four partial tables let consecutive equal bytes update different counters, which keeps
    // long runs from stalling on one memory location.
    std::uint32_t partial[4][256] = {};
    const std::uint8_t* p = data.data();
    const std::size_t n = data.size();
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        ++partial[0][p[i]];
        ++partial[1][p[i + 1]];
        ++partial[2][p[i + 2]];
        ++partial[3][p[i + 3]];
    }
    for (; i < n; ++i)
        ++partial[0][p[i]];
    for (int v = 0; v < 256; ++v)
        counts_[v] += static_cast<std::int32_t>(partial[0][v] + partial[1][v] + partial[2][v] + partial[3][v]);
    total_ += static_cast<std::int64_t>(n);
}

ByteCounts ByteCounts::Of(PieceSource& source, const ProgressCallback& progress)
{
    // Pieces may be large (a whole buffer is one): they are counted a MiB at a time, so that
    // the reports come as often as for a file read in small pieces.
    constexpr std::size_t kStretch = std::size_t{1} << 20;
    ByteCounts counts;
    const std::int64_t expected = std::max<std::int64_t>(source.ExpectedSize(), 0);
    ProgressStepper stepper(progress, expected);
    source.Rewind();
    for (std::span<const std::uint8_t> piece = source.Next(); !piece.empty(); piece = source.Next()) {
        for (std::size_t at = 0; at < piece.size(); at += kStretch) {
            counts.Add(piece.subspan(at, std::min(kStretch, piece.size() - at)));
            stepper.Advance(std::min(counts.total_, expected));
        }
    }
    ReportProgress(progress, counts.total_, counts.total_);
    return counts;
}

void CountSymbols(PrefixCoderState& state, std::span<const std::uint8_t> data)
{
    ByteCounts counts;
    counts.Add(data);
    CountSymbols(state, counts);
}

void CountSymbols(PrefixCoderState& state, const ByteCounts& counts)
{
    state.ReleaseNodeList();
    state.DistinctCount = 0;
    for (int v = 0; v < 256; ++v) {
        state.SymbolOrder[v] = v;
        state.SymbolCounts[v] = counts.Count(v);
        if (counts.Count(v) != 0)
            ++state.DistinctCount;
    }

    SortSymbols(state, 0, 255);

    if (state.CurrentMethod == kMethodHuffman) {
        for (int k = 0; k < state.DistinctCount; ++k) {
            const int v = state.SymbolOrder[k];
            state.NodeList[k] = NewNode(state.SymbolCounts[v], static_cast<std::uint8_t>(v));
        }
    }
}

void CountSymbols(PrefixCoderState& state, std::string_view text)
{
    CountSymbols(state, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

void CountSymbols(PrefixCoderState& state, MemoryStream& stream)
{
    CountSymbols(state, std::span<const std::uint8_t>(stream.bytes));
    stream.position = stream.Size();
}

void SortSymbols(PrefixCoderState& state, int lo, int hi)
{
    if (hi <= lo)
        return;
    // A stable sort by count descending gives exactly what a bubble sort that swaps only on a
    // strictly greater count gives.
    std::stable_sort(state.SymbolOrder.begin() + lo, state.SymbolOrder.begin() + hi + 1,
                     [&](std::int32_t a, std::int32_t b) {
                         return state.SymbolCounts[a] > state.SymbolCounts[b];
                     });
}

double Entropy(const PrefixCoderState& state)
{
    std::int64_t total = 0; // at most 2^31 - 1 for counted data
    for (const std::int32_t count : state.SymbolCounts)
        total += count;
    double h = 0;
    for (const std::int32_t count : state.SymbolCounts) {
        if (count > 0) {
            const double p = static_cast<double>(count) / static_cast<double>(total);
            h = h + p * std::log10(1 / p) / std::log10(2.0);
        }
    }
    return h;
}
