// A FIFO as the source of every batch command: the commands that read their source once wait
// for a writer, as a pipeline expects, and stream what it sends through that one open; the one
// that reads its source twice refuses it at once. No run may hang: every wait is bounded.
#include "tests/support/child_process.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Opens the FIFO for writing once a reader has it open, and sends bytes; false when no reader
// came within the time (the command refused the FIFO or never opened it).
bool Feed(const QString& fifo, const QByteArray& bytes, std::chrono::milliseconds within)
{
    const auto deadline = std::chrono::steady_clock::now() + within;
    int fd = -1;
    while ((fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) < 0) {
        if (errno != ENXIO || std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ::fcntl(fd, F_SETFL, 0);  // blocking writes from here: the reader is there
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + sent, static_cast<std::size_t>(bytes.size() - sent));
        if (n <= 0)
            break;
        sent += n;
    }
    ::close(fd);
    return sent == bytes.size();
}

TEST(FifoSources, CommandsThatReadOnceStreamAPipeAndCompressRefusesIt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::mt19937 random(7);
    QByteArray data(700 << 10, '\0');
    for (char& c : data)
        c = static_cast<char>('a' + random() % 6);
    QFile original(dir.filePath(QStringLiteral("data.txt")));
    ASSERT_TRUE(original.open(QIODevice::WriteOnly));
    original.write(data);
    original.close();
    // The packed files, made from the regular file.
    const std::string rle = RLE_EXECUTABLE, huffman = HUFFMAN_EXECUTABLE;
    for (const std::vector<std::string>& packer :
         {std::vector<std::string>{rle, "pack", "data.txt", "-o", "data.rle"},
          {huffman, "compress", "-m", "huffman", "data.txt", "-o", "data.huf"},
          {huffman, "compress", "-m", "shannon-fano", "data.txt", "-o", "data.shf"},
          {huffman, "compress", "-m", "lzw", "data.txt", "-o", "data.lzw"}})
        ASSERT_EQ(WaitChild(StartChild(packer, {{}, dir.path()})).status, 0) << packer[1];

    struct Case {
        std::vector<std::string> command;  // reads "pipe"
        const char* fedFrom;               // the file sent through the pipe
        const char* output;                // what it writes, to compare with data.txt; null: nothing
        bool refused;
    };
    const Case cases[] = {
        {{huffman, "decompress", "pipe", "-o", "out.huf.txt"}, "data.huf", "out.huf.txt", false},
        {{huffman, "decompress", "pipe", "-o", "out.shf.txt"}, "data.shf", "out.shf.txt", false},
        {{huffman, "decompress", "pipe", "-o", "out.lzw.txt"}, "data.lzw", "out.lzw.txt", false},
        {{rle, "unpack", "pipe", "-o", "out.rle.txt"}, "data.rle", "out.rle.txt", false},
        {{rle, "pack", "pipe", "-o", "piped.rle"}, "data.txt", nullptr, false},
        {{huffman, "analyse", "pipe"}, "data.txt", nullptr, false},
        {{huffman, "compress", "pipe", "-o", "piped.huf"}, "data.txt", nullptr, true},
    };
    const QString fifo = dir.filePath(QStringLiteral("pipe"));
    for (const Case& c : cases) {
        const std::string shown = c.command[1] + " " + c.fedFrom;
        QFile::remove(fifo);
        ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        const pid_t pid = StartChild(c.command, {{}, dir.path()});
        const bool fed = Feed(fifo, ReadAll(dir.filePath(QString::fromLatin1(c.fedFrom))),
                              c.refused ? std::chrono::milliseconds(500) : std::chrono::milliseconds(20000));
        const ChildExit exit = WaitChild(pid, std::chrono::seconds(30));
        ASSERT_TRUE(exit.finished) << shown << ": still waiting";
        if (c.refused) {
            EXPECT_FALSE(fed) << shown;
            EXPECT_EQ(exit.status, 1) << shown;
            continue;
        }
        EXPECT_TRUE(fed) << shown;
        EXPECT_EQ(exit.status, 0) << shown;
        if (c.output) {
            EXPECT_TRUE(ReadAll(dir.filePath(QString::fromLatin1(c.output))) == data) << shown;
        }
    }
    // What went through the pipe into rle pack unpacks to the data, under the pipe's name.
    ASSERT_EQ(WaitChild(StartChild({rle, "unpack", "piped.rle", "-o", "back.txt"}, {{}, dir.path()})).status, 0);
    EXPECT_TRUE(ReadAll(dir.filePath(QStringLiteral("back.txt"))) == data);
}

} // namespace
