// Inputs of the RLE fuzz target replayed through its checks: the seeds, and every input the
// fuzzer once failed on (tests/fuzz_regressions/rle_decode/).
#define ZQ_FUZZ_REGRESSION
#include "fuzz/fuzz_regression.h"
#include "fuzz/rle_decode_fuzzer.cpp"

#include <gtest/gtest.h>

TEST(FuzzRegression, RleDecode)
{
    const FuzzReplay replay = ReplayFuzzInputs("rle_decode", rle_decode_fuzz::TestOneInput);
    EXPECT_GT(replay.inputs, 0u);
    for (const std::string& failure : replay.failures)
        ADD_FAILURE() << failure;
}

// A block list that announces nothing, ending in a cut empty run (00 ... 00 80): the output is
// empty, and the cut last block must not write through the empty buffer's null pointer.
TEST(FuzzRegression, RleDecodeEmptyOutputEndingInCutRun)
{
    for (const RleBytes& packed : {RleBytes{0x00, 0x00, 0x80}, RleBytes{0x80}, RleBytes{0x00}}) {
        RleBytes stream = packed;
        RleBytes name;
        RLEDecode(stream, name);
        EXPECT_TRUE(stream.empty());
    }
    RleBytes stream{'R', 'L', 'E', '1', '.', '0', 'n', 0, 0x80};
    RleBytes name{'?'};
    RLEDecode(stream, name);
    EXPECT_TRUE(stream.empty());
    EXPECT_EQ(name, RleBytes{'n'});
}
