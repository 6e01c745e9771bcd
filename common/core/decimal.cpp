#include "common/core/decimal.h"

#include <array>
#include <charconv>
#include <cmath>

std::string FixedTwoDecimals(double value, std::string_view decimalSeparator)
{
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    // to_chars never reads the locale. 80 decimals hold the exact expansion of every double
    // from 2^-27 up, so the third decimal tells a true tie from a value just below it.
    std::array<char, 400> exact; // 309 integer digits of the largest double, a point, 80 decimals
    const auto [end, error] =
        std::to_chars(exact.data(), exact.data() + exact.size(), std::fabs(value), std::chars_format::fixed, 80);
    std::string digits(exact.data(), error == std::errc{} ? end : exact.data());
    const std::size_t point = digits.find('.');
    const bool roundUp = digits[point + 3] >= '5';
    digits.resize(point + 3);
    digits.erase(point, 1);
    if (roundUp) {
        std::size_t i = digits.size();
        while (i > 0 && digits[i - 1] == '9')
            digits[--i] = '0';
        if (i == 0)
            digits.insert(digits.begin(), '1');
        else
            ++digits[i - 1];
    }
    std::string out = std::signbit(value) ? "-" : ""; // as printf: -0.001 -> "-0.00"
    out.append(digits, 0, digits.size() - 2);
    out += decimalSeparator;
    out.append(digits, digits.size() - 2, 2);
    return out;
}
