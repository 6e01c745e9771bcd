// The file commands of huffman's window driven offscreen: dialogs answered by a script,
// files written byte for byte as the batch mode writes them, messages word for word, the
// work on a worker thread with the progress bar, cancel, and refusals meanwhile.
#include "huffman/ui/main_form.h"
#include "huffman/ui/view_windows.h"

#include "common/core/core_error.h"
#include "common/ui/command_runner.h"
#include "common/ui/cp1251_memo.h"
#include "common/ui/zq_hide_memo.h"
#include "common/ui/scripted_dialogs.h"
#include "huffman/core/prefix_codes.h"
#include "huffman/files/huffman_file_commands.h"
#include "huffman/ui/tree_form.h"
#include "tests/support/fifo_watch.h"
#include "tests/support/file_bytes.h"
#include "tests/support/layout_faults.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// The length stops at the first NUL, so the terminator is not among the bytes and "" gives an
// empty vector. Contents that need a zero byte are built as Bytes directly, like the 256 byte
// values of the analysis test.
Bytes Ascii(const char* text) { return Bytes(text, text + std::char_traits<char>::length(text)); }


// What the batch mode writes for the same file: the whole-buffer writer gives the same bytes.
Bytes PackedAsTheBatchWrites(const Bytes& source, const QString& name, std::uint8_t method, bool allBytes)
{
    // A fresh state for each call keeps the expected bytes free of tables left by an earlier pack,
    // and apart from the State the form under test works with. The name is the one to be stored in
    // the packed file, such as "a.txt", not the path in the temporary folder.
    HuffmanState state;
    return CompressBytes(state, source, name, method, allBytes);
}

// Each test gets its own folder, dialog script and shown window. A test queues the answers and
// then clicks; the click returns when the command is over, so files and messages can be checked on
// the next line. Recorded dialogs pile up until clear(), which tests with several steps call in
// between.
class HuffmanFilesTest : public ::testing::Test {
protected:
    // The locale is set before the form is built, because the expected reports use the decimal
    // comma, as in "0,92". A failed ASSERT here skips the test body, but TearDown still runs,
    // possibly with form_ null, which reset() accepts.
    void SetUp() override
    {
        savedLocale_ = QLocale();
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        ASSERT_TRUE(dir_.isValid());
        // A dialog with no queued answer fails the test with its description. The hook is in place
        // before the form exists, so a dialog shown during construction would be reported too.
        dialogs_.onUnexpected = [](const QString& what) { ADD_FAILURE() << what.toStdString(); };
        form_ = std::make_unique<TMainForm>(&dialogs_);
        form_->show();
        QApplication::setActiveWindow(form_.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    }

    // A null override cursor means that each busy cursor a command set was also restored. The form
    // is destroyed before the old locale comes back, so it lives wholly under the Russian one.
    void TearDown() override
    {
        EXPECT_EQ(dialogs_.pendingReplies(), 0) << "every scripted answer was asked for";
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        form_.reset();
        QLocale::setDefault(savedLocale_);
    }

    QString path(const QString& name) const { return dir_.filePath(name); }
    // QDir::Hidden brings in names that start with a dot, so a leftover temporary file would be
    // noticed. Folders are not listed, nor on Unix are FIFOs, which need QDir::System. Sorting by
    // name lets the tests compare whole lists.
    QStringList files() const { return QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
    QStringList texts(DialogKind kind) const { return dialogs_.texts(kind); }

    // The combo box index doubles as the method number: 0 Huffman, 1 Shannon-Fano, 2 LZW. The
    // check box is set on each call, so a value left by an earlier row does not carry over.
    void choose(int method, bool allBytes = false)
    {
        form_->Sym256CB->setChecked(allBytes);
        form_->MethodCB->setCurrentIndex(method);
    }
    // The answers are queued before the click because the dialogs are shown and answered inside
    // it. saveAnswers are needed only when the packed file's name is taken; a null string cancels
    // that dialog. An answer nobody asks for fails the count in TearDown.
    void compress(const QString& chosen, const QStringList& saveAnswers = {})
    {
        dialogs_.expectOpenFile(chosen);
        for (const QString& answer : saveAnswers)
            dialogs_.expectSaveFile(answer);
        QTest::mouseClick(form_->OpenBtn1, Qt::LeftButton);
    }
    // The same script through the other button. Here a save answer is needed when the name stored
    // inside the packed file is already taken in its folder.
    void decompress(const QString& chosen, const QStringList& saveAnswers = {})
    {
        dialogs_.expectOpenFile(chosen);
        for (const QString& answer : saveAnswers)
            dialogs_.expectSaveFile(answer);
        QTest::mouseClick(form_->OpenBtn2, Qt::LeftButton);
    }

    QLocale savedLocale_;
    QTemporaryDir dir_;
    ScriptedDialogs dialogs_;
    // Declared last and so destroyed first: the form was given a pointer to dialogs_ and must not
    // outlive it.
    std::unique_ptr<TMainForm> form_;
};

TEST_F(HuffmanFilesTest, CompressingWritesWhatTheBatchWritesAndReportsTheSizes)
{
    struct Row {
        const char* what;
        int method;
        bool allBytes;
        QString name;
        Bytes content;
        QString packedName;
    };
    // The extension is added to the whole name, "a.txt" to "a.txt.huf". A name that already ends
    // in the method's extension gets a number instead, "c.huf" to "c.huf2", and an existing number
    // is counted on as a number: "d.huf9" to "d.huf10".
    const Row rows[] = {
        {"aab by Huffman", 0, false, "a.txt", Ascii("aab"), "a.txt.huf"},
        {"abababab by LZW", 2, false, "a.txt", Ascii("abababab"), "a.txt.lzw"},
        {"LZW with 256 symbols", 2, true, "b.txt", Ascii("abracadabra"), "b.txt.lzw"},
        {"the empty file by Shannon-Fano", 1, false, "e", {}, "e.shf"},
        {"a packed file packed again gets a number", 0, false, "c.huf", Ascii("x"), "c.huf2"},
        {"and its number grows", 0, false, "d.huf9", Ascii("y"), "d.huf10"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        dialogs_.clear();
        WriteFileBytes(path(row.name), row.content);
        choose(row.method, row.allBytes);
        compress(path(row.name));
        const Bytes packed = ReadFileBytes(path(row.packedName));
        EXPECT_EQ(packed, PackedAsTheBatchWrites(row.content, row.name, static_cast<std::uint8_t>(row.method), row.allBytes));
        // This stops the test rather than noting a failure, because the next checks index the
        // first message.
        ASSERT_EQ(texts(DialogKind::Information).size(), 1);
        EXPECT_EQ(texts(DialogKind::Information)[0],
                  PackedSavedText(path(row.packedName), static_cast<std::int64_t>(row.content.size()),
                                  static_cast<std::int64_t>(packed.size())));
        // The opening words are spelled out here as well, since a comparison with PackedSavedText
        // alone would not pin the wording itself.
        EXPECT_TRUE(texts(DialogKind::Information)[0].startsWith(
            QStringLiteral("Упакованный файл успешно сохранён под именем \"%1\".\r\nРазмер исходного файла ")
                .arg(row.packedName)));
        QFile::remove(path(row.packedName));
    }
    // clear() ran at the start of the last row, so the record holds that row alone, and its first
    // call is the open dialog.
    EXPECT_EQ(dialogs_.calls().front().title, QStringLiteral("Открыть файл для упаковки"));
}

TEST_F(HuffmanFilesTest, ATakenNameWarnsAndAsksForAnother)
{
    WriteFileBytes(path("a.txt"), Ascii("aab"));
    WriteFileBytes(path("a.txt.shf"), Ascii("old"));
    choose(1);
    // Another name chosen: the packed file goes there, and the old one stays.
    compress(path("a.txt"), {path("mine.shf")});
    EXPECT_EQ(texts(DialogKind::Warning),
              QStringList{QStringLiteral("Файл \"%1\" существует. Выберите другое имя файла.")
                              .arg(QDir::toNativeSeparators(path("a.txt.shf")))});
    // The record is in order of showing: 0 the open dialog, 1 the warning, 2 the save dialog. The
    // reference points into the record, so it is used before clear().
    const DialogCall& save = dialogs_.calls()[2];
    EXPECT_EQ(save.title, QStringLiteral("Сохранить упакованный файл"));
    EXPECT_EQ(save.options.defaultSuffix, QStringLiteral("shf"));
    EXPECT_EQ(save.options.selectedFilter, 1);
    EXPECT_TRUE(save.options.overwritePrompt);
    // The name stored inside stays "a.txt" although the file is now mine.shf, so the expected
    // bytes are built with the source's name.
    EXPECT_EQ(ReadFileBytes(path("mine.shf")), PackedAsTheBatchWrites(Ascii("aab"), "a.txt", kMethodShannonFano, false));
    EXPECT_EQ(ReadFileBytes(path("a.txt.shf")), Ascii("old"));
    EXPECT_EQ(texts(DialogKind::Information).size(), 1);

    // The save dialog cancelled: nothing written, nothing more said.
    dialogs_.clear();
    // A list with one null string, not an empty list: the save dialog is expected and cancelled.
    // With no answer queued it would count as unexpected and fail the test.
    compress(path("a.txt"), {QString()});
    EXPECT_EQ(texts(DialogKind::Warning).size(), 1);
    EXPECT_TRUE(texts(DialogKind::Information).isEmpty());
    EXPECT_EQ(files(), QStringList({"a.txt", "a.txt.shf", "mine.shf"}));

    // The open dialog cancelled: nothing at all.
    dialogs_.clear();
    compress(QString());
    decompress(QString());
    dialogs_.expectOpenFile(QString());
    QTest::mouseClick(form_->AnalyzeBtn, Qt::LeftButton);
    // Three commands, one open dialog each: no warning, message or save dialog follows a cancelled
    // choice.
    EXPECT_EQ(dialogs_.calls().size(), 3u);
    EXPECT_EQ(files(), QStringList({"a.txt", "a.txt.shf", "mine.shf"}));
}

TEST_F(HuffmanFilesTest, DecompressingFollowsTheFilesOwnKindWhateverTheWindowShows)
{
    struct Row {
        const char* what;
        std::uint8_t packedBy;
        int shown;
    };
    // The first two rows show a method other than the file's own; in the third the two agree, as a
    // control.
    const Row rows[] = {
        {".huf while LZW is chosen", kMethodHuffman, 2},
        {".lzw while Huffman is chosen", kMethodLZW, 0},
        {".shf while Shannon-Fano is chosen", kMethodShannonFano, 1},
    };
    const Bytes content = Ascii("abracadabra, abracadabra!\r\n");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        dialogs_.clear();
        const QString packed = path("packed.bin");
        // The extension .bin tells nothing of the method, so the command has to take it from the
        // content. The Cyrillic stored name must come back unchanged as the name of the written
        // file.
        WriteFileBytes(packed, PackedAsTheBatchWrites(content, "имя.txt", row.packedBy, false));
        choose(row.shown);
        decompress(packed);
        const DialogCall& open = dialogs_.calls().front();
        EXPECT_EQ(open.title, QStringLiteral("Открыть файл для распаковки"));
        // The dialog's filter follows the method shown in the window, even when the chosen file
        // turns out to be of another kind.
        EXPECT_EQ(open.options.selectedFilter, row.shown);
        EXPECT_EQ(ReadFileBytes(path("имя.txt")), content);
        EXPECT_EQ(texts(DialogKind::Information),
                  QStringList{QStringLiteral("Распакованный файл успешно сохранён под именем \"имя.txt\".")});
        // Frees the stored name for the next row. Otherwise that row would meet a warning and a
        // save dialog for which no answer is queued.
        QFile::remove(path("имя.txt"));
    }

    // The stored name taken: a warning, the save dialog, and no success message after it.
    dialogs_.clear();
    WriteFileBytes(path("имя.txt"), Ascii("mine"));
    decompress(path("packed.bin"), {path("other.txt")});
    EXPECT_EQ(texts(DialogKind::Warning),
              QStringList{QStringLiteral("Файл \"имя.txt\" существует. Выберите другое имя сохраняемого файла.")});
    EXPECT_EQ(dialogs_.calls()[2].title, QStringLiteral("Сохранить распакованный файл"));
    EXPECT_TRUE(texts(DialogKind::Information).isEmpty());
    EXPECT_EQ(ReadFileBytes(path("other.txt")), content);
    EXPECT_EQ(ReadFileBytes(path("имя.txt")), Ascii("mine"));
}

TEST_F(HuffmanFilesTest, DamagedAndCutFilesGiveTheirMessageAndWriteNothing)
{
    const Bytes good = PackedAsTheBatchWrites(Ascii("abracadabra"), "x.txt", kMethodHuffman, false);
    struct Row {
        const char* what;
        Bytes file;
        QString message;  // empty: any message
    };
    const Row rows[] = {
        {"another format", Ascii("PK\x03\x04 zip"), QStringLiteral("Выбранный файл имеет неверный формат.")},
        {"cut inside the data", Bytes(good.begin(), good.end() - 2), QString()},
        {"cut inside the name", Bytes(good.begin(), good.begin() + 8), QString()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        dialogs_.clear();
        WriteFileBytes(path("bad.huf"), row.file);
        decompress(path("bad.huf"));
        ASSERT_EQ(texts(DialogKind::Error).size(), 1);
        if (!row.message.isEmpty()) {
            EXPECT_EQ(texts(DialogKind::Error)[0], row.message);
        }
        EXPECT_TRUE(texts(DialogKind::Information).isEmpty());
        // Only the damaged source remains: neither x.txt nor a partly written file, not even a
        // hidden one.
        EXPECT_EQ(files(), QStringList{"bad.huf"});
    }
}

TEST_F(HuffmanFilesTest, AnalysisReportsTheFiveLines)
{
    // The counter is an int because a std::uint8_t could not reach 256: it would wrap from 255 to
    // 0 and the loop would not end.
    Bytes all(256);
    for (int v = 0; v < 256; ++v)
        all[static_cast<std::size_t>(v)] = static_cast<std::uint8_t>(v);
    struct Row {
        QString name;
        Bytes content;
        QString report;
    };
    // For "aab" the entropy is 0.918 bits a byte, so 3 bytes need 2.75 bits, rounded up to 1 byte,
    // and the ratio is 3 / 1 = 3,00. A single repeated value has entropy 0 and a limit of 0 bytes;
    // a dash then stands for the ratio that would divide by zero. With 256 different bytes nothing
    // is gained: 8 bits and 1,00.
    const Row rows[] = {
        {"a.txt", Ascii("aab"),
         "Файл: \"a.txt\"\r\nРазмер: 3 байта\r\nЭнтропия: 0,92 бит\r\n"
         "Предел сжатия (при побайтном кодировании): 1 байт\r\nПредельный коэффициент сжатия: 3,00"},
        {"e", {},
         "Файл: \"e\"\r\nРазмер: 0 байтов\r\nЭнтропия: 0,00 бит\r\n"
         "Предел сжатия (при побайтном кодировании): 0 байтов\r\nПредельный коэффициент сжатия: -"},
        {"zzz.bin", Bytes(1000, 'z'),
         "Файл: \"zzz.bin\"\r\nРазмер: 1000 байтов\r\nЭнтропия: 0,00 бит\r\n"
         "Предел сжатия (при побайтном кодировании): 0 байтов\r\nПредельный коэффициент сжатия: -"},
        {"все байты.bin", all,
         "Файл: \"все байты.bin\"\r\nРазмер: 256 байтов\r\nЭнтропия: 8,00 бит\r\n"
         "Предел сжатия (при побайтном кодировании): 256 байтов\r\nПредельный коэффициент сжатия: 1,00"},
    };
    for (const Row& row : rows) {
        dialogs_.clear();
        WriteFileBytes(path(row.name), row.content);
        dialogs_.expectOpenFile(path(row.name));
        QTest::keyClick(form_->FromMemo, Qt::Key_F5);
        EXPECT_EQ(texts(DialogKind::Information), QStringList{row.report});
    }
    // The four are the rows' own sources, each under a different name.
    EXPECT_EQ(files().size(), 4) << "analysis writes nothing";

    // Cancelling the dialog changes nothing, not even the prefix coder's tables.
    const auto counts = form_->State.Prefix.SymbolCounts;
    dialogs_.clear();
    dialogs_.expectOpenFile(QString());
    QTest::keyClick(form_->FromMemo, Qt::Key_F5);
    EXPECT_EQ(form_->State.Prefix.SymbolCounts, counts);
}

// A pupil works in several folders: every dialog of the window's commands (F2, F3, F5) and of
// the tree picture's save opens where the last file was chosen in any of them; the very first
// one in the program's folder.
TEST_F(HuffmanFilesTest, EveryDialogStartsWhereTheLastFileWasChosen)
{
    for (const char* folder : {"a", "b", "c", "d"})
        ASSERT_TRUE(QDir(dir_.path()).mkdir(QString::fromLatin1(folder)));
    WriteFileBytes(path("a/a.txt"), Ascii("aaab"));
    WriteFileBytes(path("b/b.huf"), PackedAsTheBatchWrites(Ascii("bbc"), QStringLiteral("b.txt"), kMethodHuffman, false));
    WriteFileBytes(path("c/c.txt"), Ascii("cccd"));
    form_->FromMemo->loadText(QStringLiteral("abracadabra"));
    form_->PackBtnClick();
    form_->TreeBtnClick();
    TTreeForm* tree = form_->Views->TreeForm;
    // The later steps click this window's button, so a missing window has to end the test here.
    ASSERT_NE(tree, nullptr);

    enum class Command { Compress, Decompress, Analyse, SaveTree };
    struct Step {
        const char* what;
        Command command;
        QStringList answers;   // the dialogs' answers in turn; empty: cancelled
        QStringList startsIn;  // the folder each dialog opens in, under the test's folder
    };
    const QString program = QStringLiteral("(program)");
    // The steps form a chain and can't be reordered: each one starts in the folder of the last
    // accepted answer before it. Steps 5 and 6 find their names taken because steps 1 and 2 wrote
    // a/a.txt.huf and b/b.txt. Step 5 opens in d, chooses in a, so its save dialog opens in a; it
    // saves in c, where step 6 then opens.
    const Step steps[] = {
        {"F2 the first time", Command::Compress, {"a/a.txt"}, {program}},
        {"F3 after compressing in a", Command::Decompress, {"b/b.huf"}, {"a"}},
        {"F5 after decompressing in b", Command::Analyse, {"c/c.txt"}, {"b"}},
        {"the tree picture after analysing in c", Command::SaveTree, {"d/tree.png"}, {"c"}},
        {"F2 after the picture in d; its name taken, saved in c", Command::Compress, {"a/a.txt", "c/a2.huf"}, {"d", "a"}},
        {"F3 after saving in c; its name taken, saved in d", Command::Decompress, {"b/b.huf", "d/b2.txt"}, {"c", "b"}},
        {"the tree picture cancelled", Command::SaveTree, {""}, {"d"}},
        {"F5 where the cancelled dialog opened", Command::Analyse, {""}, {"d"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        dialogs_.clear();
        for (qsizetype i = 0; i < step.answers.size(); ++i) {
            // An empty answer becomes a null string, a cancelled dialog. Passed through path() it
            // would name the test's own folder.
            const QString answer = step.answers[i].isEmpty() ? QString() : path(step.answers[i]);
            // Compressing, decompressing and analysing begin with an open dialog, and a second
            // answer is for the save dialog. The tree picture has a save dialog alone.
            if (i == 0 && step.command != Command::SaveTree)
                dialogs_.expectOpenFile(answer);
            else
                dialogs_.expectSaveFile(answer);
        }
        if (step.command == Command::SaveTree) {
            QTest::mouseClick(tree->SaveBtn, Qt::LeftButton);
        } else {
            // The step before may have left the tree window active, and the function keys belong
            // to the main window.
            QApplication::setActiveWindow(form_.get());
            form_->FromMemo->setFocus(Qt::OtherFocusReason);
            const Qt::Key key = step.command == Command::Compress     ? Qt::Key_F2
                                : step.command == Command::Decompress ? Qt::Key_F3
                                                                      : Qt::Key_F5;
            QTest::keyClick(form_->FromMemo, key);
        }
        std::vector<QString> shownIn;
        // Warnings and messages are recorded among the calls too, but have no starting folder to
        // compare, so only the file dialogs are taken.
        for (const DialogCall& call : dialogs_.calls())
            if (call.kind == DialogKind::OpenFile || call.kind == DialogKind::SaveFile)
                shownIn.push_back(call.options.folder);
        ASSERT_EQ(shownIn.size(), static_cast<std::size_t>(step.startsIn.size()));
        for (std::size_t i = 0; i < shownIn.size(); ++i) {
            const QString& where = step.startsIn[static_cast<qsizetype>(i)];
            EXPECT_EQ(shownIn[i], where == program ? DefaultDialogFolder() : path(where)) << i;
        }
        EXPECT_TRUE(dialogs_.unexpected().isEmpty());
    }
    for (const char* written : {"a/a.txt.huf", "b/b.txt", "d/tree.png", "c/a2.huf", "d/b2.txt"})
        EXPECT_TRUE(QFile::exists(path(QString::fromLatin1(written)))) << written;
}

TEST_F(HuffmanFilesTest, ALongJobMovesTheBarRefusesOtherCommandsAndStopsOnCancel)
{
    // 24 MiB, enough work for the job to report progress several times and for the cancel button
    // to be reached before the end.
    Bytes content(24u << 20);
    // The fixed seed gives the same content on each run. The literal has 21 characters before its
    // terminator, so the index 0 to 20 never picks the NUL; the space stands twice and comes up
    // about twice as often as a letter.
    std::mt19937 random(9);
    for (std::uint8_t& b : content)
        b = static_cast<std::uint8_t>("  etaoinshrdlcumwfg\r\n"[random() % 21]);
    WriteFileBytes(path("big.txt"), content);
    choose(0);

    // The handler below runs while compress() is still waiting for the job. The flags start true
    // and one bad report clears them for good, so the checks after the job cover every report.
    std::vector<int> seen;
    bool barAndCancelShown = true;
    bool othersOff = true;
    // The bar and the button cover nothing of the footer, at the designed size and the least.
    QStringList faults;
    // With the form as context the handler runs in the form's thread, where widgets may be
    // touched, although the work is done on another. It captures locals by reference, so it is
    // disconnected once the job is over.
    QMetaObject::Connection watch = QObject::connect(form_->Runner, &CommandRunner::progress, form_.get(), [&](int p) {
        // The layout is checked at the first report only, when the bar is already up; the window
        // then stays at the last size for the rest of the job.
        if (seen.empty()) {
            for (const QSize size : {QSize(615, 473), form_->minimumSize(), QSize(1280, 800)}) {
                form_->resize(size);
                for (const QString& fault : LayoutFaults(form_.get()))
                    faults << QStringLiteral("%1 x %2: %3").arg(size.width()).arg(size.height()).arg(fault);
            }
        }
        seen.push_back(p);
        barAndCancelShown = barAndCancelShown && form_->ProgressBar1->isVisible() && form_->CancelBtn->isVisible();
        othersOff = othersOff && !form_->PackBtn->isEnabled() && !form_->MethodCB->isEnabled() &&
                    !form_->OpenBtn2->isEnabled();
        // F4 is refused quietly: nothing packs while the job uses the coders.
        QTest::keyClick(form_->FromMemo, Qt::Key_F4);
    });
    compress(path("big.txt"));
    QObject::disconnect(watch);
    EXPECT_GE(seen.size(), 5u);
    // Equal neighbours are allowed; what must not happen is a bar that goes back.
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_TRUE(barAndCancelShown);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(othersOff);
    EXPECT_FALSE(form_->ProgressBar1->isVisible());
    EXPECT_TRUE(form_->PackBtn->isEnabled());
    EXPECT_TRUE(form_->PackedMemo->toPlainText().isEmpty()) << "F4 was refused during the job";
    EXPECT_EQ(texts(DialogKind::Information).size(), 1);

    // The cancel button in the middle: nothing written, no message; the status line says
    // the command was stopped, until the text changes.
    dialogs_.clear();
    // The first run's result has to go: left in place it would make the second run ask for another
    // name, and would hide whether the cancelled job wrote anything.
    ASSERT_TRUE(QFile::remove(path("big.txt.huf")));
    // Any report from 10 on presses the button, so the test does not depend on a report of exactly
    // 10.
    watch = QObject::connect(form_->Runner, &CommandRunner::progress, form_.get(), [&](int p) {
        if (p >= 10)
            QTest::mouseClick(form_->CancelBtn, Qt::LeftButton);
    });
    compress(path("big.txt"));
    QObject::disconnect(watch);
    EXPECT_EQ(files(), QStringList{"big.txt"});
    EXPECT_TRUE(texts(DialogKind::Information).isEmpty());
    EXPECT_TRUE(texts(DialogKind::Error).isEmpty());
    EXPECT_FALSE(form_->Runner->busy());
    EXPECT_EQ(form_->FromStatusBar->text(), QStringLiteral("Команда отменена"));
    form_->FromMemo->loadText(QStringLiteral("abc"));
    EXPECT_EQ(form_->FromStatusBar->text(), QStringLiteral("3 байта = 24 бита"));
}

// A FIFO chosen as the source of any command never freezes the window: it is refused at once,
// before anything is read or asked, and nothing is written.
TEST_F(HuffmanFilesTest, AFifoAsTheSourceIsRefusedAtOnceAndNothingIsWritten)
{
    // The pipe would deliver a well-formed packed file, so the refusal can only come from the kind
    // of the source, not from a format error.
    const Bytes packed = PackedAsTheBatchWrites(Ascii("aab"), QStringLiteral("a.txt"), kMethodHuffman, false);
    const QByteArray feed(reinterpret_cast<const char*>(packed.data()), static_cast<qsizetype>(packed.size()));
    struct Row {
        const char* what;
        // A pointer to member names the button without a form at hand; it is applied to the
        // current form with ->* at the click.
        QToolButton* TMainForm::*button;
    };
    const Row rows[] = {
        {"F2: compressing", &TMainForm::OpenBtn1},
        {"F3: decompressing", &TMainForm::OpenBtn2},
        {"F5: analysing", &TMainForm::AnalyzeBtn},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        dialogs_.clear();
        const QString source = path("pipe.huf");
        FifoWatch fifo(source, feed);
        ASSERT_TRUE(fifo.made());
        dialogs_.expectOpenFile(source);
        // Opening a FIFO for reading normally waits until someone opens it for writing, so a
        // command that opened the source before looking at its kind would hang inside this click.
        QTest::mouseClick(form_.get()->*row.button, Qt::LeftButton);
        fifo.release();
        EXPECT_FALSE(fifo.rescued()) << "the command waited for a writer";
        EXPECT_EQ(texts(DialogKind::Error),
                  QStringList{QStringLiteral("\"%1\" — не файл, а канал, устройство или сокет: программа открывает только "
                                             "обычные файлы. Выберите другой файл.")
                                  .arg(source)});
        EXPECT_TRUE(texts(DialogKind::Information).isEmpty());
        // The pipe itself still exists at this point, but files() does not list FIFOs, so an empty
        // list means that no regular file was written.
        EXPECT_TRUE(files().isEmpty()) << files().join(QLatin1Char(' ')).toStdString();
        EXPECT_FALSE(form_->Runner->busy());
        ASSERT_TRUE(QFile::remove(source));
    }
}

// A stored name with folders is written under its last component beside the packed file, and
// every message names that file, the one really written or taken.
TEST_F(HuffmanFilesTest, MessagesNameTheFileWrittenNotTheStoredFolders)
{
    const Bytes content = Ascii("abracadabra");
    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("in")));
    const QString packed = path("in/packed.huf");
    // The packed file lies in a subfolder, which tells "beside the packed file" apart from the
    // test's top folder.
    WriteFileBytes(packed, PackedAsTheBatchWrites(content, QStringLiteral("some/dir/x.txt"), kMethodHuffman, false));

    decompress(packed);
    EXPECT_EQ(ReadFileBytes(path("in/x.txt")), content);
    EXPECT_EQ(texts(DialogKind::Information),
              QStringList{QStringLiteral("Распакованный файл успешно сохранён под именем \"x.txt\".")});

    // Now x.txt is taken: the warning names it, and the save dialog follows.
    dialogs_.clear();
    decompress(packed, {QString()});
    EXPECT_EQ(texts(DialogKind::Warning),
              QStringList{QStringLiteral("Файл \"x.txt\" существует. Выберите другое имя сохраняемого файла.")});
    // The stored folders are not created beside the top folder's "in" contents either: the path
    // part of the name is dropped, not rebuilt.
    EXPECT_FALSE(QDir(dir_.path()).exists(QStringLiteral("in/some")));
}

} // namespace
