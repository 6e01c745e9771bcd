// The cores' translation hook: templates filled by ZqArg, and plural forms chosen by the
// hook's language, not by the Russian rule.
#include "common/core/core_error.h"
#include "common/core/plural.h"
#include "common/core/translate.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// A stand-in for a catalogue: English unit words with English plural forms, the other
// texts marked so that a test sees they went through the hook.
std::string FakeEnglish(const char* context, const char* text, const char*, int n)
{
    if (std::strcmp(context, "PluralCount") == 0) {
        const bool bytes = std::strstr(text, "байт") != nullptr;
        return std::string("%1 ") + (bytes ? "byte" : "bit") + (n == 1 ? "" : "s");
    }
    return std::string("[") + context + "] " + text;
}

class WithHook : public ::testing::Test {
protected:
    void SetUp() override { SetTranslateHook(FakeEnglish); }
    void TearDown() override { SetTranslateHook(nullptr); }
};

TEST(ZqArg, FillsTheLowestMarkerWhereverItStands)
{
    const struct {
        const char* text;
        const char* value;
        const char* expected;
    } cases[] = {
        {"Файл %1 существует.", "\"a\"", "Файл \"a\" существует."},
        {"%2 после %1", "x", "%2 после x"},
        {"%1 и снова %1", "x", "x и снова x"},
        {"%1 (основная часть) + %2", "%2", "%2 (основная часть) + %2"},  // a value is not read again
        {"без меток", "x", "без меток"},
        {"100%", "x", "100%"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZqArg(c.text, c.value), c.expected) << c.text;
    EXPECT_EQ(ZqArg(ZqArg("%2, then %1", "first"), "second"), "second, then first");
}

TEST(TranslateHook, WithoutAHookTextsStayAsWritten)
{
    EXPECT_EQ(ZqTr("CoreError", "Ошибка!"), "Ошибка!");
    EXPECT_EQ(PluralCount(21, PluralUnit::Byte), "21 байт");
    EXPECT_STREQ(CoreError(kCancelledMessage).what(), kCancelledMessage);
}

TEST_F(WithHook, PluralFormsFollowTheTranslationsLanguage)
{
    const struct {
        std::int64_t number;
        PluralUnit unit;
        const char* expected;
    } cases[] = {
        {1, PluralUnit::Byte, "1 byte"},          {21, PluralUnit::Byte, "21 bytes"},
        {2, PluralUnit::Bit, "2 bits"},           {0, PluralUnit::Bit, "0 bits"},
        {11, PluralUnit::Byte, "11 bytes"},       {1000001, PluralUnit::Byte, "1000001 bytes"},
        {4294967297, PluralUnit::Bit, "4294967297 bits"},  // past int: the number stays whole
        {-1, PluralUnit::Bit, "-1 bit"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PluralCount(c.number, c.unit), c.expected) << c.number;
}

TEST_F(WithHook, MarkedConstantsAreTranslatedWhenThrownAndBuiltTextsAreNot)
{
    EXPECT_EQ(std::string(CoreError(CoreErrorKind::Cancelled, kCancelledMessage).what()),
              std::string("[CoreError] ") + kCancelledMessage);
    // A message already built from a translated template is shown as it stands.
    EXPECT_EQ(std::string(CoreError(std::string("built")).what()), "built");
}

}  // namespace
