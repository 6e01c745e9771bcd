#pragma once
// The texts a user reads, translatable without Qt.
//
// The codec cores build their messages in Russian, the source language of every text of the
// programs. A program that shows another language installs a hook (the Qt layer's calls
// QCoreApplication::translate); without one, every text comes back as written. lupdate reads
// ZqTr and ZqTrN as spellings of translate() and ZQ_TRANSLATE_NOOP, ZQ_TRANSLATE_N_NOOP as
// QT_TRANSLATE_NOOP, QT_TRANSLATE_N_NOOP, so each marked literal lands in the catalogue
// under its context.
//
// Texts that hold a file name or a number are templates with %1, %2 (replaced by ZqArg), so
// that a translation may put them in another order.

#include <string>
#include <string_view>

// Marks a literal for the catalogue where it is defined (a constant thrown later); the text
// is translated where it is used, with the same context.
#define ZQ_TRANSLATE_NOOP(context, text) text
// The same for a text translated with ZqTrN (its translation has plural forms).
#define ZQ_TRANSLATE_N_NOOP(context, text) text

// The hook: text of context translated, UTF-8. n >= 0 chooses among the plural forms of a
// translation (the count the text speaks of); n < 0 for texts without one.
using TranslateHook = std::string (*)(const char* context, const char* text, const char* disambiguation, int n);

// Installs hook for every later ZqTr/ZqTrN; nullptr restores the untranslated texts. Not
// thread-safe against running translations: set it before any work starts.
void SetTranslateHook(TranslateHook hook);

// text (a literal of context, UTF-8) in the user's language.
std::string ZqTr(const char* context, const char* text);

// The same for a text about n things whose translation has plural forms ("%1 байта" ->
// "%1 bytes"); the caller puts the number in itself, so n only chooses the form.
std::string ZqTrN(const char* context, const char* text, const char* disambiguation, int n);

// text with its lowest-numbered %1..%9 replaced by value, as QString::arg does.
std::string ZqArg(std::string text, std::string_view value);
