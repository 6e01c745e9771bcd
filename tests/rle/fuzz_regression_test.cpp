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

// Blocks that announce nothing (00, 80 b, a cut 80) leave the output empty, and an empty
// output has no buffer: no copy of zero bytes may be handed its null pointer, nor that of an
// empty header when packing without a name (both were reported by UndefinedBehaviorSanitizer).
TEST(FuzzRegression, RleEmptyBlocksAndEmptyHeaderCopyNothing)
{
    for (const RleBytes& packed : {RleBytes{0x00}, RleBytes{0x80, 0x41}, RleBytes{0x80}, RleBytes{0x00, 0x00, 0x80},
                                   RleBytes{0x00, 0x80, 0x41, 0x00}}) {
        RleBytes stream = packed;
        RleBytes name;
        RLEDecode(stream, name);
        EXPECT_TRUE(stream.empty());
        EXPECT_TRUE(name.empty());
    }
    RleBytes stream{'R', 'L', 'E', '1', '.', '0', 'n', 0, 0x80};
    RleBytes name{'?'};
    RLEDecode(stream, name);
    EXPECT_TRUE(stream.empty());
    EXPECT_EQ(name, RleBytes{'n'});

    for (const RleBytes& input : {RleBytes{}, RleBytes{'A', 'B'}}) {
        RleBytes packed = input;
        RLEEncode({}, packed);
        RleBytes none;
        RLEDecode(packed, none);
        EXPECT_EQ(packed, input);
    }
}
