#include "common/files/batch_usage.h"

#include "common/text/stored_name.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

QString Dashed(const QString& name) { return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name; }

}  // namespace

QString ParseErrorText(const QCommandLineParser& parser)
{
    QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty()) {
        for (QString& name : unknown)
            name = QLatin1Char('"') + PrintableName(Dashed(name)) + QLatin1Char('"');
        return (unknown.size() == 1 ? QStringLiteral("Неизвестный параметр ") : QStringLiteral("Неизвестные параметры: ")) +
               unknown.join(QStringLiteral(", ")) + QLatin1Char('.');
    }
    // The parser tells the other mistakes only in its English text; the option named there
    // is kept, the rest is said in Russian.
    const QString english = parser.errorText();
    const QRegularExpressionMatch quoted = QRegularExpression(QStringLiteral("'([^']*)'")).match(english);
    const QString option = QLatin1Char('"') + PrintableName(quoted.captured(1)) + QLatin1Char('"');
    if (english.startsWith(QLatin1String("Missing value")))
        return QStringLiteral("После параметра %1 нужно указать значение.").arg(option);
    if (english.startsWith(QLatin1String("Unexpected value")))
        return QStringLiteral("Параметр %1 пишется без значения.").arg(option);
    return QStringLiteral("Неверная командная строка.");
}

std::optional<QString> RepeatedOptionText(const QCommandLineParser& parser, const QCommandLineOption& option)
{
    if (parser.values(option).size() < 2)
        return std::nullopt;
    QStringList names;
    for (const QString& name : option.names())
        names << Dashed(name);
    return QStringLiteral("Параметр %1 указан больше одного раза: укажите его один раз.").arg(names.join(QStringLiteral(", ")));
}
