/*
 * Picks the Russian form that agrees with n, then has Qt translate it and puts in the number.
 */
#include "common/text/counted_text.h"

#include "common/core/plural.h"

#include <QCoreApplication>

QString CountedText(const char* context, const CountForms& forms, std::int64_t n)
{
    const char* form = forms[static_cast<std::size_t>(RussianPluralForm(n))];
    return QCoreApplication::translate(context, form, nullptr, PluralChooser(n)).arg(n);
}
