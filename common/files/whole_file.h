#pragma once
// Files read and written whole or in pieces, with the Russian errors the user is shown.
// Both programs load and save their files through these.

#include "common/core/piece_source.h"

#include <QFile>
#include <QSaveFile>
#include <QString>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// The largest file a command takes: sizes are signed 32-bit values.
inline constexpr std::int64_t kMaxWholeFileSize = 0x7FFFFFFF;

// A file read from its start to its end, piece by piece.
class FileReader {
public:
    // FAILS with CoreError: "Не могу открыть файл PATH" when it cannot be opened (missing,
    // a folder, no access); a message naming its size when it holds 2 GiB or more.
    explicit FileReader(const QString& path);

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
// twice must check that the second pass agrees with the first. A pipe, which cannot be read
// twice, is read whole when opened and its pieces come from memory.
class FilePieces final : public PieceSource {
public:
    explicit FilePieces(const QString& path, std::size_t pieceSize = std::size_t{256} << 10);

    void Rewind() override;
    std::span<const std::uint8_t> Next() override;
    std::int64_t ExpectedSize() const override;
    // The bytes handed out since the last Rewind (or the start).
    std::int64_t GivenSinceRewind() const { return given_; }

private:
    FileReader reader_;
    std::int64_t given_ = 0;
    std::vector<std::uint8_t> buffer_;
    std::optional<SpanPieces> whole_; // a pipe's pieces, from buffer_ holding all of it
};

// A file written all or nothing: the bytes go to a temporary file beside it that Commit
// renames into place (QSaveFile), replacing a file of that name. Destroyed without
// Commit, it leaves nothing behind.
// REQUIRES: the caller has made sure that replacing an existing file is wanted.
class FileWriter {
public:
    // FAILS with CoreError "Не могу создать файл PATH".
    explicit FileWriter(const QString& path);
    void Write(std::span<const std::uint8_t> bytes);  // FAILS like the constructor
    // Writes bytes over ones written before, from offset on; later writes go on at the end.
    // REQUIRES offset + bytes.size() <= the bytes written so far. FAILS like the constructor.
    void Overwrite(std::int64_t offset, std::span<const std::uint8_t> bytes);
    void Commit();                                    // FAILS like the constructor

private:
    [[noreturn]] void Fail();

    QString path_;
    QSaveFile file_;
    std::int64_t written_ = 0;
    std::int64_t flushedTo_ = 0;
};

// The whole content of the file at path (see FileReader for the failures).
std::vector<std::uint8_t> ReadWholeFile(const QString& path);

// Creates or replaces the file at path with bytes, all or nothing (see FileWriter).
void SaveWholeFile(const QString& path, std::span<const std::uint8_t> bytes);
