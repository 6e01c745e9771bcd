#pragma once
// Command-line mistakes of the batch modes told in Russian: QCommandLineParser reports them in
// English, which a pupil at a Russian console should not have to read.

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <optional>

// The Russian text for the mistake parser.parse() reported (an unknown option, a missing
// value, a value given to an option that takes none).
// REQUIRES: parser.parse() returned false.
QString ParseErrorText(const QCommandLineParser& parser);

// A text when option was given more than once (a second -o would silently win over the
// first), else nothing.
std::optional<QString> RepeatedOptionText(const QCommandLineParser& parser, const QCommandLineOption& option);
