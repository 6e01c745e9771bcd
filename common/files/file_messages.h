#pragma once
// The texts both programs' file commands show, word for word the same in rle and huffman.
// Lines are joined with lineBreak: "\r\n" as a message box shows them; a console may prefer "\n".

#include <QString>
#include <QStringView>
#include <cstdint>

// A name between straight double quotes, as the messages show names, its control characters
// escaped (PrintableName).
QString QuotedName(const QString& name);

// "Упакованный файл успешно сохранён под именем "NAME"." and the sizes and the ratio;
// NAME is the bare name of packedPath. The ratio is sourceSize / packedSize, two decimals,
// with the decimal separator of the user's locale.
QString PackedSavedText(const QString& packedPath, std::int64_t sourceSize, std::int64_t packedSize,
                        QStringView lineBreak = u"\r\n");

// "Файл "NAME" существует. Выберите другое имя сохраняемого файла."
QString UnpackedNameTakenText(const QString& outputName);

// The batch modes' hint after a taken name: "Файл не заменён: укажите другое имя (-o ИМЯ) или --force."
QString TakenNameHintText();

// "Распакованный файл успешно сохранён под именем "NAME"."
QString UnpackedSavedText(const QString& outputName);
