// huffman's window compressing and decompressing a 64 MiB file, beside the batch command on
// the same file in the same run: whole commands as the user waits for them, the window driven
// offscreen through the dialog interface, the batch as its own process. Prints the medians,
// the ratios window ÷ batch, the longest pause of the window's event loop during the window's
// jobs, and the peak memory of the window's process (its Qt widgets included).
//
//   build/bench/huffman/huffman_huffman_window_files_bench [RUNS]   (default 3)
//
// The data is text-like (bench_data::TextLikeData).
#include "bench/bench_data.h"
#include "common/ui/scripted_dialogs.h"
#include "huffman/ui/main_form.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

long PeakKiB(int who)
{
    rusage usage{};
    getrusage(who, &usage);  // ru_maxrss is in KiB on Linux
    return usage.ru_maxrss;
}

double RunBatch(const QString& program, const QStringList& arguments)
{
    QElapsedTimer timer;
    timer.start();
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(-1);
    if (process.exitCode() != 0)
        std::fprintf(stderr, "batch failed: %s\n", process.readAllStandardError().constData());
    return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

// A command that did not end with its success message did not do the work it is timed for.
void ReportUnexpected(const ScriptedDialogs& dialogs)
{
    const QStringList done = dialogs.texts(DialogKind::Information);
    if (done.size() != 1 || !dialogs.texts(DialogKind::Error).isEmpty() || !dialogs.texts(DialogKind::Warning).isEmpty()) {
        for (const DialogCall& call : dialogs.calls())
            std::fprintf(stderr, "unexpected: %s\n", call.text.toUtf8().constData());
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const QString batch = QCoreApplication::applicationDirPath() + QStringLiteral("/../../huffman/huffman");

    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("data.txt"));
    {
        const std::vector<std::uint8_t> data = bench_data::TextLikeData(std::size_t{64} << 20);
        QFile file(source);
        file.open(QIODevice::WriteOnly);
        file.write(reinterpret_cast<const char*>(data.data()), static_cast<qint64>(data.size()));
    }

    ScriptedDialogs dialogs;
    TMainForm form(&dialogs);
    form.show();
    QApplication::processEvents();

    // The longest gap between two ticks of a 5 ms timer while the window works.
    QElapsedTimer sinceTick;
    qint64 longestPause = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longestPause = std::max(longestPause, sinceTick.restart());
    });

    for (int method = 0; method < 3; ++method) {
        const char* name = method == 0 ? "huffman" : method == 1 ? "shannon-fano" : "lzw";
        form.MethodCB->setCurrentIndex(method);
        const QString packed = source + (method == 0 ? ".huf" : method == 1 ? ".shf" : ".lzw");
        const QString restored = dir.filePath(QStringLiteral("restored.txt"));
        std::vector<double> windowCompress, batchCompress, windowDecompress, batchDecompress;
        longestPause = 0;
        for (int run = 0; run < runs; ++run) {
            QFile::remove(packed);
            batchCompress.push_back(RunBatch(batch, {"compress", "--method", name, source, "-o", packed}));
            QFile::remove(packed);
            dialogs.clear();
            dialogs.expectOpenFile(source);
            QElapsedTimer timer;
            timer.start();
            sinceTick.start();
            ticker.start(5);
            form.OpenBtn1Click();
            ticker.stop();
            ReportUnexpected(dialogs);
            windowCompress.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e9);

            QFile::remove(restored);
            batchDecompress.push_back(RunBatch(batch, {"decompress", packed, "-o", restored}));
            QFile::remove(restored);
            // The window restores under the stored name beside the packed file: move the
            // source away so that its name is free.
            QFile::rename(source, source + ".keep");
            dialogs.clear();
            dialogs.expectOpenFile(packed);
            timer.start();
            sinceTick.start();
            ticker.start(5);
            form.OpenBtn2Click();
            ticker.stop();
            ReportUnexpected(dialogs);
            windowDecompress.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e9);
            QFile::remove(source);
            QFile::rename(source + ".keep", source);
        }
        std::printf("%-13s compress: window %.2f s, batch %.2f s, ratio %.2f | decompress: window %.2f s, "
                    "batch %.2f s, ratio %.2f | longest pause of the window %lld ms\n",
                    name, Median(windowCompress), Median(batchCompress), Median(windowCompress) / Median(batchCompress),
                    Median(windowDecompress), Median(batchDecompress),
                    Median(windowDecompress) / Median(batchDecompress), static_cast<long long>(longestPause));
    }
    // A child's own peak is not seen here (a forked child starts as large as this process):
    // bench/compare.sh measures the batch's.
    std::printf("peak memory of the window process: %ld MiB\n", PeakKiB(RUSAGE_SELF) / 1024);
    return 0;
}
