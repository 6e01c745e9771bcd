#include "common/core/plural.h"

std::string PluralCount(std::int64_t number, PluralUnit unit)
{
    static const char* const kByteForms[3] = {"байт", "байта", "байтов"};
    static const char* const kBitForms[3] = {"бит", "бита", "битов"};
    const char* const* forms = unit == PluralUnit::Byte ? kByteForms : kBitForms;

    const std::uint64_t magnitude = number < 0 ? 0 - static_cast<std::uint64_t>(number) : static_cast<std::uint64_t>(number);
    const int lastTwo = static_cast<int>(magnitude % 100);
    const int last = lastTwo % 10;
    int form = 2;
    if (lastTwo < 10 || lastTwo > 19) {
        if (last == 1)
            form = 0;
        else if (last >= 2 && last <= 4)
            form = 1;
    }
    return std::to_string(number) + " " + forms[form];
}
