/*
 * Turns the bytes of a file name into text and back, carrying bytes that are not valid UTF-8 as
 * private-use characters. Decoding moves through the bytes one valid sequence or one stray byte at
 * a time; encoding cuts the text at the private-use characters and writes the stretches between
 * them as UTF-8.
 */
#include "common/text/local_name.h"

namespace {

constexpr char16_t kKeptBase = 0xF700;  // kept bytes are 0x80..0xFF: U+F780..U+F7FF

// The length of the valid UTF-8 sequence at bytes[i], or 0.
qsizetype Utf8SequenceAt(QByteArrayView bytes, qsizetype i)
{
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80)
        return 1;
    // 0x80..0xBF only continue a sequence, and 0xC0 and 0xC1 could only start overlong forms, so
    // none of them begins one.
    const qsizetype length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 ? 2 : 0;
    if (length == 0 || b > 0xF4 || i + length > bytes.size())
        return 0;
    for (qsizetype k = 1; k < length; ++k)
        if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80)
            return 0;
    const auto second = static_cast<unsigned char>(bytes[i + 1]);
    // Overlong forms, surrogates and code points past U+10FFFF are not valid either.
    if ((b == 0xE0 && second < 0xA0) || (b == 0xED && second >= 0xA0) || (b == 0xF0 && second < 0x90) ||
        (b == 0xF4 && second >= 0x90))
        return 0;
    return length;
}

}  // namespace

QString DecodeLocalName(QByteArrayView bytes)
{
    QString name;
    qsizetype i = 0;
    while (i < bytes.size()) {
        const qsizetype length = Utf8SequenceAt(bytes, i);
        if (length == 0) {
            // Moves on by one byte only, since the next may start a valid sequence: E2 41 gives
            // U+F7E2, then "A".
            name += QChar(static_cast<char16_t>(kKeptBase + static_cast<unsigned char>(bytes[i])));
            ++i;
        } else {
            name += QString::fromUtf8(bytes.sliced(i, length));
            i += length;
        }
    }
    return name;
}

int KeptByteOf(QChar c)
{
    return c.unicode() >= kKeptBase + 0x80 && c.unicode() <= kKeptBase + 0xFF ? c.unicode() - kKeptBase : -1;
}

QByteArray EncodeLocalName(const QString& name)
{
    QByteArray bytes;
    qsizetype from = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const int kept = KeptByteOf(name.at(i));
        if (kept < 0)
            continue;
        // Converts the stretch as a whole, which keeps surrogate pairs together.
        bytes += name.sliced(from, i - from).toUtf8();
        bytes += static_cast<char>(kept);
        from = i + 1;
    }
    bytes += name.sliced(from).toUtf8();
    return bytes;
}
