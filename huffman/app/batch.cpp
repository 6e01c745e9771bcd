/*
 * Turns one command line into one compress, decompress or analyse run and an exit status.
 * RunHuffmanBatch takes out the language option, puts the interface language in force for the
 * length of the call and hands the other words to a Batch. Batch::Run parses and checks them
 * before a command method touches a file; a mistake in the words gives status 2. The work itself
 * fails by exceptions, which Run turns into a text on err and status 1. The command methods share
 * the two streams, the option objects and one HuffmanState.
 */
#include "huffman/app/batch.h"
#include "huffman/app/fano_batch.h"

#include "common/core/core_error.h"
#include "huffman/files/huffman_file_commands.h"
#include "huffman/files/huffman_file_jobs.h"
#include "common/version.h"
#include "common/files/batch_usage.h"
#include "common/files/whole_file.h"
#include "common/text/stored_name.h"
#include "huffman/core/container.h"
#include "huffman/core/prefix_codes.h"
#include "huffman/core/prefix_state.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

#include <exception>
#include <new>
#include <optional>
#include <QCoreApplication>

namespace {

// Each object serves both to register its option and to look it up after parsing, so a spelling
// stands in one place. Options built with a value name (method, output) take an argument; the
// others are plain switches.
struct BatchOptions {
    QCommandLineOption method{{QStringLiteral("m"), QStringLiteral("method")}, QString(), QStringLiteral("method")};
    QCommandLineOption allBytes{QStringLiteral("all-bytes")};
    QCommandLineOption output{{QStringLiteral("o"), QStringLiteral("output")}, QString(), QStringLiteral("file")};
    QCommandLineOption force{{QStringLiteral("f"), QStringLiteral("force")}};
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")}};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")}};
};

// Case does not matter, but the whole name must match: LZW is accepted, huff gives nullopt, which
// Compress turns into a usage error.
std::optional<std::uint8_t> MethodByName(const QString& name)
{
    const QString n = name.toLower();
    if (n == QLatin1String("huffman"))
        return kMethodHuffman;
    if (n == QLatin1String("shannon-fano"))
        return kMethodShannonFano;
    if (n == QLatin1String("lzw"))
        return kMethodLZW;
    return std::nullopt;
}

// Carries --force on to the code that writes the file, so the early IsTaken check and the final
// write follow one rule.
ExistingTarget ExistingTargetFor(bool force) { return force ? ExistingTarget::Replace : ExistingTarget::Keep; }

class Batch {
public:
    Batch(QTextStream& out, QTextStream& err) : out_(out), err_(err) {}

    int Run(const QStringList& arguments);
    // Returns the status so that a check can end with "return Usage(...)". Public because
    // RunHuffmanBatch calls it for a bad --lang, when Run is not entered at all.
    int Usage(const QString& problem)
    {
        err_ << problem << '\n' << QCoreApplication::translate("HuffmanBatch", "Справка: huffman --help") << '\n';
        return kBatchUsage;
    }

private:
    // A taken name is a failure of the work, status 1, since the command line itself was sound.
    // The caller brings the text, as compressing and decompressing word it differently.
    int Refuse(const QString& takenText)
    {
        err_ << takenText << '\n' << TakenNameHintText() << '\n';
        return kBatchFailed;
    }
    int Compress(const QCommandLineParser& parser, const QString& file);
    int Decompress(const QCommandLineParser& parser, const QString& file);
    int Analyse(const QString& file);

    // Both streams belong to the caller and must outlive the Batch.
    QTextStream& out_;
    QTextStream& err_;
    BatchOptions options_;
    HuffmanState state_;
};

// The word fano counts only directly after the program's name, and it is looked for before
// parsing, because this parser would reject the options of its tasks as unknown.
int Batch::Run(const QStringList& arguments)
{
    // The workshop's tasks have options of their own.
    if (arguments.size() > 1 && arguments[1] == QLatin1String("fano"))
        return RunFanoBatch(arguments.mid(2), out_, err_);
    QCommandLineParser parser;
    // Single-dash letters may be run together: -fo out means -f and -o out. The long names need
    // two dashes: -force would be read as -f and -o with the value "rce".
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
    parser.addOptions({options_.method, options_.allBytes, options_.output, options_.force, options_.help,
                       options_.version});
    // parse() only reports failure, whereas process() would print its own message and end the
    // program; here the text must go to err and the status back to the caller.
    if (!parser.parse(arguments))
        return Usage(ParseErrorText(parser));
    // value() returns the last of several values, so a second -o would silently win over the
    // first. Repeated switches do no harm and are let through.
    if (const std::optional<QString> repeated = RepeatedOptionText(parser, options_.output))
        return Usage(*repeated);
    if (const std::optional<QString> repeated = RepeatedOptionText(parser, options_.method))
        return Usage(*repeated);
    // Answered before the words are looked at, so --help needs no command. Parse errors still come
    // first, and --help wins over --version.
    if (parser.isSet(options_.help)) {
        out_ << HuffmanBatchUsage();
        return kBatchSuccess;
    }
    if (parser.isSet(options_.version)) {
        out_ << QStringLiteral("huffman ") << QStringLiteral(ZQ_VERSION) << '\n';
        return kBatchSuccess;
    }

    const QStringList words = parser.positionalArguments();
    // The usage text goes to err here, not to out as for --help, so a script reading the results
    // does not take it for one.
    if (words.isEmpty()) {
        err_ << QCoreApplication::translate("HuffmanBatch", "Не указана команда: compress, decompress, analyse или fano.") << "\n\n"
             << HuffmanBatchUsage();
        return kBatchUsage;
    }
    const QString command = words.first();
    // The command is checked before the number of words: "huffman pack" is told that pack is
    // unknown, not that a file is missing.
    if (command != QLatin1String("compress") && command != QLatin1String("decompress") &&
        command != QLatin1String("analyse"))
        return Usage(QCoreApplication::translate("HuffmanBatch", "Неизвестная команда \"%1\": ожидается compress, decompress, analyse или fano.").arg(PrintableName(command)));
    // Exactly the command and one file. With "compress a b c" the words from index 2 on, "b c",
    // are named as superfluous.
    if (words.size() != 2)
        return Usage(words.size() < 2 ? QCoreApplication::translate("HuffmanBatch", "Не указан файл.")
                                      : QCoreApplication::translate("HuffmanBatch", "Лишние аргументы: %1").arg(PrintableName(words.mid(2).join(' '))));
    // A quoted but unset script variable arrives as an empty word, which the count above accepts.
    if (words[1].isEmpty())
        return Usage(QCoreApplication::translate("HuffmanBatch", "Вместо имени файла указана пустая строка."));
    // value() is empty for an absent option too, so isSet has to be asked as well.
    if (parser.isSet(options_.output) && parser.value(options_.output).isEmpty())
        return Usage(QCoreApplication::translate("HuffmanBatch", "После -o нужно указать имя файла."));
    const bool compress = command == QLatin1String("compress");
    // Options that do not fit the command are refused rather than ignored, so nobody believes they
    // had an effect.
    if (!compress && (parser.isSet(options_.method) || parser.isSet(options_.allBytes)))
        return Usage(QCoreApplication::translate("HuffmanBatch", "Параметры --method и --all-bytes относятся только к команде compress."));
    if (command == QLatin1String("analyse") && (parser.isSet(options_.output) || parser.isSet(options_.force)))
        return Usage(QCoreApplication::translate("HuffmanBatch", "Команда analyse ничего не записывает: параметры -o и --force к ней не относятся."));

    try {
        if (compress)
            return Compress(parser, words[1]);
        if (command == QLatin1String("decompress"))
            return Decompress(parser, words[1]);
        return Analyse(words[1]);
    } catch (const CoreError& e) {
        err_ << QString::fromUtf8(e.what()) << '\n';
    } catch (const std::bad_alloc&) {
        // Must stand before the std::exception handler: that is its base class, and the first
        // matching handler is taken.
        err_ << QCoreApplication::translate("HuffmanBatch", "Недостаточно памяти.") << '\n';
    } catch (const std::exception& e) {
        err_ << QCoreApplication::translate("HuffmanBatch", "Внутренняя ошибка: %1").arg(QString::fromUtf8(e.what())) << '\n';
    }
    // Reached only after one of the handlers; each path through the try block returns by itself.
    return kBatchFailed;
}

// Settles the method, then the target, and only then starts the work, so a mistake in the options
// is reported before the source is looked at.
int Batch::Compress(const QCommandLineParser& parser, const QString& file)
{
    std::uint8_t method = kMethodHuffman;
    if (parser.isSet(options_.method)) {
        const std::optional<std::uint8_t> chosen = MethodByName(parser.value(options_.method));
        if (!chosen)
            return Usage(QCoreApplication::translate("HuffmanBatch", "Неизвестный метод \"%1\": укажите huffman, shannon-fano или lzw.")
                             .arg(PrintableName(parser.value(options_.method))));
        method = *chosen;
    }
    const bool allBytes = parser.isSet(options_.allBytes);
    // The default method counts here too: --all-bytes without --method means Huffman and is
    // refused.
    if (allBytes && method != kMethodLZW)
        return Usage(QCoreApplication::translate("HuffmanBatch", "Параметр --all-bytes (\"256 символов\") относится только к методу LZW."));

    RequireRegularSource(file);
    // A name given with -o is used as it stands, with no extension added; otherwise the name is
    // derived from the source and the method, as in report.doc -> report.doc.huf.
    const QString target = parser.isSet(options_.output) ? parser.value(options_.output)
                                                         : PackedHuffmanName(file, method);
    const bool force = parser.isSet(options_.force);
    // A taken name is refused before the work, not after it; a folder or a device even with
    // --force, and a name taken while the work runs too unless --force.
    RequireFileTarget(target);
    if (!force && IsTaken(target))
        return Refuse(CompressedNameTakenText(target));
    // Declared outside the try block because the report after it needs the sizes.
    CompressedSizes sizes;
    try {
        sizes = CompressFile(state_, file, target, method, allBytes, {}, ExistingTargetFor(force));
    } catch (const TargetTakenError&) {
        return Refuse(CompressedNameTakenText(target));
    }
    out_ << PackedSavedText(target, sizes.sourceSize, sizes.packedSize, u"\n") << '\n';
    return kBatchSuccess;
}

// The restored bytes are saved with status 3 as well as with 0; status 3 tells that the data ended
// inside a code.
int Batch::Decompress(const QCommandLineParser& parser, const QString& file)
{
    // The head is read and checked first; the target is settled then (-o, or the stored name
    // beside the packed file) and refused if taken, before any decoding. With -o the stored
    // name is not used: whatever it holds, the bytes go where they are told.
    // The packed file is opened once, so that a pipe works too.
    const bool named = parser.isSet(options_.output);
    const bool force = parser.isSet(options_.force);
    // The callback below fills target and shownName while DecompressFile runs, and the code after
    // the call reads them, so they live outside the try block and are captured by reference.
    QString target;
    QString shownName;
    DecompressedFile restored;
    try {
        restored = DecompressFile(state_, file, [&](const PackedHead& head) {
            target = named ? parser.value(options_.output) : RestoredPath(head);
            // Only the refusal uses this: the path as given with -o, otherwise the stored name.
            shownName = named ? target : RestoredName(head);
            RequireFileTarget(target);
            // Throwing is how the callback stops DecompressFile before decoding. The handler below
            // thus serves both this check and a name found taken later.
            if (!force && IsTaken(target))
                throw TargetTakenError(target);
            return DecompressTarget{target, ExistingTargetFor(force)};
        });
    } catch (const TargetTakenError&) {
        return Refuse(UnpackedNameTakenText(shownName));
    }
    // The warning goes to err, yet the saved line still follows on out, because the file was
    // written.
    if (restored.stoppedInsideCode)
        err_ << QCoreApplication::translate("CoreError", kDecodeErrorMessage) << '\n';
    // Shows the last component only: with -o out/a.txt the line names a.txt.
    out_ << UnpackedSavedText(QFileInfo(target).fileName()) << '\n';
    return restored.stoppedInsideCode ? kBatchDecodeError : kBatchSuccess;
}

// Reports on out and writes no file. Errors in reading leave as exceptions for Run to catch.
int Batch::Analyse(const QString& file)
{
    out_ << AnalyseFile(state_, file).join('\n') << '\n';
    return kBatchSuccess;
}

} // namespace

// The remaining words still include the program's name, so a size of 1 means nothing else was
// given. "huffman --lang en" opens the window, "huffman a.huf" does not. A bad --lang goes to the
// batch mode, which can print the error. The fallback language has no effect here, since only the
// words and ok() are read.
bool WantsBatchMode(const QStringList& arguments)
{
    const LanguageRequest request = TakeLanguageOption(arguments, InterfaceLanguage::Russian);
    return request.rest.size() > 1 || !request.ok();
}

int RunHuffmanBatch(const QStringList& arguments, QTextStream& out, QTextStream& err, InterfaceLanguage fallback)
{
    const LanguageRequest request = TakeLanguageOption(arguments, fallback);
    // Must be in place before Run or errorText() produces a text, and must last until the return;
    // its destructor then puts the earlier language back.
    const ScopedInterfaceLanguage language(request.language);
    Batch batch(out, err);
    const int status = request.ok() ? batch.Run(request.rest) : batch.Usage(request.errorText());
    // QTextStream buffers its output; flushing here means the texts are out before the caller acts
    // on the status.
    out.flush();
    err.flush();
    return status;
}

// The whole literal is the key for finding its translation: after a change of even one character
// the translation no longer matches and the Russian text is shown until the translation is updated
// too. The fano part is a separate key, added after a blank line.
QString HuffmanBatchUsage()
{
    return QCoreApplication::translate("HuffmanBatch",
        "Сжатие файлов по методам Хаффмана, Шеннона-Фано и LZW.\n"
        "\n"
        "Использование:\n"
        "  huffman compress [--method huffman|shannon-fano|lzw] [--all-bytes] ФАЙЛ [-o ВЫХОД] [--force]\n"
        "  huffman decompress ФАЙЛ [-o ВЫХОД] [--force]\n"
        "  huffman analyse ФАЙЛ\n"
        "  huffman fano ... (задачи на условие Фано, см. ниже)\n"
        "  huffman --help | --version\n"
        "\n"
        "Команды:\n"
        "  compress     сжать файл; без -o сжатый файл сохраняется рядом с исходным\n"
        "               (report.doc -> report.doc.huf, .shf или .lzw; a.huf -> a.huf2)\n"
        "  decompress   распаковать файл .huf, .shf или .lzw (метод узнаётся по файлу);\n"
        "               без -o файл сохраняется рядом со сжатым под записанным в нём именем\n"
        "  analyse      энтропия файла и предел сжатия при побайтном кодировании\n"
        "\n"
        "Параметры:\n"
        "  -m, --method МЕТОД  метод сжатия: huffman (по умолчанию), shannon-fano или lzw\n"
        "  --all-bytes         LZW: начальный словарь из всех 256 символов\n"
        "  -o, --output ВЫХОД  имя сохраняемого файла\n"
        "  -f, --force         заменить существующий файл (без него существующий файл\n"
        "                      не заменяется и команда завершается с ошибкой)\n"
        "  -h, --help          эта справка\n"
        "  -v, --version       версия программы\n"
        "  --lang ru|en        язык сообщений: русский или английский\n"
        "\n"
        "Код завершения: 0 - успешно; 1 - ошибка, ничего не записано; 2 - неверная командная\n"
        "строка; 3 - сжатые данные повреждены (\"Ошибка!\"), восстановленные байты сохранены.\n")
        + QLatin1Char('\n') + FanoBatchUsage();
}
