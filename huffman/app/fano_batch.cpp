/*
 * Answers one prefix-code task per call: it reads the known codes, further letters and a single
 * task option, has the core solve the task and prints the explanation followed by the answer.
 * RunFanoBatch parses with options of its own, lets ParseCodes fill the table of a FanoTask and
 * picks the solver by the task option that is set. Mistakes in the command line end in Usage with
 * status 2 before a solver runs; a solver's refusal goes to err with status 1.
 */
#include "huffman/app/fano_batch.h"

#include "common/files/batch_usage.h"
#include "huffman/app/batch.h"
#include "huffman/core/fano_tasks.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <optional>

namespace {

QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

// Counts code points, not QChars: a character outside the basic plane takes two QChars but gives
// one element here, so the size() != 1 checks hold for it too. A letter followed by a combining
// mark counts as two.
std::u32string Letters(const QString& text)
{
    const QList<uint> points = text.toUcs4();
    return std::u32string(points.begin(), points.end());
}

struct Options {
    QCommandLineOption reverse{QStringLiteral("reverse")};
    QCommandLineOption codes{QStringLiteral("codes"), QString(), QStringLiteral("codes")};
    QCommandLineOption letters{QStringLiteral("letters"), QString(), QStringLiteral("letters")};
    QCommandLineOption check{QStringLiteral("check")};
    QCommandLineOption shortest{QStringLiteral("shortest"), QString(), QStringLiteral("letter")};
    QCommandLineOption message{QStringLiteral("message"), QString(), QStringLiteral("text")};
    QCommandLineOption sum{QStringLiteral("sum")};
    QCommandLineOption decode{QStringLiteral("decode"), QString(), QStringLiteral("bits")};
};

// The entries of --codes, or the usage error.
std::optional<QString> ParseCodes(const QString& value, FanoTable& table)
{
    // An absent --codes and a blank one both mean that no codes are given. Without this test
    // split() would yield one empty entry, which would be refused for lacking =.
    if (value.trimmed().isEmpty())
        return std::nullopt;
    // Empty entries are kept, so a trailing comma, as in "А=01,", is reported as an entry without
    // =.
    for (const QString& raw : value.split(QLatin1Char(','))) {
        const QString entry = raw.trimmed();
        // The last = divides the entry, so that = can itself be a letter: in "==01" it is found at
        // index 1, leaving "=" on the left and "01" on the right.
        const qsizetype equals = entry.lastIndexOf(QLatin1Char('='));
        if (equals < 0)
            return QCoreApplication::translate("FanoBatch", "В --codes запись \"%1\" без знака =: пишите БУКВА=КОД.").arg(entry);
        const std::u32string letter = Letters(entry.left(equals));
        const std::string word = entry.mid(equals + 1).toStdString();
        // Only the ends of the entry were trimmed. "А = 01" has the letter and a space on the
        // left, two characters, and is refused.
        if (letter.size() != 1)
            return QCoreApplication::translate("FanoBatch", "В --codes запись \"%1\": слева от = должна стоять ровно одна буква.").arg(entry);
        if (!IsCodeWord(word))
            return QCoreApplication::translate("FanoBatch", "В --codes запись \"%1\": код должен быть непустой строкой из цифр 0 и 1.").arg(entry);
        // Keeps each letter in the table once. On an error the table is left with the entries
        // before it; the caller then gives up the whole task.
        for (const FanoEntry& earlier : table)
            if (earlier.Letter == letter[0])
                return QCoreApplication::translate("FanoBatch", "Буква %1 указана в --codes дважды.").arg(entry.left(equals));
        // Whether the words satisfy the Fano condition is not checked here: a table that breaks it
        // must still reach --check.
        table.push_back({letter[0], word});
    }
    return std::nullopt;
}

// Borrows the HuffmanBatch translation context, so this hint and the one in the main batch mode
// share one translation.
int Usage(QTextStream& err, const QString& problem)
{
    err << problem << '\n' << QCoreApplication::translate("HuffmanBatch", "Справка: huffman --help") << '\n';
    return kBatchUsage;
}

} // namespace

int RunFanoBatch(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    Options o;
    QCommandLineParser parser;
    parser.addOptions({o.reverse, o.codes, o.letters, o.check, o.shortest, o.message, o.sum, o.decode});
    QStringList withName = arguments;
    // The parser takes the first word for the program's name and skips it; without this one the
    // first real option would be lost.
    withName.prepend(QStringLiteral("huffman fano"));
    if (!parser.parse(withName))
        return Usage(err, ParseErrorText(parser));
    // Covers the options that take a value, where value() would quietly use the last one given. A
    // repeated switch changes nothing.
    for (const QCommandLineOption* option : {&o.codes, &o.letters, &o.shortest, &o.message, &o.decode})
        if (const std::optional<QString> repeated = RepeatedOptionText(parser, *option))
            return Usage(err, *repeated);
    if (!parser.positionalArguments().isEmpty())
        return Usage(err, QCoreApplication::translate("HuffmanBatch", "Лишние аргументы: %1").arg(parser.positionalArguments().join(' ')));
    QStringList tasks;
    // Gathers the task options as the user writes them, for the message below: --check with --sum
    // gives "--check, --sum".
    for (const QCommandLineOption* option : {&o.check, &o.shortest, &o.message, &o.sum, &o.decode})
        if (parser.isSet(*option))
            tasks << QStringLiteral("--") + option->names().constFirst();
    if (tasks.isEmpty())
        return Usage(err, QCoreApplication::translate("FanoBatch", "Не указана задача: --check, --shortest, --message, --sum или --decode."));
    // Exactly one task remains after this, so the order of the branches below does not matter.
    if (tasks.size() > 1)
        return Usage(err, QCoreApplication::translate("FanoBatch", "Задача должна быть одна, а указаны %1.").arg(tasks.join(QStringLiteral(", "))));

    FanoTask task;
    task.Condition = parser.isSet(o.reverse) ? FanoCondition::Reverse : FanoCondition::Direct;
    // A value returned here is an error text; nullopt means that the table is filled. Absent
    // --codes or --letters simply leave their part of the task empty.
    if (const std::optional<QString> problem = ParseCodes(parser.value(o.codes), task.Table))
        return Usage(err, *problem);
    task.Letters = Letters(parser.value(o.letters));

    FanoAnswer answer;
    if (parser.isSet(o.check)) {
        answer = CheckFanoTable(task);
    } else if (parser.isSet(o.shortest)) {
        const std::u32string letter = Letters(parser.value(o.shortest));
        if (letter.size() != 1)
            return Usage(err, QCoreApplication::translate("FanoBatch", "После --shortest нужна одна буква."));
        // A letter that already has a code is a mistake in the question, so it ends as a usage
        // error, not as a task without an answer.
        for (const FanoEntry& entry : task.Table)
            if (entry.Letter == letter[0])
                return Usage(err, QCoreApplication::translate("FanoBatch", "У буквы %1 уже есть код %2: --shortest ищет код для буквы без кода.")
                                      .arg(parser.value(o.shortest), Text(entry.Word)));
        answer = ShortestWord(task, letter[0]);
    } else if (parser.isSet(o.message)) {
        answer = FewestMessageBits(task, Letters(parser.value(o.message)));
    } else if (parser.isSet(o.sum)) {
        answer = LeastLengthSum(task);
    } else {
        // The last branch can only be --decode, as one task is known to be set. An empty string
        // passes the test below, since it contains no other character.
        const std::string bits = parser.value(o.decode).toStdString();
        if (bits.find_first_not_of("01") != std::string::npos)
            return Usage(err, QCoreApplication::translate("FanoBatch", "После --decode нужна строка из цифр 0 и 1."));
        // Decoding gets the codes alone; the condition and the further letters play no part in it.
        answer = DecodeBits(task.Table, bits);
    }
    // The command line was understood but the task has no answer: the reason goes to err and out
    // stays empty.
    if (!answer.Solved) {
        err << Text(answer.Refusal) << '\n';
        return kBatchFailed;
    }
    for (const std::string& line : answer.Explanation)
        out << Text(line) << '\n';
    out << Text(AnswerLine(answer)) << '\n';
    return kBatchSuccess;
}

// Printed as the tail of the main --help text. As there, the whole literal is the translation key.
QString FanoBatchUsage()
{
    return QCoreApplication::translate("FanoBatch", "Задачи на префиксные коды (условие Фано):\n"
              "  huffman fano [--reverse] [--codes \"А=01,Б=100\"] [--letters \"АБВГД\"] ЗАДАЧА\n"
              "  --check             выполнено ли условие; ответ да или нет\n"
              "  --shortest БУКВА    самый короткий (и наименьший) код для буквы без кода\n"
              "  --message ТЕКСТ     наименьшее число битов сообщения\n"
              "  --sum               наименьшая сумма длин всех кодовых слов\n"
              "  --decode БИТЫ       все способы раскодировать строку битов\n"
              "  --reverse           обратное условие: ни одно слово не является концом другого\n"
              "  --codes             заданные коды: записи БУКВА=КОД через запятую\n"
              "  --letters           другие буквы алфавита, которым тоже нужны коды\n"
              "Код завершения fano: 0 - есть ответ; 1 - у задачи нет ответа; 2 - неверная командная строка.\n");
}
