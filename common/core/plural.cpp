/*
 * Picks a unit word in two independent steps and then puts the number in front of it. The Russian
 * template follows from the last two digits, while a reduced int goes to the translation hook to
 * pick a plural form in the language it serves. The number is filled in last as decimal text, so
 * the reduction never shows in the result.
 */
#include "common/core/plural.h"

#include "common/core/translate.h"

#include <array>

namespace {

// The Russian forms; a translation of each carries its own language's plural forms, chosen by
// the number (English: "%1 byte" for 1, "%1 bytes" otherwise, for every Russian form).
std::string UnitText(PluralUnit unit, int form, int n)
{
    // The order is that of RussianPluralForm's results, which index these arrays directly: 0 one,
    // 1 few, 2 many.
    static const std::array<const char*, 3> kByteForms = {
        ZQ_TRANSLATE_N_NOOP("PluralCount", "%1 байт"),
        ZQ_TRANSLATE_N_NOOP("PluralCount", "%1 байта"),
        ZQ_TRANSLATE_N_NOOP("PluralCount", "%1 байтов"),
    };
    static const std::array<const char*, 3> kBitForms = {
        ZQ_TRANSLATE_N_NOOP("PluralCount", "%1 бит"),
        ZQ_TRANSLATE_N_NOOP("PluralCount", "%1 бита"),
        ZQ_TRANSLATE_N_NOOP("PluralCount", "%1 битов"),
    };
    const char* text = (unit == PluralUnit::Byte ? kByteForms : kBitForms)[static_cast<std::size_t>(form)];
    return ZqTrN("PluralCount", text, nullptr, n);
}

}  // namespace

int RussianPluralForm(std::int64_t number)
{
    // Negated as unsigned, because the lowest int64_t has no positive counterpart and negating it
    // as signed would overflow.
    const std::uint64_t magnitude = number < 0 ? 0 - static_cast<std::uint64_t>(number) : static_cast<std::uint64_t>(number);
    const int lastTwo = static_cast<int>(magnitude % 100);
    const int last = lastTwo % 10;
    // Must come before the last-digit tests: 111 ends in 11 and takes the many form despite its
    // last digit 1, while 121 goes on and takes the one form.
    if (lastTwo >= 10 && lastTwo <= 19)
        return 2;
    if (last == 1)
        return 0;
    return last >= 2 && last <= 4 ? 1 : 2;
}

int PluralChooser(std::int64_t number)
{
    const std::uint64_t magnitude = number < 0 ? 0 - static_cast<std::uint64_t>(number) : static_cast<std::uint64_t>(number);
    // The result stays within 0..1999999, so it fits int and is never negative, which would mean a
    // text without a count. For example, 5000021 becomes 21 + 1000000 = 1000021.
    return static_cast<int>(magnitude % 1000000) + (magnitude >= 1000000 ? 1000000 : 0);
}

std::string PluralCount(std::int64_t number, PluralUnit unit)
{
    return ZqArg(UnitText(unit, RussianPluralForm(number), PluralChooser(number)), std::to_string(number));
}
