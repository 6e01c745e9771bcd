#pragma once
// The file commands of huffman without their dialogs: compressing any file into a packed
// file beside it, decompressing a packed file under the name it records, and analysing a
// file. The window and the batch mode share these; whoever calls them asks about taken
// names and shows the texts. Failures are CoreError with the Russian message to show;
// nothing is ever written on failure.
//
// Compressing, in the order the user sees it:
//   HuffmanCompressJob job = CompressFileForSaving(state, path, method, allBytes, progress);
//   if (QFileInfo::exists(job.packedPath)) { warn CompressedNameTakenText(job.packedPath);
//                                            let the user pick another name or stop }
//   SaveWholeFile(job.packedPath, job.packed);                 // common/files/whole_file.h
//   inform PackedSavedText(job.packedPath, job.sourceSize, job.packed.size());
// Decompressing likewise with DecompressFileForSaving: when job.stoppedInsideCode, show
// kDecodeErrorMessage ("Ошибка!") and save the restored bytes all the same; then
// UnpackedNameTakenText / UnpackedSavedText.
//
// The commands rebuild the coders' tables in state and leave them there, as every command
// of the program does. They may run on a worker thread while nothing else uses state.

#include "common/files/file_messages.h"
#include "huffman/core/huffman_state.h"
#include "huffman/core/progress.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <vector>

using HuffmanBytes = std::vector<std::uint8_t>;

// The name of the packed file for a chosen file by method (full path in, full path out):
// report.doc -> report.doc.huf, a.huf -> a.huf2, a.huf9 -> a.huf10, a.HUF -> a.HUF.huf,
// a.huf by LZW -> a.huf.lzw (see PackedFileName, huffman/core/file_names.h).
QString PackedHuffmanName(const QString& chosenPath, std::uint8_t method);

// A packed file's bytes for source by method, storing bareName (its Windows-1251 bytes when
// it has them, else UTF-8). Builds the prefix coder's codes first for Huffman and
// Shannon-Fano; allBytes is the LZW option "256 символов". progress: (bytes coded, size).
// FAILS when bareName is empty or longer than 255 stored bytes, for 2 GiB of source or
// more, and when the codes outgrow a block's 32-bit count.
HuffmanBytes CompressBytes(HuffmanState& state, HuffmanBytes source, const QString& bareName,
                           std::uint8_t method, bool allBytes, const ProgressCallback& progress = {});

struct HuffmanUnpacked {
    HuffmanBytes bytes;             // the restored content
    QString storedName;             // the name as the header records it
    bool stoppedInsideCode = false; // the decoder's "Ошибка!": the data ended inside a code
};

// Restores a packed file's content, whatever method is chosen: the magic names the kind.
// progress: (bits decoded, bits of data). FAILS with the reader's messages (wrong format,
// damaged or cut short, a bad tree, bad LZW codes).
HuffmanUnpacked DecompressBytes(HuffmanState& state, HuffmanBytes packed, const ProgressCallback& progress = {});

struct HuffmanCompressJob {
    QString sourcePath;
    std::int64_t sourceSize = 0;
    HuffmanBytes packed;
    QString packedPath; // PackedHuffmanName(sourcePath, method); not checked for existence
};

// Reads the file at sourcePath (see ReadWholeFile) and compresses it under its bare name.
HuffmanCompressJob CompressFileForSaving(HuffmanState& state, const QString& sourcePath, std::uint8_t method,
                                         bool allBytes, const ProgressCallback& progress = {});

struct HuffmanDecompressJob {
    QString packedPath;
    HuffmanBytes bytes;
    QString storedName;
    QString outputName; // the stored name's last component: bare
    QString outputPath; // outputName in the packed file's folder; not checked for existence
    bool stoppedInsideCode = false;
};

// Reads the packed file at packedPath and restores it. FAILS also when the stored name
// leaves nothing safe to write under (empty, "." or ".." after dropping folders).
HuffmanDecompressJob DecompressFileForSaving(HuffmanState& state, const QString& packedPath,
                                             const ProgressCallback& progress = {});

// The five lines of the analysis of the file at path: its bare name, size, entropy, limit
// and limiting ratio, numbers with the decimal separator of the user's locale. Leaves the
// prefix coder's tables describing the file (methodIndex as the window's method box).
// FAILS when the file cannot be read or holds 2 GiB or more.
QStringList AnalyseFile(HuffmanState& state, const QString& path, int methodIndex = 0);

// The texts of the file commands. Lines are joined by lineBreak (CR LF in message boxes; a
// console may prefer "\n").

// "Файл "PATH" существует. Выберите другое имя файла." (the path with folders)
QString CompressedNameTakenText(const QString& packedPath);

// PackedSavedText, UnpackedNameTakenText, UnpackedSavedText: common/files/file_messages.h.

