// A batch command stopped by a signal at any moment leaves the folder as it was: nothing
// half-written, no temporary name, the target untouched; stopped after its commit, it leaves
// the finished file and nothing else. The real programs run, stopped at named places of their
// writer by a test hook (ZQ_TEST_STOP_AT), on both ways of writing: files without a name
// (O_TMPFILE) and, forced by ZQ_TEST_NO_TMPFILE, named temporary files removed by the signal
// handlers. A few runs are stopped from outside after a while, as a user's Ctrl+C is.
#include "tests/support/child_process.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>


namespace {

struct Command {
    const char* name;  // for the test's name
    const char* program;
    std::vector<std::string> arguments;  // "{src}" and "{out}" are the files of the run
    const char* source;                  // the file it reads, made beforehand
    const char* target;
};

const std::vector<Command>& Commands()
{
    static const std::vector<Command> commands = {
        {"RlePack", RLE_EXECUTABLE, {"pack", "data.bin", "-o", "out"}, "data.bin", "out"},
        {"RleUnpack", RLE_EXECUTABLE, {"unpack", "data.rle", "-o", "out"}, "data.rle", "out"},
        {"CompressHuffman", HUFFMAN_EXECUTABLE, {"compress", "-m", "huffman", "data.bin", "-o", "out"}, "data.bin", "out"},
        {"CompressShannonFano", HUFFMAN_EXECUTABLE, {"compress", "-m", "shannon-fano", "data.bin", "-o", "out"}, "data.bin", "out"},
        {"CompressLzw", HUFFMAN_EXECUTABLE, {"compress", "-m", "lzw", "data.bin", "-o", "out"}, "data.bin", "out"},
        {"DecompressHuffman", HUFFMAN_EXECUTABLE, {"decompress", "data.huf", "-o", "out"}, "data.huf", "out"},
        {"DecompressShannonFano", HUFFMAN_EXECUTABLE, {"decompress", "data.shf", "-o", "out"}, "data.shf", "out"},
        {"DecompressLzw", HUFFMAN_EXECUTABLE, {"decompress", "data.lzw", "-o", "out"}, "data.lzw", "out"},
    };
    return commands;
}

// Text-like bytes, several of the writer's pieces long once packed.
QByteArray SourceData()
{
    std::mt19937 random(2026);
    QByteArray data(3 << 20, '\0');
    for (char& c : data)
        c = static_cast<char>(random() % 9 == 0 ? random() % 256 : 'a' + random() % 12);
    return data;
}

// Runs the command in folder with extra environment variables. With stopAfterMs >= 0, sends
// SIGINT after that long; with fileSizeLimit > 0, the run may write no larger file.
ChildExit RunProgram(const Command& command, const QString& folder, const std::vector<std::string>& extraEnvironment,
                     bool force, int stopAfterMs = -1, rlim_t fileSizeLimit = 0)
{
    std::vector<std::string> arguments = {command.program};
    arguments.insert(arguments.end(), command.arguments.begin(), command.arguments.end());
    if (force)
        arguments.push_back("--force");
    const pid_t pid = StartChild(arguments, {extraEnvironment, folder, fileSizeLimit});
    if (pid > 0 && stopAfterMs >= 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(stopAfterMs));
        ::kill(pid, SIGINT);
    }
    return WaitChild(pid);
}

// Every name in the folder, hidden ones too, with its content.
std::map<QString, QByteArray> Contents(const QString& folder)
{
    std::map<QString, QByteArray> contents;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        QFile file(dir.filePath(name));
        contents[name] = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
    }
    return contents;
}

std::vector<QString> Names(const std::map<QString, QByteArray>& contents)
{
    std::vector<QString> names;
    for (const auto& entry : contents)
        names.push_back(entry.first);
    return names;
}

class StoppedRun : public ::testing::TestWithParam<Command> {
protected:
    static void SetUpTestSuite()
    {
        inputs_ = new QTemporaryDir;
        ASSERT_TRUE(inputs_->isValid());
        QFile source(inputs_->filePath(QStringLiteral("data.bin")));
        ASSERT_TRUE(source.open(QIODevice::WriteOnly));
        source.write(SourceData());
        source.close();
        // The packed inputs of the unpacking commands, and every command's finished output.
        const std::vector<std::pair<const char*, Command>> packers = {
            {"data.rle", {"", RLE_EXECUTABLE, {"pack", "data.bin", "-o", "data.rle"}, "", ""}},
            {"data.huf", {"", HUFFMAN_EXECUTABLE, {"compress", "-m", "huffman", "data.bin", "-o", "data.huf"}, "", ""}},
            {"data.shf", {"", HUFFMAN_EXECUTABLE, {"compress", "-m", "shannon-fano", "data.bin", "-o", "data.shf"}, "", ""}},
            {"data.lzw", {"", HUFFMAN_EXECUTABLE, {"compress", "-m", "lzw", "data.bin", "-o", "data.lzw"}, "", ""}},
        };
        for (const auto& [name, packer] : packers)
            ASSERT_EQ(RunProgram(packer, inputs_->path(), {}, false).status, 0) << name;
    }
    static void TearDownTestSuite()
    {
        delete inputs_;
        inputs_ = nullptr;
    }

    // A folder holding the command's source and, when asked, an old file at its target.
    void Prepare(bool oldTarget)
    {
        folder_ = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(folder_->isValid());
        const Command& command = GetParam();
        ASSERT_TRUE(QFile::copy(inputs_->filePath(QString::fromLatin1(command.source)),
                                folder_->filePath(QString::fromLatin1(command.source))));
        if (oldTarget) {
            QFile old(folder_->filePath(QString::fromLatin1(command.target)));
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("the old file");
        }
    }

    // The target as a run without stops writes it.
    QByteArray Finished()
    {
        if (finished_.isNull()) {
            QTemporaryDir dir;
            const Command& command = GetParam();
            EXPECT_TRUE(QFile::copy(inputs_->filePath(QString::fromLatin1(command.source)),
                                    dir.filePath(QString::fromLatin1(command.source))));
            EXPECT_EQ(RunProgram(command, dir.path(), {}, false).status, 0);
            QFile out(dir.filePath(QString::fromLatin1(command.target)));
            EXPECT_TRUE(out.open(QIODevice::ReadOnly));
            finished_ = out.readAll();
        }
        return finished_;
    }

    QString Folder() const { return folder_->path(); }

    static QTemporaryDir* inputs_;
    std::unique_ptr<QTemporaryDir> folder_;
    QByteArray finished_;
};

QTemporaryDir* StoppedRun::inputs_ = nullptr;

TEST_P(StoppedRun, AtEveryPlaceBySignalLeavesTheFolderAsItWasOrTheWholeFile)
{
    const Command& command = GetParam();
    const QByteArray finished = Finished();
    ASSERT_FALSE(finished.isEmpty());
    struct Way {
        const char* name;
        std::vector<std::string> environment;
    };
    const Way ways[] = {{"unnamed file", {}}, {"named temporary file", {"ZQ_TEST_NO_TMPFILE=1"}}};
    const char* places[] = {"first-byte", "midway", "before-commit", "after-commit"};
    const int stopSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGXFSZ, SIGKILL};
    for (const Way& way : ways) {
        for (const char* place : places) {
            for (const int signal : stopSignals) {
                // SIGKILL cannot be handled: a named temporary file stays (the unnamed one cannot).
                if (signal == SIGKILL && !way.environment.empty())
                    continue;
                for (const bool oldTarget : {false, true}) {
                    if (oldTarget && signal != SIGINT && signal != SIGKILL)
                        continue;  // replacing is a matter of the commit, not of the signal
                    const std::string shown = std::string(way.name) + ", " + place + ", " + strsignal(signal) +
                                              (oldTarget ? ", replacing" : "");
                    Prepare(oldTarget);
                    const std::map<QString, QByteArray> before = Contents(Folder());
                    std::vector<std::string> environment = way.environment;
                    environment.push_back(std::string("ZQ_TEST_STOP_AT=") + place + ":" + std::to_string(signal));
                    const ChildExit exit = RunProgram(command, Folder(), environment, oldTarget);
                    EXPECT_TRUE(exit.signalled && exit.signal == signal) << shown << ": status " << exit.status;

                    std::map<QString, QByteArray> expected = before;
                    if (std::strcmp(place, "after-commit") == 0)
                        expected[QString::fromLatin1(command.target)] = finished;
                    const std::map<QString, QByteArray> after = Contents(Folder());
                    EXPECT_EQ(Names(after), Names(expected)) << shown;
                    EXPECT_TRUE(after == expected) << shown;
                }
            }
        }
    }
}

TEST_P(StoppedRun, AFileSizeLimitStopsItAndLeavesNothing)
{
    const Command& command = GetParam();
    for (const bool named : {false, true}) {
        Prepare(false);
        const std::map<QString, QByteArray> before = Contents(Folder());
        const std::vector<std::string> environment = named ? std::vector<std::string>{"ZQ_TEST_NO_TMPFILE=1"}
                                                           : std::vector<std::string>{};
        const ChildExit exit = RunProgram(command, Folder(), environment, false, -1, 64 << 10);
        EXPECT_TRUE(exit.signalled && exit.signal == SIGXFSZ) << named << ": status " << exit.status;
        EXPECT_EQ(Names(Contents(Folder())), Names(before)) << named;
    }
}

TEST_P(StoppedRun, CtrlCAtAnyMomentLeavesTheFolderAsItWasOrTheWholeFile)
{
    const Command& command = GetParam();
    const QByteArray finished = Finished();
    for (const int afterMs : {0, 5, 20, 40, 80, 150}) {
        for (const bool named : {false, true}) {
            Prepare(false);
            const std::map<QString, QByteArray> before = Contents(Folder());
            const std::vector<std::string> environment = named ? std::vector<std::string>{"ZQ_TEST_NO_TMPFILE=1"}
                                                               : std::vector<std::string>{};
            const ChildExit exit = RunProgram(command, Folder(), environment, false, afterMs);
            const std::string shown = std::to_string(afterMs) + " ms" + (named ? ", named" : "");
            std::map<QString, QByteArray> expected = before;
            if (!exit.signalled) {
                EXPECT_EQ(exit.status, 0) << shown;  // it finished before the signal came
                expected[QString::fromLatin1(command.target)] = finished;
            } else {
                EXPECT_EQ(exit.signal, SIGINT) << shown;
                const std::map<QString, QByteArray> after = Contents(Folder());
                if (after.size() > before.size())  // stopped after the commit
                    expected[QString::fromLatin1(command.target)] = finished;
            }
            const std::map<QString, QByteArray> after = Contents(Folder());
            EXPECT_EQ(Names(after), Names(expected)) << shown;
            EXPECT_TRUE(after == expected) << shown;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Commands, StoppedRun, ::testing::ValuesIn(Commands()),
                         [](const ::testing::TestParamInfo<Command>& paramInfo) { return std::string(paramInfo.param.name); });

} // namespace
