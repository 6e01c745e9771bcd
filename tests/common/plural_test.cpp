/*
 * Checks that a count in Russian takes the noun form its number calls for, for bytes and bits.
 */
#include "common/core/plural.h"

#include <gtest/gtest.h>

TEST(PluralCount, AgreesWithTheNumber)
{
    struct Case {
        std::int64_t n;
        PluralUnit unit;
        const char* text;
    };
    // The last digit chooses the form, except that 11 to 19 take the plural: 21 gives "байт", but
    // 11 and 111 give "байтов". The last row exceeds 32 bits; cut to 32 bits it would print 0.
    const Case cases[] = {
        {0, PluralUnit::Byte, "0 байтов"},     {1, PluralUnit::Byte, "1 байт"},
        {2, PluralUnit::Byte, "2 байта"},      {4, PluralUnit::Byte, "4 байта"},
        {5, PluralUnit::Byte, "5 байтов"},     {11, PluralUnit::Byte, "11 байтов"},
        {12, PluralUnit::Byte, "12 байтов"},   {19, PluralUnit::Byte, "19 байтов"},
        {21, PluralUnit::Byte, "21 байт"},     {22, PluralUnit::Byte, "22 байта"},
        {111, PluralUnit::Byte, "111 байтов"}, {112, PluralUnit::Byte, "112 байтов"},
        {1001, PluralUnit::Byte, "1001 байт"}, {0, PluralUnit::Bit, "0 битов"},
        {1, PluralUnit::Bit, "1 бит"},         {3, PluralUnit::Bit, "3 бита"},
        {81, PluralUnit::Bit, "81 бит"},       {36, PluralUnit::Bit, "36 битов"},
        {4294967296LL, PluralUnit::Bit, "4294967296 битов"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PluralCount(c.n, c.unit), c.text) << c.n;
}
