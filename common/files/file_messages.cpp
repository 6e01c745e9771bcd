#include "common/files/file_messages.h"

#include "common/text/ratio.h"
#include "common/text/stored_name.h"

#include <QFileInfo>
#include <QStringList>

QString QuotedName(const QString& name) { return QLatin1Char('"') + PrintableName(name) + QLatin1Char('"'); }

QString PackedSavedText(const QString& packedPath, std::int64_t sourceSize, std::int64_t packedSize,
                        QStringView lineBreak)
{
    const QStringList lines = {
        QStringLiteral("Упакованный файл успешно сохранён под именем ") +
            QuotedName(QFileInfo(packedPath).fileName()) + QLatin1Char('.'),
        QStringLiteral("Размер исходного файла ") + PluralCountText(sourceSize),
        QStringLiteral("Размер сжатого файла ") + PluralCountText(packedSize),
        QStringLiteral("Коэффициент сжатия ") +
            RatioText(static_cast<double>(sourceSize), static_cast<double>(packedSize)),
    };
    return lines.join(lineBreak);
}

QString UnpackedNameTakenText(const QString& outputName)
{
    return QStringLiteral("Файл ") + QuotedName(outputName) +
           QStringLiteral(" существует. Выберите другое имя сохраняемого файла.");
}

QString TakenNameHintText()
{
    return QStringLiteral("Файл не заменён: укажите другое имя (-o ИМЯ) или --force.");
}

QString UnpackedSavedText(const QString& outputName)
{
    return QStringLiteral("Распакованный файл успешно сохранён под именем ") + QuotedName(outputName) +
           QLatin1Char('.');
}
