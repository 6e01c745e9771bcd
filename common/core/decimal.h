#pragma once
// Decimal figures as the programs print them, independent of the C library's locale: once
// a QCoreApplication exists, printf and streams follow LC_NUMERIC (a comma under Russian
// settings, a two-byte separator under some), which must never change a figure's digits.

#include <string>
#include <string_view>

// value with two decimals, ASCII digits and the given decimal separator (UTF-8: "," under
// Russian settings, "٫" under Pashto ones): "%0.2f" without grouping. The digits come from the
// exact binary value, so only a value that truly lies halfway is rounded, away from zero:
// 1.125 -> "1,13", while 2.675 (stored as 2.67499...) -> "2,67". Infinities and NaN come out
// as "inf", "-inf", "nan"; a negative value keeps its sign even when it rounds to zero.
std::string FixedTwoDecimals(double value, std::string_view decimalSeparator);
