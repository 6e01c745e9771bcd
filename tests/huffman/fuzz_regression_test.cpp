// Inputs of huffman's fuzz targets replayed through their checks: the seeds, and every input
// a fuzzer once failed on (tests/fuzz_regressions/<target>/).
#define ZQ_FUZZ_REGRESSION
#include "fuzz/fuzz_regression.h"
// Each target keeps its code in a namespace of its own and includes the headers it needs.
#include "fuzz/bit_block_fuzzer.cpp"
#include "fuzz/lzw_decode_fuzzer.cpp"
#include "fuzz/packed_file_fuzzer.cpp"
#include "fuzz/unpack_tree_fuzzer.cpp"

#include <gtest/gtest.h>

namespace {

void ExpectReplayPasses(const std::string& target, int (*testOneInput)(const std::uint8_t*, std::size_t))
{
    const FuzzReplay replay = ReplayFuzzInputs(target, testOneInput);
    EXPECT_GT(replay.inputs, 0u) << target;
    for (const std::string& failure : replay.failures)
        ADD_FAILURE() << failure;
}

} // namespace

TEST(FuzzRegression, BitBlock) { ExpectReplayPasses("bit_block", bit_block_fuzz::TestOneInput); }
TEST(FuzzRegression, UnpackTree) { ExpectReplayPasses("unpack_tree", unpack_tree_fuzz::TestOneInput); }
TEST(FuzzRegression, LzwDecode) { ExpectReplayPasses("lzw_decode", lzw_decode_fuzz::TestOneInput); }
TEST(FuzzRegression, PackedFile) { ExpectReplayPasses("packed_file", packed_file_fuzz::TestOneInput); }

namespace {

// A packed tree of `leaves` leaves chained to one side: right-deep (all leaves, then all
// joins) or left-deep (each leaf after the first followed by its join).
std::string ChainTree(int leaves, bool rightDeep)
{
    std::string tree;
    for (int i = 0; i < leaves; ++i) {
        tree += '1' + ByteToBin(static_cast<std::uint8_t>(i));
        if (!rightDeep && i > 0)
            tree += '0';
    }
    if (rightDeep)
        tree.append(static_cast<std::size_t>(leaves - 1), '0');
    return tree;
}

std::vector<std::uint8_t> BlockBytes(const std::string& bits)
{
    MemoryStream stream;
    WriteBitBlock(stream, bits);
    return stream.bytes;
}

} // namespace

// Degenerate trees thousands of nodes deep, as a damaged or hostile file can hold them, go
// through every check of the tree and packed-file targets: nothing may recurse once per level.
TEST(FuzzRegression, DegenerateDeepTrees)
{
    constexpr int kLeaves = 6000; // a packed tree of about 60,000 characters
    for (const bool rightDeep : {true, false}) {
        const std::string tree = ChainTree(kLeaves, rightDeep);
        // To the deepest leaf and back up, a few times.
        std::string data;
        for (int i = 0; i < 3; ++i)
            data += std::string(kLeaves - 1, rightDeep ? '1' : '0') + (rightDeep ? '0' : '1');

        // unpack_tree input: raw tree text, then the data bits as bytes.
        std::vector<std::uint8_t> input{1, static_cast<std::uint8_t>(tree.size() & 0xFF),
                                        static_cast<std::uint8_t>(tree.size() >> 8)};
        input.insert(input.end(), tree.begin(), tree.end());
        const PackedBits dataBits = PackBitString(data);
        input.insert(input.end(), dataBits.bytes.begin(), dataBits.bytes.end());
        EXPECT_NO_THROW(unpack_tree_fuzz::TestOneInput(input.data(), input.size())) << rightDeep;

        // The same tree and data as a packed file.
        std::vector<std::uint8_t> file{'S', 'F', 'H', '1', '.', '0', 'd', 0};
        for (const std::string& block : {tree, data}) {
            const std::vector<std::uint8_t> bytes = BlockBytes(block);
            file.insert(file.end(), bytes.begin(), bytes.end());
        }
        EXPECT_NO_THROW(packed_file_fuzz::TestOneInput(file.data(), file.size())) << rightDeep;
    }
}
