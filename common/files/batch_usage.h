#pragma once
// Command-line mistakes of the batch modes told in the interface's language: QCommandLineParser
// reports them in its own English, which a pupil at a Russian console should not have to read.

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include "common/text/interface_language.h"
#include <optional>

// The text (Russian, or its translation) for the mistake parser.parse() reported (an unknown option, a missing
// value, a value given to an option that takes none).
// REQUIRES: parser.parse() returned false.
QString ParseErrorText(const QCommandLineParser& parser);

// A command line's language: --lang VALUE or --lang=VALUE (en or ru), in any place before a
// "--" that ends the options, taken out of the arguments so that the rest parse as before.
struct LanguageRequest {
    enum class Problem { None, MissingValue, Repeated, UnknownValue };

    InterfaceLanguage language;  // the one asked for, else the fallback
    QStringList rest;            // the arguments without --lang and its value
    Problem problem = Problem::None;
    QString value;               // the unknown value

    bool ok() const { return problem == Problem::None; }
    // The usage error, said in the language in use when it is asked for (so that it follows
    // the language this request settles). REQUIRES: !ok().
    QString errorText() const;
};
LanguageRequest TakeLanguageOption(const QStringList& arguments, InterfaceLanguage fallback);

// A text when option was given more than once (a second -o would silently win over the
// first), else nothing.
std::optional<QString> RepeatedOptionText(const QCommandLineParser& parser, const QCommandLineOption& option);
