/*
 * Packs and unpacks files through fixed-size buffers, so memory use does not grow with the file.
 * PieceBuffer feeds the step functions: each step says how much input it used, and Refill keeps
 * the rest in front of the next piece. Names and headers are checked before the writer is created,
 * and Commit comes after the last piece, so an exception on the way leaves the result uncommitted.
 * Both directions keep a running output total and stop once it passes the size limit.
 */
#include "rle/files/rle_file_streams.h"

#include "common/core/core_error.h"
#include "common/text/stored_name.h"
#include "rle/core/rle_stream.h"
#include "rle/files/rle_file_commands.h"
#include "common/files/whole_file.h"

#include <QDir>
#include <QFileInfo>

#include <cstring>
#include <string>
#include <vector>
#include "common/core/translate.h"

namespace {

constexpr std::size_t kPiece = std::size_t{1} << 20;
// What a step may leave for the next piece: never more than a block (see rle_stream.h).
constexpr std::size_t kCarry = 256;

// size is the running total at the moment it passed the limit; work stops there, so the full size
// is not known.
[[noreturn]] void FailTooLarge(std::int64_t size)
{
    throw CoreError(ZqArg(ZqTr("CoreError", "Результат занял бы больше %1 байтов, а размер файла не может превышать "
                                            "2147483647 байтов (2 ГБ)."),
                          std::to_string(size)));
}

// The input buffer of a command: what the last step left, then the next piece of the file.
class PieceBuffer {
public:
    explicit PieceBuffer(FileReader& reader) : reader_(reader), bytes_(kCarry + kPiece) {}

    // Keeps the unconsumed bytes and reads the next piece after them; false at the end.
    bool Refill(std::size_t consumed)
    {
        // What is kept must fit in kCarry, or the read below would run past the buffer's end. The
        // old and new places of these bytes may overlap, hence memmove.
        const std::size_t kept = size_ - consumed;
        std::memmove(bytes_.data(), bytes_.data() + consumed, kept);
        const std::size_t got = reader_.Read(std::span(bytes_).subspan(kept, kPiece));
        size_ = kept + got;
        // A short read counts as the end. A file of exactly 1 MiB returns true first; the next
        // call reads 0 bytes and returns false, and the caller then finishes with the kept bytes
        // alone.
        return got == kPiece;
    }
    // The view points into the buffer and has the current size, so it must be taken again after
    // each Refill.
    std::span<const std::uint8_t> Bytes() const { return std::span(bytes_).first(size_); }

private:
    FileReader& reader_;
    std::vector<std::uint8_t> bytes_;
    std::size_t size_ = 0;
};

}  // namespace

// The stored name is dropped; the call is made for the exceptions it throws.
void RequireStorableName(const QString& path) { StoredRleName(QFileInfo(path).fileName()); }

RleFileSizes PackFileInPieces(const QString& sourcePath, const QString& targetPath, const FileProgress& progress,
                              ExistingTarget existing, SourceKinds kinds)
{
    FileReader reader(sourcePath, kinds);
    return PackFileInPieces(reader, sourcePath, targetPath, progress, existing);
}

RleFileSizes PackFileInPieces(FileReader& reader, const QString& sourcePath, const QString& targetPath,
                              const FileProgress& progress, ExistingTarget existing)
{
    // Done before the writer exists, so a name that cannot be stored fails without touching the
    // target.
    const RleBytes name = StoredRleName(QFileInfo(sourcePath).fileName());
    const RleBytes header = RleHeaderBytes(name);

    FileWriter writer(targetPath, existing);
    writer.Write(header);
    RleFileSizes sizes;
    sizes.packedSize = static_cast<std::int64_t>(header.size());
    PieceBuffer input(reader);
    // Sized for the fullest input buffer, carried bytes included, so one allocation serves every
    // step.
    std::vector<std::uint8_t> output(RleEncodeBound(kCarry + kPiece));
    std::size_t consumed = 0;
    for (;;) {
        const bool more = input.Refill(consumed);
        const RleStep step = RleEncodeStep(input.Bytes(), !more, output.data());
        writer.Write(std::span(output).first(step.written));
        sizes.packedSize += static_cast<std::int64_t>(step.written);
        // Throwing here skips Commit, although earlier pieces have already gone to the writer.
        if (sizes.packedSize > kMaxWholeFileSize)
            FailTooLarge(sizes.packedSize);
        sizes.sourceSize += static_cast<std::int64_t>(step.consumed);
        // The next Refill needs this to know where the unconsumed bytes begin.
        consumed = step.consumed;
        ReportFileProgress(progress, sizes.sourceSize, reader.ReportedSize());
        if (!more)
            break;
    }
    writer.Commit();
    return sizes;
}

namespace {

// The names of the header at the start of front (see ReadPackedNames); consumed is set to the
// header's size.
RlePackedNames NamesOfHeader(std::span<const std::uint8_t> front, const QString& packedPath, std::size_t& consumed)
{
    RlePackedNames names;
    names.storedName = StoredNameText(RleReadHeader(front, consumed));
    names.outputName = SafeOutputName(names.storedName);
    names.outputPath = QFileInfo(packedPath).dir().filePath(names.outputName);
    return names;
}

}  // namespace

RlePackedNames ReadPackedNames(const QString& packedPath, SourceKinds kinds)
{
    FileReader reader(packedPath, kinds);
    std::vector<std::uint8_t> front(263);  // signature, 256 name bytes, one more
    // Cut to what was read, so that a file shorter than 263 bytes is not parsed with zero padding
    // after its data.
    front.resize(reader.Read(front));
    std::size_t headerSize = 0;
    return NamesOfHeader(front, packedPath, headerSize);
}

std::int64_t UnpackFileInPieces(const QString& packedPath, const QString& targetPath, const FileProgress& progress,
                                ExistingTarget existing)
{
    // The names are ignored, yet the header is still read and checked first, so a bad signature or
    // unsafe stored name fails here too.
    return UnpackFileInPieces(
        packedPath, [&](const RlePackedNames&) { return RleUnpackTarget{targetPath, existing}; }, progress);
}

std::int64_t UnpackFileInPieces(const QString& packedPath,
                                const std::function<RleUnpackTarget(const RlePackedNames&)>& settle,
                                const FileProgress& progress, SourceKinds kinds)
{
    FileReader reader(packedPath, kinds);
    PieceBuffer input(reader);
    // A full piece, or the entire file when shorter, which is what RleReadHeader requires.
    bool more = input.Refill(0);
    std::size_t consumed = 0;
    // The header's checks, and the target's, come before anything is created.
    const RleUnpackTarget target = settle(NamesOfHeader(input.Bytes(), packedPath, consumed));

    FileWriter writer(target.path, target.existing);
    std::vector<std::uint8_t> output(kPiece);
    std::uint8_t data = 0;  // the name's 0 byte
    std::int64_t unpacked = 0;
    // Bytes taken from the file, header included. Progress subtracts those not yet unpacked:
    // 1048576 read with 100 left reports 1048476.
    std::int64_t read = static_cast<std::int64_t>(input.Bytes().size());
    for (;;) {
        const std::span<const std::uint8_t> bytes = input.Bytes();
        // One input piece may need many steps: a run block turns 2 bytes into up to 127, while a
        // step writes at most 1 MiB.
        const RleStep step = RleDecodeStep(bytes.subspan(consumed), !more, output.data(), output.size(), data);
        consumed += step.consumed;
        writer.Write(std::span(output).first(step.written));
        unpacked += static_cast<std::int64_t>(step.written);
        if (unpacked > kMaxWholeFileSize)
            FailTooLarge(unpacked);
        // After every piece written, so that a file of long runs reports as it grows too.
        ReportFileProgress(progress, read - static_cast<std::int64_t>(input.Bytes().size() - consumed),
                           reader.ReportedSize());
        // Both counts are tested because an empty block consumes input without writing. The output
        // buffer has room for any block, so no progress means the input ran out, perhaps inside a
        // block; then less than one block is left to carry over.
        if (step.consumed == 0 && step.written == 0) {
            if (!more)
                break;
            const std::size_t kept = input.Bytes().size() - consumed;
            more = input.Refill(consumed);
            read += static_cast<std::int64_t>(input.Bytes().size() - kept);
            // Refill has moved the rest to the front of the buffer.
            consumed = 0;
        }
    }
    writer.Commit();
    return unpacked;
}
