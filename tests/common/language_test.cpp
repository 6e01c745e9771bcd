// The interface language: which one the system asks for, --lang on a command line, and the
// switch itself (Qt texts and the codec cores' texts alike).
#include "common/core/core_error.h"
#include "common/core/plural.h"
#include "common/files/batch_usage.h"
#include "common/files/file_messages.h"
#include "common/text/interface_language.h"

#include <QCoreApplication>
#include <QLocale>
#include <gtest/gtest.h>

namespace {

// The list is read in order of preference: entries of other languages are skipped, so "de-DE",
// "en-US", "ru-RU" gives English. With no English or Russian entry, as for "C" or an empty list,
// the answer is Russian. "uk-UA" does not count as Russian; its row is decided by the "ru-RU"
// after it.
TEST(InterfaceLanguage, TheFirstEnglishOrRussianEntryDecides)
{
    const struct {
        QStringList uiLanguages;
        InterfaceLanguage expected;
    } cases[] = {
        {{"en-US", "en"}, InterfaceLanguage::English},
        {{"en-GB"}, InterfaceLanguage::English},
        {{"ru-RU", "en-US"}, InterfaceLanguage::Russian},
        {{"de-DE", "en-US", "ru-RU"}, InterfaceLanguage::English},
        {{"uk-UA", "ru-RU", "en-US"}, InterfaceLanguage::Russian},
        {{"de-DE", "fr-FR"}, InterfaceLanguage::Russian},
        {{"C"}, InterfaceLanguage::Russian},
        {{}, InterfaceLanguage::Russian},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SystemLanguage(c.uiLanguages), c.expected) << c.uiLanguages.join(',').toStdString();
}

// The option may stand before or after the command, as two arguments or joined by "=", and its
// value ignores case. After "--" it is an ordinary argument and stays in the rest. A missing,
// unknown or empty value is an error, and so is giving the option twice, even with two valid
// languages.
TEST(InterfaceLanguage, LangOptionIsTakenOutAnywhereBeforeTheEndOfOptions)
{
    // Fills the rest column of the failing rows, where it is not compared.
    const QStringList none;
    const struct {
        QStringList arguments;
        InterfaceLanguage language;
        QStringList rest;
        bool error;
    } cases[] = {
        {{"rle"}, InterfaceLanguage::Russian, {"rle"}, false},
        {{"rle", "--lang", "en"}, InterfaceLanguage::English, {"rle"}, false},
        {{"rle", "pack", "--lang", "EN", "a"}, InterfaceLanguage::English, {"rle", "pack", "a"}, false},
        {{"rle", "pack", "a", "--lang=ru"}, InterfaceLanguage::Russian, {"rle", "pack", "a"}, false},
        {{"rle", "pack", "--", "--lang", "en"}, InterfaceLanguage::Russian, {"rle", "pack", "--", "--lang", "en"}, false},
        {{"rle", "--lang"}, InterfaceLanguage::Russian, none, true},
        {{"rle", "--lang", "de", "pack"}, InterfaceLanguage::Russian, none, true},
        {{"rle", "--lang=", "pack"}, InterfaceLanguage::Russian, none, true},
        {{"rle", "--lang", "en", "--lang", "ru"}, InterfaceLanguage::Russian, none, true},
    };
    for (const auto& c : cases) {
        const LanguageRequest request = TakeLanguageOption(c.arguments, InterfaceLanguage::Russian);
        const std::string shown = c.arguments.join(' ').toStdString();
        // Checked for failing rows too: a refused request still carries Russian, the fallback
        // passed in.
        EXPECT_EQ(request.language, c.language) << shown;
        EXPECT_EQ(!request.ok(), c.error) << shown;
        if (!c.error) {
            EXPECT_EQ(request.rest, c.rest) << shown;
        }
    }
    // The table passes only Russian as the fallback; this shows that without the option the
    // caller's own fallback comes back.
    EXPECT_EQ(TakeLanguageOption({"rle", "pack"}, InterfaceLanguage::English).language, InterfaceLanguage::English);
    EXPECT_EQ(TakeLanguageOption({"rle", "--lang", "xx"}, InterfaceLanguage::Russian).errorText(),
              QStringLiteral("Неизвестный язык \"xx\": укажите --lang ru или --lang en."));
}

TEST(InterfaceLanguage, SwitchingTranslatesQtAndCoreTextsAndBack)
{
    // Keeps the default locale, which the test changes below and must put back for the final
    // comparison with the saved text.
    const QLocale before;
    const QString saved = PackedSavedText(QStringLiteral("/tmp/a.txt.rle"), 21, 2, u"\n");
    {
        // The switch lasts as long as this object; the end of its block brings back the language
        // that was current before it.
        const ScopedInterfaceLanguage english(InterfaceLanguage::English);
        EXPECT_EQ(CurrentInterfaceLanguage(), InterfaceLanguage::English);
        // English texts under a Russian locale: 21 bytes to 1 gives "21,00" with a comma, so the
        // number format follows QLocale and not the interface language.
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        EXPECT_EQ(PackedSavedText(QStringLiteral("/tmp/a.txt.rle"), 21, 1, u"\n"),
                  QStringLiteral("The packed file was saved as \"a.txt.rle\".\n"
                                 "Original file size 21 bytes\n"
                                 "Compressed file size 1 byte\n"
                                 "Compression ratio 21,00"));  // the separator stays the locale's
        QLocale::setDefault(before);
        EXPECT_EQ(PluralCount(2, PluralUnit::Bit), "2 bits");
        // The message constant is the same in both languages; the exception's text is what gets
        // translated.
        EXPECT_STREQ(CoreError(kCancelledMessage).what(), "The operation was stopped by the user.");
        {
            // Nested switches unwind one level at a time: after this block the language is English
            // again, as the "1 byte" check shows, not the Russian the test began with.
            const ScopedInterfaceLanguage russian(InterfaceLanguage::Russian);
            EXPECT_EQ(PluralCount(2, PluralUnit::Bit), "2 бита");
        }
        EXPECT_EQ(PluralCount(1, PluralUnit::Byte), "1 byte");
    }
    EXPECT_EQ(CurrentInterfaceLanguage(), InterfaceLanguage::Russian);
    EXPECT_EQ(PluralCount(2, PluralUnit::Bit), "2 бита");
    // The ratio in this text, 21 to 2, has a decimal separator, so equality needs both the
    // language and the default locale restored.
    EXPECT_EQ(PackedSavedText(QStringLiteral("/tmp/a.txt.rle"), 21, 2, u"\n"), saved);
    EXPECT_TRUE(saved.startsWith(QStringLiteral("Упакованный файл успешно сохранён под именем \"a.txt.rle\".")));
}

}  // namespace
