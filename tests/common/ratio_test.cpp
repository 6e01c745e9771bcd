// Ratios are shown with ASCII digits and the decimal separator of the user's locale, whatever
// the C library's locale is.
#include "common/text/ratio.h"

#include <QLocale>
#include <clocale>
#include <gtest/gtest.h>

namespace {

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

TEST(RatioText, AsciiDigitsInEveryLocale)
{
    struct Case {
        const char* locale;
        const char* text;
    };
    // The last three real locales but one name, ps_AF, ar_EG and fa_IR, have their own digits, yet
    // only their separator is used. QLocale does not know xx_YY and falls back to "C", hence the
    // dot.
    const Case cases[] = {
        {"ru_RU", "2,04"}, {"de_DE", "2,04"}, {"en_US", "2.04"}, {"C", "2.04"}, {"ps_AF", "2٫04"},
        {"ar_EG", "2٫04"}, {"fa_IR", "2٫04"}, {"xx_YY", "2.04"},
    };
    const QLocale saved;
    // Copied into a string because later setlocale calls may overwrite the returned buffer.
    const std::string savedC = std::setlocale(LC_ALL, nullptr);
    for (const Case& c : cases) {
        QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
        std::setlocale(LC_ALL, (std::string(c.locale) + ".UTF-8").c_str());
        EXPECT_EQ(RatioText(204, 100).toStdString(), c.text) << c.locale;
        EXPECT_EQ(TwoDecimalsText(2.04).toStdString(), c.text) << c.locale;
    }
    std::setlocale(LC_ALL, savedC.c_str());
    QLocale::setDefault(saved);
}

} // namespace
