// `huffman fano` run as teachers run it: the real executable, its exit status, its last line
// "Ответ: …" and every usage error.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

namespace {

// The status starts at -1, which differs from the exit codes 0, 1 and 2 expected below, so a run
// that gave no exit code cannot pass for a result.
struct FanoRun {
    int status = -1;
    QString out;
    QString err;
};

// Runs the executable once with the word fano put before the arguments and collects both output
// streams. The locale is Russian unless the caller names another, so the Russian answers do not
// depend on the machine.
FanoRun Fano(const QStringList& arguments, const char* locale = "ru_RU.UTF-8")
{
    FanoRun run;
#ifdef HUFFMAN_EXECUTABLE
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Without the display variables the program has to work with no graphical session. LANGUAGE
    // goes too, as it can outrank LC_ALL in the choice of the message language.
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LANGUAGE"})
        environment.remove(QString::fromLatin1(variable));
    // LC_ALL overrides LANG and the separate LC_ variables inherited from the system, so setting
    // this one is enough.
    environment.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(locale));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(HUFFMAN_EXECUTABLE), QStringList{QStringLiteral("fano")} + arguments);
    // The wait, at most 60 seconds, also fails when the program could not be started; the status
    // then stays -1 and both texts stay empty.
    if (!process.waitForFinished(60000))
        return run;
    // An exit code has a meaning only after a normal exit, so a crash is reported as -1.
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
#else
    (void)arguments;
    (void)locale;
#endif
    return run;
}

QString LastLine(const QString& text)
{
    // Output usually ends with a newline, which would leave an empty last piece; skipping empty
    // parts makes the last item the last line with text.
    const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return lines.isEmpty() ? QString() : lines.last();
}

TEST(FanoBatch, AnswersEveryTask)
{
#ifndef HUFFMAN_EXECUTABLE
    GTEST_SKIP() << "the huffman executable is not part of this build";
#endif
    // In the first row the given codes leave only the branch 11 for В, Й, Г and Д, so these take 4
    // bits each, 16 in all; Н, О, Ы and О add 2 + 3 + 2 + 3 = 10, which makes 26. With S, P and O
    // the branch 10 is free: R alone gets 10, but beside T it gets 100, and the sum is 2 + 2 + 2 +
    // 3 + 3 = 12.
    const struct {
        QStringList arguments;
        QString answer;
    } cases[] = {
        {{"--codes", "Н=00, Ы=01 ,А=100,О=101", "--message", "НОВЫЙГОД"}, "Ответ: 26 битов"},
        {{"--codes", "S=00,P=01,O=11", "--letters", "RT", "--shortest", "R"}, "Ответ: 100"},
        {{"--codes", "S=00,P=01,O=11", "--letters", "R", "--shortest", "R"}, "Ответ: 10"},
        {{"--reverse", "--codes", "S=00,P=10,O=11", "--letters", "RT", "--shortest", "R"}, "Ответ: 001"},
        {{"--codes", "S=00,P=01,O=11", "--letters", "RT", "--sum"}, "Ответ: 12"},
        {{"--codes", "А=1,Б=01,В=010", "--check"}, "Ответ: нет"},
        {{"--reverse", "--codes", "А=1,Б=10,В=00", "--check"}, "Ответ: да"},
        {{"--codes", "А=0,Б=01,В=10", "--decode", "010"}, "Ответ: 2 — АВ, БА"},
        {{"--codes", "А=00", "--decode", "0"}, "Ответ: 0"},
        {{"--codes", "А=0,Б=01,В=10", "--decode", "010", "--lang", "en"}, "Answer: 2 — АВ, БА"},
    };
    for (const auto& c : cases) {
        // One locale serves all the rows, so the last row shows that --lang en wins over a Russian
        // environment.
        const FanoRun run = Fano(c.arguments);
        EXPECT_EQ(run.status, 0) << c.arguments.join(' ').toStdString() << run.err.toStdString();
        EXPECT_EQ(LastLine(run.out), c.answer) << c.arguments.join(' ').toStdString();
    }
    // The breach is named in the explanation.
    EXPECT_TRUE(Fano({"--codes", "А=1,Б=01,В=010", "--check"}).out.contains(QStringLiteral("код 01 буквы Б — начало кода 010 буквы В")));
    // An English environment answers in English.
    EXPECT_EQ(LastLine(Fano({"--codes", "S=00,P=01,O=11", "--letters", "RT", "--sum"}, "en_US.UTF-8").out), QStringLiteral("Answer: 12"));
}

TEST(FanoBatch, ATaskWithoutAnswerSaysWhyAndFails)
{
#ifndef HUFFMAN_EXECUTABLE
    GTEST_SKIP() << "the huffman executable is not part of this build";
#endif
    // The codes 0 and 1 take both branches at the root, so no code for Д can be added. The reason
    // goes to the error stream and standard output stays empty.
    const FanoRun full = Fano({"--codes", "А=0,Б=1", "--shortest", "Д"});
    EXPECT_EQ(full.status, 1);
    EXPECT_TRUE(full.out.isEmpty());
    EXPECT_EQ(full.err, QStringLiteral("Нет ответа — для буквы Д не осталось свободного места: все ветви заняты.\n"));
    // Here the given codes already break the condition, as 0 begins 01, so no sum is given and the
    // message names the two clashing codes.
    const FanoRun broken = Fano({"--codes", "А=0,Б=01", "--sum", "--letters", "В"});
    EXPECT_EQ(broken.status, 1);
    EXPECT_TRUE(broken.err.contains(QStringLiteral("код 0 буквы А — начало кода 01 буквы Б")));
}

TEST(FanoBatch, UsageErrorsExitWithTwo)
{
#ifndef HUFFMAN_EXECUTABLE
    GTEST_SKIP() << "the huffman executable is not part of this build";
#endif
    // Some rows give no --codes at all and still expect the message about another mistake, such as
    // two tasks at once, so the table also fixes which error is reported first.
    const struct {
        QStringList arguments;
        QString firstLine;
    } cases[] = {
        {{"--check", "--frobnicate"}, "Неизвестный параметр \"--frobnicate\"."},
        {{"--codes", "А=0"}, "Не указана задача: --check, --shortest, --message, --sum или --decode."},
        {{"--check", "--sum"}, "Задача должна быть одна, а указаны --check, --sum."},
        {{"--codes", "А01", "--check"}, "В --codes запись \"А01\" без знака =: пишите БУКВА=КОД."},
        {{"--codes", "А=", "--check"}, "В --codes запись \"А=\": код должен быть непустой строкой из цифр 0 и 1."},
        {{"--codes", "А=012", "--check"}, "В --codes запись \"А=012\": код должен быть непустой строкой из цифр 0 и 1."},
        {{"--codes", "АБ=01", "--check"}, "В --codes запись \"АБ=01\": слева от = должна стоять ровно одна буква."},
        {{"--codes", "А=0,А=1", "--check"}, "Буква А указана в --codes дважды."},
        {{"--codes", "А=0", "--shortest", "А"}, "У буквы А уже есть код 0: --shortest ищет код для буквы без кода."},
        {{"--shortest", "АБ"}, "После --shortest нужна одна буква."},
        {{"--codes", "А=0", "--decode", "01x"}, "После --decode нужна строка из цифр 0 и 1."},
        {{"--check", "extra"}, "Лишние аргументы: extra"},
    };
    for (const auto& c : cases) {
        const FanoRun run = Fano(c.arguments);
        // Status 2 sets a wrongly written command apart from status 1, a well-formed task that has
        // no answer.
        EXPECT_EQ(run.status, 2) << c.arguments.join(' ').toStdString();
        // Only the text before the first newline is compared, so whatever follows it in the error
        // stream is free to change.
        EXPECT_EQ(run.err.section('\n', 0, 0), c.firstLine) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(run.out.isEmpty());
    }
}

} // namespace
