#pragma once
// Files read and written whole or in pieces, with the Russian errors the user is shown.
// Both programs load and save their files through these.

#include "common/core/core_error.h"
#include "common/core/piece_source.h"

#include <QFile>
#include <QString>
#include <cstdint>
#include <span>
#include <vector>

// The largest file a command takes: sizes are signed 32-bit values.
inline constexpr std::int64_t kMaxWholeFileSize = 0x7FFFFFFF;

// Which files a reader opens.
enum class SourceKinds {
    // Any file that can be read: a pipe or a device waits for its writer and is read as it
    // comes, as a pipeline expects (the batch modes).
    Any,
    // Regular files only, opened without ever waiting: a pipe, a device or a socket is refused
    // at once (the windows, which must never hang on an open).
    RegularOnly,
};

// A file read from its start to its end, piece by piece.
class FileReader {
public:
    // FAILS with CoreError: "Не могу открыть файл PATH" when it cannot be opened (missing,
    // a folder, no access); a message naming its size when it holds 2 GiB or more; with
    // RegularOnly, the message of RequireRegularFile for a pipe, a device or a socket.
    explicit FileReader(const QString& path, SourceKinds kinds = SourceKinds::Any);

    // The size the file reported when it was opened (0 for /proc files and the like).
    std::int64_t ReportedSize() const { return reportedSize_; }

    // Fills out with the next bytes; fewer than out.size() only at the end of the file.
    // FAILS: "Не могу прочитать файл PATH"; the size message once 2 GiB have been read.
    std::size_t Read(std::span<std::uint8_t> out);

    // Goes back to the first byte (nothing to do before the first read, even on a pipe).
    // FAILS: "Не могу прочитать файл PATH".
    void Rewind();

    // Whether the file is read as a stream that cannot go back (a pipe, a terminal).
    bool IsSequential() const { return file_.isSequential(); }

private:
    QString path_;
    QFile file_;
    std::int64_t reportedSize_ = 0;
    std::int64_t total_ = 0;
};

// A file read in pieces through one small buffer, from the start as often as asked (see
// FileReader for the failures). The file may change between passes: a coder that passes
// twice must check that the second pass agrees with the first. A pipe or a device, which
// cannot go back, is read as it comes, never held whole: one pass only, a second one fails
// with "Не могу прочитать файл PATH".
class FilePieces final : public PieceSource {
public:
    explicit FilePieces(const QString& path, std::size_t pieceSize = std::size_t{256} << 10,
                        SourceKinds kinds = SourceKinds::Any);
    FilePieces(const QString& path, SourceKinds kinds) : FilePieces(path, std::size_t{256} << 10, kinds) {}

    void Rewind() override;
    std::span<const std::uint8_t> Next() override;
    std::int64_t ExpectedSize() const override;
    // The bytes handed out since the last Rewind (or the start).
    std::int64_t GivenSinceRewind() const { return given_; }

private:
    FileReader reader_;
    std::int64_t given_ = 0;
    std::vector<std::uint8_t> buffer_;
};

// FAILS with CoreError when path names a pipe, a device or a socket: a command that reads its
// source twice takes regular files only (a folder or a missing file fails when opened).
void RequireRegularSource(const QString& path);

// Looks at the file at path as FileReader(path, SourceKinds::RegularOnly) opens it, reading
// nothing and never waiting. FAILS like that constructor: "PATH — не файл, а канал, устройство
// или сокет..." for anything but a regular file or a folder, "Не могу открыть файл PATH" for a
// folder, a missing or an unreadable file, the size message for 2 GiB or more.
void RequireRegularFile(const QString& path);

// What a commit does when something already stands at the target.
enum class ExistingTarget {
    // The user agreed to replace it: the target is replaced whole, in one step. A symbolic
    // link is replaced itself; what it points to is never written.
    Replace,
    // Nobody agreed: whatever stands there, even a file that appeared while the command ran,
    // stays as it is, and the commit fails with TargetTakenError.
    Keep,
};

// The failure of a commit that keeps an existing target. Its message is the bare "taken"
// text; a command shows its own text for a taken name instead.
class TargetTakenError : public CoreError {
public:
    explicit TargetTakenError(const QString& path);
    QString path;
};

// Whether anything stands at path: a file, a folder, a device, a symbolic link (looked at
// itself, so one that points nowhere counts too: writing through it would create its target).
bool IsTaken(const QString& path);

// FAILS with CoreError when what stands at path is neither a regular file nor a symbolic
// link (a folder, a device, a FIFO, a socket): such a target is never written into nor
// replaced, whatever the user agreed to.
void RequireFileTarget(const QString& path);

// A file written all or nothing, that never shows half-written: the bytes go to a file of
// the target's folder that has no name yet (O_TMPFILE), which Commit flushes to disk and only
// then names. Whatever stops the process before, even SIGKILL, leaves nothing behind. Where
// the file system cannot make such files, a named temporary file beside the target is removed
// by the handlers of stop_cleanup.h (all but SIGKILL). A replacement the user agreed to is
// named under a hidden temporary name and renamed over the target in one step. Destroyed
// without Commit, it leaves nothing behind. A replaced regular file keeps its permissions; a
// new file gets the usual ones (0666 less the umask).
class FileWriter {
public:
    // FAILS with CoreError "Не могу создать файл PATH"; like RequireFileTarget.
    explicit FileWriter(const QString& path, ExistingTarget existing = ExistingTarget::Keep);
    ~FileWriter();
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    void Write(std::span<const std::uint8_t> bytes);  // FAILS like the constructor
    // Writes bytes over ones written before, from offset on; later writes go on at the end.
    // REQUIRES offset + bytes.size() <= the bytes written so far. FAILS like the constructor.
    void Overwrite(std::int64_t offset, std::span<const std::uint8_t> bytes);
    // FAILS like the constructor; with Keep, TargetTakenError when something stands at the
    // target by now (the bytes are dropped, the target untouched).
    void Commit();

private:
    [[noreturn]] void Fail();
    void Discard();
    void NameUnnamedFile();
    void RenameNamedFile();

    QString path_;
    ExistingTarget existing_;
    int fd_ = -1;
    // Only where the file system has no unnamed files: the temporary name and its slot in
    // the handlers' list.
    QString temporaryPath_;
    int stopSlot_ = -1;
    std::int64_t written_ = 0;
    std::int64_t flushedTo_ = 0;
};

// The whole content of the file at path (see FileReader for the failures).
std::vector<std::uint8_t> ReadWholeFile(const QString& path);

// Creates the file at path with bytes, all or nothing, replacing one there only when
// existing is Replace (see FileWriter).
void SaveWholeFile(const QString& path, std::span<const std::uint8_t> bytes,
                   ExistingTarget existing = ExistingTarget::Keep);
