/*
 * Turns a command line into one pack or unpack run and reports the outcome as text and an exit
 * status. The argc/argv overload prepares the application object, the console streams and the
 * arguments, then calls the other one, which settles the language, the options, the command and
 * its file in that order. Pack and Unpack do the file work through the piecewise functions. A
 * taken name ends in Refuse, while CoreError and bad_alloc travel up to the handlers around the
 * two calls.
 */
#include "rle/app/rle_batch.h"

#include "common/core/core_error.h"
#include "common/version.h"
#include "rle/files/rle_file_commands.h"
#include "rle/files/rle_file_streams.h"
#include "common/files/batch_usage.h"
#include "common/files/whole_file.h"
#include "common/text/local_name.h"
#include "common/text/stored_name.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

#include <memory>
#include <optional>
#include <new>
#include <QLocale>

namespace {

enum ExitStatus { kDone = 0, kFailed = 1, kWrongUsage = 2 };

// Looked up at each call, so it comes out in the language in force then. The Russian text is also
// the lookup key: an edit here needs the same edit in the translations, or Russian is shown.
QString HelpText()
{
    return QCoreApplication::translate("RleBatch",
        "Использование:\n"
        "  rle pack ФАЙЛ [-o ИМЯ] [--force]    упаковать файл (по умолчанию в ФАЙЛ.rle рядом с ним)\n"
        "  rle unpack ФАЙЛ [-o ИМЯ] [--force]  распаковать файл под записанным в нём именем рядом с ним\n"
        "  rle --help                          эта справка\n"
        "  rle --version                       версия программы\n"
        "\n"
        "  -o, --output ИМЯ  сохранить результат под этим именем\n"
        "  -f, --force       заменить существующий файл (без этого ключа он не заменяется)\n"
        "  --lang ru|en      язык сообщений: русский или английский\n"
        "\n"
        "Без аргументов rle открывает своё окно.\n");
}

// The command was well formed, so a taken name counts as a failure, not as wrong usage.
int Refuse(QTextStream& err, const QString& takenText)
{
    err << takenText << '\n' << TakenNameHintText() << '\n';
    return kFailed;
}

ExistingTarget ExistingTargetFor(bool force) { return force ? ExistingTarget::Replace : ExistingTarget::Keep; }

// The files are read and written a piece at a time (rle_file_streams.h): same bytes and
// texts as the window's commands, with memory that stays small for files of any size.
int Pack(const QString& source, const QString& output, bool force, QTextStream& out, QTextStream& err)
{
    FileReader reader(source);  // opened once: a pipe is read as it comes
    // Empty means -o was not given: RunRleBatch has already turned away an -o with an empty value.
    const QString target = output.isEmpty() ? PackedRleName(source) : output;
    // A folder or a device is never replaced; a taken name (a symbolic link too, wherever it
    // points) only with --force, and one that appears while packing not even then.
    RequireFileTarget(target);
    // Asked first so that a taken name costs no packing; the catch below covers a name taken in
    // the meantime.
    if (!force && IsTaken(target))
        return Refuse(err, PackedNameTakenText(target));
    RleFileSizes sizes;
    try {
        sizes = PackFileInPieces(reader, source, target, {}, ExistingTargetFor(force));
    } catch (const TargetTakenError&) {
        return Refuse(err, PackedNameTakenText(target));
    }
    out << PackedSavedText(target, sizes.sourceSize, sizes.packedSize, u"\n") << '\n';
    return kDone;
}

int Unpack(const QString& source, const QString& output, bool force, QTextStream& out, QTextStream& err)
{
    // The packed file is opened once, so that a pipe works too; the target is settled from its
    // header before anything is written.
    QString shownName;
    try {
        // The callback gets the names from the header and returns where to write. Throwing is its
        // way to call the unpacking off.
        UnpackFileInPieces(source, [&](const RlePackedNames& names) {
            const QString target = output.isEmpty() ? names.outputPath : output;
            // Set before the checks that may throw, because the handler below prints it.
            shownName = output.isEmpty() ? names.outputName : output;
            RequireFileTarget(target);
            if (!force && IsTaken(target))
                throw TargetTakenError(target);
            return RleUnpackTarget{target, ExistingTargetFor(force)};
        });
    } catch (const TargetTakenError&) {
        return Refuse(err, UnpackedNameTakenText(shownName));
    }
    out << UnpackedSavedText(shownName) << '\n';
    return kDone;
}

}  // namespace

// The first check that fails decides the message: "rle pack a b --help" prints the help and
// returns 0, while "rle pack a b" gets as far as the file count and returns 2.
int RunRleBatch(const QStringList& commandLine, QTextStream& out, QTextStream& err, InterfaceLanguage fallback)
{
    // Taken out first, since the parser below has no --lang option and would reject it.
    const LanguageRequest request = TakeLanguageOption(commandLine, fallback);
    // Has to live until the function returns: every text below is translated while it is in force.
    const ScopedInterfaceLanguage language(request.language);
    const QStringList& arguments = request.rest;

    QCommandLineParser parser;
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QString());
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")}, QString());
    const QCommandLineOption outputOption({QStringLiteral("o"), QStringLiteral("output")}, QString(),
                                          QStringLiteral("ИМЯ"));
    const QCommandLineOption force({QStringLiteral("f"), QStringLiteral("force")}, QString());
    parser.addOptions({help, version, outputOption, force});

    const auto wrongUsage = [&](const QString& why) {
        err << why << "\n\n" << HelpText();
        err.flush();
        return kWrongUsage;
    };
    if (!request.ok())
        return wrongUsage(request.errorText());
    // Unlike process(), parse() reports an error by returning false and does not end the program.
    if (!parser.parse(arguments))
        return wrongUsage(ParseErrorText(parser));
    // value() gives just the last of several values, so an earlier -o would be dropped silently.
    if (const std::optional<QString> repeated = RepeatedOptionText(parser, outputOption))
        return wrongUsage(*repeated);
    if (parser.isSet(help)) {
        out << HelpText();
        return kDone;
    }
    if (parser.isSet(version)) {
        const QString name = QFileInfo(arguments.value(0, QStringLiteral("rle"))).fileName();
        out << name << ' ' << QCoreApplication::applicationVersion() << '\n';
        return kDone;
    }

    const QStringList positional = parser.positionalArguments();
    // Empty when there is no positional argument, which the next check tells apart from an unknown
    // command.
    const QString command = positional.value(0);
    if (command != QLatin1String("pack") && command != QLatin1String("unpack"))
        return wrongUsage(command.isEmpty() ? QCoreApplication::translate("RleBatch", "Не указана команда: pack или unpack.")
                                            : QCoreApplication::translate("RleBatch", "Неизвестная команда \"%1\": ожидается pack или unpack.").arg(PrintableName(command)));
    // The command itself counts: "pack" alone gives 1, "pack a b" gives 3.
    if (positional.size() != 2)
        return wrongUsage(positional.size() < 2 ? QCoreApplication::translate("RleBatch", "Не указан файл.")
                                                : QCoreApplication::translate("RleBatch", "Можно указать только один файл."));
    if (positional[1].isEmpty())
        return wrongUsage(QCoreApplication::translate("RleBatch", "Вместо имени файла указана пустая строка."));
    const QString output = parser.value(outputOption);
    // value() is empty both without -o and for an empty name; isSet tells them apart.
    if (parser.isSet(outputOption) && output.isEmpty())
        return wrongUsage(QCoreApplication::translate("RleBatch", "После -o нужно указать имя файла."));

    try {
        return command == QLatin1String("pack") ? Pack(positional[1], output, parser.isSet(force), out, err)
                                                : Unpack(positional[1], output, parser.isSet(force), out, err);
    } catch (const CoreError& e) {
        err << QString::fromStdString(e.what()) << '\n';
    } catch (const std::bad_alloc&) {
        err << QCoreApplication::translate("RleBatch", "Недостаточно памяти для обработки файла.") << '\n';
    }
    // Reached from both handlers, after their message.
    return kFailed;
}

int RunRleBatch(int argc, char** argv)
{
    std::unique_ptr<QCoreApplication> app;
    // Qt allows one application object at a time. It keeps a reference to argc, which as a
    // parameter outlives app.
    if (QCoreApplication::instance() == nullptr)
        app = std::make_unique<QCoreApplication>(argc, argv);
    if (QCoreApplication::applicationVersion().isEmpty())
        QCoreApplication::setApplicationVersion(QStringLiteral(ZQ_VERSION));

    QTextStream out(stdout);
    QTextStream err(stderr);
    // The arguments as the shell gave their bytes: a name that is not UTF-8 stays openable.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << DecodeLocalName(argv[i]);
    return RunRleBatch(arguments, out, err, SystemLanguage(QLocale().uiLanguages()));
}
