// huffman's file jobs: the files they write (byte for byte those of the whole-buffer writer),
// the head read apart from the data, their progress over both passes, and a stop that leaves
// nothing behind.
#include "common/core/core_error.h"
#include "huffman/core/prefix_state.h"
#include "huffman/files/huffman_file_commands.h"
#include "huffman/files/huffman_file_jobs.h"
#include "tests/support/error_of.h"
#include "tests/support/file_bytes.h"
#include "huffman/core/lzw_tables.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <sys/resource.h>

namespace {

using Bytes = std::vector<std::uint8_t>;
using Reports = std::vector<std::pair<std::int64_t, std::int64_t>>;


// Hidden files are listed too, so a leftover temporary file would show up. Sorting by name lets
// two listings be compared directly.
QStringList Listing(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}


// Text-like data over several pieces of the file reader.
Bytes SampleData()
{
    // 1,331,200 bytes from a fixed seed, so each call returns the same data. The string has 17
    // characters before its closing zero and the index runs from 0 to 16. Space and e stand in it
    // twice, which makes the counts uneven.
    Bytes data(1300 * 1024);
    std::mt19937 random(11);
    for (std::uint8_t& b : data)
        b = static_cast<std::uint8_t>("  eetaoinshrdlu\r\n"[random() % 17]);
    return data;
}

// One way of packing. passes is how many times the source counts towards the progress total of
// CompressFile.
struct Method {
    const char* what;
    std::uint8_t method;
    bool allBytes;
    int passes;
};
// LZW over all 256 symbols has one pass where the others have two, so its total is 1,331,200 and
// theirs 2,662,400.
const Method kMethods[] = {
    {"Huffman", kMethodHuffman, false, 2},
    {"Shannon-Fano", kMethodShannonFano, false, 2},
    {"LZW", kMethodLZW, false, 2},
    {"LZW, 256 symbols", kMethodLZW, true, 1},
};

// Checks that the total stays the same, the done part never falls and the last report reaches the
// total. Standing still between two reports is allowed.
void ExpectSteadyProgress(const Reports& reports, std::int64_t total)
{
    // Also guards the back() below, which needs at least one report.
    ASSERT_GE(reports.size(), 2u);
    for (std::size_t i = 0; i < reports.size(); ++i) {
        EXPECT_EQ(reports[i].second, total);
        if (i > 0) {
            EXPECT_GE(reports[i].first, reports[i - 1].first);
        }
    }
    EXPECT_EQ(reports.back().first, total);
}

TEST(HuffmanFileJobs, CompressAndDecompressEveryMethodWithProgress)
{
    QTemporaryDir dir;
    const Bytes data = SampleData();
    const QString source = dir.filePath(QStringLiteral("report.txt"));
    WriteFileBytes(source, data);
    for (const Method& m : kMethods) {
        SCOPED_TRACE(m.what);
        HuffmanState state;
        const QString packed = PackedHuffmanName(source, m.method);
        Reports reports;
        const CompressedSizes sizes = CompressFile(state, source, packed, m.method, m.allBytes,
                                                   [&](std::int64_t done, std::int64_t total) {
                                                       reports.emplace_back(done, total);
                                                       return true;
                                                   });
        // The total covers all passes together, so the count must not start again from 0 at the
        // second pass.
        ExpectSteadyProgress(reports, static_cast<std::int64_t>(data.size()) * m.passes);
        EXPECT_EQ(sizes.sourceSize, static_cast<std::int64_t>(data.size()));
        const Bytes file = ReadFileBytes(packed);
        EXPECT_EQ(sizes.packedSize, static_cast<std::int64_t>(file.size()));
        // A state of its own keeps the whole-buffer writer from using anything the file job left
        // in the first one.
        HuffmanState other;
        EXPECT_EQ(file, CompressBytes(other, data, QStringLiteral("report.txt"), m.method, m.allBytes))
            << "the same bytes as the whole-buffer writer";

        const PackedHead head = ReadPackedHead(packed);
        EXPECT_EQ(head.kind, m.method == kMethodLZW ? PackedKind::LZW : PackedKind::Prefix);
        EXPECT_EQ(head.storedName, QStringLiteral("report.txt"));
        // The restored path leads back to the source itself, so the decoding below is given
        // another name and the source stays for the next method.
        EXPECT_EQ(RestoredPath(head), source);

        const QString restored = dir.filePath(QStringLiteral("restored"));
        // Without this the large last report of the packing would come before the small first one
        // of the decoding and look like a step back.
        reports.clear();
        const DecompressedFile result = DecompressFile(state, packed, restored, [&](std::int64_t done, std::int64_t total) {
            reports.emplace_back(done, total);
            return true;
        });
        // Decoding reports its progress in bytes of the packed file, not of the restored one.
        ExpectSteadyProgress(reports, static_cast<std::int64_t>(file.size()));
        EXPECT_FALSE(result.stoppedInsideCode);
        EXPECT_EQ(result.size, static_cast<std::int64_t>(data.size()));
        EXPECT_EQ(ReadFileBytes(restored), data);
        QFile::remove(restored);
        QFile::remove(packed);
    }
}

TEST(HuffmanFileJobs, AStoppedJobLeavesNothingBehind)
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("report.txt"));
    WriteFileBytes(source, SampleData());
    const QString packed = dir.filePath(QStringLiteral("report.txt.huf"));
    HuffmanState state;
    // Packed before the listing is taken, since the decompress job needs a file to read and that
    // file belongs to the expected contents.
    CompressFile(state, source, packed, kMethodHuffman, false);
    const QString target = dir.filePath(QStringLiteral("out"));
    struct Job {
        const char* what;
        std::function<void(const FileProgress&)> run;
    };
    // All jobs share one state, so each also runs after others were stopped halfway. The analysis
    // has no target, but it must stop with the same message.
    const Job jobs[] = {
        {"compress, counting", [&](const FileProgress& p) { CompressFile(state, source, target, kMethodShannonFano, false, p); }},
        {"compress by LZW", [&](const FileProgress& p) { CompressFile(state, source, target, kMethodLZW, false, p); }},
        {"decompress", [&](const FileProgress& p) { DecompressFile(state, packed, target, p); }},
        {"analyse", [&](const FileProgress& p) { AnalyseFileWithProgress(state, source, 0, p); }},
    };
    const QStringList before = Listing(dir.path());
    for (const Job& job : jobs) {
        for (const int stopAt : {1, 2, 3}) {
            SCOPED_TRACE(std::string(job.what) + " stopped at report " + std::to_string(stopAt));
            int calls = 0;
            // The callback refuses at call number stopAt: for 2 the first call returns true and
            // the second false.
            EXPECT_EQ(ErrorOf([&] { job.run([&](std::int64_t, std::int64_t) { return ++calls < stopAt; }); }),
                      kFileWorkStoppedMessage);
            EXPECT_EQ(calls, stopAt) << "no report after the stop";
            EXPECT_EQ(Listing(dir.path()), before);
        }
    }
}

TEST(HuffmanFileJobs, AWriteRefusedWhileDecodingIsToldAndLeavesNothing)
{
    // The restored bytes are written on a thread of their own: a write the system refuses
    // (past this process's file size limit, as on a full disk) must still stop the decoding,
    // be the error told, and leave no file, by every method.
    QTemporaryDir dir;
    // Three copies make 3,993,600 bytes, enough for the write to fail well after the decoding has
    // begun.
    Bytes data;
    for (int copy = 0; copy < 3; ++copy) {
        const Bytes sample = SampleData();
        data.insert(data.end(), sample.begin(), sample.end());
    }
    const QString source = dir.filePath(QStringLiteral("report.txt"));
    WriteFileBytes(source, data);
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // By default SIGXFSZ ends the process. Ignored, it lets the write past the limit fail with an
    // error the job can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    for (const Method& m : kMethods) {
        SCOPED_TRACE(m.what);
        HuffmanState state;
        const QString packed = dir.filePath(QStringLiteral("report.packed"));
        CompressFile(state, source, packed, m.method, m.allBytes);
        const QStringList before = Listing(dir.path());
        const QString target = dir.filePath(QStringLiteral("restored"));
        // Only the soft limit is lowered, to 3,993,600 / 8 * 7 = 3,494,400 bytes. The hard limit
        // stays, so the old value can be set again.
        rlimit limited = old;
        limited.rlim_cur = data.size() / 8 * 7; // the packed file is smaller, the restored one larger
        ASSERT_LT(QFileInfo(packed).size(), static_cast<qint64>(limited.rlim_cur));
        // The limit holds for the whole process, so it is set after the packing and covers nothing
        // but the decoding.
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
        const std::string error = ErrorOf([&] { DecompressFile(state, packed, target); });
        // Put back before the results are checked, so that a failed check cannot leave the limit
        // in force for later tests.
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &old), 0);
        EXPECT_EQ(QString::fromStdString(error), QStringLiteral("Не могу создать файл ") + QDir::toNativeSeparators(target));
        EXPECT_EQ(Listing(dir.path()), before);
        QFile::remove(packed);
    }
    std::signal(SIGXFSZ, oldHandler);
}

TEST(HuffmanFileJobs, ANameTakenWhileAJobRunsIsKeptUnlessReplacingWasAgreed)
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("report.txt"));
    WriteFileBytes(source, SampleData());
    const QString packed = dir.filePath(QStringLiteral("report.txt.huf"));
    HuffmanState state;
    CompressFile(state, source, packed, kMethodHuffman, false);
    const QString target = dir.filePath(QStringLiteral("out"));
    struct Job {
        const char* what;
        std::function<void(const FileProgress&, ExistingTarget)> run;
    };
    const Job jobs[] = {
        {"compress", [&](const FileProgress& p, ExistingTarget e) { CompressFile(state, source, target, kMethodHuffman, false, p, e); }},
        {"compress by LZW", [&](const FileProgress& p, ExistingTarget e) { CompressFile(state, source, target, kMethodLZW, true, p, e); }},
        {"decompress", [&](const FileProgress& p, ExistingTarget e) { DecompressFile(state, packed, target, p, e); }},
    };
    // Each job runs once with either choice. The target is removed first, so the name is free at
    // the start and gets taken only during the run.
    for (const Job& job : jobs) {
        for (const ExistingTarget existing : {ExistingTarget::Keep, ExistingTarget::Replace}) {
            SCOPED_TRACE(std::string(job.what) + (existing == ExistingTarget::Keep ? ", keeping" : ", replacing"));
            QFile::remove(target);
            // Someone else saves a file under the name while the job reads its source.
            const auto appear = [&](std::int64_t, std::int64_t) {
                // Only the first report writes the file; later ones find it there. The job
                // therefore meets the name taken when it comes to put its result in place.
                if (!QFile::exists(target))
                    WriteFileBytes(target, Bytes{'m', 'i', 'n', 'e'});
                return true;
            };
            if (existing == ExistingTarget::Keep) {
                // With Keep the job has to fail and the other file must hold its four bytes
                // unchanged.
                EXPECT_THROW(job.run(appear, existing), TargetTakenError);
                EXPECT_EQ(ReadFileBytes(target), (Bytes{'m', 'i', 'n', 'e'}));
            } else {
                job.run(appear, existing);
                EXPECT_NE(ReadFileBytes(target), (Bytes{'m', 'i', 'n', 'e'}));
            }
            // The same three names are expected after success and failure, so neither may leave a
            // temporary file.
            EXPECT_EQ(Listing(dir.path()), QStringList({"out", "report.txt", "report.txt.huf"}));
        }
    }
}

TEST(HuffmanFileJobs, RestoredBytesBeyondTheLimitFailEveryMethodAndWriteNothing)
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("report.txt"));
    const Bytes content = SampleData();
    WriteFileBytes(source, content);
    const auto size = static_cast<std::int64_t>(content.size());
    HuffmanState state;
    for (const std::uint8_t method : {kMethodHuffman, kMethodShannonFano, kMethodLZW}) {
        SCOPED_TRACE(static_cast<int>(method));
        const QString packed = dir.filePath(QStringLiteral("packed"));
        const QString target = dir.filePath(QStringLiteral("out"));
        // The empty braces pass no progress function, which the jobs accept.
        CompressFile(state, source, packed, method, false, {}, ExistingTarget::Replace);
        // The limit is one byte short of the content: 1,331,199 for 1,331,200 bytes.
        EXPECT_EQ(ErrorOf([&] { DecompressFile(state, packed, target, {}, ExistingTarget::Keep, size - 1); }),
                  kDecodedTooLongMessage);
        EXPECT_FALSE(QFile::exists(target));
        EXPECT_EQ(Listing(dir.path()), QStringList({"packed", "report.txt"}));
        // A limit equal to the size is still enough, so the bound is inclusive.
        EXPECT_EQ(DecompressFile(state, packed, target, {}, ExistingTarget::Keep, size).size, size);
        EXPECT_EQ(ReadFileBytes(target), content);
        QFile::remove(target);
        QFile::remove(packed);
    }
}

TEST(HuffmanFileJobs, TheHeadIsCheckedBeforeAnyDecoding)
{
    QTemporaryDir dir;
    struct Case {
        const char* what;
        Bytes file;
        std::string error;
    };
    // The second file ends before any zero byte closes the stored name. Its "(cut)" stands for any
    // error text, as the loop then only asks that there is one.
    const Case cases[] = {
        {"no magic", {'S', 'F', 'H', '1', '.', '1', 'a', 0}, "Выбранный файл имеет неверный формат."},
        {"cut inside the name", {'L', 'Z', 'W', '1', '.', '0', 'a', 'b'}, "(cut)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = dir.filePath(QStringLiteral("x.huf"));
        WriteFileBytes(path, c.file);
        const std::string error = ErrorOf([&] { ReadPackedHead(path); });
        if (c.error == "(cut)")
            EXPECT_NE(error, "");
        else
            EXPECT_EQ(error, c.error);
    }
    // A stored name that leaves nothing to write under is refused when the name is asked for.
    HuffmanState state;
    Bytes file = CompressBytes(state, Bytes{'a'}, QStringLiteral("x"), kMethodHuffman, false);
    // The stored name begins at byte 6, after the six-character signature. Its x becomes a dot and
    // a second dot is put in front, so the name reads ".." and the closing zero moves on by one.
    file[6] = '.';
    file.insert(file.begin() + 6, '.');
    const QString path = dir.filePath(QStringLiteral("dots.huf"));
    WriteFileBytes(path, file);
    // Reading the head still succeeds with such a name; only RestoredPath refuses it.
    const PackedHead head = ReadPackedHead(path);
    EXPECT_EQ(head.storedName, QStringLiteral(".."));
    EXPECT_NE(ErrorOf([&] { RestoredPath(head); }), "");
}

} // namespace
