// rle's file commands and help, driven through the real window offscreen: files live in a
// temporary folder, the file dialogs and message boxes are answered by ScriptedDialogs, and
// the help window is closed from a timer as the user would close it.
#include "rle/ui/hex_editor.h"
#include "rle/ui/main_form.h"

#include "common/text/cp1251.h"
#include "common/ui/command_runner.h"
#include "common/ui/help_form.h"
#include "common/ui/scripted_dialogs.h"
#include "common/ui/zq_hide_memo.h"
#include "common/ui/zq_hide_rich_edit.h"
#include "rle/core/rle_coder.h"
#include "rle/files/rle_file_commands.h"
#include "tests/support/fifo_watch.h"
#include "tests/support/layout_faults.h"
#include "tests/support/on_next_modal.h"

#include <QApplication>
#include <QDir>
#include <QProgressBar>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Stops at the first zero byte and leaves it out. Data with a zero inside is therefore put
// together with Concat, the zero being a Bytes{0} of its own.
Bytes Ascii(const char* text) { return Bytes(text, text + std::char_traits<char>::length(text)); }

// Joins the parts in order; an empty part adds nothing. Mind the brackets: Bytes{0} is one zero
// byte, while Bytes(300, 0x41) is three hundred equal ones.
Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Replaces a file that is already there. The assertions leave just this helper, so after a failed
// write the calling test goes on with the failure recorded.
void WriteFile(const QString& path, const Bytes& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size())),
              static_cast<qint64>(bytes.size()));
}

// Gives an empty result both for an empty file and for one that cannot be opened. A check that
// expects no bytes therefore does not show that the file exists.
Bytes ReadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray all = file.readAll();
    return Bytes(all.begin(), all.end());
}

// Every file and folder under root with its content (a big file by its size alone): what a
// command may have written.
std::map<QString, Bytes> Snapshot(const QString& root)
{
    // Keyed by the path relative to root, so two snapshots compare equal when the names and the
    // contents match. Tests copy the earlier one, add what the command should write and compare,
    // which also catches files nobody asked for.
    std::map<QString, Bytes> files;
    // Hidden brings in leftover temporary files with a leading dot, and System brings in FIFOs.
    // Without these flags such leftovers would go unnoticed.
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        // The lookup creates the entry, and it stays empty for a folder or a FIFO. A FIFO is not
        // opened here, since reading one could block the test.
        Bytes& entry = files[QDir(root).relativeFilePath(path)];
        if (info.isFile() && info.size() > (1 << 20)) {
            // Above 1 MiB the entry is a text such as "size 2147483648", so the sparse 2 GiB file
            // is not read into memory. The price is that a big file changed without changing its
            // size looks the same.
            const std::string size = "size " + std::to_string(info.size());
            entry.assign(size.begin(), size.end());
        } else if (info.isFile()) {
            entry = ReadFile(path);
        }
    }
    return files;
}

// A packed file as the format lays it out: signature, stored name, 0 byte, blocks.
Bytes PackedFile(const Bytes& storedName, const Bytes& blocks)
{
    // For the name "notes" and the blocks 84 41 01 42 this makes 6 + 5 + 1 + 4 = 16 bytes. It is
    // built by hand and not with the program's own packer, so expectations based on it check the
    // format independently.
    return Concat({Ascii("RLE1.0"), storedName, Bytes{0}, blocks});
}

Bytes Utf8(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    return Bytes(bytes.begin(), bytes.end());
}

// The script, with two things a test can watch: what happens while a file dialog is open
// (the user could press keys then), and whether the wait cursor is up when a message shows.
class WatchedDialogs final : public UserDialogs {
public:
    ScriptedDialogs script;
    // Called before the script answers, so it runs in the middle of the command that asked. An
    // empty function is skipped.
    std::function<void()> whileFileDialogOpen;
    // TearDown expects 0 here, which makes the wait cursor rule part of each test in this fixture.
    int messagesUnderWaitCursor = 0;

    // The four message overrides work alike: look at the cursor first, then pass the call to the
    // script, which records it.
    void warning(QWidget* parent, const QString& text) override
    {
        message();
        script.warning(parent, text);
    }
    void information(QWidget* parent, const QString& text) override
    {
        message();
        script.information(parent, text);
    }
    void error(QWidget* parent, const QString& text) override
    {
        message();
        script.error(parent, text);
    }
    void plainMessage(QWidget* parent, const QString& text) override
    {
        message();
        script.plainMessage(parent, text);
    }

protected:
    // The watching comes first, so while whileFileDialogOpen runs, the script has not yet recorded
    // this dialog. During a command's first file dialog its call list is still empty, and the FIFO
    // test relies on that.
    QString askOpenFileName(QWidget* parent, const FileDialogOptions& options) override
    {
        fileDialogOpen();
        return script.openFileName(parent, options);
    }
    QString askSaveFileName(QWidget* parent, const FileDialogOptions& options) override
    {
        fileDialogOpen();
        return script.saveFileName(parent, options);
    }

private:
    // File dialogs are held to the wait cursor rule as well, hence the call to message() before
    // the hook.
    void fileDialogOpen()
    {
        message();
        if (whileFileDialogOpen)
            whileFileDialogOpen();
    }
    void message()
    {
        if (QApplication::overrideCursor() != nullptr)
            ++messagesUnderWaitCursor;
    }
};

// Gives each test a new main window, help window, dialog script and temporary folder. A test
// queues its answers, runs a command and then compares the recorded dialogs and the files on disk.
class MainFormFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The default locale belongs to the whole process, so it is kept for TearDown to restore.
        // Russian is set before the form exists because the expected messages write ratios with a
        // decimal comma, as in "35,71".
        savedLocale_ = QLocale();
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        ASSERT_TRUE(dir_.isValid());
        // A dialog without a queued answer fails the test at once. This is how "no save dialog
        // here" is checked without saying so in each test.
        dialogs_.script.onUnexpected = [](const QString& what) { ADD_FAILURE() << what.toStdString(); };
        // The form receives the address of dialogs_, so that member has to outlive it.
        form_ = std::make_unique<TMainForm>(&dialogs_);
        // As the program starts: the help window right after the main window.
        form_->HelpForm = new THelpForm(kRleHelpCaption, form_.get());
        form_->show();
        activate();
    }

    void TearDown() override
    {
        // An answer left over means that an expected dialog did not appear, the opposite mistake
        // to the one onUnexpected reports.
        EXPECT_EQ(script().pendingReplies(), 0) << "every scripted answer was asked for";
        EXPECT_EQ(dialogs_.messagesUnderWaitCursor, 0) << "the wait cursor is gone before the user is asked";
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        // The window goes while dialogs_ and the Russian locale are still in place; the locale is
        // put back after it.
        form_.reset();
        QLocale::setDefault(savedLocale_);
    }

    void activate()
    {
        // Qt gives keyboard focus only within the active window, so the focus helper and the key
        // clicks depend on this.
        QApplication::setActiveWindow(form_.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    }

    ScriptedDialogs& script() { return dialogs_.script; }
    QString path(const QString& name) const { return dir_.filePath(name); }
    QStringList texts(DialogKind kind) const { return dialogs_.script.texts(kind); }

    template <typename T>
    T* control(const char* name)
    {
        // Finds a control by type and object name. When nothing matches, the failure is recorded
        // and null is returned, and as the callers use the result unchecked, a renamed control
        // breaks its tests right there.
        T* found = form_->findChild<T*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QPlainTextEdit* memo() { return control<QPlainTextEdit>("Memo"); }

    void focus(QWidget* widget)
    {
        widget->setFocus(Qt::OtherFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), widget);
    }
    // A function key clicked where the keyboard focus is, as the user presses it.
    void keyIn(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Focus comes first and is asserted, because shortcut handling can depend on which control
        // has it.
        focus(widget);
        QTest::keyClick(widget, key, modifiers);
    }

    // Runs the pack command with the file dialogs answered in turn.
    void pack(const QString& chosen, const QStringList& saveAnswers = {})
    {
        // The answers are queued before the command starts, because the click runs it through to
        // its end and leaves no moment to answer in between. A null string stands for a cancelled
        // dialog. Without saveAnswers, a save dialog that appears counts as unexpected and fails
        // the test.
        script().expectOpenFile(chosen);
        for (const QString& answer : saveAnswers)
            script().expectSaveFile(answer);
        form_->OpenBtn1Click();
    }
    void unpack(const QString& chosen, const QStringList& saveAnswers = {})
    {
        script().expectOpenFile(chosen);
        for (const QString& answer : saveAnswers)
            script().expectSaveFile(answer);
        // Returns when the command is over, so callers compare files and messages on the next
        // line.
        form_->OpenBtn2Click();
    }

    // The file dialog specs of the calls so far, in order.
    std::vector<FileDialogOptions> fileDialogSpecs() const
    {
        // Holds the options as they were when each dialog was shown. They can differ from the
        // form's present fields, for instance in the folder, and they go back to the last clear()
        // of the script.
        std::vector<FileDialogOptions> specs;
        for (const DialogCall& call : dialogs_.script.calls())
            if (call.kind == DialogKind::OpenFile || call.kind == DialogKind::SaveFile)
                specs.push_back(call.options);
        return specs;
    }

    QLocale savedLocale_;
    QTemporaryDir dir_;
    WatchedDialogs dialogs_;
    // Declared last and so destroyed first, ahead of the dialogs it points to, even without the
    // reset in TearDown.
    std::unique_ptr<TMainForm> form_;
};

QString Crlf(const QStringList& lines) { return lines.join(QStringLiteral("\r\n")); }

// The sizes arrive as finished text, because the Russian word changes with the number: "1 байт",
// "3 байта", "5 байтов". The name is the bare file name without its folder.
QString PackedMessage(const QString& name, const QString& sourceSize, const QString& packedSize, const QString& ratio)
{
    return Crlf({QStringLiteral("Упакованный файл успешно сохранён под именем \"%1\".").arg(name),
                 QStringLiteral("Размер исходного файла ") + sourceSize,
                 QStringLiteral("Размер сжатого файла ") + packedSize,
                 QStringLiteral("Коэффициент сжатия ") + ratio});
}

QString UnpackedMessage(const QString& name)
{
    return QStringLiteral("Распакованный файл успешно сохранён под именем \"%1\".").arg(name);
}

// Order counts, since selectedFilter is an index into the list: the same filters swapped would
// preselect another one.
bool SameFilters(const QList<FileDialogFilter>& a, const QList<FileDialogFilter>& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i].description != b[i].description || a[i].pattern != b[i].pattern)
            return false;
    return true;
}

TEST_F(MainFormFilesTest, DialogsShowTheirTitlesFiltersAndOptions)
{
    const FileDialogFilter all{QStringLiteral("Все файлы (*.*)"), QStringLiteral("*.*")};
    const FileDialogFilter rle{QStringLiteral("RLE-файлы (*.rle)"), QStringLiteral("*.rle")};
    struct Row {
        // Points to the form's own dialog settings, so the first loop reads them live; the second
        // half compares the recorded copies with the same rows.
        const FileDialogOptions* dialog;
        QString title;
        QList<FileDialogFilter> filters;
        QString defaultSuffix;
        bool fileMustExist, overwritePrompt, refuseReadOnly;
    };
    const Row rows[] = {
        {&form_->OpenDialog1, QStringLiteral("Открыть файл для упаковки"), {all}, QString(), true, false, false},
        {&form_->OpenDialog2, QStringLiteral("Открыть файл для распаковки"), {rle, all}, QStringLiteral("rle"), true, false, false},
        {&form_->SaveDialog1, QStringLiteral("Сохранить упакованный файл"), {rle, all}, QStringLiteral("rle"), false, true, true},
        {&form_->SaveDialog2, QStringLiteral("Сохранить распакованный файл"), {all}, QString(), false, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.title.toStdString());
        const FileDialogOptions& d = *row.dialog;
        EXPECT_EQ(d.title, row.title);
        EXPECT_TRUE(SameFilters(d.filters, row.filters));
        EXPECT_EQ(d.selectedFilter, 0) << "the first entry is selected at start";
        EXPECT_EQ(d.defaultSuffix, row.defaultSuffix);
        EXPECT_EQ(d.fileMustExist, row.fileMustExist);
        EXPECT_EQ(d.overwritePrompt, row.overwritePrompt);
        EXPECT_EQ(d.refuseReadOnly, row.refuseReadOnly);
        EXPECT_TRUE(d.folder.isEmpty()) << "every dialog starts where the dialogs last were";
        EXPECT_TRUE(d.fileName.isEmpty());
    }

    // The commands show exactly these dialogs: all four, by taking two names.
    WriteFile(path("a.txt"), Ascii("abc"));
    // The name a.txt.rle is taken, so packing has to ask with SaveDialog1. Unpacking p.rle below
    // meets the existing a.txt in the same way and asks with SaveDialog2. Both save dialogs are
    // cancelled.
    WriteFile(path("a.txt.rle"), Ascii("taken"));
    pack(path("a.txt"), {QString()});
    const Bytes packed = PackFileBytes(Ascii("abc"), QStringLiteral("a.txt"));
    WriteFile(path("p.rle"), packed);
    unpack(path("p.rle"), {QString()});
    const std::vector<FileDialogOptions> shown = fileDialogSpecs();
    ASSERT_EQ(shown.size(), 4u);
    // The rows stand in the order open, open, save, save, but each command shows its open dialog
    // and then its save dialog, so the second call matches row 2 and the third matches row 1.
    const std::size_t rowOf[] = {0, 2, 1, 3};  // OpenDialog1, SaveDialog1, OpenDialog2, SaveDialog2
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const Row& row = rows[rowOf[i]];
        EXPECT_EQ(shown[i].title, row.title);
        EXPECT_TRUE(SameFilters(shown[i].filters, row.filters));
        EXPECT_EQ(shown[i].defaultSuffix, row.defaultSuffix);
        EXPECT_EQ(shown[i].fileMustExist, row.fileMustExist);
        EXPECT_EQ(shown[i].overwritePrompt, row.overwritePrompt);
        EXPECT_EQ(shown[i].refuseReadOnly, row.refuseReadOnly);
    }
    EXPECT_EQ(shown[0].folder, DefaultDialogFolder()) << "the first dialog starts in the program's folder";
    EXPECT_EQ(shown[1].folder, dir_.path()) << "the save dialog opens where the packed file goes";
    EXPECT_EQ(shown[2].folder, dir_.path()) << "the next command's dialog opens where the last file was chosen";
    EXPECT_EQ(shown[3].folder, dir_.path()) << "the save dialog opens beside the packed file";
}

// A pupil works in several folders: every dialog, of either command, opens where the last
// file was chosen in any of them; the very first one in the program's folder.
TEST_F(MainFormFilesTest, EveryDialogStartsWhereTheLastFileWasChosen)
{
    for (const char* folder : {"a", "b", "c", "d"})
        ASSERT_TRUE(QDir(dir_.path()).mkdir(QString::fromLatin1(folder)));
    WriteFile(path("a/a.txt"), Ascii("aaab"));
    WriteFile(path("b/b.rle"), PackFileBytes(Ascii("bb"), QStringLiteral("b.txt")));
    struct Step {
        const char* what;
        Qt::Key key;             // F2 packs, F3 unpacks
        QStringList answers;     // the open dialog's, then the save dialog's; empty: cancelled
        QStringList startsIn;    // the folder each dialog opens in, under the test's folder
    };
    const QString program = QStringLiteral("(program)");
    // The steps build on each other and must stay in this order. In the third, a.txt.rle already
    // exists from the first, so a save dialog follows: the open dialog starts in b, where the last
    // file was chosen, and the save dialog in a, beside the source. Saving in c makes c the start
    // of the fourth. A cancelled dialog moves nothing, so the last two both start in d.
    const Step steps[] = {
        {"F2 the first time", Qt::Key_F2, {"a/a.txt"}, {program}},
        {"F3 after packing in a", Qt::Key_F3, {"b/b.rle"}, {"a"}},
        {"F2 after unpacking in b; its name taken, saved in c", Qt::Key_F2, {"a/a.txt", "c/a.rle"}, {"b", "a"}},
        {"F3 after saving in c; its name taken, saved in d", Qt::Key_F3, {"b/b.rle", "d/b.txt"}, {"c", "b"}},
        {"F2 cancelled after saving in d", Qt::Key_F2, {""}, {"d"}},
        {"F3 where the cancelled dialog opened", Qt::Key_F3, {""}, {"d"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Clears the script's record but keeps the form, because the remembered folder has to
        // carry over to the next step.
        script().clear();
        for (qsizetype i = 0; i < step.answers.size(); ++i) {
            const QString answer = step.answers[i].isEmpty() ? QString() : path(step.answers[i]);
            if (i == 0)
                script().expectOpenFile(answer);
            else
                script().expectSaveFile(answer);
        }
        keyIn(memo(), step.key);
        const std::vector<FileDialogOptions> shown = fileDialogSpecs();
        ASSERT_EQ(shown.size(), static_cast<std::size_t>(step.startsIn.size()));
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const QString& where = step.startsIn[static_cast<qsizetype>(i)];
            EXPECT_EQ(shown[i].folder, where == program ? DefaultDialogFolder() : path(where)) << i;
        }
        EXPECT_TRUE(script().unexpected().isEmpty());
    }
    // The two save answers were really used as targets, not just noted as folders.
    EXPECT_TRUE(QFile::exists(path("c/a.rle")));
    EXPECT_TRUE(QFile::exists(path("d/b.txt")));
}

TEST_F(MainFormFilesTest, PackingWritesTheExactPackedFileAndReportsItsSizes)
{
    const Bytes thousand(1000, 0x41);
    // A run block holds at most 127 bytes: 0xFF is 0x80 + 127 and 0xEF is 0x80 + 111. Eight blocks
    // of two bytes make 16, and with signature, "d.bin" and the zero byte the file has 6 + 5 + 1 +
    // 16 = 28 bytes, so the ratio is 1000 / 28 = 35,71.
    Bytes blocks;
    for (int i = 0; i < 7; ++i)
        blocks.insert(blocks.end(), {0xFF, 0x41});
    blocks.insert(blocks.end(), {0xEF, 0x41});  // 7 × 127 + 111 = 1000
    struct Row {
        QString name;
        Bytes content;
        QString packedName;
        Bytes packedFile;
        QString message;
    };
    // The ratio is source size over packed size with two decimals: "notes" gives 5 / 16 = 0,31,
    // and the empty file gives 0,00. Small files grow, since the header costs 7 bytes plus the
    // name. The number after .rle counts as a number, so .rle9 is followed by .rle10.
    const Row rows[] = {
        {QStringLiteral("d.bin"), thousand, QStringLiteral("d.bin.rle"), PackedFile(Ascii("d.bin"), blocks),
         PackedMessage(QStringLiteral("d.bin.rle"), QStringLiteral("1000 байтов"), QStringLiteral("28 байтов"),
                       QStringLiteral("35,71"))},
        {QStringLiteral("empty.txt"), {}, QStringLiteral("empty.txt.rle"), PackedFile(Ascii("empty.txt"), {}),
         PackedMessage(QStringLiteral("empty.txt.rle"), QStringLiteral("0 байтов"), QStringLiteral("16 байтов"),
                       QStringLiteral("0,00"))},
        {QStringLiteral("notes"), Ascii("AAAAB"), QStringLiteral("notes.rle"),
         PackedFile(Ascii("notes"), {0x84, 0x41, 0x01, 0x42}),
         PackedMessage(QStringLiteral("notes.rle"), QStringLiteral("5 байтов"), QStringLiteral("16 байтов"),
                       QStringLiteral("0,31"))},
        // A packed file packed again gets a numbered name and stores its old name.
        {QStringLiteral("photo.jpg.rle"), Ascii("A"), QStringLiteral("photo.jpg.rle2"),
         PackedFile(Ascii("photo.jpg.rle"), {0x01, 0x41}),
         PackedMessage(QStringLiteral("photo.jpg.rle2"), QStringLiteral("1 байт"), QStringLiteral("22 байта"),
                       QStringLiteral("0,05"))},
        {QStringLiteral("a.rle9"), Ascii("ABC"), QStringLiteral("a.rle10"),
         PackedFile(Ascii("a.rle9"), {0x03, 0x41, 0x42, 0x43}),
         PackedMessage(QStringLiteral("a.rle10"), QStringLiteral("3 байта"), QStringLiteral("17 байтов"),
                       QStringLiteral("0,18"))},
        // The stored name is the name's Windows-1251 bytes (ё is B8).
        {QStringLiteral("ёж.txt"), Ascii("AA"), QStringLiteral("ёж.txt.rle"),
         PackedFile(Concat({Bytes{0xB8, 0xE6}, Ascii(".txt")}), {0x82, 0x41}),
         PackedMessage(QStringLiteral("ёж.txt.rle"), QStringLiteral("2 байта"), QStringLiteral("15 байтов"),
                       QStringLiteral("0,13"))},
    };

    // What the window shows stays as it is.
    memo()->setPlainText(QStringLiteral("AAAAB"));
    // Fills the hex view and the code line first. With an empty window, a file command that
    // wrongly cleared them would go unnoticed.
    form_->PackBtnClick();
    const Bytes hexBefore = form_->HexEditor->data();
    const QString codeLine = form_->BinMemo->toPlainText();
    const QString status1 = form_->StatusBar1->text();
    const QString status2 = form_->StatusBar2->text();

    for (const Row& row : rows) {
        SCOPED_TRACE(row.name.toStdString());
        script().clear();
        WriteFile(path(row.name), row.content);
        // No save answer is given, so each result name has to be free and be taken without asking.
        pack(path(row.name));
        EXPECT_EQ(ReadFile(path(row.packedName)), row.packedFile);
        EXPECT_EQ(texts(DialogKind::Information), QStringList{row.message});
        EXPECT_TRUE(texts(DialogKind::Warning).isEmpty());
        EXPECT_TRUE(texts(DialogKind::Error).isEmpty());
        EXPECT_EQ(ReadFile(path(row.name)), row.content) << "the source stays";
    }
    EXPECT_EQ(memo()->toPlainText(), QStringLiteral("AAAAB"));
    EXPECT_EQ(form_->HexEditor->data(), hexBefore);
    EXPECT_EQ(form_->BinMemo->toPlainText(), codeLine);
    EXPECT_EQ(form_->StatusBar1->text(), status1);
    EXPECT_EQ(form_->StatusBar2->text(), status2);
}

TEST_F(MainFormFilesTest, PackedFilesUnpackToTheirSourceInAnotherFolder)
{
    // A fixed seed makes the same bytes in each run, so a failure can be repeated.
    std::mt19937 random(20240531);
    Bytes noisy(100000);
    for (std::uint8_t& b : noisy)
        b = static_cast<std::uint8_t>(random() % 3);  // runs and literals mixed
    // Includes 0 and the values from 0x80 up, which also occur as the header's end mark and as run
    // counts; as content they must come back unchanged.
    Bytes every(256);
    for (int i = 0; i < 256; ++i)
        every[i] = static_cast<std::uint8_t>(i);
    struct Row {
        QString name;
        Bytes content;
    };
    const Row rows[] = {
        {QStringLiteral("empty"), {}},
        {QStringLiteral("noisy.dat"), noisy},
        {QStringLiteral("every byte.bin"), every},
        {QStringLiteral("отчёт.txt"), Ascii("AAAAB\r\nBB")},
        {QStringLiteral("日本.txt"), Ascii("kanji")},  // not in the code page: stored as UTF-8
    };
    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("from")));
    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("to")));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name.toStdString());
        script().clear();
        const QString source = path(QStringLiteral("from/") + row.name);
        WriteFile(source, row.content);
        pack(source);
        const QString moved = path(QStringLiteral("to/") + row.name + QStringLiteral(".rle"));
        // The packed file moves to another folder because unpacking writes beside it: in "from"
        // the source still holds the name and a save dialog would appear. It also shows that the
        // output folder comes from where the packed file is now.
        ASSERT_TRUE(QFile::rename(source + QStringLiteral(".rle"), moved));
        unpack(moved);
        EXPECT_EQ(ReadFile(path(QStringLiteral("to/") + row.name)), row.content);
        // Asserted before the second entry is read: the first message comes from packing, the
        // second from unpacking.
        ASSERT_EQ(texts(DialogKind::Information).size(), 2);
        EXPECT_EQ(texts(DialogKind::Information)[1], UnpackedMessage(row.name));
    }
}

TEST_F(MainFormFilesTest, PackingUnderATakenNameWarnsAndAsksForAnother)
{
    struct Row {
        const char* what;
        QString answer;         // the save dialog's answer; empty: cancelled
        QString writtenName;    // where the packed file lands; empty: nowhere
    };
    const Row rows[] = {
        {"another name", QStringLiteral("other.rle"), QStringLiteral("other.rle")},
        {"the taken name, replaced with consent", QStringLiteral("d.bin.rle"), QStringLiteral("d.bin.rle")},
        {"cancelled", QString(), QString()},
    };
    const Bytes content(1000, 0x41);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A folder for each row, because the row that replaces the taken file would change the
        // start of the next.
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString source = dir.filePath(QStringLiteral("d.bin"));
        const QString taken = dir.filePath(QStringLiteral("d.bin.rle"));
        WriteFile(source, content);
        WriteFile(taken, Ascii("someone else's"));
        const auto before = Snapshot(dir.path());
        script().clear();
        // Planted so that the check for an empty proposed name below means something.
        form_->SaveDialog1.fileName = QStringLiteral("left from before.rle");

        pack(source, {row.answer.isEmpty() ? QString() : dir.filePath(row.answer)});
        // This warning shows the full path in the platform's notation, while the one for unpacking
        // names the file alone.
        EXPECT_EQ(texts(DialogKind::Warning),
                  QStringList{QStringLiteral("Файл \"%1\" существует. Выберите другое имя для сжатого файла.")
                                  .arg(QDir::toNativeSeparators(taken))});
        const std::vector<FileDialogOptions> specs = fileDialogSpecs();
        ASSERT_EQ(specs.size(), 2u);
        EXPECT_EQ(specs[1].title, QStringLiteral("Сохранить упакованный файл"));
        EXPECT_TRUE(specs[1].fileName.isEmpty()) << "the save dialog's name is cleared";
        EXPECT_EQ(specs[1].folder, dir.path());
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("d.bin.rle2")))) << "one check, no numbering";

        auto expected = before;
        if (row.writtenName.isEmpty()) {
            EXPECT_TRUE(texts(DialogKind::Information).isEmpty());
        } else {
            // The stored name is that of the source, "d.bin", even when the user saves as
            // other.rle. In the row with consent this line replaces the old content under the
            // taken name.
            expected[row.writtenName] = PackFileBytes(content, QStringLiteral("d.bin"));
            EXPECT_EQ(texts(DialogKind::Information),
                      QStringList{PackedMessage(row.writtenName, QStringLiteral("1000 байтов"),
                                                QStringLiteral("28 байтов"), QStringLiteral("35,71"))});
        }
        EXPECT_EQ(Snapshot(dir.path()), expected);
    }
}

TEST_F(MainFormFilesTest, AFolderOrAFifoPickedInTheSaveDialogIsRefusedAndNothingIsWritten)
{
    for (const QString& picked : {QStringLiteral("folder"), QStringLiteral("fifo")}) {
        SCOPED_TRACE(picked.toStdString());
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString source = dir.filePath(QStringLiteral("d.bin"));
        WriteFile(source, Bytes(10, 0x41));
        // Takes the normal result name, so the command has to ask and can be given the folder or
        // the FIFO as its answer.
        WriteFile(dir.filePath(QStringLiteral("d.bin.rle")), Ascii("someone else's"));
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
        // Nobody reads from this FIFO. Opening it for writing in the ordinary way would block, so
        // a missing check would show as a test that hangs.
        ASSERT_EQ(mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("fifo"))).constData(), 0600), 0);
        script().clear();

        pack(source, {dir.filePath(picked)});
        EXPECT_EQ(texts(DialogKind::Error),
                  QStringList{QStringLiteral("\"%1\" — не файл, а папка, устройство или канал: сохранить под этим "
                                             "именем нельзя. Выберите другое имя.")
                                  .arg(dir.filePath(picked))});
        EXPECT_TRUE(texts(DialogKind::Information).isEmpty());
        // The System flag is needed to list the FIFO. The exact list also rules out a temporary
        // file left beside the refused target.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                             QDir::Name),
                  QStringList({"d.bin", "d.bin.rle", "fifo", "folder"}));
        EXPECT_TRUE(QDir(dir.filePath(QStringLiteral("folder"))).isEmpty());
    }
}

TEST_F(MainFormFilesTest, UnpackingWritesBesideThePackedFileUnderTheStoredNamesLastComponent)
{
    struct Row {
        Bytes storedName;
        QString outputName;
    };
    // Folder parts are cut at either slash, and a drive prefix is cut too: "C:drive.txt" becomes
    // drive.txt. The bytes of отчёт cannot be UTF-8, because EE would open a sequence and F2 does
    // not continue one, so that row needs the code page; the last row needs UTF-8.
    const Row rows[] = {
        {Ascii("photo.jpg"), QStringLiteral("photo.jpg")},
        {Ascii("some/dir/x.txt"), QStringLiteral("x.txt")},
        {Ascii("..\\..\\up.txt"), QStringLiteral("up.txt")},
        {Ascii("C:drive.txt"), QStringLiteral("drive.txt")},
        {Ascii("/etc/abs.txt"), QStringLiteral("abs.txt")},
        {Bytes{0xEE, 0xF2, 0xF7, 0xB8, 0xF2}, QStringLiteral("отчёт")},  // Windows-1251
        {Utf8(QStringLiteral("日本.txt")), QStringLiteral("日本.txt")},
    };
    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("in")));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.outputName.toStdString());
        script().clear();
        const auto before = Snapshot(dir_.path());
        const QString packed = path(QStringLiteral("in/packed.rle"));
        // The blocks unpack to three A from 83 41 and the literal BC from 02 42 43, which is the
        // AAABC expected below.
        WriteFile(packed, PackedFile(row.storedName, {0x83, 0x41, 0x02, 0x42, 0x43}));
        unpack(packed);
        EXPECT_EQ(texts(DialogKind::Information), QStringList{UnpackedMessage(row.outputName)});
        // The snapshot covers the folder above "in" as well, so an output that climbed one level
        // or created "some/dir" would appear as an extra entry.
        auto expected = before;
        expected[QStringLiteral("in/packed.rle")] = ReadFile(packed);
        expected[QStringLiteral("in/") + row.outputName] = Ascii("AAABC");
        EXPECT_EQ(Snapshot(dir_.path()), expected) << "only the output, beside the packed file";
        ASSERT_TRUE(QFile::remove(path(QStringLiteral("in/") + row.outputName)));
    }
}

TEST_F(MainFormFilesTest, UnpackingUnderATakenNameWarnsAndAsksForAnother)
{
    struct Row {
        const char* what;
        // A folder under the stored name blocks it just as a file does; the same warning is
        // expected for both.
        bool takenByFolder;
        QString answer;       // empty: cancelled
    };
    const Row rows[] = {
        {"another name", false, QStringLiteral("copy.jpg")},
        {"cancelled", false, QString()},
        {"taken by a folder", true, QStringLiteral("copy.jpg")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString packed = dir.filePath(QStringLiteral("photo.jpg.rle"));
        // The content differs from the "old content" already there, so a file overwritten in spite
        // of the warning would show in the snapshot.
        WriteFile(packed, PackFileBytes(Ascii("new content"), QStringLiteral("photo.jpg")));
        if (row.takenByFolder)
            ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("photo.jpg")));
        else
            WriteFile(dir.filePath(QStringLiteral("photo.jpg")), Ascii("old content"));
        const auto before = Snapshot(dir.path());
        script().clear();

        unpack(packed, {row.answer.isEmpty() ? QString() : dir.filePath(row.answer)});
        EXPECT_EQ(texts(DialogKind::Warning),
                  QStringList{QStringLiteral("Файл \"photo.jpg\" существует. Выберите другое имя сохраняемого файла.")});
        const std::vector<FileDialogOptions> specs = fileDialogSpecs();
        ASSERT_EQ(specs.size(), 2u);
        EXPECT_EQ(specs[1].title, QStringLiteral("Сохранить распакованный файл"));
        EXPECT_EQ(specs[1].folder, dir.path());
        EXPECT_TRUE(texts(DialogKind::Information).isEmpty()) << "a name of the user's own needs no message";
        EXPECT_TRUE(texts(DialogKind::Error).isEmpty());
        // The taken file or folder stays in the expectation untouched, and a cancelled dialog adds
        // nothing to it.
        auto expected = before;
        if (!row.answer.isEmpty())
            expected[row.answer] = Ascii("new content");
        EXPECT_EQ(Snapshot(dir.path()), expected);
    }
}

TEST_F(MainFormFilesTest, SaveDialog2ProposesTheNameLastChosenInIt)
{
    const QString packed = path(QStringLiteral("photo.jpg.rle"));
    WriteFile(packed, PackFileBytes(Ascii("x"), QStringLiteral("photo.jpg")));
    // Keeps the stored name occupied, so each of the four calls below has to ask.
    WriteFile(path(QStringLiteral("photo.jpg")), Ascii("taken"));
    unpack(packed, {path(QStringLiteral("first choice.jpg"))});
    unpack(packed, {QString()});
    unpack(packed, {path(QStringLiteral("second.jpg"))});
    unpack(packed, {QString()});
    QStringList proposed;
    // The script is not cleared between the calls, so the open dialogs are in the list too and are
    // told apart by title. A proposal shows the choice made before it, and a cancelled dialog
    // leaves that unchanged: hence empty, first, first, second. The dialog for packing behaves
    // differently and has its name cleared each time.
    for (const FileDialogOptions& options : fileDialogSpecs())
        if (options.title == QStringLiteral("Сохранить распакованный файл"))
            proposed << options.fileName;
    EXPECT_EQ(proposed, (QStringList{QString(), QStringLiteral("first choice.jpg"), QStringLiteral("first choice.jpg"),
                                     QStringLiteral("second.jpg")}));
}

TEST_F(MainFormFilesTest, UnpackingRefusesWhatItCannotRestoreAndWritesNothing)
{
    const QString wrongFormat = QStringLiteral("Выбранный файл имеет неверный формат.");
    // The message quotes the whole stored name, such as "dir/", although it is the part after the
    // last separator that makes it unusable.
    const auto badName = [](const QString& name) {
        return QStringLiteral("В упакованном файле записано недопустимое имя файла \"%1\". Файл не распакован.")
            .arg(name);
    };
    struct Row {
        const char* what;
        Bytes file;
        QString error;
    };
    // The signature is checked first and by exact case, so a broken one hides any fault of the
    // name. In the last row no zero byte ends the name within its 256 bytes, which gives a range
    // error and not the message about a bad name.
    const Row rows[] = {
        {"a text file", Ascii("Hello, world!\r\n"), wrongFormat},
        {"an empty file", {}, wrongFormat},
        {"five bytes of the signature", Ascii("RLE1."), wrongFormat},
        {"the signature in lower case", Concat({Ascii("rle1.0x.txt"), Bytes{0, 0x01, 0x41}}), wrongFormat},
        {"an empty stored name", PackedFile({}, {0x82, 0x41}), badName(QString())},
        {"the header alone with an empty name", Concat({Ascii("RLE1.0"), Bytes{0}}), badName(QString())},
        {"the name \".\"", PackedFile(Ascii("."), {0x01, 0x41}), badName(QStringLiteral("."))},
        {"the name \"..\"", PackedFile(Ascii(".."), {0x01, 0x41}), badName(QStringLiteral(".."))},
        {"a folder part and nothing after it", PackedFile(Ascii("dir/"), {}), badName(QStringLiteral("dir/"))},
        {"a folder part and \"..\"", PackedFile(Ascii("a\\.."), {}), badName(QStringLiteral("a\\.."))},
        {"a name field of 256 bytes without its end", Concat({Ascii("RLE1.0"), Bytes(300, 0x41)}),
         QStringLiteral("Range check error")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString packed = dir.filePath(QStringLiteral("packed.rle"));
        WriteFile(packed, row.file);
        const auto before = Snapshot(dir.path());
        script().clear();
        unpack(packed);
        EXPECT_EQ(texts(DialogKind::Error), QStringList{row.error});
        EXPECT_TRUE(texts(DialogKind::Information).isEmpty());
        EXPECT_TRUE(texts(DialogKind::Warning).isEmpty());
        EXPECT_EQ(Snapshot(dir.path()), before);
    }
}

TEST_F(MainFormFilesTest, FilesThatCannotBeReadOrWrittenEndTheCommandWithAMessage)
{
    const QString missing = path(QStringLiteral("gone.bin"));
    // 2 GiB without using the disk: a sparse file is refused by its size before it is read.
    const QString huge = path(QStringLiteral("huge.bin"));
    {
        // The inner braces close the file before any command opens it.
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // 1 << 31 is 2147483648, one byte above the largest size accepted, so this tests the limit
        // exactly.
        ASSERT_TRUE(file.resize(qint64{1} << 31));
    }
    const QString tooLarge =
        QStringLiteral("Файл %1 слишком большой (2147483648 байтов). Можно обработать файл размером не больше "
                       "2147483647 байтов.")
            .arg(huge);
    WriteFile(path(QStringLiteral("d.bin")), Ascii("AAAA"));
    // Occupies the result name, so that the last row gets a save dialog to answer with a folder
    // that does not exist.
    WriteFile(path(QStringLiteral("d.bin.rle")), Ascii("taken"));
    const QString noFolder = path(QStringLiteral("no such folder/d.rle"));

    struct Row {
        const char* what;
        // The calls are stored and run later in the loop, after the snapshot. They refer to the
        // paths above, which therefore have to stay alive.
        std::function<void()> run;
        QString error;
    };
    const Row rows[] = {
        {"packing a file that is gone", [&] { pack(missing); },
         QStringLiteral("Не могу открыть файл %1").arg(missing)},
        {"unpacking a file that is gone", [&] { unpack(missing); },
         QStringLiteral("Не могу открыть файл %1").arg(missing)},
        {"packing 2 GiB", [&] { pack(huge); }, tooLarge},
        {"unpacking 2 GiB", [&] { unpack(huge); }, tooLarge},
        {"saving into a folder that is not there", [&] { pack(path(QStringLiteral("d.bin")), {noFolder}); },
         QStringLiteral("Не могу создать файл %1").arg(noFolder)},
    };
    // Nothing is written in any row, so one snapshot serves them all. The big file takes part by
    // its size.
    const auto before = Snapshot(dir_.path());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        script().clear();
        row.run();
        EXPECT_EQ(texts(DialogKind::Error), QStringList{row.error});
        EXPECT_TRUE(texts(DialogKind::Information).isEmpty());
        EXPECT_EQ(Snapshot(dir_.path()), before);
    }
}

TEST_F(MainFormFilesTest, CancellingTheOpenDialogEndsQuietly)
{
    const auto before = Snapshot(dir_.path());
    pack(QString());
    unpack(QString());
    EXPECT_EQ(script().calls().size(), 2u) << "the two open dialogs and nothing else";
    EXPECT_EQ(Snapshot(dir_.path()), before);
}

TEST_F(MainFormFilesTest, ButtonsAndFunctionKeysRunTheFileCommands)
{
    struct Row {
        const char* trigger;
        std::function<void()> run;
        QString title;
    };
    const QString packTitle = QStringLiteral("Открыть файл для упаковки");
    const QString unpackTitle = QStringLiteral("Открыть файл для распаковки");
    const Row rows[] = {
        {"OpenBtn1", [&] { QTest::mouseClick(control<QToolButton>("OpenBtn1"), Qt::LeftButton); }, packTitle},
        {"OpenBtn2", [&] { QTest::mouseClick(control<QToolButton>("OpenBtn2"), Qt::LeftButton); }, unpackTitle},
        {"F2 in the memo", [&] { keyIn(memo(), Qt::Key_F2); }, packTitle},
        {"F3 in the memo", [&] { keyIn(memo(), Qt::Key_F3); }, unpackTitle},
        {"Shift+F2 in the hex view", [&] { keyIn(form_->HexEditor, Qt::Key_F2, Qt::ShiftModifier); }, packTitle},
        {"F3 in the code line", [&] { keyIn(form_->BinMemo, Qt::Key_F3); }, unpackTitle},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.trigger);
        script().clear();
        // The open dialog is cancelled at once, so a trigger does no file work and the dialog's
        // title is enough to tell which command it started.
        script().expectOpenFile(QString());
        row.run();
        EXPECT_EQ(texts(DialogKind::OpenFile), QStringList{row.title});
    }
    EXPECT_TRUE(memo()->toPlainText().isEmpty()) << "the keys type nothing";
}

TEST_F(MainFormFilesTest, NoOtherCommandRunsWhileAFileDialogIsOpen)
{
    // Gives the commands real work. Had packing run during the dialog, the hex view would no
    // longer be empty.
    memo()->setPlainText(QStringLiteral("AAAAB"));
    focus(memo());
    int helpShown = 0;
    // Tries three ways in: keys, button clicks and direct calls of the handlers. A disabled button
    // would swallow a click by itself, so the direct calls show that the handlers refuse too.
    const auto tryEveryCommand = [&] {
        // Should the help window open anyway, it is closed again so that the test goes on.
        OnNextModal(form_.get(), [&](QWidget* modal) {
            ++helpShown;
            modal->close();
        });
        for (const Qt::Key key : {Qt::Key_F1, Qt::Key_F2, Qt::Key_F3, Qt::Key_F4, Qt::Key_F5})
            QTest::keyClick(memo(), key);
        for (const char* button : {"PackBtn", "UnpackBtn", "HelpBtn", "OpenBtn1", "OpenBtn2", "HexBtn"})
            QTest::mouseClick(control<QToolButton>(button), Qt::LeftButton);
        form_->HelpBtnClick();
        form_->OpenBtn1Click();
        form_->OpenBtn2Click();
        form_->PackBtnClick();
        form_->UnpackBtnClick();
    };
    const std::function<void()> commands[] = {[&] { pack(QString()); }, [&] { unpack(QString()); }};
    for (const auto& command : commands) {
        script().clear();
        bool tried = false;
        dialogs_.whileFileDialogOpen = [&] {
            // The flag is set before the tries start. If one of them did open a file dialog, this
            // hook would be called again and would otherwise recurse without end.
            if (!std::exchange(tried, true))
                tryEveryCommand();
        };
        command();
        // The hook refers to this round's local flag, so it must be gone before the round ends.
        dialogs_.whileFileDialogOpen = nullptr;
        EXPECT_TRUE(tried);
        EXPECT_EQ(script().calls().size(), 1u) << "only the open dialog itself";
        EXPECT_EQ(form_->HexEditor->dataSize(), 0);
        EXPECT_TRUE(form_->BinMemo->toPlainText().isEmpty());
        EXPECT_EQ(memo()->toPlainText(), QStringLiteral("AAAAB"));
        // Whatever the tries left queued runs now; no help window opens from it either.
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_EQ(helpShown, 0);
    }
    // Afterwards the commands work again.
    QTest::keyClick(memo(), Qt::Key_F4);
    // The earlier refusals must not leave the window locked: F4 packs the memo's AAAAB as usual.
    EXPECT_EQ(form_->HexEditor->data(), (Bytes{0x84, 0x41, 0x01, 0x42}));
}

TEST_F(MainFormFilesTest, F1ShowsTheHelpModallyAndKeepsItsScrollPosition)
{
    THelpForm* help = form_->HelpForm;
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->windowTitle(), kRleHelpCaption);
    EXPECT_EQ(help->parentWidget(), form_.get());
    EXPECT_TRUE(help->zqHideRichEdit1->toPlainText().contains(QStringLiteral("версия 1.0")));
    QScrollBar* bar = help->zqHideRichEdit1->verticalScrollBar();

    // A scroll position cannot be negative, so -1 remains visible as "the help never opened".
    int seenFirst = -1;
    int seenSecond = -1;
    // Arranged before F1 is pressed, because the key click does not return until the modal help
    // window closes; what happens inside it has to be scheduled beforehand.
    OnNextModal(form_.get(), [&](QWidget* modal) {
        EXPECT_EQ(modal, help);
        ASSERT_GT(bar->maximum(), 0) << "the help is longer than its window";
        // Keys pressed in the help window are not the main window's commands.
        QTest::keyClick(help->zqHideRichEdit1, Qt::Key_F2);
        QTest::keyClick(memo(), Qt::Key_F3);
        form_->OpenBtn1Click();
        QTest::keyClick(help->zqHideRichEdit1, Qt::Key_PageDown);
        QTest::keyClick(help->zqHideRichEdit1, Qt::Key_Down);
        // Read while the window is still open, after two scrolling keys, so that the position
        // differs from the start and can be recognised the second time.
        seenFirst = bar->value();
        QTest::keyClick(help, Qt::Key_Escape);  // as the user closes it
    });
    focus(memo());
    QTest::keyClick(memo(), Qt::Key_F1);
    EXPECT_GT(seenFirst, 0);
    EXPECT_FALSE(help->isVisible());
    EXPECT_TRUE(script().calls().empty()) << "no file dialog while the help was open";

    activate();  // as the window manager does when the help window closes
    OnNextModal(form_.get(), [&](QWidget*) {
        seenSecond = bar->value();
        help->close();
    });
    // This time through the button, so both ways of opening the help are covered and must lead to
    // the same window at the same position.
    QTest::mouseClick(control<QToolButton>("HelpBtn"), Qt::LeftButton);
    EXPECT_EQ(seenSecond, seenFirst);
    EXPECT_EQ(form_->HelpForm, help) << "one help window for the whole run";
}

}  // namespace

namespace {

TEST_F(MainFormFilesTest, FileWorkRunsOffTheGuiThreadWithTheBarMovingAndEscStopsIt)
{
    // Enough pieces for the bar to move several times.
    Bytes content(12u << 20);
    // A fixed seed and four values give a repeatable mix of runs and literals over 12 MiB. The
    // packed file is large too, which the second half needs in order to stop the unpacking midway.
    std::mt19937 random(3);
    for (std::uint8_t& b : content)
        b = static_cast<std::uint8_t>(random() % 4);
    WriteFile(path(QStringLiteral("big.bin")), content);
    auto* bar = control<QProgressBar>("FileProgressBar");
    EXPECT_FALSE(bar->isVisible());

    std::vector<int> seen;
    // Collected with "and" over the progress signals: one moment without the bar makes it false
    // for good. The same goes for refusedWhileRunning.
    bool barShown = true;
    bool refusedWhileRunning = true;
    // The bar and its cancel button cover nothing of the footer, down to the least size.
    QStringList faults;
    const QMetaObject::Connection watch =
        QObject::connect(form_->Runner, &CommandRunner::progress, form_.get(), [&](int percent) {
            // Once, at the first signal, the window is taken through three sizes while the bar is
            // up. The faults are gathered as text and checked after the command, so the work
            // itself is not disturbed.
            if (seen.empty()) {
                for (const QSize size : {QSize(743, 492), form_->minimumSize(), QSize(1280, 800)}) {
                    form_->resize(size);
                    for (const QString& fault : LayoutFaults(form_.get()))
                        faults << QStringLiteral("%1 x %2: %3").arg(size.width()).arg(size.height()).arg(fault);
                }
                barShown = barShown && control<QToolButton>("CancelBtn")->isVisible();
            }
            seen.push_back(percent);
            barShown = barShown && bar->isVisible();
            // Other commands are refused meanwhile, quietly.
            refusedWhileRunning = refusedWhileRunning && !form_->Runner->run([] {});
        });
    pack(path(QStringLiteral("big.bin")));
    // The handler refers to local variables and would also fire during the unpacking below, so it
    // is cut off as soon as its part is over.
    QObject::disconnect(watch);
    EXPECT_GE(seen.size(), 3u);
    EXPECT_TRUE(barShown);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(refusedWhileRunning);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(texts(DialogKind::Information).size(), 1);
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("big.bin.rle"))));

    // Esc in the middle: no file, no message, the window usable again; the status line under
    // the packed bytes says the command was stopped.
    script().clear();
    // Frees the stored name, so unpacking asks for no other. It also leaves the packed file alone
    // in the folder, and any partial output would stand out in the listing below.
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("big.bin"))));
    const QMetaObject::Connection esc =
        QObject::connect(form_->Runner, &CommandRunner::progress, form_.get(), [&](int percent) {
            // Waits for some progress, so the stop hits work that is under way and not one that
            // has yet to start. Esc goes to the control with the focus, or to the form when none
            // has it.
            if (percent > 0)
                QTest::keyClick(QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : form_.get(),
                                Qt::Key_Escape);
        });
    unpack(path(QStringLiteral("big.bin.rle")));
    QObject::disconnect(esc);
    // Hidden files are listed as well, so a temporary file left by the stopped job would be found.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("big.bin.rle")});
    EXPECT_TRUE(texts(DialogKind::Information).isEmpty());
    EXPECT_TRUE(texts(DialogKind::Error).isEmpty());
    EXPECT_FALSE(bar->isVisible());
    // The runner must be free again, or later commands would be refused as if the stopped one were
    // still running.
    EXPECT_FALSE(form_->Runner->busy());
    EXPECT_EQ(control<QLabel>("StatusBar2")->text(), QStringLiteral("Команда отменена"));
}

} // namespace

namespace {

// The text for a source that cannot be opened as a file. The refusal of a save target is worded
// differently, so a test can tell which end was rejected.
QString NotARegularFileText(const QString& path)
{
    return QStringLiteral("\"%1\" — не файл, а канал, устройство или сокет: программа открывает только обычные файлы. "
                          "Выберите другой файл.")
        .arg(path);
}

// A FIFO chosen as the source never freezes the window: it is refused at once, before
// anything is read or asked, and so is one that takes the place of the chosen file while the
// save dialog is open (the job never waits for a writer). Nothing is written.
TEST_F(MainFormFilesTest, AFifoAsTheSourceIsRefusedAtOnceAndNothingIsWritten)
{
    struct Row {
        const char* what;
        bool unpacking;
        bool replacedWhileAsked;  // a regular file, turned into a FIFO while the save dialog is open
    };
    const Row rows[] = {
        {"packing a FIFO", false, false},
        {"unpacking a FIFO", true, false},
        {"packing a file that became a FIFO", false, true},
        {"unpacking a file that became a FIFO", true, true},
    };
    // Serves both commands: it unpacks to a.txt, and as plain content it can be packed again, to
    // source.rle2.
    const Bytes packed = PackFileBytes(Ascii("AAAAB"), QStringLiteral("a.txt"));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString source = dir.filePath(QStringLiteral("source.rle"));
        // Each command's result name is taken, so that the save dialog is asked.
        WriteFile(dir.filePath(row.unpacking ? QStringLiteral("a.txt") : QStringLiteral("source.rle2")), Ascii("taken"));
        // Created either before the command or from within the save dialog, hence the pointer.
        // Null means that it has not been made yet.
        std::unique_ptr<FifoWatch> fifo;
        if (row.replacedWhileAsked) {
            WriteFile(source, packed);
            dialogs_.whileFileDialogOpen = [&] {
                // The open dialog is recognised by the empty call list, because the hook runs
                // before a dialog is recorded. By the time of the save dialog the list holds the
                // open one. The second condition keeps the swap from happening twice.
                if (script().calls().empty() || fifo)
                    return;  // the open dialog; the FIFO comes with the save dialog
                ASSERT_TRUE(QFile::remove(source));
                fifo = std::make_unique<FifoWatch>(source, QByteArray(reinterpret_cast<const char*>(packed.data()),
                                                                      static_cast<qsizetype>(packed.size())));
            };
        } else {
            // The length is given because the text holds a zero byte: 6 for the signature, 5 for
            // "a.txt", 1 for the zero and 2 for the block make 14. Without it the data would end
            // after the name.
            fifo = std::make_unique<FifoWatch>(source, QByteArray("RLE1.0a.txt\0\x01\x41", 14));
            ASSERT_TRUE(fifo->made());
        }
        const QString other = dir.filePath(QStringLiteral("other"));
        // In the swapped rows this still holds a regular file with its content; in the others the
        // FIFO is already there and has an empty entry.
        const auto before = Snapshot(dir.path());
        script().clear();

        if (row.unpacking)
            unpack(source, row.replacedWhileAsked ? QStringList{other} : QStringList{});
        else
            pack(source, row.replacedWhileAsked ? QStringList{other} : QStringList{});
        // The hook refers to variables of this row, so it is removed before they go out of scope.
        dialogs_.whileFileDialogOpen = nullptr;
        // Still null if the save dialog was never reached; the row would then have tested nothing.
        ASSERT_NE(fifo, nullptr);
        fifo->release();
        // The watch is released first and then asked. True would mean that the command had opened
        // the FIFO and got on only because a writer came along.
        EXPECT_FALSE(fifo->rescued()) << "the command waited for a writer";
        EXPECT_EQ(texts(DialogKind::Error), QStringList{NotARegularFileText(source)});
        EXPECT_TRUE(texts(DialogKind::Information).isEmpty());
        auto expected = before;
        if (row.replacedWhileAsked)
            expected[QStringLiteral("source.rle")] = {};  // the FIFO, now
        // The chosen name "other" is not in the expectation, so an output begun before the source
        // was refused would show here.
        EXPECT_EQ(Snapshot(dir.path()), expected);
        EXPECT_FALSE(form_->Runner->busy());
    }
}

}  // namespace
