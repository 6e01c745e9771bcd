// The tree picture's save follows the rules of the file commands: a folder, a device or a FIFO
// is refused before anything is written; only what the user agreed to in the dialog is
// replaced (a symbolic link is replaced itself, never written through); a file that appears
// after the question is kept and the user is told; a failed save shows its error.
#include "huffman/ui/tree_form.h"

#include "common/files/whole_file.h"
#include "common/ui/scripted_dialogs.h"
#include "huffman/core/prefix_codes.h"
#include "tests/support/as_ordinary_user.h"
#include "tests/support/file_bytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>

namespace {

using Bytes = std::vector<std::uint8_t>;

// The script, with one more thing a user may meet: a file that appears at the chosen name
// after the dialog has answered (another program saved there meanwhile).
class PictureDialogs final : public UserDialogs {
public:
    ScriptedDialogs script;
    QString appearsAfterTheQuestion;  // created there once the save dialog has answered

    void warning(QWidget* parent, const QString& text) override { script.warning(parent, text); }
    void information(QWidget* parent, const QString& text) override { script.information(parent, text); }
    void error(QWidget* parent, const QString& text) override { script.error(parent, text); }
    void plainMessage(QWidget* parent, const QString& text) override { script.plainMessage(parent, text); }

protected:
    QString askOpenFileName(QWidget* parent, const FileDialogOptions& options) override
    {
        return script.openFileName(parent, options);
    }
    QString askSaveFileName(QWidget* parent, const FileDialogOptions& options) override
    {
        const QString answer = script.saveFileName(parent, options);
        // The dialog asked about what stood there when it answered.
        agreed_ = IsTaken(answer);
        if (!appearsAfterTheQuestion.isEmpty())
            WriteFileBytes(appearsAfterTheQuestion, Bytes{'t', 'h', 'e', 'i', 'r', 's'});
        return answer;
    }
    bool agreedToReplace(const QString&) override { return agreed_; }

private:
    bool agreed_ = false;
};

bool IsPng(const QString& path)
{
    // Only a regular file is read: reading a FIFO would wait for a writer.
    const QFileInfo info(path);
    return info.isFile() && !info.isSymLink() && !QImage(path, "PNG").isNull();
}

TEST(TreePictureSaveTest, FollowsTheRulesOfTheFileCommands)
{
    const Bytes theirs{'t', 'h', 'e', 'i', 'r', 's'};
    struct Row {
        const char* what;
        std::function<void(const QString& dir)> prepare;
        QString answer;            // under the folder
        QString appears;           // under the folder: a file that appears after the question
        bool asNobody;
        QString message;           // %1: the answer's full path
        DialogKind messageKind;
        bool written;              // a PNG stands at the answer afterwards
    };
    const QString refused = QStringLiteral("\"%1\" — не файл, а папка, устройство или канал: сохранить под этим "
                                           "именем нельзя. Выберите другое имя.");
    const Row rows[] = {
        {"a new name", {}, "tree.png", {}, false, {}, DialogKind::Error, true},
        {"an existing file, replaced with consent",
         [&](const QString& dir) { WriteFileBytes(dir + "/tree.png", theirs); }, "tree.png", {}, false, {},
         DialogKind::Error, true},
        {"a symbolic link: the link is replaced, what it points to stays",
         [&](const QString& dir) {
             WriteFileBytes(dir + "/target.png", theirs);
             ASSERT_TRUE(QFile::link(dir + "/target.png", dir + "/link.png"));
         },
         "link.png", {}, false, {}, DialogKind::Error, true},
        {"a FIFO: refused, nothing written",
         [](const QString& dir) { ASSERT_EQ(::mkfifo(QFile::encodeName(dir + "/fifo.png").constData(), 0600), 0); },
         "fifo.png", {}, false, refused, DialogKind::Error, false},
        {"a file that appears after the question: kept, and said so", {}, "late.png", "late.png", false,
         QStringLiteral("Файл \"%1\" существует. Выберите другое имя для рисунка."), DialogKind::Warning, false},
        {"a folder without write permission: the error is shown",
         [](const QString& dir) {
             ASSERT_TRUE(QDir(dir).mkdir(QStringLiteral("locked")));
             ASSERT_EQ(::chmod(QFile::encodeName(dir + "/locked").constData(), 0555), 0);
         },
         "locked/tree.png", {}, true, QStringLiteral("Не могу создать файл %1"), DialogKind::Error, false},
    };

    ShownForest tree;
    tree.Nodes = {{3, 1, 2, ""}, {2, -1, -1, "a"}, {1, -1, -1, "b"}};
    tree.Roots = {0};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        QTemporaryDir temporary;
        ASSERT_TRUE(temporary.isValid());
        // An ordinary user may go into it.
        ASSERT_EQ(::chmod(QFile::encodeName(temporary.path()).constData(), 0777), 0);
        const QString dir = temporary.path();
        if (row.prepare)
            row.prepare(dir);
        const QString answer = dir + QLatin1Char('/') + row.answer;
        const QStringList before = QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);

        PictureDialogs dialogs;
        dialogs.script.onUnexpected = [](const QString& what) { ADD_FAILURE() << what.toStdString(); };
        if (!row.appears.isEmpty())
            dialogs.appearsAfterTheQuestion = dir + QLatin1Char('/') + row.appears;
        TTreeForm form(dialogs);
        form.ShowPackedTree(kMethodHuffman, tree);
        form.show();
        dialogs.script.expectSaveFile(answer);
        {
            AsOrdinaryUser user(row.asNobody);
            QTest::mouseClick(form.SaveBtn, Qt::LeftButton);
        }
        EXPECT_EQ(dialogs.script.pendingReplies(), 0);

        const QStringList shown = dialogs.script.texts(row.messageKind);
        if (row.message.isEmpty()) {
            EXPECT_TRUE(dialogs.script.texts(DialogKind::Error).isEmpty()) << dialogs.script.texts(DialogKind::Error).join("").toStdString();
            EXPECT_TRUE(dialogs.script.texts(DialogKind::Warning).isEmpty());
        } else {
            EXPECT_EQ(shown, QStringList{row.message.arg(answer)});
        }
        EXPECT_EQ(IsPng(answer), row.written);
        QStringList after = QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        QStringList expected = before;
        if (row.written && !expected.contains(row.answer))
            expected << row.answer;
        if (!row.appears.isEmpty())
            expected << row.appears;
        expected.sort();
        EXPECT_EQ(after, expected) << "nothing else is left in the folder";
        if (!row.appears.isEmpty()) {
            EXPECT_EQ(ReadFileBytes(dir + QLatin1Char('/') + row.appears), theirs);
        }
        if (QFileInfo::exists(dir + "/target.png")) {
            EXPECT_EQ(ReadFileBytes(dir + "/target.png"), theirs) << "never written through a link";
        }
        if (QFileInfo(dir + "/locked").isDir()) {
            EXPECT_TRUE(QDir(dir + "/locked").isEmpty());
        }
    }
}

}  // namespace
