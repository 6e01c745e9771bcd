// rle's file commands without the window: names, whole-file round trips, texts, failures.
#include "common/core/core_error.h"
#include "rle/files/rle_file_commands.h"
#include "rle/files/rle_file_streams.h"
#include "common/files/whole_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>

namespace {

// Stops at the first 0 byte, so tests that need zeros or control bytes add them as a separate
// RleBytes part.
RleBytes Chars(const char* text) { return RleBytes(text, text + std::strlen(text)); }

RleBytes Concat(std::initializer_list<RleBytes> parts)
{
    RleBytes all;
    for (const RleBytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Returns nothing because the ASSERT macros leave the function with a plain return. They end only
// this helper: the calling test goes on with the failure recorded. The file is flushed and closed
// when the QFile goes out of scope.
void WriteFile(const QString& path, const RleBytes& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size())),
              static_cast<qint64>(bytes.size()));
}

// Uses EXPECT because a function with a result cannot contain ASSERT. If the file does not open,
// the failure is recorded and the result is empty.
RleBytes FileBytes(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    const QByteArray all = file.readAll();
    return RleBytes(all.begin(), all.end());
}

// Hidden entries are included so that a leftover temporary file with a leading dot would be
// noticed. Sorting by name lets two listings be compared directly.
QStringList Listing(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

// Catches just CoreError; another exception type passes through and fails the test. The text for a
// normal return differs from the messages the tests expect, so a missing error shows up in the
// comparison.
std::string ErrorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const CoreError& e) {
        return e.what();
    }
    return "(no error)";
}

class RussianLocale {
public:
    // The member previous_ is initialised before this body runs, so it holds the default locale as
    // it was before the change.
    RussianLocale() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }
    // Restores the default even when a fatal assertion leaves the test early, so later tests do
    // not inherit Russian number formatting.
    ~RussianLocale() { QLocale::setDefault(previous_); }

private:
    QLocale previous_;
};

// The number behind the last ".rle" goes up by one, and a bare ".rle" counts as 1. A suffix that
// is no usable number, such as "x", "-5" or one with too many digits, gives 2. The match is
// case-sensitive and looks at the last extension of the file name, not at folder names.
TEST(RleFiles, PackedNames)
{
    // The entry ending in 2147483647 checks that adding one does not overflow a signed 32-bit
    // number.
    const std::pair<const char*, const char*> cases[] = {
        {"photo.jpg", "photo.jpg.rle"},
        {"notes", "notes.rle"},
        {"photo.jpg.rle", "photo.jpg.rle2"},
        {"a.rle2", "a.rle3"},
        {"a.rle9", "a.rle10"},
        {"a.rle0", "a.rle1"},
        {"a.rlex", "a.rle2"},
        {"a.rle-5", "a.rle2"},
        {"a.RLE", "a.RLE.rle"},
        {"a.rle007", "a.rle8"},
        {"a.rle+3", "a.rle4"},
        {"a.rle2147483647", "a.rle2147483648"},
        {"a.rle99999999999", "a.rle2"},
        {"a.rle 3", "a.rle2"},
        {"a.rle1.txt", "a.rle1.txt.rle"},
        {"/home/pupil/dir.rle/notes", "/home/pupil/dir.rle/notes.rle"},
        {"/home/pupil/v1.2/archive.rle", "/home/pupil/v1.2/archive.rle2"},
        {"/home/pupil/.rle", "/home/pupil/.rle2"},
        {"/home/pupil/файл.rle5", "/home/pupil/файл.rle6"},
    };
    for (const auto& [chosen, packed] : cases)
        EXPECT_EQ(PackedRleName(QString::fromUtf8(chosen)), QString::fromUtf8(packed)) << chosen;
}

TEST(RleFiles, PackAndUnpackFilesRoundTrip)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::mt19937 rng(5);
    RleBytes noise(100000);
    // About half the bytes come from just three values and the rest from all 256, so the data
    // mixes short runs with literals.
    for (std::uint8_t& b : noise)
        b = static_cast<std::uint8_t>(rng() % (rng() % 2 ? 256 : 3));

    const std::pair<QString, RleBytes> cases[] = {
        {QStringLiteral("empty.txt"), {}},
        {QStringLiteral("one"), Chars("x")},
        {QStringLiteral("mixed.bin"), noise},
        {QStringLiteral("отчёт за май.txt"), Chars("Привет\r\n")},
        {QStringLiteral("Zürich 東京.dat"), RleBytes(5000, 0x20)},
    };
    for (const auto& [name, content] : cases) {
        SCOPED_TRACE(name.toStdString());
        const QString source = dir.filePath(name);
        WriteFile(source, content);

        const RlePackJob packed = PackFileForSaving(source);
        EXPECT_EQ(packed.sourceSize, static_cast<std::int64_t>(content.size()));
        EXPECT_EQ(packed.packedPath, source + QStringLiteral(".rle"));
        SaveWholeFile(packed.packedPath, packed.packed);
        EXPECT_EQ(FileBytes(packed.packedPath), packed.packed);

        // The unpacked file belongs at this same path. With the source gone, the last comparison
        // can only succeed on bytes that came out of the packed file.
        ASSERT_TRUE(QFile::remove(source));
        const RleUnpackJob unpacked = UnpackFileForSaving(packed.packedPath);
        EXPECT_EQ(unpacked.storedName, name);
        EXPECT_EQ(unpacked.outputName, name);
        // The output path joins the folder of the packed file with the stored name, which is why
        // it equals the original path here.
        EXPECT_EQ(unpacked.outputPath, source);
        EXPECT_EQ(unpacked.bytes, content);
        SaveWholeFile(unpacked.outputPath, unpacked.bytes);
        EXPECT_EQ(FileBytes(source), content);
    }
}

TEST(RleFiles, ThousandEqualBytesAndAnEmptyFileGiveTheirMessages)
{
    // The expected ratio has a decimal comma, which depends on the default locale. The object must
    // therefore live until the texts have been built.
    RussianLocale russian;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());

    WriteFile(dir.filePath("d.bin"), RleBytes(1000, 'z'));
    const RlePackJob job = PackFileForSaving(dir.filePath("d.bin"));
    // 1000 is 7 times 127 plus 111: seven FF blocks, then EF for the remaining 111 bytes.
    const RleBytes blocks = {0xFF, 'z', 0xFF, 'z', 0xFF, 'z', 0xFF, 'z', 0xFF, 'z', 0xFF, 'z', 0xFF, 'z', 0xEF, 'z'};
    EXPECT_EQ(job.packed, Concat({Chars("RLE1.0d.bin"), RleBytes{0}, blocks}));
    // Signature 6, name 5, closing 0, and eight blocks of two bytes. The ratio expected below is
    // 1000 / 28, rounded to 35.71.
    EXPECT_EQ(job.packed.size(), 28u);
    EXPECT_EQ(PackedSavedText(job.packedPath, job.sourceSize, static_cast<std::int64_t>(job.packed.size())),
              QStringLiteral("Упакованный файл успешно сохранён под именем \"d.bin.rle\".\r\n"
                             "Размер исходного файла 1000 байтов\r\n"
                             "Размер сжатого файла 28 байтов\r\n"
                             "Коэффициент сжатия 35,71"));

    WriteFile(dir.filePath("e.txt"), {});
    // An empty file still gets a header of 6 + 5 + 1 = 12 bytes and no blocks. Its ratio is 0 /
    // 12, shown as 0,00, and the extra argument in the next call replaces the line break used in
    // the message.
    const RlePackJob empty = PackFileForSaving(dir.filePath("e.txt"));
    EXPECT_EQ(empty.packed, Concat({Chars("RLE1.0e.txt"), RleBytes{0}}));
    EXPECT_EQ(PackedSavedText(empty.packedPath, empty.sourceSize, static_cast<std::int64_t>(empty.packed.size()), u"\n"),
              QStringLiteral("Упакованный файл успешно сохранён под именем \"e.txt.rle\".\n"
                             "Размер исходного файла 0 байтов\n"
                             "Размер сжатого файла 12 байтов\n"
                             "Коэффициент сжатия 0,00"));

    // This text shows the path exactly as given, whereas the message about a successful save
    // shortens it to the file name.
    EXPECT_EQ(PackedNameTakenText(QStringLiteral("/home/pupil/d.bin.rle")),
              QStringLiteral("Файл \"/home/pupil/d.bin.rle\" существует. Выберите другое имя для сжатого файла."));
    EXPECT_EQ(UnpackedNameTakenText(QStringLiteral("d.bin")),
              QStringLiteral("Файл \"d.bin\" существует. Выберите другое имя сохраняемого файла."));
    EXPECT_EQ(UnpackedSavedText(QStringLiteral("d.bin")),
              QStringLiteral("Распакованный файл успешно сохранён под именем \"d.bin\"."));
}

TEST(RleFiles, PackingAPackedFileNumbersItAndStoresItsName)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A hand-made packed file: the stored name photo.jpg, its closing 0, and one literal block
    // holding "x".
    WriteFile(dir.filePath("photo.jpg.rle"), Concat({Chars("RLE1.0photo.jpg"), RleBytes{0, 0x01, 'x'}}));
    const RlePackJob job = PackFileForSaving(dir.filePath("photo.jpg.rle"));
    EXPECT_EQ(job.packedPath, dir.filePath("photo.jpg.rle2"));
    const RleUnpacked back = UnpackFileBytes(job.packed);
    // The header stores the name of the file that was packed, with its own .rle, so unpacking
    // removes one layer at a time.
    EXPECT_EQ(back.storedName, QStringLiteral("photo.jpg.rle"));
}

TEST(RleFiles, StoredNamesAreReducedToTheirLastComponentOrRefused)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The packed file lies one level below the temporary folder, so a stored path with ".." that
    // was followed would leave "inner" and miss the expected output path.
    QDir(dir.path()).mkdir("inner");

    // Slashes, backslashes and a drive colon all count as separators, on whatever platform the
    // test runs.
    const std::pair<const char*, const char*> safe[] = {
        {"sub/dir/x.txt", "x.txt"},
        {"../../evil.txt", "evil.txt"},
        {"C:\\Windows\\win.ini", "win.ini"},
        {"c:boot.ini", "boot.ini"},
    };
    for (const auto& [stored, output] : safe) {
        SCOPED_TRACE(stored);
        const QString packedPath = dir.filePath("inner/p.rle");
        WriteFile(packedPath, Concat({Chars("RLE1.0"), Chars(stored), RleBytes{0, 0x82, 'q'}}));
        const RleUnpackJob job = UnpackFileForSaving(packedPath);
        // The stored name is reported unchanged; the reduction shows only in outputName and
        // outputPath.
        EXPECT_EQ(job.storedName, QString::fromUtf8(stored));
        EXPECT_EQ(job.outputName, QString::fromUtf8(output));
        EXPECT_EQ(job.outputPath, dir.filePath(QStringLiteral("inner/") + QString::fromUtf8(output)));
        EXPECT_EQ(job.bytes, Chars("qq"));
    }

    // None of these leaves a usable file name after the last separator: the result would be empty,
    // the folder itself or its parent.
    for (const char* stored : {"", ".", "..", "dir/..", "dir/"}) {
        SCOPED_TRACE(stored);
        const RleBytes packed = Concat({Chars("RLE1.0"), Chars(stored), RleBytes{0, 0x82, 'q'}});
        // The wording is left open here; the test requires only that a CoreError is thrown.
        EXPECT_NE(ErrorOf([&] { UnpackFileBytes(packed); }), "(no error)");
    }
}

TEST(RleFiles, FailuresNameTheFileAndWriteNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString text = dir.filePath("readme.txt");
    WriteFile(text, Chars("Hello, world!\r\n"));
    QDir(dir.path()).mkdir("folder");
    // Taken after the setup, so the comparison at the end sees just what the failing commands left
    // behind.
    const QStringList before = Listing(dir.path());

    EXPECT_EQ(ErrorOf([&] { UnpackFileForSaving(text); }), "Выбранный файл имеет неверный формат.");
    EXPECT_EQ(ErrorOf([&] { UnpackFileBytes(Chars("RLE1.")); }), "Выбранный файл имеет неверный формат.");
    EXPECT_EQ(ErrorOf([&] { ReadWholeFile(dir.filePath("missing.bin")); }),
              ("Не могу открыть файл " + dir.filePath("missing.bin")).toStdString());
    EXPECT_EQ(ErrorOf([&] { PackFileForSaving(dir.filePath("folder")); }),
              ("Не могу открыть файл " + dir.filePath("folder")).toStdString());

    // A save that cannot be opened, and one whose final rename fails, leave nothing behind.
    EXPECT_EQ(ErrorOf([&] { SaveWholeFile(dir.filePath("no/such/folder/x.rle"), Chars("abc")); }),
              ("Не могу создать файл " + dir.filePath("no/such/folder/x.rle")).toStdString());
    // Agreeing to replace covers files only. A folder in the place of the target is refused with
    // its own message, and the checks below confirm that it stays and that nothing was put into
    // it.
    EXPECT_EQ(ErrorOf([&] { SaveWholeFile(dir.filePath("folder"), Chars("abc"), ExistingTarget::Replace); }),
              ("\"" + dir.filePath("folder") +
               "\" — не файл, а папка, устройство или канал: сохранить под этим именем нельзя. Выберите другое имя.")
                  .toStdString());
    EXPECT_EQ(Listing(dir.path()), before);
    EXPECT_TRUE(Listing(dir.filePath("folder")).isEmpty());
    EXPECT_EQ(FileBytes(text), Chars("Hello, world!\r\n"));
}

TEST(RleFiles, FilesOf2GiBAreRefusedBeforeReading)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString big = dir.filePath("big.bin");
    {
        // The inner scope closes the file before the command opens it.
        QFile file(big);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The shift is done in 64 bits because 2^31 does not fit a signed 32-bit int. Where the
        // file system cannot set such a size the test is skipped, not failed.
        if (!file.resize(qint64{1} << 31))  // sparse: takes no room on disk
            GTEST_SKIP() << "no sparse files here";
    }
    const std::string error = ErrorOf([&] { PackFileForSaving(big); });
    EXPECT_NE(error.find("big.bin"), std::string::npos) << error;
    // The size is expected as plain digits, without grouping.
    EXPECT_NE(error.find("2147483648 байтов"), std::string::npos) << error;
    EXPECT_FALSE(QFileInfo::exists(big + ".rle"));
}


TEST(RleFiles, PiecewiseCommandsWriteTheSameFilesAsWholeFileOnes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::mt19937 rng(11);
    // Runs and stretches that cross the 1 MiB pieces, at and around the boundary.
    RleBytes mixed;
    // Three full pieces and at least 77 bytes more, so the last piece is a partial one. The loop
    // may overshoot, since it adds whole runs and stretches.
    while (mixed.size() < (3u << 20) + 77) {
        if (rng() % 3 == 0)
            mixed.insert(mixed.end(), 1 + rng() % 5000, static_cast<std::uint8_t>(rng()));
        else
            for (std::size_t n = 1 + rng() % 3000; n > 0; --n)
                mixed.push_back(static_cast<std::uint8_t>(rng()));
    }
    // The single run is three bytes longer than a piece, so it continues into the second one. The
    // next case ends exactly on the boundary, where the end of the data must still be recognised.
    const std::pair<QString, RleBytes> cases[] = {
        {QStringLiteral("empty"), {}},
        {QStringLiteral("one run.bin"), RleBytes((1u << 20) + 3, 0x41)},
        {QStringLiteral("exactly a piece"), RleBytes(1u << 20, 0x42)},
        {QStringLiteral("смесь.dat"), mixed},
    };
    for (const auto& [name, content] : cases) {
        SCOPED_TRACE(name.toStdString());
        const QString source = dir.filePath(name);
        WriteFile(source, content);
        // Serves as the reference: it is built in memory and not saved, so packedPath below is
        // written by the piecewise command alone.
        const RlePackJob whole = PackFileForSaving(source);

        // The packed file has an unrelated name, so the names read back below can come only from
        // its header.
        const QString packedPath = dir.filePath("p.rle");
        const RleFileSizes sizes = PackFileInPieces(source, packedPath);
        EXPECT_EQ(sizes.sourceSize, static_cast<std::int64_t>(content.size()));
        EXPECT_EQ(sizes.packedSize, static_cast<std::int64_t>(whole.packed.size()));
        ASSERT_EQ(FileBytes(packedPath), whole.packed);

        const RlePackedNames names = ReadPackedNames(packedPath);
        EXPECT_EQ(names.storedName, name);
        EXPECT_EQ(names.outputPath, source);
        const QString restored = dir.filePath("restored");
        // The return value is the number of unpacked bytes, not the size of the packed file.
        EXPECT_EQ(UnpackFileInPieces(packedPath, restored), static_cast<std::int64_t>(content.size()));
        ASSERT_EQ(FileBytes(restored), content);
        // Each round uses the same packed and restored paths, so they are cleared for the next
        // case to start with free names.
        QFile::remove(packedPath);
        QFile::remove(restored);
        QFile::remove(source);
    }
}

TEST(RleFiles, PiecewiseCommandsFailLikeWholeFileOnesAndWriteNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    WriteFile(dir.filePath("notes.txt"), Chars("just text"));
    // The control byte announces five literal bytes but just one follows.
    WriteFile(dir.filePath("cut.rle"), Concat({Chars("RLE1.0cut"), RleBytes{0, 0x05, 'a'}}));
    WriteFile(dir.filePath("dots.rle"), Concat({Chars("RLE1.0.."), RleBytes{0, 0x82, 'a'}}));
    const QStringList before = Listing(dir.path());

    EXPECT_EQ(ErrorOf([&] { UnpackFileInPieces(dir.filePath("notes.txt"), dir.filePath("out")); }),
              "Выбранный файл имеет неверный формат.");
    // The stored name ".." is refused as soon as the names are read, before an output path could
    // be built from it.
    EXPECT_NE(ErrorOf([&] { ReadPackedNames(dir.filePath("dots.rle")); }), "(no error)");
    EXPECT_EQ(ErrorOf([&] { PackFileInPieces(dir.filePath("missing"), dir.filePath("out")); }),
              ("Не могу открыть файл " + dir.filePath("missing")).toStdString());
    EXPECT_EQ(ErrorOf([&] { PackFileInPieces(dir.filePath("notes.txt"), dir.filePath("no/such/out")); }),
              ("Не могу создать файл " + dir.filePath("no/such/out")).toStdString());
    // Compared before the last command, which succeeds and creates the file "cut".
    EXPECT_EQ(Listing(dir.path()), before);

    // A block cut short is completed as in memory: "a" and four copies of it.
    EXPECT_EQ(UnpackFileInPieces(dir.filePath("cut.rle"), dir.filePath("cut")), 5);
    EXPECT_EQ(FileBytes(dir.filePath("cut")), Chars("aaaaa"));
}

}  // namespace

namespace {

TEST(RleFiles, ANameTakenWhilePackingOrUnpackingIsKeptUnlessReplacingWasAgreed)
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("a.txt"));
    // Three pieces long, so the progress function is called while the command is still at work.
    WriteFile(source, RleBytes(3u << 20, 'a'));
    const QString packed = dir.filePath(QStringLiteral("a.txt.rle"));
    PackFileInPieces(source, packed);
    const QString target = dir.filePath(QStringLiteral("out"));
    struct Command {
        const char* what;
        std::function<void(const FileProgress&, ExistingTarget)> run;
    };
    const Command commands[] = {
        {"pack", [&](const FileProgress& p, ExistingTarget e) { PackFileInPieces(source, target, p, e); }},
        {"unpack", [&](const FileProgress& p, ExistingTarget e) { UnpackFileInPieces(packed, target, p, e); }},
    };
    for (const Command& c : commands) {
        for (const ExistingTarget existing : {ExistingTarget::Keep, ExistingTarget::Replace}) {
            SCOPED_TRACE(std::string(c.what) + (existing == ExistingTarget::Keep ? ", keeping" : ", replacing"));
            // Each run begins with a free name; otherwise the target left by the previous run
            // would be there from the start and not appear midway.
            QFile::remove(target);
            // Creates the target from inside the progress call, as another program might during
            // the work. It writes once, since later calls find the file, and returns true to let
            // the command continue.
            const auto appear = [&](std::int64_t, std::int64_t) {
                if (!QFile::exists(target))
                    WriteFile(target, Chars("mine"));
                return true;
            };
            if (existing == ExistingTarget::Keep) {
                // The name was free at the start, so the command has to notice the new file when
                // it finishes. The other file's content must survive.
                EXPECT_THROW(c.run(appear, existing), TargetTakenError);
                EXPECT_EQ(FileBytes(target), Chars("mine"));
            } else {
                c.run(appear, existing);
                EXPECT_NE(FileBytes(target), Chars("mine"));
            }
            // After success and failure alike the folder holds these three names, so no temporary
            // file remains.
            EXPECT_EQ(Listing(dir.path()), QStringList({"a.txt", "a.txt.rle", "out"}));
        }
    }
}

TEST(RleFiles, PiecewiseCommandsReportProgressAndStopWritingNothing)
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("big.bin"));
    // Runs and single bytes over three pieces and a half, so that both coders step often.
    RleBytes content(3u << 20 | 1u << 19);
    std::mt19937 random(5);
    // Groups of 300 bytes alternate between random values and a run of 0x41. Each run needs three
    // blocks, 127 + 127 + 46, and the random parts are mostly literals.
    for (std::size_t i = 0; i < content.size(); ++i)
        content[i] = (i / 300) % 2 == 0 ? static_cast<std::uint8_t>(random()) : 0x41;
    WriteFile(source, content);
    const QString packed = dir.filePath(QStringLiteral("big.bin.rle"));
    const QString restored = dir.filePath(QStringLiteral("restored.bin"));

    struct Command {
        const char* what;
        std::function<void(const FileProgress&)> run;
        QString target;
        // For unpacking the total is the size of the packed file, which does not exist when this
        // table is built. The value -1 marks it to be looked up after the command has run.
        std::int64_t total;
    };
    const Command commands[] = {
        {"pack", [&](const FileProgress& p) { PackFileInPieces(source, packed, p); }, packed,
         static_cast<std::int64_t>(content.size())},
        {"unpack", [&](const FileProgress& p) { UnpackFileInPieces(packed, restored, p); }, restored, -1},
    };
    // The order matters: unpacking reads the file that the pack command leaves behind.
    for (const Command& c : commands) {
        SCOPED_TRACE(c.what);
        std::vector<std::pair<std::int64_t, std::int64_t>> reports;
        c.run([&](std::int64_t done, std::int64_t total) {
            reports.emplace_back(done, total);
            return true;
        });
        ASSERT_GE(reports.size(), 3u) << "a report a piece";
        const std::int64_t total = c.total >= 0 ? c.total : QFileInfo(packed).size();
        for (std::size_t i = 0; i < reports.size(); ++i) {
            EXPECT_EQ(reports[i].second, total);
            // Progress may repeat a value but must not go back, and the last report has to reach
            // the total.
            if (i > 0) {
                EXPECT_GE(reports[i].first, reports[i - 1].first);
            }
        }
        EXPECT_EQ(reports.back().first, total);

        // Stopped at its second report, the command throws and leaves no file behind.
        QFile::remove(c.target);
        // Taken after the target was removed, so a stopped command must leave the folder without
        // it and without a partial file.
        const QStringList before = Listing(dir.path());
        int calls = 0;
        // The first call returns true and the second false, so the command is stopped after it has
        // begun working.
        EXPECT_EQ(ErrorOf([&] { c.run([&](std::int64_t, std::int64_t) { return ++calls < 2; }); }),
                  kFileWorkStoppedMessage);
        EXPECT_EQ(Listing(dir.path()), before);
        // An empty function means no progress reports. This run restores the target removed above:
        // the packed file for the unpack command, and later the restored file for the final
        // comparison.
        c.run({});  // again in full, for the next command
    }
    EXPECT_EQ(FileBytes(restored), content);
}

} // namespace
