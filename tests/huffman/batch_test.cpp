// The batch mode of the huffman executable: exit status, texts, naming, refusal to replace
// existing files, and what reaches the disk.
#include "huffman/app/batch.h"
#include "huffman/files/huffman_file_commands.h"
#include "huffman/core/bits.h"
#include "huffman/core/container.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using Bytes = std::vector<std::uint8_t>;

// The two streams are kept apart so that a test can require one of them to stay empty while it
// reads the other.
struct BatchRun {
    int status = -1;
    QString out;
    QString err;
};

class BatchTest : public ::testing::Test {
protected:
    // The decimal comma in the expected texts comes from this locale. A failed check here is
    // fatal, and GoogleTest then skips the test body, so no test runs without its folder.
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    }
    // The default locale belongs to the whole process, so it is put back for the tests that run
    // afterwards.
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    QString Path(const QString& name) const { return dir_.filePath(name); }

    // Runs the batch mode inside the test process, with the program name put first as in a real
    // command line. The list is taken by value, so that the added name does not reach the caller's
    // list.
    BatchRun Huffman(QStringList args)
    {
        BatchRun run;
        QTextStream out(&run.out);
        QTextStream err(&run.err);
        args.prepend(QStringLiteral("huffman"));
        run.status = RunHuffmanBatch(args, out, err);
        return run;
    }

    void Write(const QString& name, const Bytes& bytes)
    {
        // The file is closed when it goes out of scope, which flushes it, so a run started after
        // this call sees the full contents. A failed open ends this helper only; the test itself
        // goes on.
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    }
    // The text ends at its first zero byte. Data with zeros in it has to go through the overload
    // for bytes.
    void Write(const QString& name, const char* text) { Write(name, Bytes(text, text + std::strlen(text))); }

    Bytes Read(const QString& name) const
    {
        QFile file(Path(name));
        // A missing file reads the same as an empty one, so a test that expects an empty file must
        // also ask whether it exists.
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QByteArray all = file.readAll();
        return Bytes(all.begin(), all.end());
    }
    // This follows symbolic links: a link that points nowhere counts as missing here, although its
    // name is taken.
    bool Exists(const QString& name) const { return QFile::exists(Path(name)); }
    // Hidden files are included so that a leftover temporary with a leading dot would show.
    // Folders, FIFOs and broken links are not listed, so tests that create them check them
    // separately or leave them out of the expected list.
    QStringList Files() const { return QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    QTemporaryDir dir_;
};

Bytes BytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }

// About one byte in seven is arbitrary and the others are letters from a to e, which gives skewed
// counts that still reach beyond the letters. The generator's sequence is fixed by the C++
// standard, so a seed gives the same data on each run.
Bytes SeededData(std::size_t size, std::uint32_t seed)
{
    std::mt19937 rng(seed);
    Bytes data(size);
    for (auto& b : data)
        b = static_cast<std::uint8_t>(rng() % 7 == 0 ? rng() : 'a' + rng() % 5);
    return data;
}

TEST_F(BatchTest, CompressesBesideTheSourceAndReports)
{
    Write("a.txt", "aab");
    const BatchRun run = Huffman({"compress", Path("a.txt")});
    EXPECT_EQ(run.status, kBatchSuccess) << run.err.toStdString();
    // The ratio is source over packed size: 3 / 24 = 0.125, shown as 0,13. So small a file grows,
    // because the format mark, the name and the code tree are stored with it.
    EXPECT_EQ(run.out, QStringLiteral("Упакованный файл успешно сохранён под именем \"a.txt.huf\".\n"
                                      "Размер исходного файла 3 байта\n"
                                      "Размер сжатого файла 24 байта\n"
                                      "Коэффициент сжатия 0,13\n"));
    EXPECT_TRUE(run.err.isEmpty());
    const Bytes expected = {0x53, 0x46, 0x48, 0x31, 0x2E, 0x30, 0x61, 0x2E, 0x74, 0x78, 0x74, 0x00,
                            0x13, 0x00, 0x00, 0x00, 0xB0, 0xD8, 0x80, 0x03, 0x00, 0x00, 0x00, 0x20};
    EXPECT_EQ(Read("a.txt.huf"), expected);
}

TEST_F(BatchTest, MethodsNameTheirFilesAndRoundTrip)
{
    struct Case {
        QStringList options;
        const char* source;
        const char* packed;
    };
    // The suffix of the method is added to the full source name. A source that already ends in the
    // suffix of the Huffman method gets a number instead, counted up from 2: a.huf gives a.huf2
    // and a.huf9 gives a.huf10. The match is by method and by letter case, so LZW makes a.huf.lzw
    // and a.HUF becomes a.HUF.huf.
    const Case cases[] = {
        {{}, "report.doc", "report.doc.huf"},
        {{"--method", "huffman"}, "data", "data.huf"},
        {{"--method", "shannon-fano"}, "report.doc", "report.doc.shf"},
        {{"-m", "lzw"}, "report.doc", "report.doc.lzw"},
        {{"--method", "lzw", "--all-bytes"}, "all.bin", "all.bin.lzw"},
        {{}, "a.huf", "a.huf2"},
        {{}, "a.huf9", "a.huf10"},
        {{"--method", "lzw"}, "a.huf", "a.huf.lzw"},
        {{}, "a.HUF", "a.HUF.huf"},
    };
    std::uint32_t seed = 1;
    for (const Case& c : cases) {
        // Both the size and the contents change with the seed: 5101 bytes in the first case, 5202
        // in the second. Sources that share a name are overwritten with new data, so an output
        // left from an earlier case could not pass for the right one.
        const Bytes data = SeededData(5000 + seed * 101, seed);
        ++seed;
        Write(c.source, data);
        // The options are copied first, because appending changes the list and the case is const.
        // They stand before the command here, so this also covers options that precede it.
        const BatchRun packed = Huffman(QStringList(c.options) << "compress" << Path(c.source));
        ASSERT_EQ(packed.status, kBatchSuccess) << c.source << packed.err.toStdString();
        ASSERT_TRUE(Exists(c.packed)) << c.packed;
        // Decompress into a fresh folder: the stored name comes back there.
        QTemporaryDir other;
        // The packed file moves alone. In the first folder the source still holds the stored name,
        // and decompressing there would be refused without the force option.
        const QString moved = QDir(other.path()).filePath(c.packed);
        ASSERT_TRUE(QFile::copy(Path(c.packed), moved));
        const BatchRun unpacked = Huffman({"decompress", moved});
        EXPECT_EQ(unpacked.status, kBatchSuccess) << c.packed << unpacked.err.toStdString();
        EXPECT_EQ(unpacked.out, QStringLiteral("Распакованный файл успешно сохранён под именем \"%1\".\n").arg(c.source));
        QFile restored(QDir(other.path()).filePath(c.source));
        ASSERT_TRUE(restored.open(QIODevice::ReadOnly)) << c.source;
        const QByteArray all = restored.readAll();
        EXPECT_EQ(Bytes(all.begin(), all.end()), data) << c.source;
    }
}

TEST_F(BatchTest, NeverReplacesAnExistingFileWithoutForce)
{
    Write("a.txt", "aab");
    Write("a.txt.huf", "keep me");
    const BatchRun refused = Huffman({"compress", Path("a.txt")});
    EXPECT_EQ(refused.status, kBatchFailed);
    EXPECT_TRUE(refused.out.isEmpty());
    // The first line says which name is taken, and the second tells a command-line user the two
    // ways out. The full path is shown here because the target was worked out from the source
    // path.
    EXPECT_EQ(refused.err,
              QStringLiteral("Файл \"%1\" существует. Выберите другое имя файла.\nФайл не заменён: укажите другое имя (-o ИМЯ) или --force.\n").arg(Path("a.txt.huf")));
    EXPECT_EQ(Read("a.txt.huf"), BytesOf("keep me"));

    // A name chosen with -o gets the same protection as the default one: naming a file is not
    // consent to replace it.
    Write("other", "x");
    const BatchRun refusedOut = Huffman({"compress", Path("a.txt"), "-o", Path("other")});
    EXPECT_EQ(refusedOut.status, kBatchFailed);
    EXPECT_EQ(Read("other"), BytesOf("x"));

    const BatchRun forced = Huffman({"compress", "--force", Path("a.txt")});
    EXPECT_EQ(forced.status, kBatchSuccess);
    EXPECT_EQ(Read("a.txt.huf").size(), 24u);

    // Decompressing next to a file of the stored name.
    const BatchRun taken = Huffman({"decompress", Path("a.txt.huf")});
    EXPECT_EQ(taken.status, kBatchFailed);
    EXPECT_EQ(taken.err, QStringLiteral("Файл \"a.txt\" существует. Выберите другое имя сохраняемого файла.\nФайл не заменён: укажите другое имя (-o ИМЯ) или --force.\n"));
    // The contents are changed first because the packed file holds the same aab: a wrongful
    // overwrite of the old text would leave no trace.
    Write("a.txt", "changed");
    EXPECT_EQ(Huffman({"decompress", Path("a.txt.huf")}).status, kBatchFailed);
    EXPECT_EQ(Read("a.txt"), BytesOf("changed"));
    // The short form of the option must work like the long one used above.
    EXPECT_EQ(Huffman({"decompress", "-f", Path("a.txt.huf")}).status, kBatchSuccess);
    EXPECT_EQ(Read("a.txt"), BytesOf("aab"));
    EXPECT_EQ(Files(), QStringList({"a.txt", "a.txt.huf", "other"})); // no temporary left behind
}

TEST_F(BatchTest, FoldersAndFifosAreNeverTargetsEvenWithForce)
{
    Write("a.txt", "aab");
    ASSERT_EQ(Huffman({"compress", Path("a.txt")}).status, kBatchSuccess);
    ASSERT_TRUE(QDir(dir_.path()).mkdir("folder"));
    // Opening a FIFO for writing alone waits until a reader appears, and there is none here. A run
    // that opened its target before checking its kind could hang instead of failing.
    ASSERT_EQ(mkfifo(QFile::encodeName(Path("fifo")).constData(), 0600), 0);
    for (const QString& target : {QStringLiteral("folder"), QStringLiteral("fifo")}) {
        for (const QStringList& command : {QStringList{"compress", Path("a.txt")}, QStringList{"decompress", Path("a.txt.huf")}}) {
            // Two targets, two commands and both settings of force make eight runs, and the answer
            // must be the same in each.
            for (const bool force : {false, true}) {
                QStringList args = command;
                args << "-o" << Path(target);
                if (force)
                    args << "--force";
                SCOPED_TRACE(args.join(' ').toStdString());
                const BatchRun run = Huffman(args);
                EXPECT_EQ(run.status, kBatchFailed);
                // Unlike the message for an existing file, this one does not suggest force, since
                // force would not help.
                EXPECT_EQ(run.err, QStringLiteral("\"%1\" — не файл, а папка, устройство или канал: сохранить под "
                                                  "этим именем нельзя. Выберите другое имя.\n")
                                       .arg(Path(target)));
                // The listing takes in regular files only, so the folder and the FIFO are rightly
                // absent from it. What it would reveal is a stray output or a temporary.
                EXPECT_EQ(Files(), QStringList({"a.txt", "a.txt.huf"}));
                EXPECT_TRUE(QFileInfo(Path("folder")).isDir());
            }
        }
    }
}

TEST_F(BatchTest, ASymbolicLinkIsATakenNameAndForceReplacesTheLinkItself)
{
    Write("a.txt", "aab");
    // A link that points nowhere: writing through it would create "nowhere".
    ASSERT_EQ(symlink("nowhere", QFile::encodeName(Path("a.txt.huf")).constData()), 0);
    const BatchRun refused = Huffman({"compress", Path("a.txt")});
    EXPECT_EQ(refused.status, kBatchFailed);
    EXPECT_TRUE(refused.err.startsWith(QStringLiteral("Файл \"%1\" существует.").arg(Path("a.txt.huf"))))
        << refused.err.toStdString();
    // This looks at the link itself, where the existence check on the next line follows links.
    // Together they show that the link is still in place and that nothing was written through it.
    EXPECT_TRUE(QFileInfo(Path("a.txt.huf")).isSymLink());
    EXPECT_FALSE(Exists("nowhere"));

    const BatchRun forced = Huffman({"compress", Path("a.txt"), "--force"});
    EXPECT_EQ(forced.status, kBatchSuccess) << forced.err.toStdString();
    // Force has put a regular file in place of the link. The missing target below shows that the
    // link was replaced and not followed.
    EXPECT_FALSE(QFileInfo(Path("a.txt.huf")).isSymLink());
    EXPECT_EQ(Read("a.txt.huf").size(), 24u);
    EXPECT_FALSE(Exists("nowhere"));

    // Decompressing onto a link to the source: the source stays, the link is refused.
    ASSERT_TRUE(QFile::remove(Path("a.txt")));
    // The stored name is a.txt, which now leads back to the packed file. Writing through the link
    // would destroy the source while it is being read, so the size is checked again after the
    // refusal.
    ASSERT_EQ(symlink("a.txt.huf", QFile::encodeName(Path("a.txt")).constData()), 0);
    EXPECT_EQ(Huffman({"decompress", Path("a.txt.huf")}).status, kBatchFailed);
    EXPECT_EQ(Read("a.txt.huf").size(), 24u);
}

TEST_F(BatchTest, DevicesAreReadAsStreamsAndRefusedWhereTwoPassesAreNeeded)
{
    // Read whole before, /dev/zero took 2 GiB of memory before failing; now its head is
    // refused from the first bytes.
    const BatchRun decompress = Huffman({"decompress", "/dev/zero", "-o", Path("out")});
    EXPECT_EQ(decompress.status, kBatchFailed);
    EXPECT_EQ(decompress.err, QString::fromUtf8(kWrongFormatMessage) + '\n');

    // Compression has to count the bytes before it can write codes, so it needs the data twice. A
    // device cannot be rewound for that, and this one never ends, so the run must refuse it at the
    // start.
    const BatchRun compress = Huffman({"compress", "/dev/zero", "-o", Path("out")});
    EXPECT_EQ(compress.status, kBatchFailed);
    EXPECT_TRUE(compress.err.startsWith(QStringLiteral("\"/dev/zero\" — не файл, а канал или устройство")))
        << compress.err.toStdString();
    EXPECT_TRUE(Files().isEmpty());
}

TEST_F(BatchTest, DamagedFilesFailAndWriteNothing)
{
    // The state is a temporary on the heap and lives until the end of this statement; the packed
    // bytes are a value of their own and outlive it.
    const Bytes good = CompressBytes(*std::make_unique<HuffmanState>(), BytesOf("abracadabra"), "out.txt",
                                     kMethodHuffman, false);
    struct Case {
        const char* what;
        Bytes file;
        QString message;
    };
    // Each row breaks the file at another place. The last keeps nine bytes: the six of the format
    // mark and "out", the start of the stored name without its closing zero. A damaged start is a
    // wrong format; a sound start that ends too soon is data cut short.
    const Case cases[] = {
        {"wrong magic", BytesOf("PK\x03\x04 not ours"), QString::fromUtf8(kWrongFormatMessage)},
        {"too short", BytesOf("SFH"), QString::fromUtf8(kWrongFormatMessage)},
        {"cut short", Bytes(good.begin(), good.end() - 1), QString::fromUtf8(kDataCutShortMessage)},
        {"cut in the name", Bytes(good.begin(), good.begin() + 9), QString::fromUtf8(kDataCutShortMessage)},
    };
    for (const Case& c : cases) {
        Write("bad.huf", c.file);
        // Beside the file, and to a named file (written as decoding goes when forced).
        for (const QStringList& options : {QStringList{}, QStringList{"-o", Path("named")},
                                           QStringList{"--force", "-o", Path("named")}}) {
            const BatchRun run = Huffman(QStringList{"decompress", Path("bad.huf")} + options);
            EXPECT_EQ(run.status, kBatchFailed) << c.what;
            EXPECT_EQ(run.err, c.message + '\n') << c.what;
            EXPECT_TRUE(run.out.isEmpty()) << c.what;
            // Just the input may remain. When forced, the output is written while decoding goes
            // on, so a failure must also take away what was already written.
            EXPECT_EQ(Files(), QStringList({"bad.huf"})) << c.what;
        }
    }
}

TEST_F(BatchTest, StoredNamesAreReducedToASafeLastComponent)
{
    HuffmanState state;
    struct Case {
        QByteArray stored;
        QString written; // empty: refused
    };
    // Both kinds of slash separate components, and only the last one is kept. A name that leaves
    // nothing, or just dots, is refused and not replaced by an invented one.
    const Case cases[] = {
        {"../../escape.txt", "escape.txt"},
        {"sub/dir/inner.txt", "inner.txt"},
        {"C:\\windows\\win.ini", "win.ini"},
        {"..", ""},
        {".", ""},
        {"dir/", ""},
        {"csi\xc2\x9b" "2J.txt", ""},   // a C1 control in UTF-8: a terminal's control sequence
        {"nel\xc2\x85.txt", ""},        // next line
        {"\xef\xf0\x98.txt", ""},        // Windows-1251 with its unassigned byte, read as U+0098
    };
    for (const Case& c : cases) {
        QTemporaryDir sandbox;
        const QString packed = QDir(sandbox.path()).filePath("p.huf");
        {
            // Store the name by hand: the writer takes any bytes but 0.
            const QByteArray& name = c.stored;
            HuffmanBytes file = CompressBytes(state, BytesOf("data"), "x", kMethodHuffman, false);
            // The stored name starts right after the six bytes of the format mark. The one-letter
            // placeholder is taken out and the name under test goes in its place; the zero that
            // ends the name stays, so the rest of the file still reads correctly.
            file.erase(file.begin() + 6, file.begin() + 7);
            file.insert(file.begin() + 6, name.begin(), name.end());
            QFile out(packed);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(reinterpret_cast<const char*>(file.data()), static_cast<qint64>(file.size()));
        }
        const BatchRun run = Huffman({"decompress", packed});
        const QStringList files = QDir(sandbox.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        if (c.written.isEmpty()) {
            EXPECT_EQ(run.status, kBatchFailed) << c.stored.toStdString();
            // The refusal has to mention the bad name without sending its control characters to
            // the terminal, where they could act as commands.
            EXPECT_FALSE(run.err.contains(QChar(0x9B)) || run.err.contains(QChar(0x85)) || run.err.contains(QChar(0x98)))
                << "printed raw: " << c.stored.toStdString();
            EXPECT_TRUE(run.err.contains(QStringLiteral("недопустимое имя"))) << run.err.toStdString();
            EXPECT_EQ(files, QStringList({"p.huf"})) << c.stored.toStdString();
            // With -o the stored name is not needed.
            const QString target = QDir(sandbox.path()).filePath("chosen");
            // The same file decompresses once a target is given, which shows that the name was the
            // sole reason for the refusal.
            EXPECT_EQ(Huffman({"decompress", packed, "-o", target}).status, kBatchSuccess);
            EXPECT_TRUE(QFile::exists(target));
        } else {
            EXPECT_EQ(run.status, kBatchSuccess) << c.stored.toStdString() << run.err.toStdString();
            // Exactly two files, the packed one and the reduced name, so no folder part of the
            // stored name led to another file here.
            EXPECT_TRUE(files.size() == 2 && files.contains(c.written)) << c.stored.toStdString();
        }
    }
}

TEST_F(BatchTest, DataEndingInsideACodeIsSavedAndFlagged)
{
    // abracadabra's Huffman tree with the data "1 01 00": a, b and a code cut short.
    MemoryStream file;
    // The length is given because the text holds a zero byte, at which a plain literal would end:
    // 6 bytes of mark, 7 of name and the closing zero make 14.
    const Bytes header = BytesOf(std::string_view("SFH1.0cut.txt\0", 14));
    WriteBytes(file, header);
    WriteBitBlock(file, "1011100101011000111011001000010110001001011000010");
    // The tree gives a the code 1 and b the code 01. The remaining 00 only begins a longer code,
    // so the data ends before a third character is known.
    WriteBitBlock(file, "10100");
    Write("cut.huf", file.bytes);
    const BatchRun run = Huffman({"decompress", Path("cut.huf")});
    // A status of its own tells a script that a file was saved but is not whole. That is why this
    // run writes to both streams, unlike the failures that leave no file.
    EXPECT_EQ(run.status, kBatchDecodeError);
    EXPECT_EQ(run.err, QStringLiteral("Ошибка!\n"));
    EXPECT_EQ(run.out, QStringLiteral("Распакованный файл успешно сохранён под именем \"cut.txt\".\n"));
    // The unfinished code still yields one byte, a zero, after the two characters that were
    // decoded.
    EXPECT_EQ(Read("cut.txt"), Bytes({'a', 'b', 0}));

    // A forced run to a named file writes as it decodes, which is another way to the disk than the
    // one above. The status, both texts and the bytes must come out the same.
    const BatchRun named = Huffman({"decompress", "--force", Path("cut.huf"), "-o", Path("named")});
    EXPECT_EQ(named.status, kBatchDecodeError);
    EXPECT_EQ(named.err, QStringLiteral("Ошибка!\n"));
    EXPECT_EQ(named.out, QStringLiteral("Распакованный файл успешно сохранён под именем \"named\".\n"));
    EXPECT_EQ(Read("named"), Bytes({'a', 'b', 0}));
}

TEST_F(BatchTest, AnalysesUnderTheUsersLocale)
{
    Bytes all(256);
    for (int v = 0; v < 256; ++v)
        all[v] = static_cast<std::uint8_t>(v);
    struct Case {
        const char* name;
        Bytes data;
        QString report;
    };
    const Case cases[] = {
        {"a.txt", BytesOf("aab"),
         "Файл: \"a.txt\"\nРазмер: 3 байта\nЭнтропия: 0,92 бит\n"
         "Предел сжатия (при побайтном кодировании): 1 байт\nПредельный коэффициент сжатия: 3,00\n"},
        {"e", {},
         "Файл: \"e\"\nРазмер: 0 байтов\nЭнтропия: 0,00 бит\n"
         "Предел сжатия (при побайтном кодировании): 0 байтов\nПредельный коэффициент сжатия: -\n"},
        {"zzz", Bytes(3, 'z'),
         "Файл: \"zzz\"\nРазмер: 3 байта\nЭнтропия: 0,00 бит\n"
         "Предел сжатия (при побайтном кодировании): 0 байтов\nПредельный коэффициент сжатия: -\n"},
        {"все.bin", all,
         "Файл: \"все.bin\"\nРазмер: 256 байтов\nЭнтропия: 8,00 бит\n"
         "Предел сжатия (при побайтном кодировании): 256 байтов\nПредельный коэффициент сжатия: 1,00\n"},
    };
    for (const Case& c : cases) {
        Write(c.name, c.data);
        const BatchRun run = Huffman({"analyse", Path(c.name)});
        EXPECT_EQ(run.status, kBatchSuccess) << c.name;
        EXPECT_EQ(run.out, c.report) << c.name;
    }
    EXPECT_EQ(Files().size(), 4); // nothing written

    // The separator has to be looked up on each run: after the change of the default locale, the
    // next report must show a point. TearDown sets the default again in any case.
    QLocale::setDefault(QLocale::c());
    EXPECT_TRUE(Huffman({"analyse", Path("a.txt")}).out.contains(QStringLiteral("Энтропия: 0.92 бит")));
}

TEST_F(BatchTest, EmptyFilesByEveryMethod)
{
    Write("e", Bytes{});
    for (const char* method : {"huffman", "shannon-fano", "lzw"}) {
        // The packed and restored names are the same for the three methods, so from the second
        // round on both files exist and force is needed.
        const BatchRun packed = Huffman({"compress", "--force", "-m", method, Path("e"), "-o", Path("e.packed")});
        ASSERT_EQ(packed.status, kBatchSuccess) << method << packed.err.toStdString();
        EXPECT_TRUE(packed.out.contains(QStringLiteral("Размер исходного файла 0 байтов"))) << method;
        // An empty source gives 0 divided by the packed size, which is a real number. The analysis
        // prints a dash instead, because there the zero is the divisor.
        EXPECT_TRUE(packed.out.contains(QStringLiteral("Коэффициент сжатия 0,00"))) << method;
        const BatchRun unpacked = Huffman({"decompress", "--force", Path("e.packed"), "-o", Path("e.back")});
        ASSERT_EQ(unpacked.status, kBatchSuccess) << method;
        // Reading a missing file also returns no bytes, so the existence check is what proves that
        // an empty file was written.
        EXPECT_TRUE(Exists("e.back")) << method;
        EXPECT_TRUE(Read("e.back").empty()) << method;
    }
}

TEST_F(BatchTest, RefusesFilesOfTwoGibibytesBeforeReading)
{
    QFile big(Path("big"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // The one is widened before the shift because 1 << 31 does not fit a 32-bit int. The result,
    // 2147483648, is the first size above the largest signed 32-bit number.
    ASSERT_TRUE(big.resize(qint64{1} << 31)); // sparse: nothing is really written
    big.close();
    for (const QStringList& args : {QStringList{"compress", Path("big")}, QStringList{"decompress", Path("big")},
                                    QStringList{"analyse", Path("big")}}) {
        const BatchRun run = Huffman(args);
        EXPECT_EQ(run.status, kBatchFailed) << args.first().toStdString();
        // The file is all zeros, which is also a wrong format. Getting the message about size from
        // decompress shows that the size is checked before the contents.
        EXPECT_TRUE(run.err.contains(QStringLiteral("слишком большой"))) << run.err.toStdString();
    }
    EXPECT_EQ(Files(), QStringList({"big"}));
}

TEST_F(BatchTest, FailuresOfTheFileSystem)
{
    const BatchRun missing = Huffman({"compress", Path("missing")});
    EXPECT_EQ(missing.status, kBatchFailed);
    EXPECT_EQ(missing.err, QStringLiteral("Не могу открыть файл %1\n").arg(QDir::toNativeSeparators(Path("missing"))));
    Write("a", "abc");
    // The folders on the way to the target do not exist. The run reports that it cannot create the
    // file and does not make the folders.
    const BatchRun unwritable = Huffman({"compress", Path("a"), "-o", Path("no/such/dir/a.huf")});
    EXPECT_EQ(unwritable.status, kBatchFailed);
    EXPECT_TRUE(unwritable.err.startsWith(QStringLiteral("Не могу создать файл"))) << unwritable.err.toStdString();
    EXPECT_EQ(Files(), QStringList({"a"}));
}

TEST_F(BatchTest, CommandLineMistakesAreUsageErrors)
{
    Write("a", "abc");
    // Each row breaks one rule: no command, an unknown one, no file, two files, an unknown method,
    // then options that do not belong to the command or method. The option --all-bytes goes with
    // LZW only, a packed file is not told its method, and the analysis has no output file.
    const QStringList mistakes[] = {
        {},
        {"pack", Path("a")},
        {"compress"},
        {"compress", Path("a"), Path("a")},
        {"compress", "--method", "rle", Path("a")},
        {"compress", "--all-bytes", Path("a")},
        {"decompress", "--method", "lzw", Path("a")},
        {"analyse", "-o", Path("x"), Path("a")},
        {"compress", "--unknown", Path("a")},
    };
    for (const QStringList& args : mistakes) {
        const BatchRun run = Huffman(args);
        EXPECT_EQ(run.status, kBatchUsage) << args.join(' ').toStdString();
        EXPECT_FALSE(run.err.isEmpty()) << args.join(' ').toStdString();
    }
    // Most of these rows name a readable file, so this shows that a mistake is found before any
    // output is made.
    EXPECT_EQ(Files(), QStringList({"a"}));
    // Both messages name every command, the prefix-code tasks included.
    EXPECT_TRUE(Huffman({"--force"}).err.startsWith(QStringLiteral("Не указана команда: compress, decompress, analyse или fano.")));
    EXPECT_TRUE(Huffman({"pack", Path("a")}).err.startsWith(
        QStringLiteral("Неизвестная команда \"pack\": ожидается compress, decompress, analyse или fano.")));

    const BatchRun help = Huffman({"--help"});
    EXPECT_EQ(help.status, kBatchSuccess);
    EXPECT_TRUE(help.out.contains(QStringLiteral("huffman compress")));
    const BatchRun version = Huffman({"--version"});
    EXPECT_EQ(version.status, kBatchSuccess);
    // The version needs at least two numbers joined by points and nothing else on the line, so the
    // test survives a change of version.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^huffman \\d+(\\.\\d+)+\n$")).match(version.out).hasMatch())
        << version.out.toStdString();
}

TEST_F(BatchTest, CommandLineMistakesAreToldInRussian)
{
    Write("a", "abc");
    const struct {
        QStringList args;
        QString error;  // the first line of stderr
    } cases[] = {
        {{"compress", "--bogus", Path("a")}, QStringLiteral("Неизвестный параметр \"--bogus\".")},
        {{"compress", "-x", Path("a")}, QStringLiteral("Неизвестный параметр \"-x\".")},
        {{"compress", Path("a"), "-o"}, QStringLiteral("После параметра \"-o\" нужно указать значение.")},
        {{"compress", "--force=yes", Path("a")}, QStringLiteral("Параметр \"--force\" пишется без значения.")},
        {{"compress", Path("a"), "-o", Path("x"), "-o", Path("y")},
         QStringLiteral("Параметр -o, --output указан больше одного раза: укажите его один раз.")},
        {{"compress", ""}, QStringLiteral("Вместо имени файла указана пустая строка.")},
        {{"compress", Path("a"), "-o", ""}, QStringLiteral("После -o нужно указать имя файла.")},
    };
    for (const auto& c : cases) {
        const BatchRun run = Huffman(c.args);
        SCOPED_TRACE(c.args.join(' ').toStdString());
        EXPECT_EQ(run.status, kBatchUsage);
        // Only the first line is compared; it must name the mistake itself, and what follows it is
        // left free.
        EXPECT_EQ(run.err.section('\n', 0, 0), c.error);
    }
    EXPECT_EQ(Files(), QStringList({"a"}));
}

// The language: --lang wins wherever it stands; without it the caller's fallback (the
// program passes the user's interface language, checked on the real program below).
TEST_F(BatchTest, SpeaksTheLanguageAskedFor)
{
    Write("a", "abracadabra");
    // The option is tried before the command, after it, joined with an equals sign and at the very
    // end. The last row asks for an unknown language: there is no language to obey, so the
    // complaint comes in the fallback, Russian.
    const struct {
        QStringList args;
        int status;
        QString firstLine;  // of stdout on success, of stderr otherwise
    } cases[] = {
        {{"analyse", Path("a")}, kBatchSuccess, QStringLiteral("Файл: \"a\"")},
        {{"--lang", "en", "analyse", Path("a")}, kBatchSuccess, QStringLiteral("File: \"a\"")},
        {{"analyse", "--lang=en", Path("a")}, kBatchSuccess, QStringLiteral("File: \"a\"")},
        {{"analyse", Path("a"), "--lang", "ru"}, kBatchSuccess, QStringLiteral("Файл: \"a\"")},
        {{"--lang", "en", "compress", "--method", "zip", Path("a")}, kBatchUsage,
         QStringLiteral("Unknown method \"zip\": use huffman, shannon-fano or lzw.")},
        {{"--lang", "en"}, kBatchUsage, QStringLiteral("No command given: compress, decompress, analyse or fano.")},
        {{"--lang", "en", "pack", Path("a")}, kBatchUsage,
         QStringLiteral("Unknown command \"pack\": expected compress, decompress, analyse or fano.")},
        {{"--lang", "xx", "analyse", Path("a")}, kBatchUsage,
         QStringLiteral("Неизвестный язык \"xx\": укажите --lang ru или --lang en.")},
    };
    for (const auto& c : cases) {
        const BatchRun run = Huffman(c.args);
        const std::string shown = c.args.join(' ').toStdString();
        EXPECT_EQ(run.status, c.status) << shown;
        EXPECT_EQ((c.status == kBatchSuccess ? run.out : run.err).section('\n', 0, 0), c.firstLine) << shown;
    }
    const BatchRun english = Huffman({"analyse", Path("a"), "--lang", "en"});
    // The language changes the words but not the number format: the comma in 2,04 comes from the
    // Russian default locale set for the test. The first line is left out here, as the table above
    // covers it.
    EXPECT_EQ(english.out.section('\n', 1), QStringLiteral("Size: 11 bytes\nEntropy: 2,04 bits\n"
                                                           "Compression limit (byte-wise coding): 3 bytes\n"
                                                           "Limiting compression ratio: 3,67\n"));
    EXPECT_TRUE(Huffman({"--help", "--lang", "en"}).out.startsWith(QStringLiteral("File compression by the Huffman")));
}

TEST(HuffmanStart, TheUsersInterfaceLanguageDecidesWithoutLang)
{
#ifndef HUFFMAN_EXECUTABLE
    GTEST_SKIP() << "the huffman executable is not part of this build";
#else
    // German stands for a language the program does not speak, and it gets Russian. The last two
    // rows name no command, which asks for the window; without a screen the program must say so in
    // the chosen language.
    const struct {
        const char* locale;
        QStringList arguments;
        QString firstLine;
    } cases[] = {
        {"en_US.UTF-8", {"compress"}, QStringLiteral("No file given.")},
        {"ru_RU.UTF-8", {"compress"}, QStringLiteral("Не указан файл.")},
        {"de_DE.UTF-8", {"compress"}, QStringLiteral("Не указан файл.")},
        {"ru_RU.UTF-8", {"compress", "--lang", "en"}, QStringLiteral("No file given.")},
        {"en_US.UTF-8", {"--lang", "ru"}, QStringLiteral("Не найден экран для окна программы: не заданы переменные DISPLAY и WAYLAND_DISPLAY.")},
        {"ru_RU.UTF-8", {"--lang", "en"}, QStringLiteral("No screen found for the program's window: neither DISPLAY nor WAYLAND_DISPLAY is set.")},
    };
    for (const auto& c : cases) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // A display inherited from the session running the tests would let the window open, and
        // the last two cases would then wait for a user.
        for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(QString::fromLatin1(variable));
        // Both variables are set because an inherited LANGUAGE can outweigh LC_ALL in the choice
        // of interface language. It takes the name without the encoding: en_US.UTF-8 becomes
        // en_US.
        environment.insert(QStringLiteral("LANGUAGE"), QString::fromLatin1(c.locale).section('.', 0, 0));
        environment.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(c.locale));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(HUFFMAN_EXECUTABLE), c.arguments);
        const std::string shown = c.arguments.join(' ').toStdString();
        // The limit is a minute. A program that stays open fails the test here instead of blocking
        // it, and the process object kills it when it is destroyed.
        ASSERT_TRUE(process.waitForFinished(60000)) << shown;
        const QString err = QString::fromUtf8(process.readAllStandardError());
        EXPECT_EQ(err.section('\n', 0, 0), c.firstLine) << c.locale << ' ' << shown;
    }
#endif
}

TEST(HuffmanStart, WithoutAScreenTheWindowSaysHowToStartInstead)
{
#ifndef HUFFMAN_EXECUTABLE
    GTEST_SKIP() << "the huffman executable is not part of this build";
#else
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(variable));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(HUFFMAN_EXECUTABLE), QStringList());
    ASSERT_TRUE(process.waitForFinished(60000));
    // Qt aborts the process when it finds no usable display. A normal exit with code 1 shows that
    // the program noticed the lack of a screen itself and ended in order.
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 1);
    const QString err = QString::fromUtf8(process.readAllStandardError());
    EXPECT_TRUE(err.startsWith(QStringLiteral("Не найден экран"))) << err.toStdString();
    // The advice must be a command that can be copied: the full path of this executable, with the
    // line ending right after it.
    EXPECT_TRUE(err.contains(QStringLiteral("xvfb-run -a " HUFFMAN_EXECUTABLE "\n"))) << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("huffman --help"))) << err.toStdString();
#endif
}

} // namespace
