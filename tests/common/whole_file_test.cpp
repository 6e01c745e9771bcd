/*
 * Checks whole-file reading and writing against a real file system. FileWriter collects writes and
 * overwrites out of sight and puts the result at its path only on Commit; leaving its scope
 * without one discards the work. ExistingTarget decides whether a file or link already at that
 * name may be replaced. FilePieces hands out a source in pieces until an empty one, and Rewind
 * starts it again unless the source is a pipe. Some tests change process-wide settings, such as
 * the file size limit and the umask, and put them back at the end.
 */
#include "common/core/core_error.h"
#include "common/files/whole_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Reads through QFile and not through ReadWholeFile, so that the result does not depend on the
// code under test. A file that cannot be opened gives the same empty result as an empty file.
Bytes Contents(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray all = file.readAll();
    return Bytes(all.begin(), all.end());
}

// Makes repeatable test data: the product is shifted right by 3 and cut to its low byte, so seed 7
// starts 0, 0, 1, 2, 3, 4. Different seeds give different runs, which makes swapped pieces show up
// in a comparison.
Bytes Numbered(std::size_t size, unsigned seed)
{
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>(i * seed >> 3);
    return bytes;
}

TEST(FileWriter, KeepsTheOrderOfWritesAndOverwrites)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.bin"));
    // Writes of every size, some past the 8 MiB steps at which the writer starts the disk
    // writes of what it has, each followed by an overwrite in the middle.
    const Bytes pieces[] = {Numbered(6, 1), Numbered((5u << 20) + 3, 7), Numbered(1000, 3), Numbered((17u << 20) + 1, 5),
                            Numbered(1, 9), Numbered((9u << 20) + 5, 11)};
    // A model of the file in memory: each call on the writer is repeated here, and the two are
    // compared after the commit.
    Bytes expected;
    {
        FileWriter writer(path);
        for (const Bytes& piece : pieces) {
            writer.Write(piece);
            expected.insert(expected.end(), piece.begin(), piece.end());
            // The first piece leaves only 6 bytes and is not patched. After the second the size is
            // 5242889, so the patch goes to offset 2621444, far behind the end.
            if (expected.size() > 8) {
                const Bytes patch{0xEE, 0xFF};
                // An overwrite must not move the place where the next Write appends; the following
                // piece would otherwise land in the middle.
                writer.Overwrite(static_cast<std::int64_t>(expected.size() / 2), patch);
                std::copy(patch.begin(), patch.end(), expected.begin() + static_cast<std::ptrdiff_t>(expected.size() / 2));
            }
        }
        // Patches bytes 1 and 2, near the start and long since written, and then appends one more
        // byte to show that the end is still known.
        writer.Overwrite(1, Bytes{9, 9});
        expected[1] = expected[2] = 9;
        writer.Write(Bytes{7});
        expected.push_back(7);
        EXPECT_FALSE(QFile::exists(path)) << "nothing in place before the commit";
        writer.Commit();
    }
    EXPECT_EQ(Contents(path), expected);
}

TEST(FileWriter, AWriteTheSystemRefusesFailsAndLeavesNothing)
{
    // The system refuses to grow a file past this process's file size limit (EFBIG), as it
    // would on a full disk.
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Growing a file past the limit raises SIGXFSZ, which by default ends the process. With the
    // signal ignored, the write call returns an error instead, so this must come before the limit
    // is lowered.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = old;
    // Only the soft limit is lowered, to 3 MiB. The hard limit stays, which lets the process raise
    // the soft one again afterwards.
    limited.rlim_cur = 3u << 20;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    // Pieces of 1000 bytes fit many times before the limit is met, while one piece of 6 or 20 MiB
    // already exceeds it.
    for (const std::size_t size : {std::size_t{1000}, std::size_t{6} << 20, std::size_t{20} << 20}) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out.bin"));
        std::string message;
        try {
            FileWriter writer(path);
            const Bytes piece = Numbered(size, 3);
            // Runs until at least 40 MiB were offered, which is two writes for the 20 MiB pieces.
            // The failure may surface in any Write or only in Commit; both end in the same
            // handler.
            for (std::size_t total = 0; total < (40u << 20); total += size)
                writer.Write(piece);
            writer.Commit();
        } catch (const CoreError& e) {
            message = e.what();
        }
        // The message names the requested path, whatever file the writer was filling at the time.
        EXPECT_EQ(QString::fromStdString(message), QStringLiteral("Не могу создать файл ") + QDir::toNativeSeparators(path))
            << "pieces of " << size;
        // The writer was destroyed while the exception left the try block, so its cleanup is
        // already done when the folder is listed.
        EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty()) << "pieces of " << size;
    }
    // The limit holds for the whole process, so later tests could not write large files if it
    // stayed.
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &old), 0);
    std::signal(SIGXFSZ, oldHandler);
}

TEST(FileWriter, WithoutCommitTheOldFileStaysAndNothingIsLeftBeside)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.bin"));
    SaveWholeFile(path, Bytes{1, 2, 3});
    {
        // This scope ends without Commit, so the destructor has to drop the new content and leave
        // the old three bytes alone.
        FileWriter writer(path);
        writer.Write(Bytes(1000, 0xAA));
        writer.Overwrite(0, Bytes{5});
    }
    EXPECT_EQ(Contents(path), (Bytes{1, 2, 3}));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("out.bin")});
    EXPECT_EQ(ReadWholeFile(path), (Bytes{1, 2, 3}));
}

// What a test puts at a name: a file, a symbolic link pointing nowhere, a folder, a FIFO.
enum class Thing { File, DanglingLink, Folder, Fifo };

const char* NameOf(Thing thing)
{
    switch (thing) {
    case Thing::File: return "a file";
    case Thing::DanglingLink: return "a dangling link";
    case Thing::Folder: return "a folder";
    case Thing::Fifo: return "a FIFO";
    }
    return "?";
}

// Returns void because the ASSERT macros leave the function with a plain return. A failed one ends
// only this helper, not the test that called it. The link's target is relative, so it resolves to
// "nowhere" in the link's own folder.
void Put(Thing thing, const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    switch (thing) {
    case Thing::File: SaveWholeFile(path, Bytes{'o', 'l', 'd'}); break;
    case Thing::DanglingLink: ASSERT_EQ(symlink("nowhere", native.constData()), 0); break;
    case Thing::Folder: ASSERT_TRUE(QDir().mkdir(path)); break;
    case Thing::Fifo: ASSERT_EQ(mkfifo(native.constData(), 0600), 0); break;
    }
}

// What stands at path, told apart without following a link.
std::string Kind(const QString& path)
{
    // lstat describes the link itself. With stat a dangling link would fail the call and be
    // reported as "nothing".
    struct stat st {};
    if (lstat(QFile::encodeName(path).constData(), &st) != 0)
        return "nothing";
    if (S_ISLNK(st.st_mode))
        return "link";
    if (S_ISDIR(st.st_mode))
        return "folder";
    if (S_ISFIFO(st.st_mode))
        return "fifo";
    return S_ISREG(st.st_mode) ? "file" : "other";
}

TEST(FileWriter, ANameTakenWhileWritingIsKeptUnlessReplacingWasAgreed)
{
    const std::pair<Thing, const char*> cases[] = {
        {Thing::File, "file"}, {Thing::DanglingLink, "link"}, {Thing::Folder, "folder"}, {Thing::Fifo, "fifo"}};
    for (const auto& [thing, kind] : cases) {
        SCOPED_TRACE(NameOf(thing));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out.bin"));
        // The name is still free here, so the constructor has nothing to object to. The refusal
        // has to come from Commit, which must not rely on a check made at the start.
        FileWriter writer(path, ExistingTarget::Keep);
        writer.Write(Bytes{1, 2, 3});
        Put(thing, path);  // after the start, before the commit
        try {
            writer.Commit();
            ADD_FAILURE() << "the commit replaced what appeared";
        } catch (const TargetTakenError& e) {
            // The exception carries the path as the caller gave it, so the caller can tell which
            // name was taken.
            EXPECT_EQ(e.path, path);
        }
        EXPECT_EQ(Kind(path), kind);
        if (thing == Thing::File) {
            EXPECT_EQ(Contents(path), (Bytes{'o', 'l', 'd'}));
        }
        // The writer is still in scope, so the failed Commit itself must have removed the
        // temporary file, not the destructor. The Hidden and System filters are needed to list dot
        // names, FIFOs and dangling links.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
                  QStringList{QStringLiteral("out.bin")})
            << "the temporary file is removed";
    }
}

TEST(FileWriter, ReplacingAFileOrALinkReplacesItWholeAndNeverWritesThroughTheLink)
{
    for (const Thing thing : {Thing::File, Thing::DanglingLink}) {
        SCOPED_TRACE(NameOf(thing));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out.bin"));
        Put(thing, path);
        // A dangling link counts as taken, although a check that follows links would find nothing
        // there.
        EXPECT_TRUE(IsTaken(path));
        SaveWholeFile(path, Bytes{7, 8}, ExistingTarget::Replace);
        EXPECT_EQ(Kind(path), "file");
        EXPECT_EQ(Contents(path), (Bytes{7, 8}));
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("nowhere")))) << "written through the link";
    }
    // A link to a file: the link is replaced, the file it pointed to stays as it was.
    QTemporaryDir dir;
    const QString kept = dir.filePath(QStringLiteral("kept.bin"));
    const QString link = dir.filePath(QStringLiteral("link.bin"));
    // Here the link leads to a real file, so writing through it would change kept.bin from 1 to 2.
    SaveWholeFile(kept, Bytes{1});
    ASSERT_EQ(symlink("kept.bin", QFile::encodeName(link).constData()), 0);
    SaveWholeFile(link, Bytes{2}, ExistingTarget::Replace);
    EXPECT_EQ(Kind(link), "file");
    EXPECT_EQ(Contents(kept), Bytes{1});
    EXPECT_EQ(Contents(link), Bytes{2});
}

TEST(FileWriter, FoldersAndFifosAreNeverWrittenIntoNorReplaced)
{
    for (const Thing thing : {Thing::Folder, Thing::Fifo}) {
        // Agreeing to a replacement covers files and links only; a folder or FIFO gives the same
        // error with either value.
        for (const ExistingTarget existing : {ExistingTarget::Keep, ExistingTarget::Replace}) {
            SCOPED_TRACE(NameOf(thing));
            QTemporaryDir dir;
            const QString path = dir.filePath(QStringLiteral("out.bin"));
            Put(thing, path);
            EXPECT_TRUE(IsTaken(path));
            try {
                SaveWholeFile(path, Bytes{1}, existing);
                ADD_FAILURE() << "written";
            } catch (const CoreError& e) {
                EXPECT_EQ(QString::fromUtf8(e.what()),
                          QLatin1Char('"') + path +
                              QStringLiteral("\" — не файл, а папка, устройство или канал: сохранить под этим именем "
                                             "нельзя. Выберите другое имя."));
            }
            EXPECT_NE(Kind(path), "file");
            // One entry means that the folder or FIFO is still there and no temporary file was
            // left beside it.
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)
                          .size(),
                      1);
        }
    }
}

TEST(FileWriter, ANewFileGetsTheUsualPermissionsAndAReplacedOneKeepsItsOwn)
{
    QTemporaryDir dir;
    const QString fresh = dir.filePath(QStringLiteral("fresh.bin"));
    const QString replaced = dir.filePath(QStringLiteral("replaced.bin"));
    // Fixes the umask so that the expected mode does not depend on who runs the test: 0666 without
    // 022 gives 0644. The old mask is put back once the files are written.
    const mode_t mask = umask(022);
    SaveWholeFile(fresh, Bytes{1});
    SaveWholeFile(replaced, Bytes{1});
    // 0640 differs from the 0644 a new file would get, so the last check can tell kept permissions
    // from default ones.
    ASSERT_EQ(chmod(QFile::encodeName(replaced).constData(), 0640), 0);
    SaveWholeFile(replaced, Bytes{2}, ExistingTarget::Replace);
    umask(mask);
    struct stat st {};
    ASSERT_EQ(stat(QFile::encodeName(fresh).constData(), &st), 0);
    // The mask drops the file type bits, which st_mode also holds.
    EXPECT_EQ(st.st_mode & 07777, 0644u);
    ASSERT_EQ(stat(QFile::encodeName(replaced).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST(FilePieces, GivesTheFileInPiecesAsOftenAsRewound)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("in.bin"));
    const Bytes content = Numbered(100003, 13);
    SaveWholeFile(path, content);
    // Covers single bytes, a size that leaves a short last piece (24 pieces of 4096 and one of
    // 1699), exactly the file's size, and more than the file.
    for (const std::size_t pieceSize : {std::size_t{1}, std::size_t{4096}, std::size_t{100003}, std::size_t{1} << 20}) {
        FilePieces pieces(path, pieceSize);
        EXPECT_EQ(pieces.ExpectedSize(), 100003);
        for (int pass = 0; pass < 3; ++pass) {
            // A pass may stop early: the next one starts from the first byte all the same.
            const std::size_t stopAfter = pass == 1 ? 5 : content.size();
            Bytes read;
            // The first pass needs no Rewind: a new FilePieces already stands at the first byte.
            if (pass != 0)
                pieces.Rewind();
            for (std::span<const std::uint8_t> piece = pieces.Next(); !piece.empty(); piece = pieces.Next()) {
                EXPECT_LE(piece.size(), pieceSize);
                read.insert(read.end(), piece.begin(), piece.end());
                // Pass 1 stops after five pieces of one byte, or after a single piece of the
                // larger sizes. The full passes also leave here, as soon as the last byte has
                // come, so Rewind must work before an empty piece was seen.
                if (read.size() >= stopAfter)
                    break;
            }
            if (pass != 1) {
                EXPECT_EQ(read, content) << "pieces of " << pieceSize << ", pass " << pass;
            }
        }
    }
    try {
        FilePieces missing(dir.filePath(QStringLiteral("нет.bin")));
        FAIL() << "a missing file was opened";
    } catch (const CoreError& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  QStringLiteral("Не могу открыть файл ") + QDir::toNativeSeparators(dir.filePath(QStringLiteral("нет.bin"))));
    }
}

TEST(FilePieces, APipeIsReadAsItComesOnceAndNeverHeldWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pipe"));
    ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    const Bytes content = Numbered(700001, 29);
    // Opening a FIFO waits until its other end is opened too, so writer and reader need separate
    // threads. The lambda refers to content and path, which outlive the thread because it is
    // joined below.
    std::thread writer([&] {
        QFile fifo(path);
        if (fifo.open(QIODevice::WriteOnly))
            fifo.write(reinterpret_cast<const char*>(content.data()), static_cast<qint64>(content.size()));
    });
    FilePieces pieces(path, 4096);
    Bytes read;
    // On a pipe an empty piece must mean that the writer has closed its end, not that no data is
    // ready yet; otherwise the loop would stop early.
    for (std::span<const std::uint8_t> piece = pieces.Next(); !piece.empty(); piece = pieces.Next()) {
        EXPECT_LE(piece.size(), 4096u) << "given as it comes, not from a copy of all of it";
        read.insert(read.end(), piece.begin(), piece.end());
    }
    writer.join();
    EXPECT_EQ(read, content);
    EXPECT_THROW(pieces.Rewind(), CoreError) << "a pipe cannot be read twice";

    // Commands that read their source twice refuse a pipe before opening it (which would wait
    // for a writer).
    try {
        RequireRegularSource(path);
        ADD_FAILURE() << "a pipe was taken as a source to read twice";
    } catch (const CoreError& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QLatin1Char('"') + path + QStringLiteral("\" — не файл, а канал")))
            << e.what();
    }
    RequireRegularSource(dir.filePath(QStringLiteral("missing")));  // left to the opening
}

TEST(FileWriter, FailuresNameTheFile)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("нет/out.bin"));
    try {
        // The folder "нет" does not exist, so the constructor must fail already, before anything
        // is written.
        FileWriter writer(missing);
        FAIL() << "a file in a missing folder was created";
    } catch (const CoreError& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  QStringLiteral("Не могу создать файл ") + QDir::toNativeSeparators(missing));
    }
    try {
        // Reading has its own wording, "открыть" in place of "создать", but names the path in the
        // same native form.
        ReadWholeFile(missing);
        FAIL() << "a missing file was read";
    } catch (const CoreError& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  QStringLiteral("Не могу открыть файл ") + QDir::toNativeSeparators(missing));
    }
}

}  // namespace
