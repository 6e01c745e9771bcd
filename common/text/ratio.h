#pragma once
// Compression ratios as the programs print them.

#include <QString>
#include <cstdint>

// before ÷ after in floating point, two decimals, with the decimal separator of the user's
// locale (QLocale()): "1,25" under Russian settings. after = 0 is the caller's to avoid;
// a zero before gives "0,00".
QString RatioText(double before, double after);

// PluralCount (common/core/plural.h) as a QString.
QString PluralCountText(std::int64_t number, bool bits = false);
