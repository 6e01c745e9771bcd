/*
 * Turns bytes into text that can be seen: ShownByte picks the open-box sign for a space, a number
 * in angle quotes or the character itself, and ShownControlBytes does the same for control
 * characters in text that is already decoded.
 */
#include "huffman/ui/shown_byte.h"

#include "common/text/cp1251.h"

bool HasNoPicture(std::uint8_t b)
{
    // isPrint() holds for the no-break space, so 0xA0 needs a test of its own.
    return b < 32 || b == 0xA0 || !Cp1251ToChar(b).isPrint();
}

QString ByteNumberText(std::uint8_t b)
{
    return QStringLiteral("\u2039") + QString::number(b) + QStringLiteral("\u203A");
}

QString ShownByte(std::uint8_t b)
{
    if (b == ' ')
        return QStringLiteral("\u2423");
    return HasNoPicture(b) ? ByteNumberText(b) : QString(Cp1251ToChar(b));
}

QString ShownBytes(std::string_view bytes)
{
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (const char c : bytes)
        text += ShownByte(static_cast<std::uint8_t>(c));
    return text;
}

QString ShownControlBytes(QStringView text)
{
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        if (c.unicode() < 32)
            shown += ByteNumberText(static_cast<std::uint8_t>(c.unicode()));
        else
            shown += c;
    }
    return shown;
}
