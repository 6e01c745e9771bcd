#include "huffman/files/huffman_file_jobs.h"

#include "common/core/core_error.h"
#include "common/core/overlapped_consumer.h"
#include "common/files/whole_file.h"
#include "common/text/ratio.h"
#include "common/text/stored_name.h"
#include "huffman/core/analysis.h"
#include "huffman/core/lzw_tables.h"
#include "huffman/core/prefix_stats.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

namespace {

// A source whose every piece reports the progress of the passes over it: the bytes handed
// out in all passes so far of passes × the expected size. Reading is where the time goes,
// in counting and in coding alike, so the bar moves from the first byte.
class ReportingPieces final : public PieceSource {
public:
    ReportingPieces(PieceSource& source, int passes, const FileProgress& progress)
        : source_(source), total_(source.ExpectedSize() * passes), progress_(progress)
    {
    }

    void Rewind() override
    {
        if (given_ > 0)
            done_ += source_.ExpectedSize();
        given_ = 0;
        source_.Rewind();
    }
    std::span<const std::uint8_t> Next() override
    {
        const std::span<const std::uint8_t> piece = source_.Next();
        given_ += static_cast<std::int64_t>(piece.size());
        ReportFileProgress(progress_, std::min(done_ + given_, total_), total_);
        return piece;
    }
    std::int64_t ExpectedSize() const override { return source_.ExpectedSize(); }

private:
    PieceSource& source_;
    std::int64_t total_;
    std::int64_t done_ = 0;   // the passes before this one
    std::int64_t given_ = 0;  // this pass
    const FileProgress& progress_;
};

// Thrown by the head check to stop reading once the head is known.
struct HeadOnly {};

} // namespace

CompressedSizes CompressFile(HuffmanState& state, const QString& sourcePath, const QString& targetPath,
                             std::uint8_t method, bool allBytes, const FileProgress& progress,
                             ExistingTarget existing)
{
    // Counting and coding pass over the source twice: a pipe or a device cannot be read again.
    RequireRegularSource(sourcePath);
    const std::vector<std::uint8_t> name = StoredNameBytes(QFileInfo(sourcePath).fileName());
    // Opened without waiting, should a pipe have taken the name since the look.
    FilePieces file(sourcePath, SourceKinds::RegularOnly);
    // The full alphabet needs no pass to find the bytes present.
    const bool onePass = method == kMethodLZW && allBytes;
    ReportingPieces source(file, onePass ? 1 : 2, progress);
    // The packed file is created with its first bytes, after every refusal, and committed once
    // all are written. LZW's bit count, known only at the end, is written into the place left
    // for it before that.
    std::optional<FileWriter> writer;
    const ByteConsumer deliver = [&](std::span<const std::uint8_t> bytes) {
        if (!writer)
            writer.emplace(targetPath, existing);
        writer->Write(bytes);
    };
    CompressedSizes sizes;
    if (method == kMethodLZW) {
        sizes.packedSize = WriteLZWFileTo(state, source, name, allBytes, deliver,
                                          [&](std::int64_t offset, std::span<const std::uint8_t> bytes) {
                                              writer->Overwrite(offset, bytes);
                                          });
    } else {
        sizes.packedSize = WritePackedFileTo(state, source, name, method, deliver);
    }
    sizes.sourceSize = file.GivenSinceRewind();  // the bytes coded
    writer->Commit();
    return sizes;
}

PackedHead ReadPackedHead(const QString& packedPath, SourceKinds kinds)
{
    // The container checks the head exactly as it does before decoding; reading stops there.
    HuffmanState scratch;
    FilePieces packed(packedPath, kinds);
    PackedHead head;
    try {
        ReadPackedFileTo(scratch, packed, [](std::span<const std::uint8_t>) {}, {},
                         [&](const ReadPackedResult& read) {
                             head.kind = read.Kind;
                             head.storedName = StoredNameText(read.StoredName);
                             throw HeadOnly{};
                         });
    } catch (const HeadOnly&) {
    }
    head.packedPath = packedPath;
    return head;
}

QString RestoredName(const PackedHead& head)
{
    return SafeOutputName(head.storedName);
}

QString RestoredPath(const PackedHead& head)
{
    return QFileInfo(head.packedPath).dir().filePath(RestoredName(head));
}

DecompressedFile DecompressFile(HuffmanState& state, const QString& packedPath,
                                const std::function<DecompressTarget(const PackedHead&)>& settle,
                                const FileProgress& progress, std::int64_t sizeLimit, SourceKinds kinds)
{
    // The restored bytes go to the file as they are decoded and the packed ones are read as
    // they are needed, through one open: neither is ever held whole, and a pipe is read once.
    // The target is created with the first restored bytes and committed once all are written.
    // The writing runs on a thread of its own, a few pieces behind the decoding, so that the
    // two overlap instead of taking turns.
    FilePieces file(packedPath, kinds);
    ReportingPieces packed(file, 1, progress);
    DecompressTarget target;
    std::optional<FileWriter> writer; // declared first: it outlives the writing thread
    OverlappedConsumer writing([&](std::span<const std::uint8_t> bytes) { writer->Write(bytes); });
    DecompressedFile result;
    ReadPackedResult read;
    try {
        read = ReadPackedFileTo(
            state, packed,
            [&](std::span<const std::uint8_t> bytes) {
                // Counted here as well as in the decoders, so that no method can pass the limit.
                result.size += static_cast<std::int64_t>(bytes.size());
                if (result.size > sizeLimit)
                    throw CoreError(kDecodedTooLongMessage);
                if (!writer)
                    writer.emplace(target.path, target.existing);
                writing.Deliver(bytes);
            },
            {},
            [&](const ReadPackedResult& head) {
                target = settle(PackedHead{packedPath, head.Kind, StoredNameText(head.StoredName)});
            });
    } catch (...) {
        // A write that failed concerns earlier bytes than the decoding did: it is the one told.
        writing.ThrowIfFailed();
        throw;
    }
    writing.Finish();
    result.stoppedInsideCode = read.StoppedInsideCode;
    if (!writer)
        writer.emplace(target.path, target.existing);
    writer->Commit();
    return result;
}

DecompressedFile DecompressFile(HuffmanState& state, const QString& packedPath, const QString& targetPath,
                                const FileProgress& progress, ExistingTarget existing, std::int64_t sizeLimit)
{
    return DecompressFile(
        state, packedPath, [&](const PackedHead&) { return DecompressTarget{targetPath, existing}; }, progress,
        sizeLimit);
}

QStringList AnalyseFileWithProgress(HuffmanState& state, const QString& path, int methodIndex,
                                    const FileProgress& progress, SourceKinds kinds)
{
    // Only the counts matter: the file passes through a small buffer, never held whole.
    FilePieces file(path, kinds);
    ReportingPieces pieces(file, 1, progress);
    const FileAnalysis analysis = AnalyzeData(state.Prefix, ByteCounts::Of(pieces), methodIndex);
    const auto lines = AnalysisReportLines(analysis, PrintableName(QFileInfo(path).fileName()).toStdString(),
                                           DecimalSeparator().toStdString());
    QStringList out;
    for (const std::string& line : lines)
        out.append(QString::fromStdString(line));
    return out;
}
