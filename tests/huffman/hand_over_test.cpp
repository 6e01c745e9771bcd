// The hand-over of restored bytes to a thread of their own: every byte arrives once and in
// order, the queue stays bounded, and a failure on either side, or a cancel, ends both
// threads with the failure that came first. The build under ThreadSanitizer runs these too.
#include "common/core/core_error.h"
#include "common/core/overlapped_consumer.h"
#include "common/core/piece_source.h"
#include "huffman/core/bits.h"
#include "huffman/core/container.h"
#include "huffman/core/huffman_state.h"
#include "huffman/core/prefix_build.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <numeric>
#include <random>
#include <stdexcept>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Pattern(std::size_t size, unsigned seed)
{
    std::mt19937 rng(seed);
    Bytes bytes(size);
    for (std::uint8_t& b : bytes)
        b = static_cast<std::uint8_t>(rng() % 7 == 0 ? rng() : 'a' + rng() % 5);
    return bytes;
}

TEST(HandOver, EveryPieceArrivesOnceAndInOrderWithTheQueueBounded)
{
    struct Case {
        std::size_t depth;
        std::vector<std::size_t> pieces;
    };
    const Case cases[] = {
        {1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {2, {1000, 0, 1, 65536, 7, 0, 300000}},
        {3, std::vector<std::size_t>(200, 4096)},
        {8, {5, 1 << 20, 3, 1 << 20, 1, 17}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        const Bytes all = Pattern(std::accumulate(c.pieces.begin(), c.pieces.end(), std::size_t{0}), 5);
        Bytes taken;
        std::atomic<std::size_t> delivered{0};
        std::size_t consumed = 0;
        std::size_t mostAhead = 0;
        {
            OverlappedConsumer out([&](std::span<const std::uint8_t> piece) {
                ++consumed;
                // The maker can be at most the queue's depth ahead of the piece taken now
                // (plus the one it is copying in).
                mostAhead = std::max(mostAhead, delivered.load() + 1 - consumed);
                taken.insert(taken.end(), piece.begin(), piece.end());
            }, c.depth);
            std::size_t at = 0;
            for (std::size_t size : c.pieces) {
                out.Deliver(std::span(all).subspan(at, size));
                at += size;
                if (size != 0)
                    ++delivered;
            }
            out.Finish();
        }
        EXPECT_EQ(taken, all);
        EXPECT_LE(mostAhead, c.depth + 1);
    }
}

TEST(HandOver, TheConsumersFailureComesBackToTheMakerAndNothingIsTakenAfterIt)
{
    for (int failAt : {1, 2, 5}) {
        SCOPED_TRACE(failAt);
        int calls = 0;
        bool thrown = false;
        {
            OverlappedConsumer out([&](std::span<const std::uint8_t>) {
                if (++calls == failAt)
                    throw CoreError("Диск переполнен");
            });
            const Bytes piece(1000, 1);
            try {
                for (int i = 0; i < 50; ++i)
                    out.Deliver(piece);
                out.Finish();
            } catch (const CoreError& e) {
                thrown = true;
                EXPECT_STREQ(e.what(), "Диск переполнен");
            }
            EXPECT_THROW(out.ThrowIfFailed(), CoreError);
        }
        EXPECT_TRUE(thrown);
        EXPECT_EQ(calls, failAt);
    }
}

TEST(HandOver, DestroyedWithoutFinishItDropsTheRestAndTakesWhatItTookInOrder)
{
    for (int pieces : {0, 1, 3, 100}) {
        SCOPED_TRACE(pieces);
        std::vector<int> taken;
        {
            OverlappedConsumer out([&](std::span<const std::uint8_t> piece) { taken.push_back(piece[0]); });
            for (int i = 0; i < pieces; ++i) {
                const std::uint8_t b = static_cast<std::uint8_t>(i);
                out.Deliver(std::span(&b, 1));
            }
            EXPECT_NO_THROW(out.ThrowIfFailed());
        }
        ASSERT_LE(taken.size(), static_cast<std::size_t>(pieces));
        for (std::size_t i = 0; i < taken.size(); ++i)
            EXPECT_EQ(taken[i], static_cast<int>(i));
    }
}

// The decoder as decompression runs it: a packed file restored through the hand-over, whole,
// cancelled midway, refused when damaged, and with its writer failing.
class HandOverDecoding : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Eight pieces of restored bytes: more than the queue holds.
        source_ = Pattern(8 << 20, 9);
        HuffmanState state;
        std::vector<std::uint8_t> name{'a'};
        SpanPieces pieces(source_, 1 << 16);
        WritePackedFileTo(state, pieces, name, kMethodHuffman,
                          [&](std::span<const std::uint8_t> b) { packed_.insert(packed_.end(), b.begin(), b.end()); });
    }

    // Restores `packed` through the hand-over (pieces of 64 KiB read) into `taken`.
    void Restore(const Bytes& packed, Bytes& taken, const ProgressCallback& progress = {},
                 const OverlappedConsumer::Consumer& before = {})
    {
        HuffmanState state;
        SpanPieces pieces(packed, 1 << 16);
        OverlappedConsumer out([&](std::span<const std::uint8_t> b) {
            if (before)
                before(b);
            taken.insert(taken.end(), b.begin(), b.end());
        });
        try {
            ReadPackedFileTo(state, pieces, [&](std::span<const std::uint8_t> b) { out.Deliver(b); }, progress);
        } catch (...) {
            out.ThrowIfFailed();
            throw;
        }
        out.Finish();
    }

    Bytes source_;
    Bytes packed_;
};

TEST_F(HandOverDecoding, RestoresTheSameBytes)
{
    Bytes taken;
    Restore(packed_, taken);
    EXPECT_EQ(taken, source_);
}

TEST_F(HandOverDecoding, ACancelStopsBothThreadsWithTheCancel)
{
    Bytes taken;
    try {
        Restore(packed_, taken, [](std::int64_t done, std::int64_t total) { return done < total / 2; });
        FAIL() << "not cancelled";
    } catch (const CoreError& e) {
        EXPECT_EQ(e.kind(), CoreErrorKind::Cancelled);
    }
    EXPECT_LT(taken.size(), source_.size());
    EXPECT_TRUE(std::equal(taken.begin(), taken.end(), source_.begin()));
}

TEST_F(HandOverDecoding, ADamagedFileIsRefusedWithTheDecodersMessage)
{
    Bytes cut(packed_.begin(), packed_.end() - 1000);
    Bytes taken;
    try {
        Restore(cut, taken);
        FAIL() << "a cut file was restored";
    } catch (const CoreError& e) {
        EXPECT_STREQ(e.what(), kDataCutShortMessage);
    }
}

TEST_F(HandOverDecoding, TheWritersFailureWinsOverALaterOneOfTheDecoder)
{
    // The writer fails on its first piece and the decoding would be cancelled near its end:
    // the writer's failure is about earlier bytes, and the decoder, at most the queue's depth
    // of pieces ahead, meets it before it gets there.
    int pieces = 0;
    Bytes taken;
    try {
        Restore(packed_, taken, [](std::int64_t done, std::int64_t total) { return done < total / 8 * 7; },
                [&](std::span<const std::uint8_t>) {
                    ++pieces;
                    throw CoreError("Не могу записать файл");
                });
        FAIL() << "nothing failed";
    } catch (const CoreError& e) {
        EXPECT_STREQ(e.what(), "Не могу записать файл");
    }
    EXPECT_EQ(pieces, 1);
    EXPECT_TRUE(taken.empty());
}

} // namespace
