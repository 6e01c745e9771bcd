#pragma once
// The file commands of rle (rle_file_commands.h) done a piece at a time: the file is read
// and the result written 1 MiB at a time, so that memory stays small whatever the file's
// size. Same bytes, names, texts and failures; nothing is written on failure.
//
//   pack:    FileReader source(path); check PackedRleName(path) is free or may be replaced;
//            sizes = PackFileInPieces(source, path, target, progress, existing)
//   unpack:  size = UnpackFileInPieces(packed, settle): settle checks the target named by
//            the header (names.outputPath, or the user's) before anything is written
// Each source is opened once, so that a pipe is read as it comes.

#include "common/core/file_progress.h"
#include "common/files/whole_file.h"

#include <QString>
#include <cstdint>
#include <functional>

// FAILS like StoredRleName when path's bare name cannot stand in a packed file's header.
void RequireStorableName(const QString& path);

struct RleFileSizes {
    std::int64_t sourceSize = 0;
    std::int64_t packedSize = 0;
};

// Packs the file at sourcePath (opened as kinds says, see FileReader) into targetPath, storing
// sourcePath's bare name; a file at targetPath is replaced only when existing is Replace (see
// FileWriter).
// progress: (source bytes read, the source's size) after every piece; stopping it leaves
// nothing written.
// FAILS like PackFileForSaving and SaveWholeFile, and when the packed file would reach 2 GiB.
RleFileSizes PackFileInPieces(const QString& sourcePath, const QString& targetPath,
                              const FileProgress& progress = {}, ExistingTarget existing = ExistingTarget::Keep,
                              SourceKinds kinds = SourceKinds::Any);
// The same from a source already opened (a pipe is read once, as it comes); sourcePath gives
// the stored name.
RleFileSizes PackFileInPieces(FileReader& source, const QString& sourcePath, const QString& targetPath,
                              const FileProgress& progress = {}, ExistingTarget existing = ExistingTarget::Keep);

struct RlePackedNames {
    QString storedName;  // as the header records it
    QString outputName;  // its last component
    QString outputPath;  // outputName in the packed file's folder
};

// Reads the header of the packed file at packedPath, opened as kinds says (see FileReader).
// FAILS like UnpackFileBytes: wrong signature, over-long name, unsafe name.
RlePackedNames ReadPackedNames(const QString& packedPath, SourceKinds kinds = SourceKinds::Any);

// Unpacks the packed file at packedPath into targetPath (replacing a file there only when
// existing is Replace); returns the unpacked size.
// progress: (packed bytes read, the packed file's size) after every piece; stopping it
// leaves nothing written.
// FAILS like ReadPackedNames, SaveWholeFile, and when the result would reach 2 GiB.
std::int64_t UnpackFileInPieces(const QString& packedPath, const QString& targetPath,
                                const FileProgress& progress = {}, ExistingTarget existing = ExistingTarget::Keep);

// Where an unpacking writes: a path, and whether a file there may be replaced.
struct RleUnpackTarget {
    QString path;
    ExistingTarget existing = ExistingTarget::Keep;
};

// The same through one open of packedPath (as kinds says; a pipe is read once, as it comes),
// into the target that settle gives for the names of the header, once the header is read and
// checked and before anything is written; settle may throw to refuse, and then nothing is
// written.
std::int64_t UnpackFileInPieces(const QString& packedPath,
                                const std::function<RleUnpackTarget(const RlePackedNames&)>& settle,
                                const FileProgress& progress = {}, SourceKinds kinds = SourceKinds::Any);
