#pragma once
// Counts with the unit word that agrees with the number: Russian, or its translation
// (translate.h) with that language's own plural forms.

#include <cstdint>
#include <string>

enum class PluralUnit { Byte, Bit };

// "21 байт", "22 байта", "111 байтов", "0 битов": the number in decimal, one space, and the
// unit word. The "many" form when the last two digits are 10..19; else the "one" form for a
// last digit 1, the "few" form for 2..4, and the "many" form otherwise. Negative numbers
// take the form of their absolute value. Result is UTF-8; translated, "21 bytes", "1 bit".
std::string PluralCount(std::int64_t number, PluralUnit unit);

// The Russian form that agrees with number, by the rule above: 0 the "one" form (1, 21, 101),
// 1 the "few" form (2..4, 22..24), 2 the "many" form (0, 5..20, 25, 111).
int RussianPluralForm(std::int64_t number);

// A number within the range of int that chooses a translation's plural form (ZqTrN,
// QCoreApplication::translate) as number would: the same last six digits, and past them
// whether number is more than that.
int PluralChooser(std::int64_t number);
