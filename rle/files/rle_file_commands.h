#pragma once
// The two file commands of rle without their dialogs: packing any file into a packed
// file (.rle) beside it, and unpacking a packed file under the name its header records.
// The window and the batch mode share these; whoever calls them asks the user about
// taken names and shows the texts. Everything here fails with CoreError and the Russian
// message to show; nothing is ever written on failure.
//
// Packing, in the order the user sees it:
//   RlePackJob job = PackFileForSaving(path);      // read, pack, choose the name
//   if (IsTaken(job.packedPath)) {            warn PackedNameTakenText(job.packedPath);
//                                             let the user pick another name or stop }
//   SaveWholeFile(job.packedPath, job.packed, existing);  // Replace only with consent
//   inform PackedSavedText(job.packedPath, job.sourceSize, job.packed.size());
// Unpacking likewise with UnpackFileForSaving, UnpackedNameTakenText, UnpackedSavedText.

#include "common/files/file_messages.h"
#include "rle/core/rle_coder.h"

#include <QString>
#include <QStringView>
#include <cstdint>

// The name of the packed file for a chosen file (full path in, full path out; folders
// stay as they are). The extension is the text from the last "." after the last folder
// separator. Without ".rle" as its first four characters (case-sensitive), ".rle" is
// appended: photo.jpg -> photo.jpg.rle, notes -> notes.rle, a.RLE -> a.RLE.rle. An
// extension ".rle" becomes ".rle2"; ".rleN" becomes ".rle" and N + 1 when N is a
// non-negative decimal integer (an optional "+" allowed), else ".rle2":
// a.rle9 -> a.rle10, a.rle0 -> a.rle1, a.rlex -> a.rle2, a.rle-5 -> a.rle2.
QString PackedRleName(const QString& chosenPath);

// The stored form of a file's bare name (its Windows-1251 bytes when it has them, else UTF-8).
// FAILS when it is empty or longer than 255 bytes.
RleBytes StoredRleName(const QString& bareName);

// A packed file's bytes: the header storing bareName (its Windows-1251 bytes when it has
// them, else UTF-8), then the blocks of source.
// FAILS when bareName is empty or its stored form is longer than 255 bytes.
RleBytes PackFileBytes(RleBytes source, const QString& bareName);

struct RleUnpacked {
    RleBytes bytes;      // the restored content
    QString storedName;  // the name as the header records it
    QString outputName;  // its last component: the bare name to write under
};

// Restores a packed file's content and the name to write it under.
// FAILS: "Выбранный файл имеет неверный формат." without the signature; "Range check
// error" for a name field over 255 bytes; a clear message when the stored name leaves
// nothing safe to write under (empty, "." or ".." after dropping folders).
RleUnpacked UnpackFileBytes(RleBytes packed);

struct RlePackJob {
    QString sourcePath;
    std::int64_t sourceSize = 0;
    RleBytes packed;
    QString packedPath;  // PackedRleName(sourcePath); not checked for existence
};

// Reads the file at sourcePath (see ReadWholeFile) and packs it under its bare name.
RlePackJob PackFileForSaving(const QString& sourcePath);

struct RleUnpackJob {
    QString packedPath;
    RleBytes bytes;
    QString storedName;
    QString outputName;  // bare
    QString outputPath;  // outputName in the packed file's folder; not checked for existence
};

// Reads the packed file at packedPath and unpacks it (see UnpackFileBytes).
RleUnpackJob UnpackFileForSaving(const QString& packedPath);

// The texts of the file commands. Lines are joined by lineBreak (CR LF in message boxes;
// a console may prefer "\n").

// "Файл "PATH" существует. Выберите другое имя для сжатого файла." (the path with folders)
QString PackedNameTakenText(const QString& packedPath);

// PackedSavedText, UnpackedNameTakenText, UnpackedSavedText: common/files/file_messages.h.

