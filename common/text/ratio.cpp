/*
 * Formats ratios and counts as Qt strings by handing the locale's separator or the chosen unit to
 * the shared number formatters.
 */
#include "common/text/ratio.h"

#include "common/core/decimal.h"
#include "common/core/plural.h"

#include <QLocale>

QString DecimalSeparator() { return QLocale().decimalPoint(); }

QString TwoDecimalsText(double value)
{
    return QString::fromStdString(FixedTwoDecimals(value, DecimalSeparator().toStdString()));
}

// 500 before and 400 after give 1.25.
QString RatioText(double before, double after) { return TwoDecimalsText(before / after); }

QString PluralCountText(std::int64_t number, bool bits)
{
    return QString::fromStdString(PluralCount(number, bits ? PluralUnit::Bit : PluralUnit::Byte));
}
