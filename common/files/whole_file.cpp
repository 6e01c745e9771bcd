#include "common/files/whole_file.h"

#include "common/core/byte_buffer.h"
#include "common/core/core_error.h"
#include "common/files/file_messages.h"
#include "common/files/stop_cleanup.h"
#include "common/text/local_name.h"
#include "common/text/ratio.h"
#include "common/text/stored_name.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstdio>  // renameat2 (glibc 2.28 and later)
#include <optional>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QCoreApplication>

namespace {

[[noreturn]] void Fail(const QString& text, CoreErrorKind kind = CoreErrorKind::Io)
{
    throw CoreError(kind, text.toStdString());
}

QString Shown(const QString& path) { return PrintableName(QDir::toNativeSeparators(path)); }

[[noreturn]] void FailTooLarge(const QString& path, std::int64_t size)
{
    Fail(QCoreApplication::translate("WholeFile", "Файл %1 слишком большой (%2). Можно обработать файл размером не больше %3.")
             .arg(Shown(path), PluralCountText(size), PluralCountText(kMaxWholeFileSize)),
         CoreErrorKind::TooLarge);
}

[[noreturn]] void FailNotRegular(const QString& path)
{
    Fail(QCoreApplication::translate("WholeFile", "%1 — не файл, а канал, устройство или сокет: программа открывает только "
                                                  "обычные файлы. Выберите другой файл.")
             .arg(QuotedName(Shown(path))));
}

// Start the disk writes of every this many bytes while later ones are still being made,
// so that the flush at the end (the commit) has little left to wait for.
constexpr std::int64_t kWriteBackStep = std::int64_t{8} << 20;

}  // namespace

FileReader::FileReader(const QString& path, SourceKinds kinds) : path_(path)
{
    const QByteArray native = EncodeLocalName(path);
    struct stat st {};
    // A pipe or a device is refused by its name before it is opened: opening one may wait for
    // a writer, or do something of its own (a tape rewinds).
    const bool regularOnly = kinds == SourceKinds::RegularOnly;
    if (regularOnly && ::stat(native.constData(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))
        FailNotRegular(path);
    // Opened by its bytes (local_name.h): Qt would not find a name that is not UTF-8. Without
    // waiting, should a pipe have taken the name since the look above.
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | (regularOnly ? O_NONBLOCK : 0));
    const bool looked = fd >= 0 && ::fstat(fd, &st) == 0;
    if (looked && regularOnly && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
        ::close(fd);
        FailNotRegular(path);
    }
    if (!looked || S_ISDIR(st.st_mode) || (regularOnly && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) ||
        !file_.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        if (fd >= 0)
            ::close(fd);
        Fail(QCoreApplication::translate("WholeFile", "Не могу открыть файл %1").arg(Shown(path)));
    }
    reportedSize_ = file_.size();
    if (reportedSize_ > kMaxWholeFileSize)
        FailTooLarge(path, reportedSize_);
}

void RequireRegularFile(const QString& path) { FileReader look(path, SourceKinds::RegularOnly); }

std::size_t FileReader::Read(std::span<std::uint8_t> out)
{
    std::size_t filled = 0;
    while (filled < out.size()) {
        const qint64 got = file_.read(reinterpret_cast<char*>(out.data() + filled),
                                      static_cast<qint64>(out.size() - filled));
        if (got < 0)
            Fail(QCoreApplication::translate("WholeFile", "Не могу прочитать файл %1").arg(Shown(path_)));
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
        Fail(QCoreApplication::translate("WholeFile", "Не могу прочитать файл %1").arg(Shown(path_)));
    total_ = 0;
}

FilePieces::FilePieces(const QString& path, std::size_t pieceSize, SourceKinds kinds)
    : reader_(path, kinds), buffer_(std::max<std::size_t>(pieceSize, 1))
{
}

void FilePieces::Rewind()
{
    given_ = 0;
    reader_.Rewind();
}

std::span<const std::uint8_t> FilePieces::Next()
{
    const std::span<const std::uint8_t> piece = std::span<const std::uint8_t>(buffer_).first(reader_.Read(buffer_));
    given_ += static_cast<std::int64_t>(piece.size());
    return piece;
}

std::int64_t FilePieces::ExpectedSize() const { return reader_.ReportedSize(); }

void RequireRegularSource(const QString& path)
{
    struct stat st {};
    if (::stat(EncodeLocalName(path).constData(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))
        Fail(QCoreApplication::translate("WholeFile",
                                        "%1 — не файл, а канал или устройство: такой источник можно прочитать только один раз, "
                                        "а сжатие читает файл дважды. Сохраните данные в файл и сожмите его.")
                 .arg(QuotedName(Shown(path))));
}

namespace {

QByteArray Native(const QString& path) { return EncodeLocalName(path); }

// What stands at path itself (a symbolic link is not followed), if anything.
std::optional<struct stat> StatOf(const QString& path)
{
    struct stat st {};
    if (::lstat(Native(path).constData(), &st) != 0)
        return std::nullopt;
    return st;
}

// A free name beside path made by make(candidate) (which fails with EEXIST when the name is
// taken): the target's name, shortened when long so that the suffix still fits a name's 255
// bytes, after prefix and before a random suffix. Returns make's result, -1 when it failed.
template <typename Make>
int TryFreeName(const QString& path, const QString& prefix, QString& name, Make make)
{
    const QFileInfo info(path);
    QString base = info.fileName();
    if (Native(base).size() > 200)
        base = base.left(40);
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = info.dir().filePath(prefix + base +
                                   QStringLiteral(".%1").arg(QRandomGenerator::global()->generate() & 0xFFFFFF, 6, 16, QLatin1Char('0')));
        const int result = make(Native(name));
        if (result >= 0 || errno != EEXIST)
            return result;
    }
    return -1;
}

// Makes a free name beside path with make(name), which creates what is named, and has the
// name removed by a stopping signal (stop_cleanup.h) from before it exists until slot is
// forgotten: a signal that comes in between must not leave it. A name that stands already
// is never registered, so a signal cannot remove a file of someone else's.
template <typename Make>
int MakeRemovedOnStop(const QString& path, const QString& prefix, QString& name, int& slot, Make make)
{
    return TryFreeName(path, prefix, name, [&](const QByteArray& candidate) {
        struct stat st {};
        if (::lstat(candidate.constData(), &st) == 0) {
            errno = EEXIST;
            return -1;
        }
        slot = RemoveOnStop(candidate.constData());
        const int result = make(candidate);
        if (result < 0) {
            const int error = errno;
            ForgetOnStop(std::exchange(slot, -1));
            errno = error;
        }
        return result;
    });
}

// Created with 0666 so that the system takes the umask off, as it does for any new file.
int CreateTemporaryBeside(const QString& path, QString& temporaryPath, int& slot)
{
    return MakeRemovedOnStop(path, QString(), temporaryPath, slot, [](const QByteArray& name) {
        return ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    });
}

// A file with no name in path's folder, or -1 with errno set.
int CreateUnnamedBeside(const QString& path)
{
    if (NamedTemporaryFilesForTests()) {
        errno = EOPNOTSUPP;
        return -1;
    }
    // Naming it later goes through /proc (linkat with AT_EMPTY_PATH needs a privilege).
    if (::access("/proc/self/fd", X_OK) != 0) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return ::open(Native(QFileInfo(path).absolutePath()).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
}

// Whether open's errno says the file system has no unnamed files (rather than, say, no access).
bool NoUnnamedFiles(int error) { return error == EOPNOTSUPP || error == EISDIR || error == EINVAL; }

// Gives the unnamed file fd the name to; fails with EEXIST when something stands there.
int LinkUnnamed(int fd, const QByteArray& to)
{
    char own[64];
    std::snprintf(own, sizeof own, "/proc/self/fd/%d", fd);
    return ::linkat(AT_FDCWD, own, AT_FDCWD, to.constData(), AT_SYMLINK_FOLLOW);
}

// Renames from to to only if nothing stands at to, in one step that nobody can come between;
// false with errno EEXIST when something does.
bool RenameWithoutReplacing(const char* from, const char* to)
{
#if defined(RENAME_NOREPLACE)
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return false;
#endif
    // A file system without such a rename: a hard link is made only where no name stands
    // either, and then the temporary name is dropped.
    if (::link(from, to) != 0)
        return false;
    ::unlink(from);
    return true;
}

}  // namespace

TargetTakenError::TargetTakenError(const QString& takenPath)
    : CoreError(QCoreApplication::translate("WholeFile", "Файл %1 существует.").arg(QuotedName(Shown(takenPath))).toStdString()),
      path(takenPath)
{
}

bool IsTaken(const QString& path) { return StatOf(path).has_value(); }

void RequireFileTarget(const QString& path)
{
    const std::optional<struct stat> st = StatOf(path);
    if (st && !S_ISREG(st->st_mode) && !S_ISLNK(st->st_mode))
        Fail(QCoreApplication::translate("WholeFile", "%1 — не файл, а папка, устройство или канал: сохранить под этим именем нельзя. "
                                                    "Выберите другое имя.")
                 .arg(QuotedName(Shown(path))));
}

FileWriter::FileWriter(const QString& path, ExistingTarget existing) : path_(path), existing_(existing)
{
    RequireFileTarget(path);
    fd_ = CreateUnnamedBeside(path);
    if (fd_ < 0 && NoUnnamedFiles(errno)) {
        fd_ = CreateTemporaryBeside(path, temporaryPath_, stopSlot_);
        if (fd_ < 0)
            temporaryPath_.clear();
    }
    if (fd_ < 0)
        Fail();
    // A replaced file keeps its permissions.
    if (existing == ExistingTarget::Replace) {
        if (const std::optional<struct stat> st = StatOf(path); st && S_ISREG(st->st_mode))
            ::fchmod(fd_, st->st_mode & 07777);
    }
}

FileWriter::~FileWriter() { Discard(); }

void FileWriter::Discard()
{
    if (fd_ >= 0)
        ::close(fd_);  // an unnamed file is gone with its last descriptor
    fd_ = -1;
    if (!temporaryPath_.isEmpty())
        ::unlink(Native(temporaryPath_).constData());
    temporaryPath_.clear();
    ForgetOnStop(std::exchange(stopSlot_, -1));
}

namespace {

// Writes all of bytes at offset; false with errno set when the system refuses.
bool WriteAllAt(int fd, std::int64_t offset, std::span<const std::uint8_t> bytes)
{
    while (!bytes.empty()) {
        const ssize_t got = ::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        bytes = bytes.subspan(static_cast<std::size_t>(got));
        offset += got;
    }
    return true;
}

}  // namespace

void FileWriter::Write(std::span<const std::uint8_t> bytes)
{
    if (written_ == 0)
        StopHereForTests("first-byte");
    const bool first = written_ == 0 && !bytes.empty();
    while (!bytes.empty()) {
        const std::size_t piece = std::min<std::size_t>(bytes.size(), kWriteBackStep);
        if (!WriteAllAt(fd_, written_, bytes.first(piece)))
            Fail();
        bytes = bytes.subspan(piece);
        written_ += static_cast<std::int64_t>(piece);
        if (written_ - flushedTo_ >= kWriteBackStep) {
            // Only a hint to start writing back; errors show at the commit's flush.
            sync_file_range(fd_, flushedTo_, written_ - flushedTo_, SYNC_FILE_RANGE_WRITE);
            flushedTo_ = written_;
        }
    }
    if (first)
        StopHereForTests("midway");
}

void FileWriter::Overwrite(std::int64_t offset, std::span<const std::uint8_t> bytes)
{
    if (!WriteAllAt(fd_, offset, bytes))
        Fail();
}

void FileWriter::Commit()
{
    StopHereForTests("before-commit");
    // On disk before it takes the name, so that a crash never leaves a name with no content.
    const auto flushStart = std::chrono::steady_clock::now();
    if (::fsync(fd_) != 0)
        Fail();
    // The benchmarks time the flush apart from the work before it.
    if (const char* log = std::getenv("ZQ_FLUSH_LOG"); log != nullptr && *log != '\0') {
        if (std::FILE* out = std::fopen(log, "a")) {
            // Not printf: the program runs under the user's locale, which may write a comma.
            char text[32];
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - flushStart).count();
            const auto end = std::to_chars(text, text + sizeof text - 1, ms, std::chars_format::fixed, 1).ptr;
            *end = '\n';
            std::fwrite(text, 1, static_cast<std::size_t>(end + 1 - text), out);
            std::fclose(out);
        }
    }
    if (existing_ == ExistingTarget::Replace) {
        // Checked again: a folder or a device may have come in the meantime.
        try {
            RequireFileTarget(path_);
        } catch (...) {
            Discard();
            throw;
        }
    }
    if (temporaryPath_.isEmpty())
        NameUnnamedFile();
    else
        RenameNamedFile();
    Discard();
    StopHereForTests("after-commit");
}

void FileWriter::NameUnnamedFile()
{
    const QByteArray to = Native(path_);
    if (existing_ == ExistingTarget::Keep) {
        if (LinkUnnamed(fd_, to) == 0)
            return;
        if (errno != EEXIST)
            Fail();
        Discard();
        throw TargetTakenError(path_);
    }
    // A link cannot replace a name: the file takes a hidden free name first, then the rename
    // replaces the target in one step. Only SIGKILL between the two can leave the hidden name.
    QString hidden;
    int slot = -1;
    if (MakeRemovedOnStop(path_, QStringLiteral("."), hidden, slot,
                          [&](const QByteArray& name) { return LinkUnnamed(fd_, name); }) != 0)
        Fail();
    const bool renamed = ::rename(Native(hidden).constData(), to.constData()) == 0;
    const int error = errno;
    if (!renamed)
        ::unlink(Native(hidden).constData());
    ForgetOnStop(slot);
    if (!renamed) {
        errno = error;
        Fail();
    }
}

void FileWriter::RenameNamedFile()
{
    const QByteArray from = Native(temporaryPath_);
    const QByteArray to = Native(path_);
    if (existing_ == ExistingTarget::Replace) {
        if (::rename(from.constData(), to.constData()) != 0)
            Fail();
    } else if (!RenameWithoutReplacing(from.constData(), to.constData())) {
        if (errno != EEXIST)
            Fail();
        Discard();
        throw TargetTakenError(path_);
    }
    temporaryPath_.clear();  // it is the target now
}

void FileWriter::Fail()
{
    Discard();
    ::Fail(QCoreApplication::translate("WholeFile", "Не могу создать файл %1").arg(Shown(path_)));
}

std::vector<std::uint8_t> ReadWholeFile(const QString& path)
{
    FileReader reader(path);
    return ReadToEnd(reader);
}

void SaveWholeFile(const QString& path, std::span<const std::uint8_t> bytes, ExistingTarget existing)
{
    FileWriter writer(path, existing);
    writer.Write(bytes);
    writer.Commit();
}
