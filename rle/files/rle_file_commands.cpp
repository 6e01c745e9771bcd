#include "rle/files/rle_file_commands.h"

#include "common/core/core_error.h"
#include "common/text/ratio.h"
#include "common/text/stored_name.h"
#include "common/files/whole_file.h"

#include <QDir>
#include <QFileInfo>

namespace {

bool IsFolderSeparator(QChar c)
{
#if defined(Q_OS_WIN)
    return c == QLatin1Char('/') || c == QLatin1Char('\\');
#else
    return c == QLatin1Char('/');
#endif
}

// The number after ".rle", or -1 when the text is not a decimal integer of 32 bits.
qint64 NumberAfterRle(QStringView text)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        negative = text[i++] == QLatin1Char('-');
    if (i == text.size())
        return -1;
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < QLatin1Char('0') || text[i] > QLatin1Char('9'))
            return -1;
        value = value * 10 + (text[i].unicode() - '0');
        if (value > 0x7FFFFFFFLL + (negative ? 1 : 0))
            return -1;
    }
    return negative ? -value : value;
}

}  // namespace

QString PackedRleName(const QString& chosenPath)
{
    qsizetype nameStart = 0;
    for (qsizetype i = 0; i < chosenPath.size(); ++i)
        if (IsFolderSeparator(chosenPath[i]))
            nameStart = i + 1;
    const qsizetype dot = chosenPath.lastIndexOf(QLatin1Char('.'));
    const QString rle = QStringLiteral(".rle");
    if (dot < nameStart || !QStringView(chosenPath).mid(dot).startsWith(rle))
        return chosenPath + rle;

    const QStringView after = QStringView(chosenPath).mid(dot + rle.size());
    const qint64 number = after.isEmpty() ? 1 : NumberAfterRle(after);
    const qint64 next = number < 0 ? 2 : number + 1;
    return chosenPath.left(dot) + rle + QString::number(next);
}

RleBytes PackFileBytes(RleBytes source, const QString& bareName)
{
    const RleBytes name = StoredNameBytes(bareName);
    if (name.empty())
        throw CoreError("Файлу без имени нельзя дать упакованное имя.");
    if (name.size() > 255)
        throw CoreError(QStringLiteral("Имя файла \"%1\" длиннее 255 байтов: его нельзя записать в упакованный файл.")
                            .arg(bareName)
                            .toStdString());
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
    result.bytes = std::move(packed);
    return result;
}

RlePackJob PackFileForSaving(const QString& sourcePath)
{
    RlePackJob job;
    job.sourcePath = sourcePath;
    RleBytes source = ReadWholeFile(sourcePath);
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
    return QStringLiteral("Файл ") + QuotedName(QDir::toNativeSeparators(packedPath)) +
           QStringLiteral(" существует. Выберите другое имя для сжатого файла.");
}
