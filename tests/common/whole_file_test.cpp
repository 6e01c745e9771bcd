#include "common/core/core_error.h"
#include "common/files/whole_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Contents(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray all = file.readAll();
    return Bytes(all.begin(), all.end());
}

TEST(FileWriter, OverwritesEarlierBytesAndGoesOnAtTheEnd)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.bin"));
    // Past the 8 MiB at which the writer starts the disk writes of what it has.
    Bytes big((9u << 20) + 5);
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<std::uint8_t>(i * 7);
    {
        FileWriter writer(path);
        writer.Write(Bytes{1, 2, 3, 4, 5, 6});
        writer.Overwrite(1, Bytes{9, 9});
        writer.Write(big);
        writer.Overwrite(4, Bytes{8, 8});
        writer.Write(Bytes{7});
        EXPECT_FALSE(QFile::exists(path)) << "nothing in place before the commit";
        writer.Commit();
    }
    Bytes expected{1, 9, 9, 4, 8, 8};
    expected.insert(expected.end(), big.begin(), big.end());
    expected.push_back(7);
    EXPECT_EQ(Contents(path), expected);
}

TEST(FileWriter, WithoutCommitTheOldFileStaysAndNothingIsLeftBeside)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.bin"));
    SaveWholeFile(path, Bytes{1, 2, 3});
    {
        FileWriter writer(path);
        writer.Write(Bytes(1000, 0xAA));
        writer.Overwrite(0, Bytes{5});
    }
    EXPECT_EQ(Contents(path), (Bytes{1, 2, 3}));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("out.bin")});
    EXPECT_EQ(ReadWholeFile(path), (Bytes{1, 2, 3}));
}

TEST(FileWriter, FailuresNameTheFile)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("нет/out.bin"));
    try {
        FileWriter writer(missing);
        FAIL() << "a file in a missing folder was created";
    } catch (const CoreError& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  QStringLiteral("Не могу создать файл ") + QDir::toNativeSeparators(missing));
    }
    try {
        ReadWholeFile(missing);
        FAIL() << "a missing file was read";
    } catch (const CoreError& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  QStringLiteral("Не могу открыть файл ") + QDir::toNativeSeparators(missing));
    }
}

}  // namespace
