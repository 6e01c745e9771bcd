// rle's batch mode, run as the real executable: exit status, messages, refusal to
// overwrite, --force, round trips.
#include "rle/app/rle_batch.h"

#include "common/version.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#ifndef ZQ_TEST_VERSION
#define ZQ_TEST_VERSION ""
#endif

namespace {

// Returns the whole content of the file, or the text "(missing)" when it cannot be opened, so a
// file that was never written fails a comparison differently from an empty one.
QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// Creates the file or truncates an existing one. The ASSERT macros need a function returning void,
// and a failure here leaves only this helper: the calling test goes on with the failure recorded.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Names in the folder, sorted so that two listings compare directly. Hidden entries are included,
// so a leftover temporary file with a leading dot would show. Only names are compared; contents
// need FileBytes.
QStringList Listing(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

struct BatchRun {
    // Stays -1 unless the program ended normally, which keeps a crash apart from the statuses 0, 1
    // and 2 that the tests expect.
    int status = -1;
    QString out;
    QString err;
};

class RleBatch : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so no test runs the program without a
    // folder to work in.
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
    }

    // Runs rle in the temporary folder, under a Russian locale (comma in ratios).
    BatchRun Rle(const QStringList& arguments)
    {
        BatchRun run;
        QProcess process;
        // Starting from the system environment keeps whatever else the executable needs to run;
        // only the locale and the display variables are changed.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("ru_RU.UTF-8"));
        // Without these three variables the run does not depend on the desktop the tests are
        // started from, and WithoutAScreenTheWindowSaysHowToStartInstead relies on their absence.
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        process.setProcessEnvironment(environment);
        // Relative names in the arguments resolve in the temporary folder, which is why tests can
        // pass "d.bin" to the program but must use Path() for their own file access.
        process.setWorkingDirectory(dir_.path());
        process.start(QStringLiteral(RLE_EXECUTABLE), arguments);
        // EXPECT rather than ASSERT, because this method returns a value. The limit is 60 seconds,
        // and the arguments are printed to tell which run hung.
        EXPECT_TRUE(process.waitForFinished(60000)) << arguments.join(' ').toStdString();
        // exitCode() means something only after a normal exit, so a crash is turned into -1.
        run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        run.out = QString::fromUtf8(process.readAllStandardOutput());
        run.err = QString::fromUtf8(process.readAllStandardError());
        return run;
    }

    QString Path(const QString& name) const { return dir_.filePath(name); }

    // gtest builds a new fixture for each test, so each one starts with an empty folder; the
    // destructor removes the folder with what is in it.
    QTemporaryDir dir_;
};

TEST_F(RleBatch, PackAndUnpackRoundTripWithTheWindowsMessages)
{
    // A thousand equal bytes make the size predictable. The header takes 12 bytes: "RLE1.0" (6),
    // "d.bin" (5) and a zero byte. A run is a control byte with the high bit set plus the repeated
    // byte, so its length fits in seven bits, at most 127. 1000 bytes need 8 runs (7 * 127 = 889,
    // then 111), or 16 bytes: 12 + 16 = 28. The ratio is 1000 / 28 = 35.71, printed with the comma
    // of the Russian locale.
    WriteFile(Path("d.bin"), QByteArray(1000, 'z'));

    const BatchRun pack = Rle({"pack", "d.bin"});
    EXPECT_EQ(pack.status, 0) << pack.err.toStdString();
    EXPECT_EQ(pack.out, QStringLiteral("Упакованный файл успешно сохранён под именем \"d.bin.rle\".\n"
                                       "Размер исходного файла 1000 байтов\n"
                                       "Размер сжатого файла 28 байтов\n"
                                       "Коэффициент сжатия 35,71\n"));
    EXPECT_EQ(pack.err, QString());
    EXPECT_EQ(FileBytes(Path("d.bin.rle")).size(), 28);

    // The original has to go first: unpacking writes to "d.bin" and a taken name is refused
    // without --force. It also proves that the bytes read below come from the unpacking.
    ASSERT_TRUE(QFile::remove(Path("d.bin")));
    const BatchRun unpack = Rle({"unpack", Path("d.bin.rle")});
    EXPECT_EQ(unpack.status, 0) << unpack.err.toStdString();
    EXPECT_EQ(unpack.out, QStringLiteral("Распакованный файл успешно сохранён под именем \"d.bin\".\n"));
    EXPECT_EQ(FileBytes(Path("d.bin")), QByteArray(1000, 'z'));

    // A packed file packs again under a numbered name.
    EXPECT_EQ(Rle({"pack", "d.bin.rle"}).status, 0);
    EXPECT_TRUE(QFile::exists(Path("d.bin.rle2")));
}

TEST_F(RleBatch, TakenNamesAreNeverReplacedWithoutForce)
{
    WriteFile(Path("a.txt"), "hello");
    // The content is not a packed file, so any write to it would be visible, both after the
    // refusal and after the forced run.
    WriteFile(Path("a.txt.rle"), "precious");
    const QStringList before = Listing(dir_.path());

    const BatchRun refused = Rle({"pack", "a.txt"});
    EXPECT_NE(refused.status, 0);
    EXPECT_TRUE(refused.err.startsWith(
        QStringLiteral("Файл \"a.txt.rle\" существует. Выберите другое имя для сжатого файла.\n")))
        << refused.err.toStdString();
    EXPECT_EQ(refused.out, QString());
    EXPECT_EQ(FileBytes(Path("a.txt.rle")), QByteArray("precious"));
    // The same names as before the run: the refusal neither creates a file under another name nor
    // leaves a partial one.
    EXPECT_EQ(Listing(dir_.path()), before);

    // -o to a free name works; -o to a taken one is refused too.
    EXPECT_EQ(Rle({"pack", "a.txt", "-o", "other.rle"}).status, 0);
    EXPECT_NE(Rle({"pack", "a.txt", "-o", "other.rle"}).status, 0);

    const BatchRun forced = Rle({"pack", "a.txt", "--force"});
    EXPECT_EQ(forced.status, 0) << forced.err.toStdString();
    // Both files were packed from the same a.txt. The header stores the name of the input, not of
    // the output, so different output names still give identical bytes.
    EXPECT_EQ(FileBytes(Path("a.txt.rle")), FileBytes(Path("other.rle")));

    // Unpacking next to the original: the window's warning for the output name.
    const BatchRun unpackRefused = Rle({"unpack", "a.txt.rle"});
    EXPECT_NE(unpackRefused.status, 0);
    EXPECT_TRUE(unpackRefused.err.startsWith(
        QStringLiteral("Файл \"a.txt\" существует. Выберите другое имя сохраняемого файла.\n")))
        << unpackRefused.err.toStdString();
    // The original already held "hello", so without this change the check below would pass even if
    // the forced unpacking wrote nothing.
    WriteFile(Path("a.txt"), "changed");
    EXPECT_EQ(Rle({"unpack", "a.txt.rle", "-f"}).status, 0);
    EXPECT_EQ(FileBytes(Path("a.txt")), QByteArray("hello"));

    // a.txt still exists here, yet no --force is needed: -o replaces the stored name, and only the
    // name actually written to has to be free.
    const BatchRun elsewhere = Rle({"unpack", "a.txt.rle", "-o", "copy.txt"});
    EXPECT_EQ(elsewhere.status, 0) << elsewhere.err.toStdString();
    EXPECT_EQ(elsewhere.out, QStringLiteral("Распакованный файл успешно сохранён под именем \"copy.txt\".\n"));
    EXPECT_EQ(FileBytes(Path("copy.txt")), QByteArray("hello"));
}

TEST_F(RleBatch, FoldersAndFifosAreNeverTargetsAndLinksAreTakenNames)
{
    WriteFile(Path("a.txt"), "hello");
    ASSERT_EQ(Rle({"pack", "a.txt"}).status, 0);
    ASSERT_TRUE(QDir(dir_.path()).mkdir("folder"));
    // Opening a fifo for writing blocks until somebody reads from it. A program that tried to open
    // it would hang until the time limit in Rle(), so the target has to be recognised before it is
    // opened.
    ASSERT_EQ(mkfifo(QFile::encodeName(Path("fifo")).constData(), 0600), 0);
    // Taken after a.txt was packed, since the unpack command in the loop needs a.txt.rle.
    const QStringList before = Listing(dir_.path());
    // Two targets, two commands, with and without --force: eight runs that must all give the same
    // message and status 1. --force permits replacing a file, not writing to something that is not
    // one.
    for (const QString& target : {QStringLiteral("folder"), QStringLiteral("fifo")}) {
        for (const QString& command : {QStringLiteral("pack a.txt"), QStringLiteral("unpack a.txt.rle")}) {
            for (const QString& force : {QString(), QStringLiteral("--force")}) {
                QStringList args = command.split(' ') + QStringList{"-o", target};
                if (!force.isEmpty())
                    args << force;
                const BatchRun run = Rle(args);
                SCOPED_TRACE(args.join(' ').toStdString() + " -> " + run.err.toStdString());
                EXPECT_EQ(run.status, 1);
                EXPECT_EQ(run.err, QStringLiteral("\"%1\" — не файл, а папка, устройство или канал: сохранить под "
                                                  "этим именем нельзя. Выберите другое имя.\n")
                                       .arg(target));
                EXPECT_EQ(Listing(dir_.path()), before);
            }
        }
    }

    // A link that points nowhere is a taken name; --force replaces the link, not its target.
    ASSERT_EQ(symlink("nowhere", QFile::encodeName(Path("link.rle")).constData()), 0);
    // An existence check that follows links reports a dangling link as absent, so this refusal
    // depends on the program looking at the link itself.
    const BatchRun refused = Rle({"pack", "a.txt", "-o", "link.rle"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(refused.err.startsWith(QStringLiteral("Файл \"link.rle\" существует."))) << refused.err.toStdString();
    EXPECT_TRUE(QFileInfo(Path("link.rle")).isSymLink());
    EXPECT_EQ(Rle({"pack", "a.txt", "-o", "link.rle", "--force"}).status, 0);
    EXPECT_FALSE(QFileInfo(Path("link.rle")).isSymLink());
    // The new regular file holds the same packing of a.txt as the one made at the start, so the
    // link was replaced by complete output.
    EXPECT_EQ(FileBytes(Path("link.rle")), FileBytes(Path("a.txt.rle")));
    // Writing through the link would have created its target.
    EXPECT_FALSE(QFileInfo::exists(Path("nowhere")));
}

TEST_F(RleBatch, FailuresGoToStderrWithANonZeroStatusAndWriteNothing)
{
    // The text does not begin with the "RLE1.0" signature of a packed file, so it serves as wrong
    // input for unpack and as valid input for the pack cases that fail for other reasons.
    WriteFile(Path("notes.txt"), "just text\r\n");
    const QStringList before = Listing(dir_.path());

    struct Case {
        QStringList arguments;
        QString error;  // the start of stderr
    };
    const Case cases[] = {
        {{"unpack", "notes.txt"}, QStringLiteral("Выбранный файл имеет неверный формат.\n")},
        {{"pack", "missing.bin"}, QStringLiteral("Не могу открыть файл missing.bin\n")},
        {{"unpack", "missing.rle"}, QStringLiteral("Не могу открыть файл missing.rle\n")},
        {{"pack", "notes.txt", "-o", "no/such/folder/x.rle"},
         QStringLiteral("Не могу создать файл no/such/folder/x.rle\n")},
        {{"frobnicate", "notes.txt"}, QStringLiteral("Неизвестная команда \"frobnicate\"")},
        {{"pack"}, QStringLiteral("Не указан файл.")},
        {{"pack", "a", "b"}, QStringLiteral("Можно указать только один файл.")},
        {{"pack", "notes.txt", "--bogus"}, QString()},
    };
    for (const Case& c : cases) {
        const BatchRun run = Rle(c.arguments);
        SCOPED_TRACE(c.arguments.join(' ').toStdString() + " -> " + run.err.toStdString());
        EXPECT_NE(run.status, 0);
        EXPECT_TRUE(run.err.startsWith(c.error));
        // startsWith() accepts any text when the expected prefix is empty, as in the last case, so
        // there this line is what demands a message.
        EXPECT_FALSE(run.err.isEmpty());
        EXPECT_EQ(run.out, QString());
        // Checked after each case against the same listing, so output left by one failure is
        // reported with that case's arguments.
        EXPECT_EQ(Listing(dir_.path()), before);
    }
}

// Status 2 marks a mistake in the arguments themselves, while failures with files and targets, as
// in the fifo test, give status 1. a.txt really exists, so in the pack cases naming it the
// argument is the only thing wrong.
TEST_F(RleBatch, CommandLineMistakesAreToldInRussianWithStatus2)
{
    WriteFile(Path("a.txt"), "hello");
    const struct {
        QStringList args;
        QString error;  // the first line of stderr
    } cases[] = {
        {{"pack", "--bogus", "a.txt"}, QStringLiteral("Неизвестный параметр \"--bogus\".")},
        {{"pack", "a.txt", "-o"}, QStringLiteral("После параметра \"-o\" нужно указать значение.")},
        {{"pack", "a.txt", "--force=1"}, QStringLiteral("Параметр \"--force\" пишется без значения.")},
        {{"pack", "a.txt", "-o", "x.rle", "-o", "y.rle"},
         QStringLiteral("Параметр -o, --output указан больше одного раза: укажите его один раз.")},
        {{"pack", ""}, QStringLiteral("Вместо имени файла указана пустая строка.")},
        {{"unpack", ""}, QStringLiteral("Вместо имени файла указана пустая строка.")},
    };
    for (const auto& c : cases) {
        const BatchRun run = Rle(c.args);
        SCOPED_TRACE(c.args.join(' ').toStdString() + " -> " + run.err.toStdString());
        EXPECT_EQ(run.status, 2);
        // Only the first line is compared, but in full, so further lines may follow it.
        EXPECT_EQ(run.err.section('\n', 0, 0), c.error);
        EXPECT_EQ(Listing(dir_.path()), QStringList{"a.txt"});
    }
}

TEST_F(RleBatch, WithoutAScreenTheWindowSaysHowToStartInstead)
{
    // Rle() runs without DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM.
    const BatchRun run = Rle({});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.startsWith(QStringLiteral("Не найден экран"))) << run.err.toStdString();
#ifdef RLE_EXECUTABLE
    // The adjacent literals join into one, so the suggested command must show the path of the very
    // executable that was run and end its line there.
    EXPECT_TRUE(run.err.contains(QStringLiteral("xvfb-run -a " RLE_EXECUTABLE "\n"))) << run.err.toStdString();
#endif
    EXPECT_TRUE(run.err.contains(QStringLiteral("rle --help"))) << run.err.toStdString();
}

TEST_F(RleBatch, NamesThatAreNotUtf8AreOpenedAsTheyAreAndShownReadably)
{
#ifdef RLE_EXECUTABLE
    // "при.txt" in Windows-1251, as a school computer's disk may hold it.
    const QByteArray name = QByteArray("\xef\xf0\xe8.txt");
    // From here on the paths are raw bytes. A QString path would be encoded by Qt on its way to
    // the system and could not carry this name.
    const QByteArray folder = QFile::encodeName(dir_.path());
    {
        QFile file;
        // O_EXCL makes the call fail if the name is already there, so the file is known to be new.
        const int fd = ::open((folder + '/' + name).constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        ASSERT_GE(fd, 0);
        // AutoCloseHandle gives the descriptor to the QFile. Leaving the inner block destroys it,
        // which flushes "hello" and closes the file before the program reads it.
        ASSERT_TRUE(file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle));
        file.write("hello");
    }
    // The shell hands the name's bytes over as they are; Qt's own decoding would lose them.
    const auto run = [&](const char* command, const QByteArray& file) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // In a UTF-8 locale the bytes EF F0 E8 are not a valid sequence, which is the situation
        // under test. The locale is not English either, so the messages are expected in Russian.
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(dir_.path());
        // Each byte becomes a backslash and its octal value: EF gives \357 and the dot gives \56.
        // The command line is then plain ASCII, and printf in the shell restores the bytes. The
        // two-digit \56 is unambiguous because another backslash follows it.
        QByteArray octal;
        for (const char c : file)
            octal += QByteArray("\\") + QByteArray::number(static_cast<unsigned char>(c), 8);
        // The argument after the script becomes $0, here the executable's path. exec replaces the
        // shell with rle, so the exit code read below is the program's own. The double quotes keep
        // the restored name a single argument.
        process.start(QStringLiteral("/bin/sh"),
                      {QStringLiteral("-c"), QStringLiteral("exec \"$0\" %1 \"$(printf '%2')\"").arg(command, QString::fromLatin1(octal)),
                       QStringLiteral(RLE_EXECUTABLE)});
        EXPECT_TRUE(process.waitForFinished(60000));
        BatchRun result;
        result.status = process.exitCode();
        result.out = QString::fromUtf8(process.readAllStandardOutput());
        result.err = QString::fromUtf8(process.readAllStandardError());
        return result;
    };
    const BatchRun pack = run("pack", name);
    EXPECT_EQ(pack.status, 0) << pack.err.toStdString();
    EXPECT_TRUE(pack.out.startsWith(QStringLiteral("Упакованный файл успешно сохранён под именем \"при.txt.rle\".")))
        << pack.out.toStdString();
    // The message shows the name readably, but the file on disk must keep the original bytes with
    // ".rle" appended.
    EXPECT_EQ(::access((folder + '/' + name + ".rle").constData(), F_OK), 0);
    // The name is stored as its Windows-1251 bytes, which read back as "при.txt": the file
    // comes back under that name as this system writes names.
    ASSERT_EQ(::unlink((folder + '/' + name).constData()), 0);
    const BatchRun unpack = run("unpack", name + ".rle");
    EXPECT_EQ(unpack.status, 0) << unpack.err.toStdString();
    EXPECT_EQ(unpack.out, QStringLiteral("Распакованный файл успешно сохранён под именем \"при.txt\".\n"));
    EXPECT_EQ(FileBytes(Path(QStringLiteral("при.txt"))), QByteArray("hello"));
    ::unlink((folder + '/' + name + ".rle").constData());  // a name QTemporaryDir cannot remove
#endif
}

TEST_F(RleBatch, HelpAndVersion)
{
    const BatchRun help = Rle({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.contains(QStringLiteral("rle pack ФАЙЛ"))) << help.out.toStdString();
    EXPECT_TRUE(help.out.contains(QStringLiteral("--force")));

    const BatchRun version = Rle({"--version"});
    EXPECT_EQ(version.status, 0);
    // The whole output is compared, with the number taken from ZQ_VERSION, so a change of that
    // macro needs no change here.
    EXPECT_EQ(version.out, QStringLiteral("rle ") + QStringLiteral(ZQ_VERSION) + QLatin1Char('\n'));
}

// The language of the real program: --lang wins wherever it stands, else the interface
// language of the environment (English only when it is English), else Russian.
TEST_F(RleBatch, SpeaksTheLanguageAskedForOrTheUsers)
{
    WriteFile(Path("a.txt"), "aaaab");
    // Each successful case writes to its own name, 1.rle to 6.rle: the folder is shared by all
    // cases and a taken name would be refused without --force.
    const struct {
        const char* environment;  // LANGUAGE and LC_ALL
        QStringList arguments;
        int status;
        QString firstLine;  // of stdout for a pack, of stderr for a mistake
    } cases[] = {
        {"ru_RU.UTF-8", {"pack", "a.txt", "-o", "1.rle"}, 0,
         QStringLiteral("Упакованный файл успешно сохранён под именем \"1.rle\".")},
        {"ru_RU.UTF-8", {"--lang", "en", "pack", "a.txt", "-o", "2.rle"}, 0,
         QStringLiteral("The packed file was saved as \"2.rle\".")},
        {"ru_RU.UTF-8", {"pack", "a.txt", "--lang=en", "-o", "3.rle"}, 0,
         QStringLiteral("The packed file was saved as \"3.rle\".")},
        {"en_US.UTF-8", {"pack", "a.txt", "-o", "4.rle"}, 0, QStringLiteral("The packed file was saved as \"4.rle\".")},
        {"en_US.UTF-8", {"pack", "--lang", "ru", "a.txt", "-o", "5.rle"}, 0,
         QStringLiteral("Упакованный файл успешно сохранён под именем \"5.rle\".")},
        {"de_DE.UTF-8", {"pack", "a.txt", "-o", "6.rle"}, 0,
         QStringLiteral("Упакованный файл успешно сохранён под именем \"6.rle\".")},
        {"ru_RU.UTF-8", {"--lang", "en", "pack", "missing.txt"}, 1, QStringLiteral("Cannot open file missing.txt")},
        {"ru_RU.UTF-8", {"--lang", "en", "pack", "a.txt", "--bogus"}, 2, QStringLiteral("Unknown option \"--bogus\".")},
        {"ru_RU.UTF-8", {"--lang", "fr", "pack", "a.txt"}, 2,
         QStringLiteral("Неизвестный язык \"fr\": укажите --lang ru или --lang en.")},
        {"en_US.UTF-8", {"pack", "a.txt", "--lang"}, 2, QStringLiteral("Option \"--lang\" needs a value.")},
    };
    for (const auto& c : cases) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // LANGUAGE by convention outranks LC_ALL when the interface language is chosen, so a value
        // inherited from the tester's session could decide the result. It gets the same locale
        // without the encoding: "ru_RU.UTF-8" gives "ru_RU".
        environment.insert(QStringLiteral("LANGUAGE"), QString::fromLatin1(c.environment).section('.', 0, 0));
        environment.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(c.environment));
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(dir_.path());
        process.start(QStringLiteral(RLE_EXECUTABLE), c.arguments);
        const std::string shown = c.arguments.join(' ').toStdString();
        ASSERT_TRUE(process.waitForFinished(60000)) << shown;
        EXPECT_EQ(process.exitCode(), c.status) << shown;
        // Results go to stdout and mistakes to stderr, so the expected status also selects the
        // stream to read.
        const QString out = QString::fromUtf8(c.status == 0 ? process.readAllStandardOutput() : process.readAllStandardError());
        EXPECT_EQ(out.section('\n', 0, 0), c.firstLine) << shown;
    }
    // Rle() sets a Russian locale, so English help can only come from --lang, which here stands
    // after --help.
    const BatchRun help = Rle({"--help", "--lang", "en"});
    EXPECT_TRUE(help.out.startsWith(QStringLiteral("Usage:\n  rle pack FILE"))) << help.out.toStdString();
}

// Calls RunRleBatch directly with string streams instead of starting a process. The list begins
// with the program's name, as argv does, and messages show just the file name even though the
// input is given as a full path.
TEST(RleBatchInProcess, ArgumentsAndStreamsCanBeGiven)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    WriteFile(dir.filePath("x.txt"), "xxxxyz");
    QString outText, errText;
    QTextStream out(&outText), err(&errText);
    EXPECT_EQ(RunRleBatch({"rle", "pack", dir.filePath("x.txt")}, out, err), 0) << errText.toStdString();
    out.flush();
    EXPECT_TRUE(outText.startsWith(QStringLiteral("Упакованный файл успешно сохранён под именем \"x.txt.rle\".\n")))
        << outText.toStdString();
    // "RLE1.0", the input's name and a zero byte make 12 bytes. Then 84 78 is a run of four "x"
    // (80 plus the length), and 02 79 7A is a literal block of two bytes: 12 + 2 + 3 = 17. The
    // length is given explicitly because the array would otherwise end at the zero byte.
    EXPECT_EQ(FileBytes(dir.filePath("x.txt.rle")), QByteArray("RLE1.0x.txt\0\x84x\x02yz", 17));
}

}  // namespace
