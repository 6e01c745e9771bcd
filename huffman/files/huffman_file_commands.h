#pragma once
// The file commands of huffman without their dialogs: the names of packed files, packing
// bytes under a stored name, analysing a file, and the texts the commands show. The file
// jobs (huffman_file_jobs.h) stream files; the batch mode and the window settle names and
// taken targets with these.
// Failures are CoreError with the Russian message to show.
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

