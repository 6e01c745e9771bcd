/*
 * Turns command-line mistakes into texts for the user and settles the interface language.
 * TakeLanguageOption works on the raw argument list and hands back the remaining words for the
 * ordinary parser, recording a problem instead of composing its text. The other functions question
 * a parser that has already run. Names typed by the user go through PrintableName before they are
 * shown.
 */
#include "common/files/batch_usage.h"

#include "common/text/stored_name.h"

#include <QRegularExpression>
#include <QStringList>
#include <QCoreApplication>

namespace {

// A one-letter name gets one dash and a longer one two: "o" becomes "-o", "force" becomes
// "--force".
QString Dashed(const QString& name) { return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name; }

}  // namespace

QString ParseErrorText(const QCommandLineParser& parser)
{
    QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty()) {
        // The parser reports unknown names without dashes, so they are put back here, in place,
        // before the names are joined.
        for (QString& name : unknown)
            name = QLatin1Char('"') + PrintableName(Dashed(name)) + QLatin1Char('"');
        return (unknown.size() == 1 ? QCoreApplication::translate("BatchUsage", "Неизвестный параметр %1.")
                                    : QCoreApplication::translate("BatchUsage", "Неизвестные параметры: %1."))
            .arg(unknown.join(QStringLiteral(", ")));
    }
    // The parser tells the other mistakes only in its English text; the option named there
    // is kept, the rest is said in Russian.
    const QString english = parser.errorText();
    // Takes the first text between single quotes; without a match the capture is empty, and the
    // general message at the end does not use it.
    const QRegularExpressionMatch quoted = QRegularExpression(QStringLiteral("'([^']*)'")).match(english);
    const QString option = QLatin1Char('"') + PrintableName(quoted.captured(1)) + QLatin1Char('"');
    if (english.startsWith(QLatin1String("Missing value")))
        return QCoreApplication::translate("BatchUsage", "После параметра %1 нужно указать значение.").arg(option);
    if (english.startsWith(QLatin1String("Unexpected value")))
        return QCoreApplication::translate("BatchUsage", "Параметр %1 пишется без значения.").arg(option);
    return QCoreApplication::translate("BatchUsage", "Неверная командная строка.");
}

// Sorts the words in one pass into language values and everything else, and judges the values only
// afterwards. On any problem the language stays the fallback, so the error can still be told in a
// known language.
LanguageRequest TakeLanguageOption(const QStringList& arguments, InterfaceLanguage fallback)
{
    const QString option = QStringLiteral("--lang");
    LanguageRequest request{fallback, {}, LanguageRequest::Problem::None, {}};
    QStringList values;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& word = arguments[i];
        // The first word is the program's name, and after "--" words are operands, so a "--lang"
        // in either place is passed on untouched.
        if (i == 0 || optionsEnded) {
            request.rest << word;
        } else if (word == QLatin1String("--")) {
            optionsEnded = true;
            // The separator is kept, since the later parser needs it too.
            request.rest << word;
        } else if (word == option) {
            if (i + 1 >= arguments.size()) {
                request.problem = LanguageRequest::Problem::MissingValue;
                // Returns at once, so rest holds just the words before this point.
                return request;
            }
            // The next word is taken as the value whatever it looks like, even another option or
            // "--".
            values << arguments[++i];
        } else if (word.startsWith(option + QLatin1Char('='))) {
            // Skips the option and the equals sign; "--lang=" gives an empty value, reported below
            // as unknown.
            values << word.mid(option.size() + 1);
        } else {
            request.rest << word;
        }
    }
    // Two values are a problem even when they agree.
    if (values.size() > 1) {
        request.problem = LanguageRequest::Problem::Repeated;
    } else if (values.size() == 1) {
        // Letter case is ignored for the comparison, while the message keeps the value as typed.
        const QString value = values.first().toLower();
        if (value == QLatin1String("en")) {
            request.language = InterfaceLanguage::English;
        } else if (value == QLatin1String("ru")) {
            request.language = InterfaceLanguage::Russian;
        } else {
            request.problem = LanguageRequest::Problem::UnknownValue;
            request.value = values.first();
        }
    }
    return request;
}

QString LanguageRequest::errorText() const
{
    switch (problem) {
    case Problem::MissingValue:
        return QCoreApplication::translate("BatchUsage", "После параметра %1 нужно указать значение.")
            .arg(QStringLiteral("\"--lang\""));
    case Problem::Repeated:
        return QCoreApplication::translate("BatchUsage", "Параметр %1 указан больше одного раза: укажите его один раз.")
            .arg(QStringLiteral("--lang"));
    case Problem::UnknownValue:
        return QCoreApplication::translate("BatchUsage", "Неизвестный язык \"%1\": укажите --lang ru или --lang en.")
            .arg(PrintableName(value));
    case Problem::None:
        break;
    }
    return {};
}

std::optional<QString> RepeatedOptionText(const QCommandLineParser& parser, const QCommandLineOption& option)
{
    // Values are gathered under all names of the option, so a short and a long spelling count
    // together.
    if (parser.values(option).size() < 2)
        return std::nullopt;
    QStringList names;
    for (const QString& name : option.names())
        names << Dashed(name);
    return QCoreApplication::translate("BatchUsage", "Параметр %1 указан больше одного раза: укажите его один раз.").arg(names.join(QStringLiteral(", ")));
}
