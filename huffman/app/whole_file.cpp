/*
 * Moves whole files between disk and memory, turning each failure into a CoreError whose text
 * names the path. Reading fills a buffer sized from the length the system reports, then keeps
 * reading in chunks until the end of the file, so a wrong length does no harm. Saving hands the
 * bytes to a QSaveFile and commits only after it has accepted them all.
 */
#include "huffman/app/whole_file.h"

#include "common/core/core_error.h"
#include "common/text/ratio.h"
#include "huffman/core/memory_stream.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

[[noreturn]] void Fail(const QString& text) { throw CoreError(text.toStdString()); }

QString Shown(const QString& path) { return QDir::toNativeSeparators(path); }

[[noreturn]] void FailTooLarge(const QString& path, std::int64_t size)
{
    Fail(QStringLiteral("Файл %1 слишком большой (%2). Можно обработать файл размером не больше %3.")
             .arg(Shown(path), PluralCountText(size), PluralCountText(kMaxWholeFileSize)));
}

} // namespace

std::vector<std::uint8_t> ReadWholeFile(const QString& path)
{
    QFile file(path);
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        Fail(QStringLiteral("Не могу открыть файл %1").arg(Shown(path)));
    const std::int64_t expected = file.size();
    // Checked before the reservation, so an oversized file costs no memory.
    if (expected > kMaxWholeFileSize)
        FailTooLarge(path, expected);

    // Fresh memory reserved through ReserveMore takes the system's huge pages where it can:
    // touching a large buffer page by page can cost more than coding it.
    std::vector<std::uint8_t> bytes;
    ReserveMore(bytes, static_cast<std::size_t>(expected));
    bytes.resize(static_cast<std::size_t>(expected));
    std::size_t filled = 0;
    // One read may return fewer bytes than asked for, so the loop goes on from where the last one
    // ended.
    while (filled < bytes.size()) {
        const qint64 got = file.read(reinterpret_cast<char*>(bytes.data() + filled),
                                     static_cast<qint64>(bytes.size() - filled));
        if (got < 0)
            Fail(QStringLiteral("Не могу прочитать файл %1").arg(Shown(path)));
        if (got == 0)
            break; // the file shrank meanwhile: take what is there
        filled += static_cast<std::size_t>(got);
    }
    // Drops the zero bytes left past the last one read when the file turned out shorter than
    // reported.
    bytes.resize(filled);
    // Files that report no size (/proc) or grow while being read: take the rest too, within
    // the same limit.
    char chunk[64 * 1024];
    for (;;) {
        const qint64 got = file.read(chunk, sizeof chunk);
        if (got < 0)
            Fail(QStringLiteral("Не могу прочитать файл %1").arg(Shown(path)));
        if (got == 0)
            break;
        // Tested before the insert, so bytes never outgrows the limit: 2147483647 bytes in total
        // pass, one more fails. The size in the message is what has been read so far, not the
        // file's full length.
        if (static_cast<std::int64_t>(bytes.size()) + got > kMaxWholeFileSize)
            FailTooLarge(path, static_cast<std::int64_t>(bytes.size()) + got);
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    return bytes;
}

void SaveWholeFile(const QString& path, std::span<const std::uint8_t> bytes)
{
    QSaveFile file(path);
    bool saved = file.open(QIODevice::WriteOnly);
    std::size_t written = 0;
    while (saved && written < bytes.size()) {
        const qint64 got = file.write(reinterpret_cast<const char*>(bytes.data() + written),
                                      static_cast<qint64>(bytes.size() - written));
        // A write that takes nothing counts as a failure; otherwise the loop would never end. An
        // empty span skips the loop and saves an empty file.
        saved = got > 0;
        written += saved ? static_cast<std::size_t>(got) : 0;
    }
    // The commit puts the new file in place, so it is reached only when every byte was written.
    saved = saved && file.commit();
    if (!saved) {
        file.cancelWriting();
        Fail(QStringLiteral("Не могу создать файл %1").arg(Shown(path)));
    }
}
