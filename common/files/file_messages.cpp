/*
 * Composes the messages about saved files and taken names from translated templates. Names are
 * quoted and escaped through QuotedName, and sizes are worded by PluralCountText, so the messages
 * agree in style. Nothing here touches the files: sizes and names come from the caller.
 */
#include "common/files/file_messages.h"

#include "common/text/ratio.h"
#include "common/text/stored_name.h"

#include <QFileInfo>
#include <QStringList>
#include <QCoreApplication>

QString QuotedName(const QString& name) { return QLatin1Char('"') + PrintableName(name) + QLatin1Char('"'); }

QString PackedSavedText(const QString& packedPath, std::int64_t sourceSize, std::int64_t packedSize,
                        QStringView lineBreak)
{
    const QStringList lines = {
        QCoreApplication::translate("FileMessages", "Упакованный файл успешно сохранён под именем %1.")
            .arg(QuotedName(QFileInfo(packedPath).fileName())),
        QCoreApplication::translate("FileMessages", "Размер исходного файла %1").arg(PluralCountText(sourceSize)),
        QCoreApplication::translate("FileMessages", "Размер сжатого файла %1").arg(PluralCountText(packedSize)),
        QCoreApplication::translate("FileMessages", "Коэффициент сжатия %1")
            .arg(RatioText(static_cast<double>(sourceSize), static_cast<double>(packedSize))),
    };
    // The break goes between lines only; none follows the last.
    return lines.join(lineBreak);
}

QString UnpackedNameTakenText(const QString& outputName)
{
    // The name is shown as passed, folder included, unlike PackedSavedText, which cuts it to the
    // bare name.
    return QCoreApplication::translate("FileMessages", "Файл %1 существует. Выберите другое имя сохраняемого файла.")
        .arg(QuotedName(outputName));
}

QString TakenNameHintText()
{
    return QCoreApplication::translate("FileMessages", "Файл не заменён: укажите другое имя (-o ИМЯ) или --force.");
}

QString UnpackedSavedText(const QString& outputName)
{
    return QCoreApplication::translate("FileMessages", "Распакованный файл успешно сохранён под именем %1.")
        .arg(QuotedName(outputName));
}
