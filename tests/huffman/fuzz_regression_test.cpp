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
