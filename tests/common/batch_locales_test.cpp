// Every figure the batch commands print, under the locales of real desktops: ASCII digits and
// the decimal separator of the user's locale, whatever the C library formats by that locale.
// The real executables run with LC_ALL and LANG set, as from a user's terminal.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

struct ProcessRun {
    int status = -1;
    QString out;
};

ProcessRun RunUnder(const char* locale, const QString& program, QStringList arguments, const QString& folder)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LANGUAGE"})
        environment.remove(QString::fromLatin1(variable));
    environment.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(locale));
    environment.insert(QStringLiteral("LANG"), QString::fromLatin1(locale));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(folder);
    arguments << QStringLiteral("--lang") << QStringLiteral("ru");  // the figures, not the words, are checked
    process.start(program, arguments);
    ProcessRun run;
    if (!process.waitForFinished(60000))
        return run;
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    return run;
}

// Whether the C library has the locale: the test command makes them, and a missing one must
// fail the test rather than let it pass under C.
bool LocaleExists(const char* name)
{
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    const bool exists = std::setlocale(LC_ALL, name) != nullptr;
    std::setlocale(LC_ALL, saved.c_str());
    return exists;
}

TEST(BatchLocales, FiguresHaveAsciiDigitsAndTheUsersSeparator)
{
    struct Locale {
        const char* name;
        const char* separator;
        bool real;  // made by the test command; the others fall back to C by design
    };
    const Locale locales[] = {
        {"ru_RU.UTF-8", ",", true}, {"de_DE.UTF-8", ",", true}, {"ps_AF.UTF-8", "\u066B", true},
        {"en_US.UTF-8", ".", true}, {"C", ".", true},           {"POSIX", ".", true},
        {"C.UTF-8", ".", true},     {"xx_YY.UTF-8", ".", false},
    };
    const QString rle = QStringLiteral(RLE_EXECUTABLE);
    const QString huffman = QStringLiteral(HUFFMAN_EXECUTABLE);
    // The figure of each command, written with "#" for the separator.
    struct Command {
        QString program;
        QStringList arguments;
        QStringList lines;
    };
    const Command commands[] = {
        {huffman, {"analyse", "abracadabra.txt"},
         {"Энтропия: 2#04 бит", "Предельный коэффициент сжатия: 3#67"}},
        {huffman, {"compress", "--force", "-m", "huffman", "abracadabra.txt", "-o", "a.huf"}, {"Коэффициент сжатия 0#28"}},
        {huffman, {"compress", "--force", "-m", "shannon-fano", "runs.txt", "-o", "r.shf"}, {"Коэффициент сжатия 2#59"}},
        {huffman, {"compress", "--force", "-m", "lzw", "runs.txt", "-o", "r.lzw"}, {"Коэффициент сжатия 2#66"}},
        {rle, {"pack", "--force", "runs.txt", "-o", "r.rle"}, {"Коэффициент сжатия 5#32"}},
    };

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto write = [&](const char* name, const QByteArray& bytes) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    };
    write("abracadabra.txt", "abracadabra");
    write("runs.txt", QByteArray(100, 'A') + 'B');

    for (const Locale& locale : locales) {
        EXPECT_EQ(LocaleExists(locale.name), locale.real) << locale.name;
        for (const Command& command : commands) {
            const ProcessRun run = RunUnder(locale.name, command.program, command.arguments, dir.path());
            const std::string shown = std::string(locale.name) + ": " + command.arguments.join(' ').toStdString();
            EXPECT_EQ(run.status, 0) << shown;
            for (QString line : command.lines) {
                line.replace(QLatin1Char('#'), QString::fromUtf8(locale.separator));
                EXPECT_TRUE(run.out.split(QLatin1Char('\n')).contains(line))
                    << shown << "\nexpected the line: " << line.toStdString() << "\nprinted:\n" << run.out.toStdString();
            }
        }
    }
}

} // namespace
