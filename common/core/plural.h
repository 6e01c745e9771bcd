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
