// Main of the codec cores' test programs: GoogleTest under the locale of the environment, as
// the programs run once Qt has set it.
#include "tests/support/test_locale.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (!UseTheLocaleOfTheEnvironment(argc, argv))
        return 1;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
