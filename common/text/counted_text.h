#pragma once
// Counted nouns in the user's language: "21 лист", "22 листа", "25 листьев".

#include <QString>
#include <array>
#include <cstdint>

// The three Russian forms of a count, in the order one, few, many (see RussianPluralForm),
// each a text with %1 for the number, marked for the catalogue with QT_TRANSLATE_N_NOOP in its
// context so that its translation carries that language's own plural forms.
using CountForms = std::array<const char*, 3>;

// The form that agrees with n, translated in context, with n in place of its %1.
QString CountedText(const char* context, const CountForms& forms, std::int64_t n);
