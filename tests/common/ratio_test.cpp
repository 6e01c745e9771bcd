// Ratios are shown with the user's decimal separator.
#include "common/text/ratio.h"

#include <QLocale>
#include <gtest/gtest.h>

TEST(RatioText, UsesTheLocaleDecimalSeparator)
{
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    EXPECT_EQ(RatioText(5, 4), QStringLiteral("1,25"));
    EXPECT_EQ(RatioText(1000, 28), QStringLiteral("35,71"));
    EXPECT_EQ(RatioText(0, 13), QStringLiteral("0,00"));
    EXPECT_EQ(RatioText(123456, 2), QStringLiteral("61728,00"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(RatioText(88, 81), QStringLiteral("1.09"));
    QLocale::setDefault(saved);
}
