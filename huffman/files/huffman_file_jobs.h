#pragma once
// The file jobs of huffman: compressing a file, decompressing a packed file and analysing a
// file, each streamed through a small buffer (never held whole), with progress and a way to
// stop. The batch mode and the window share them.
//
// The steps are apart so that a caller can ask questions between them: it settles the
// target's name before the coding starts (a taken name is the caller's to refuse, replace or
// change), so the coding streams straight into the chosen file, which is committed under
// that name once all is written. A failed or stopped job leaves nothing behind.
//
//   compress:    target = PackedHuffmanName(source, method) or the user's choice;
//                sizes = CompressFile(state, source, target, method, allBytes, progress)
//   decompress:  head = ReadPackedHead(packed); target = RestoredPath(head) or another;
//                result = DecompressFile(state, packed, target, progress)
//
// Progress: (done, total) in coarse steps from a worker thread; returning false stops the job
// (CoreError kFileWorkStoppedMessage). Failures are CoreError with the Russian message to show.

#include "common/core/file_progress.h"
#include "common/files/whole_file.h"
#include "huffman/core/container.h"
#include "huffman/core/huffman_state.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

struct CompressedSizes {
    std::int64_t sourceSize = 0;
    std::int64_t packedSize = 0;
};

// Compresses the file at sourcePath by method (kMethodHuffman, kMethodShannonFano or
// kMethodLZW; allBytes is LZW's "256 символов") into targetPath, storing sourcePath's bare
// name; a file there is replaced only when existing is Replace (see FileWriter). The source is read twice:
// counting (or finding LZW's alphabet), then coding; progress counts both passes, the first
// as the first half of total. Leaves the coders' tables in state as every command does.
// FAILS like RequireRegularSource for a pipe or a device, which it never waits for.
CompressedSizes CompressFile(HuffmanState& state, const QString& sourcePath, const QString& targetPath,
                             std::uint8_t method, bool allBytes, const FileProgress& progress = {},
                             ExistingTarget existing = ExistingTarget::Keep);

struct PackedHead {
    QString packedPath;
    PackedKind kind = PackedKind::Prefix;
    QString storedName;  // as the header records it
};

// Reads and checks the head of the packed file at packedPath, opened as kinds says (see
// FileReader), without decoding its data. FAILS with the container's messages for a wrong
// magic and an over-long or cut name.
PackedHead ReadPackedHead(const QString& packedPath, SourceKinds kinds = SourceKinds::Any);

// The stored name's last component, the name to restore under, and that name in the packed
// file's folder. FAIL when the stored name leaves nothing safe to write under.
QString RestoredName(const PackedHead& head);
QString RestoredPath(const PackedHead& head);

struct DecompressedFile {
    std::int64_t size = 0;
    // The data ended inside a code: the bytes restored so far were saved; the caller shows
    // kDecodeErrorMessage ("Ошибка!").
    bool stoppedInsideCode = false;
};

// Where a decompression writes: a path, and whether a file there may be replaced.
struct DecompressTarget {
    QString path;
    ExistingTarget existing = ExistingTarget::Keep;
};

// Decompresses the packed file at packedPath, opened once as kinds says (a pipe is read as it
// comes), into the target that settle gives for its head, once the head is read and checked
// and before anything is written; settle may throw to refuse (TargetTakenError for a taken
// name), and then nothing is written. Otherwise as the overload below.
DecompressedFile DecompressFile(HuffmanState& state, const QString& packedPath,
                                const std::function<DecompressTarget(const PackedHead&)>& settle,
                                const FileProgress& progress = {}, std::int64_t sizeLimit = kMaxWholeFileSize,
                                SourceKinds kinds = SourceKinds::Any);

// Decompresses the packed file at packedPath into targetPath by the kind its magic names; a
// file there is replaced only when existing is Replace (see FileWriter). Restored bytes beyond
// sizeLimit (2^31 - 1: sizes are signed 32-bit; tests lower it) fail the job with
// kDecodedTooLongMessage, whatever the method, and nothing is written. progress: (packed bytes read,
// the packed file's size).
DecompressedFile DecompressFile(HuffmanState& state, const QString& packedPath, const QString& targetPath,
                                const FileProgress& progress = {}, ExistingTarget existing = ExistingTarget::Keep,
                                std::int64_t sizeLimit = kMaxWholeFileSize);

// The five lines of the analysis of the file at path (see AnalyseFile in
// huffman_file_commands.h), opened as kinds says, counting it with progress (bytes read, its
// size).
QStringList AnalyseFileWithProgress(HuffmanState& state, const QString& path, int methodIndex,
                                    const FileProgress& progress = {}, SourceKinds kinds = SourceKinds::Any);
