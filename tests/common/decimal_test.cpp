// Two-decimal figures: exact rounding, ASCII digits and the caller's separator, whatever the C
// library's locale says.
#include "common/core/decimal.h"

#include <clocale>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

TEST(FixedTwoDecimals, RoundsOnlyTrueTiesUp)
{
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {0, "0,00"},         {3, "3,00"},     {0.918295834, "0,92"}, {1.125, "1,13"},      {0.125, "0,13"},
        {2.675, "2,67"},     {0.005, "0,01"}, {1.005, "1,00"},       {9.995, "9,99"},      {9.999, "10,00"},
        {99.996, "100,00"},  {8, "8,00"},     {2.04, "2,04"},        {2.4, "2,40"},        {1e-300, "0,00"},
        {2147483647.0, "2147483647,00"},      {-1.125, "-1,13"},     {-0.001, "-0,00"},
        {std::numeric_limits<double>::infinity(), "inf"},            {std::nan(""), "nan"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FixedTwoDecimals(c.value, ","), c.text) << c.value;
    EXPECT_EQ(FixedTwoDecimals(1e308, ".").size(), 309u + 3u);
}

TEST(FixedTwoDecimals, TakesAnySeparatorAndIgnoresTheCLocale)
{
    // A separator of several bytes is written whole; the C library's locale, whichever of
    // these exists here, changes nothing (the test command generates them).
    EXPECT_EQ(FixedTwoDecimals(2.04, "٫"), "2٫04");
    EXPECT_EQ(FixedTwoDecimals(2.04, "."), "2.04");
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    for (const char* name : {"ru_RU.UTF-8", "de_DE.UTF-8", "ps_AF.UTF-8", "C"}) {
        std::setlocale(LC_ALL, name);
        EXPECT_EQ(FixedTwoDecimals(2.04, ","), "2,04") << name;
        EXPECT_EQ(FixedTwoDecimals(1234.5, "."), "1234.50") << name;
    }
    std::setlocale(LC_ALL, saved.c_str());
}

} // namespace
