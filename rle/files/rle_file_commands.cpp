/*
 * Packs and unpacks whole files in memory and works out the paths to save the results under,
 * without writing them. Packing reads the source, puts its bare name in the header and derives the
 * target path from the source path. Unpacking takes the output name from the header and the folder
 * from the packed file. The job functions add file reading and paths around the functions that
 * work on byte buffers.
 */
#include "rle/files/rle_file_commands.h"

#include "common/core/core_error.h"
#include "common/core/numbered_name.h"
#include "common/text/ratio.h"
#include "common/text/stored_name.h"
#include "common/files/whole_file.h"

#include <QDir>
#include <QFileInfo>
#include <QCoreApplication>

QString PackedRleName(const QString& chosenPath)
{
    return QString::fromStdString(NumberedPackedName(chosenPath.toStdString(), ".rle"));
}

RleBytes StoredRleName(const QString& bareName)
{
    RleBytes name = StoredNameBytes(bareName);
    // An empty name would make RLEEncode leave out the header, and UnpackFileBytes needs one.
    if (name.empty())
        throw CoreError(ZQ_TRANSLATE_NOOP("CoreError", "Файлу без имени нельзя дать упакованное имя."));
    // The limit counts stored bytes, not characters, so a name kept as UTF-8 can reach it with
    // fewer letters.
    if (name.size() > 255)
        throw CoreError(QCoreApplication::translate("RleFileCommands",
                                                    "Имя файла \"%1\" длиннее 255 байтов: его нельзя записать в упакованный файл.")
                            .arg(PrintableName(bareName))
                            .toStdString());
    return name;
}

RleBytes PackFileBytes(RleBytes source, const QString& bareName)
{
    const RleBytes name = StoredRleName(bareName);
    RLEEncode(name, source);
    return source;
}

RleUnpacked UnpackFileBytes(RleBytes packed)
{
    RleBytes name = {'?'};  // not empty: the data must start with a header
    RLEDecode(packed, name);
    RleUnpacked result;
    result.storedName = StoredNameText(name);
    result.outputName = SafeOutputName(result.storedName);
    // RLEDecode has already replaced packed with the restored content, so this moves the result,
    // not the input.
    result.bytes = std::move(packed);
    return result;
}

RlePackJob PackFileForSaving(const QString& sourcePath)
{
    RlePackJob job;
    job.sourcePath = sourcePath;
    RleBytes source = ReadWholeFile(sourcePath);
    // Taken before the move below gives the buffer away.
    job.sourceSize = static_cast<std::int64_t>(source.size());
    job.packed = PackFileBytes(std::move(source), QFileInfo(sourcePath).fileName());
    job.packedPath = PackedRleName(sourcePath);
    return job;
}

RleUnpackJob UnpackFileForSaving(const QString& packedPath)
{
    RleUnpacked unpacked = UnpackFileBytes(ReadWholeFile(packedPath));
    RleUnpackJob job;
    job.packedPath = packedPath;
    job.bytes = std::move(unpacked.bytes);
    job.storedName = unpacked.storedName;
    job.outputName = unpacked.outputName;
    job.outputPath = QFileInfo(packedPath).dir().filePath(job.outputName);
    return job;
}

QString PackedNameTakenText(const QString& packedPath)
{
    return QCoreApplication::translate("RleFileCommands", "Файл %1 существует. Выберите другое имя для сжатого файла.")
        .arg(QuotedName(QDir::toNativeSeparators(packedPath)));
}
