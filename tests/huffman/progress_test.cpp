// Progress and cancel of the coders that work piece by piece: every path reports a rising
// count up to its whole, and a report answered false stops it at once with the cancel error,
// before its output is complete. The whole-buffer forms leave their stream as it was.
#include "common/core/core_error.h"
#include "common/core/piece_source.h"
#include "huffman/core/container.h"
#include "huffman/core/lzw_encoder.h"
#include "huffman/core/prefix_codes.h"
#include "huffman/core/prefix_stats.h"
#include "huffman/core/progress.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using Report = std::pair<std::int64_t, std::int64_t>;

// Text-like bytes with repeats, large enough for a few hundred reports by every coder.
Bytes WordData(std::size_t size)
{
    static const char* const words[] = {"сжатие ", "data ", "the ", "коды ", "Хаффман ", "LZW ", "\r\n", "a", "bb "};
    // The fixed seed yields the same text on each run, which keeps the counts, the packed sizes
    // and the number of reports repeatable.
    std::mt19937 rng(7);
    std::string text;
    while (text.size() < size)
        text += words[rng() % 9];
    // Cuts the last word to reach the exact size, possibly inside a multi-byte character. The
    // coders are given bytes, so that does no harm.
    text.resize(size);
    return Bytes(text.begin(), text.end());
}

const Bytes& Source()
{
    // Built on first use and kept until the program ends, so references to these 3 MiB can be held
    // by the sources and paths below.
    static const Bytes data = WordData(std::size_t{3} << 20);
    return data;
}

const std::vector<std::uint8_t> kName = {'p', '.', 't', 'x', 't'};

// The packed file of Source() by method, built in memory without progress.
Bytes PackedSource(std::uint8_t method, bool allBytes = false)
{
    HuffmanState state;
    MemoryStream stream{Source(), 0};
    // The prefix methods need their codes in the state before WritePackedFile runs. LZW takes no
    // codes from there and goes straight to writing.
    if (method != kMethodLZW)
        BuildCodes(state.Prefix, stream.bytes, method);
    // Replaces the content of the stream with the packed file, which is why stream.bytes is
    // returned as the result.
    WritePackedFile(state, stream, kName, method, allBytes);
    return stream.bytes;
}

// A path through a coder: runs it over its input with progress, puts what it hands on into
// output, and returns the bytes a complete run hands on.
struct Path {
    const char* what;
    std::function<void(const ProgressCallback&, Bytes& output)> run;
    std::function<Bytes()> complete;
    // Negative when the total is not checked, as in the decompress paths.
    std::int64_t lastTotal; // the total of the last report
};

// Runs the writer of a packed file over Source() in pieces.
Path CompressPath(const char* what, std::uint8_t method, bool allBytes, std::int64_t lastTotal)
{
    // The parameters are captured by value because both functions are called long after
    // CompressPath has returned. The inner lambdas may capture by reference, as they live only
    // during one run.
    return {what,
            [=](const ProgressCallback& progress, Bytes& output) {
                HuffmanState state;
                // Pieces of 64 KiB cut the 3 MiB source into 48, so coding has to carry its state
                // across many piece borders.
                SpanPieces source(Source(), 64 << 10);
                const ByteConsumer gather = [&](std::span<const std::uint8_t> bytes) {
                    output.insert(output.end(), bytes.begin(), bytes.end());
                };
                if (method == kMethodLZW)
                    WriteLZWFileTo(state, source, kName, allBytes, gather,
                                   [&](std::int64_t offset, std::span<const std::uint8_t> bytes) {
                                       // The LZW writer may change bytes it has already handed on,
                                       // at an offset from the start of the output. Gathering
                                       // alone would leave the old bytes in place and fail the
                                       // comparison with the complete file.
                                       std::copy(bytes.begin(), bytes.end(), output.begin() + offset);
                                   }, progress);
                else
                    WritePackedFileTo(state, source, kName, method, gather, progress);
            },
            [=] { return PackedSource(method, allBytes); }, lastTotal};
}

// Runs the reader of a packed file read from a source in pieces.
Path DecompressPath(const char* what, std::uint8_t method)
{
    // Packed once when the path is made and shared by its runs. std::function copies what it
    // holds, and the shared pointer keeps such copies from duplicating the whole file.
    const auto file = std::make_shared<const Bytes>(PackedSource(method));
    return {what,
            [file](const ProgressCallback& progress, Bytes& output) {
                HuffmanState state;
                SpanPieces source(*file, 64 << 10);
                ReadPackedFileTo(state, source, [&](std::span<const std::uint8_t> bytes) {
                    output.insert(output.end(), bytes.begin(), bytes.end());
                }, progress);
            },
            [] { return Source(); }, -1};
}

std::vector<Path> Paths()
{
    const auto size = static_cast<std::int64_t>(Source().size());
    // Paths that scan the source before coding it count both passes, hence twice its size. With
    // the full alphabet LZW needs no scan and the total is the size itself.
    return {
        CompressPath("Huffman compress, counting first", kMethodHuffman, false, 2 * size),
        CompressPath("Shannon-Fano compress, counting first", kMethodShannonFano, false, 2 * size),
        CompressPath("LZW compress, alphabet scan first", kMethodLZW, false, 2 * size),
        CompressPath("LZW compress of the full alphabet, one pass", kMethodLZW, true, size),
        DecompressPath("Huffman decompress", kMethodHuffman),
        DecompressPath("LZW decompress", kMethodLZW),
        {"counting",
         [](const ProgressCallback& progress, Bytes& output) {
             SpanPieces source(Source(), 64 << 10);
             // The output is filled only after this call returns, so a cancelled count leaves it
             // empty, well short of the 1024 bytes of a complete one.
             const ByteCounts counts = ByteCounts::Of(source, progress);
             // The counts as bytes, so that a complete count can be told from a partial one.
             for (int v = 0; v < 256; ++v)
                 for (int shift = 0; shift < 32; shift += 8)
                     output.push_back(static_cast<std::uint8_t>(counts.Count(v) >> shift));
         },
         [] {
             ByteCounts counts;
             // Adds the source in one go, as an independent check on the counting in pieces.
             counts.Add(Source());
             Bytes bytes;
             for (int v = 0; v < 256; ++v)
                 for (int shift = 0; shift < 32; shift += 8)
                     bytes.push_back(static_cast<std::uint8_t>(counts.Count(v) >> shift));
             return bytes;
         },
         size},
    };
}

TEST(Progress, EveryPiecePathReportsARisingCountUpToTheWhole)
{
    for (const Path& path : Paths()) {
        std::vector<Report> reports;
        Bytes output;
        path.run(
            [&](std::int64_t done, std::int64_t total) {
                reports.emplace_back(done, total);
                return true;
            },
            output);
        // Also shows that reporting progress does not alter the result, since the expected bytes
        // come from a run without a callback.
        EXPECT_EQ(output, path.complete()) << path.what;
        // The lower bound asks for regular reports and the upper one keeps a coder from reporting
        // far too often, for instance at each byte.
        ASSERT_GE(reports.size(), 10u) << path.what;
        EXPECT_LE(reports.size(), 1100u) << path.what;
        for (std::size_t i = 0; i < reports.size(); ++i) {
            EXPECT_LE(reports[i].first, reports[i].second) << path.what << ", report " << i;
            // Equal neighbours are allowed: the count may stand still between two reports but not
            // fall.
            if (i > 0) {
                EXPECT_LE(reports[i - 1].first, reports[i].first) << path.what << ", report " << i;
            }
        }
        EXPECT_EQ(reports.back().first, reports.back().second) << path.what;
        if (path.lastTotal >= 0) {
            EXPECT_EQ(reports.back().second, path.lastTotal) << path.what;
        }
    }
}

TEST(Progress, TwoPassesReportTheFirstAsTheFirstHalf)
{
    // The counting or scanning pass stays within the first half; the coding starts where it
    // ended and fills the second.
    const auto size = static_cast<std::int64_t>(Source().size());
    for (const Path& path : Paths()) {
        // A total of twice the size marks the two-pass paths. The others have no halves to check.
        if (path.lastTotal != 2 * size)
            continue;
        std::vector<Report> reports;
        Bytes output;
        path.run(
            [&](std::int64_t done, std::int64_t total) {
                reports.emplace_back(done, total);
                return true;
            },
            output);
        // Counts the leading reports up to and including the source size, 3145728 of 6291456,
        // which belong to the first pass. What remains must come from the coding.
        std::size_t firstHalf = 0;
        while (firstHalf < reports.size() && reports[firstHalf].first <= size)
            ++firstHalf;
        EXPECT_GE(firstHalf, 2u) << path.what;
        EXPECT_GE(reports.size() - firstHalf, 10u) << path.what;
        // The total must cover both passes from the first report on, or a progress display would
        // jump back when the second pass starts.
        for (const Report& r : reports)
            EXPECT_EQ(r.second, 2 * size) << path.what;
    }
}

TEST(Progress, AFalseAnswerStopsEveryPiecePathAtOnce)
{
    for (const Path& path : Paths()) {
        std::vector<Report> reports;
        Bytes complete;
        // An uncancelled run first tells how many reports there are and how long the full output
        // is. The stopping points and the size check below depend on both.
        path.run(
            [&](std::int64_t done, std::int64_t total) {
                reports.emplace_back(done, total);
                return true;
            },
            complete);
        ASSERT_GE(reports.size(), 3u) << path.what;
        // The first report, one halfway, and the last (when the work is done all the same).
        for (const std::size_t stopAt : {std::size_t{0}, reports.size() / 2, reports.size() - 1}) {
            std::size_t calls = 0;
            Bytes output;
            try {
                path.run(
                    [&](std::int64_t, std::int64_t) {
                        ++calls;
                        // stopAt counts from zero and calls from one, so exactly the report with
                        // index stopAt is refused. With stopAt = 0 the first call gives 1 <= 0,
                        // which is false.
                        return calls <= stopAt;
                    },
                    output);
                ADD_FAILURE() << path.what << ": not stopped at report " << stopAt;
            } catch (const CoreError& e) {
                EXPECT_EQ(e.kind(), CoreErrorKind::Cancelled) << path.what;
                EXPECT_STREQ(e.what(), kCancelledMessage) << path.what;
            }
            // Any further report after the refusal would raise the count beyond stopAt + 1.
            EXPECT_EQ(calls, stopAt + 1) << path.what << ": reports after the false answer";
            // Left out for the last report, because by then all output may already have been
            // handed on.
            if (stopAt + 1 < reports.size()) {
                EXPECT_LT(output.size(), complete.size()) << path.what << ", stopped at report " << stopAt;
            }
        }
    }
}

TEST(Progress, AFalseAnswerLeavesTheWholeBufferFormsUnchanged)
{
    // Refuses the very first report, so both forms are cancelled as early as possible.
    const auto stop = [](std::int64_t, std::int64_t) { return false; };
    for (const std::uint8_t method : {kMethodHuffman, kMethodShannonFano, kMethodLZW}) {
        HuffmanState state;
        MemoryStream stream{Source(), 0};
        if (method != kMethodLZW)
            BuildCodes(state.Prefix, stream.bytes, method);
        try {
            WritePackedFile(state, stream, kName, method, false, stop);
            ADD_FAILURE() << "write not stopped, method " << int{method};
        } catch (const CoreError& e) {
            EXPECT_EQ(e.kind(), CoreErrorKind::Cancelled);
        }
        // A cancelled write must leave the source bytes in the stream, neither cleared nor
        // replaced by a partial file.
        EXPECT_EQ(stream.bytes, Source()) << "method " << int{method};

        MemoryStream packed{PackedSource(method), 0};
        // Copied before the read, since a completed read would put the unpacked data in place of
        // these bytes.
        const Bytes file = packed.bytes;
        try {
            // Uses the same state as the cancelled write, so reading must also cope with whatever
            // that left behind.
            ReadPackedFile(state, packed, stop);
            ADD_FAILURE() << "read not stopped, method " << int{method};
        } catch (const CoreError& e) {
            EXPECT_EQ(e.kind(), CoreErrorKind::Cancelled);
        }
        EXPECT_EQ(packed.bytes, file) << "method " << int{method};
    }
}

TEST(Progress, HalfOfMapsEachPassIntoItsHalf)
{
    struct Case {
        int pass;
        Report given;
        Report reported;
    };
    // Pass 0 keeps the count and doubles the total. Pass 1 also adds the given total to the count,
    // so 40 of 100 becomes 140 of 200, and the end of pass 0 meets the start of pass 1 at 100.
    const Case cases[] = {
        {0, {0, 100}, {0, 200}},   {0, {40, 100}, {40, 200}},   {0, {100, 100}, {100, 200}},
        {1, {0, 100}, {100, 200}}, {1, {40, 100}, {140, 200}}, {1, {100, 100}, {200, 200}},
    };
    for (const Case& c : cases) {
        for (const bool answer : {true, false}) {
            // Starts with values that no case expects, so a callback that was not called shows up
            // as a mismatch.
            Report seen{-1, -1};
            const ProgressCallback half = HalfOf(
                [&](std::int64_t done, std::int64_t total) {
                    seen = {done, total};
                    return answer;
                },
                c.pass);
            // The answer must come back unchanged, as a cancel inside either pass would otherwise
            // be lost.
            EXPECT_EQ(half(c.given.first, c.given.second), answer);
            EXPECT_EQ(seen, c.reported) << "pass " << c.pass << ", " << c.given.first;
        }
    }
    // An empty callback has to stay empty when wrapped, so that code testing for one still sees
    // that no progress is wanted.
    EXPECT_FALSE(HalfOf({}, 0));
}

} // namespace
