#include "common/files/whole_file.h"

#include "common/core/core_error.h"
#include "common/text/ratio.h"
#include "common/core/byte_buffer.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

#if defined(Q_OS_LINUX)
#include <fcntl.h>
#endif

namespace {

[[noreturn]] void Fail(const QString& text, CoreErrorKind kind = CoreErrorKind::Io)
{
    throw CoreError(kind, text.toStdString());
}

QString Shown(const QString& path) { return QDir::toNativeSeparators(path); }

[[noreturn]] void FailTooLarge(const QString& path, std::int64_t size)
{
    Fail(QStringLiteral("Файл %1 слишком большой (%2). Можно обработать файл размером не больше %3.")
             .arg(Shown(path), PluralCountText(size), PluralCountText(kMaxWholeFileSize)),
         CoreErrorKind::TooLarge);
}

// Start the disk writes of every this many bytes while later ones are still being made,
// so that the flush at the end (QSaveFile::commit) has little left to wait for.
constexpr std::int64_t kWriteBackStep = std::int64_t{8} << 20;

}  // namespace

FileReader::FileReader(const QString& path) : path_(path), file_(path)
{
    if (QFileInfo(path).isDir() || !file_.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        Fail(QStringLiteral("Не могу открыть файл %1").arg(Shown(path)));
    reportedSize_ = file_.size();
    if (reportedSize_ > kMaxWholeFileSize)
        FailTooLarge(path, reportedSize_);
}

std::size_t FileReader::Read(std::span<std::uint8_t> out)
{
    std::size_t filled = 0;
    while (filled < out.size()) {
        const qint64 got = file_.read(reinterpret_cast<char*>(out.data() + filled),
                                      static_cast<qint64>(out.size() - filled));
        if (got < 0)
            Fail(QStringLiteral("Не могу прочитать файл %1").arg(Shown(path_)));
        if (got == 0)
            break;
        filled += static_cast<std::size_t>(got);
    }
    // Files that report no size (/proc) or grow while being read stay within the limit too.
    total_ += static_cast<std::int64_t>(filled);
    if (total_ > kMaxWholeFileSize)
        FailTooLarge(path_, total_);
    return filled;
}

namespace {

// The rest of what reader gives, in room made once for the size the file reported.
std::vector<std::uint8_t> ReadToEnd(FileReader& reader)
{
    std::vector<std::uint8_t> bytes = NewByteBuffer(static_cast<std::size_t>(reader.ReportedSize()));
    bytes.resize(reader.Read(bytes));  // shorter when the file shrank meanwhile
    std::uint8_t chunk[64 * 1024];
    while (const std::size_t got = reader.Read(chunk))
        bytes.insert(bytes.end(), chunk, chunk + got);
    return bytes;
}

}  // namespace

void FileReader::Rewind()
{
    if (total_ == 0 && file_.pos() == 0)
        return;
    if (!file_.seek(0))
        Fail(QStringLiteral("Не могу прочитать файл %1").arg(Shown(path_)));
    total_ = 0;
}

FilePieces::FilePieces(const QString& path, std::size_t pieceSize) : reader_(path), buffer_(std::max<std::size_t>(pieceSize, 1))
{
    if (reader_.IsSequential()) {
        buffer_ = ReadToEnd(reader_);
        whole_.emplace(buffer_, std::max<std::size_t>(pieceSize, 1));
    }
}

void FilePieces::Rewind()
{
    given_ = 0;
    if (whole_)
        whole_->Rewind();
    else
        reader_.Rewind();
}

std::span<const std::uint8_t> FilePieces::Next()
{
    const std::span<const std::uint8_t> piece =
        whole_ ? whole_->Next() : std::span<const std::uint8_t>(buffer_).first(reader_.Read(buffer_));
    given_ += static_cast<std::int64_t>(piece.size());
    return piece;
}

std::int64_t FilePieces::ExpectedSize() const
{
    return whole_ ? whole_->ExpectedSize() : reader_.ReportedSize();
}

FileWriter::FileWriter(const QString& path) : path_(path), file_(path)
{
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        Fail();
}

void FileWriter::Write(std::span<const std::uint8_t> bytes)
{
    while (!bytes.empty()) {
        const std::size_t piece = std::min<std::size_t>(bytes.size(), kWriteBackStep);
        const qint64 got = file_.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(piece));
        if (got <= 0)
            Fail();
        bytes = bytes.subspan(static_cast<std::size_t>(got));
        written_ += got;
#if defined(Q_OS_LINUX)
        if (written_ - flushedTo_ >= kWriteBackStep) {
            // Only a hint to start writing back; errors show at the commit's flush.
            sync_file_range(file_.handle(), flushedTo_, written_ - flushedTo_, SYNC_FILE_RANGE_WRITE);
            flushedTo_ = written_;
        }
#endif
    }
}

void FileWriter::Overwrite(std::int64_t offset, std::span<const std::uint8_t> bytes)
{
    if (!file_.seek(offset))
        Fail();
    while (!bytes.empty()) {
        const qint64 got = file_.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
        if (got <= 0)
            Fail();
        bytes = bytes.subspan(static_cast<std::size_t>(got));
    }
    if (!file_.seek(written_))
        Fail();
}

void FileWriter::Commit()
{
    if (!file_.commit())
        Fail();
}

void FileWriter::Fail()
{
    file_.cancelWriting();
    ::Fail(QStringLiteral("Не могу создать файл %1").arg(Shown(path_)));
}

std::vector<std::uint8_t> ReadWholeFile(const QString& path)
{
    FileReader reader(path);
    return ReadToEnd(reader);
}

void SaveWholeFile(const QString& path, std::span<const std::uint8_t> bytes)
{
    FileWriter writer(path);
    writer.Write(bytes);
    writer.Commit();
}
