#include "common/text/ratio.h"

#include "common/core/plural.h"

#include <QLocale>

QString RatioText(double before, double after)
{
    // "%0.2f" never groups digits: 1000,00, not 1 000,00.
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale.toString(before / after, 'f', 2);
}

QString PluralCountText(std::int64_t number, bool bits)
{
    return QString::fromStdString(PluralCount(number, bits ? PluralUnit::Bit : PluralUnit::Byte));
}
