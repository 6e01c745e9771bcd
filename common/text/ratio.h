#pragma once
// Compression ratios as the programs print them.

#include <QString>
#include <cstdint>

// The decimal separator of the user's locale (QLocale()): "," under Russian settings, "٫" under
// Pashto ones.
QString DecimalSeparator();

// value as FixedTwoDecimals (common/core/decimal.h) writes it, ASCII digits with
// DecimalSeparator(), whatever the C library's locale: "2,04" under Russian settings.
QString TwoDecimalsText(double value);

// before ÷ after in floating point as TwoDecimalsText: "1,25" under Russian settings. after = 0
// is the caller's to avoid; a zero before gives "0,00".
QString RatioText(double before, double after);

// PluralCount (common/core/plural.h) as a QString.
QString PluralCountText(std::int64_t number, bool bits = false);
