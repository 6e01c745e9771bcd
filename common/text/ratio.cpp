#include "common/text/ratio.h"

#include "common/core/plural.h"

#include <QLocale>

QString RatioText(double before, double after)
{
    return QLocale().toString(before / after, 'f', 2);
}

QString PluralCountText(std::int64_t number, bool bits)
{
    return QString::fromStdString(PluralCount(number, bits ? PluralUnit::Bit : PluralUnit::Byte));
}
