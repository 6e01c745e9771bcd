/*
 * Converts between UTF-16 text and Windows-1251 bytes through a table of the upper 128 characters
 * and a reverse table built from it on first use. Bytes become characters by direct indexing;
 * characters become bytes through the reverse table, whose presence flags decide what turns into a
 * question mark. The memo conversions add line-break rules on top: CR LF on the byte side, a
 * single LF on the text side.
 */
#include "common/text/cp1251.h"

#include <array>

namespace {

// Characters of the bytes 0x80..0xFF; the lower half is ASCII.
constexpr std::array<char16_t, 128> kUpperHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F
};

// Reverse lookup for the whole Basic Multilingual Plane: entry = byte + 1, 0 for "none".
struct ReverseTable {
    // Holds the byte itself: U+0402 gives 128 and U+0000 gives 0. Only present tells that 0 from a
    // character that has no byte.
    std::array<std::uint8_t, 65536> bytePlusOne{};
    std::array<bool, 65536> present{};
    ReverseTable()
    {
        for (int b = 0; b < 128; ++b) {
            bytePlusOne[b] = static_cast<std::uint8_t>(b);
            present[b] = true;
        }
        for (int i = 0; i < 128; ++i) {
            bytePlusOne[kUpperHalf[i]] = static_cast<std::uint8_t>(128 + i);
            present[kUpperHalf[i]] = true;
        }
    }
};

const ReverseTable& reverse()
{
    // Filled on the first call and shared by every later one; a static also keeps the two
    // 65536-entry arrays off the stack.
    static const ReverseTable table;
    return table;
}

bool isLineBreak(char16_t c) { return c == u'\n' || c == u'\r' || c == 0x2029 || c == 0x2028; }

} // namespace

QChar Cp1251ToChar(std::uint8_t b)
{
    return b < 128 ? QChar(b) : QChar(kUpperHalf[b - 128]);
}

int CharToCp1251(char16_t c)
{
    // A char16_t cannot exceed 65535, so every value is a valid index.
    const ReverseTable& t = reverse();
    return t.present[c] ? t.bytePlusOne[c] : -1;
}

QString ToCp1251Repertoire(const QString& text)
{
    const ReverseTable& t = reverse();
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        // U+2028 and U+2029 have no byte in the table, so without the second test they would
        // become question marks.
        if (t.present[c] || isLineBreak(c)) {
            out.append(QChar(c));
        } else {
            out.append(QLatin1Char('?'));
            // Skips the low half, which would otherwise add a second question mark. A lone
            // surrogate still gives one.
            if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
                ++i;
        }
    }
    return out;
}

std::vector<std::uint8_t> MemoTextToBytes(const QString& text)
{
    const ReverseTable& t = reverse();
    std::vector<std::uint8_t> out;
    out.reserve(static_cast<std::size_t>(text.size()) + static_cast<std::size_t>(text.size()) / 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        // Tested before the table, where CR and LF are present as ordinary bytes and would pass
        // through singly.
        if (isLineBreak(c)) {
            // Takes the LF together with its CR, so the pair gives one break: CR LF LF comes out
            // as two breaks, not three.
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            out.push_back(13);
            out.push_back(10);
        } else if (t.present[c]) {
            out.push_back(t.bytePlusOne[c]);
        } else {
            out.push_back('?');
            if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
                ++i;
        }
    }
    return out;
}

QString BytesToMemoText(std::span<const std::uint8_t> bytes)
{
    QString out;
    out.reserve(static_cast<qsizetype>(bytes.size()));
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const std::uint8_t b = bytes[i];
        if (b == 0)
            break;
        if (b == 13) {
            // Only CR followed by LF is a pair; LF CR gives two breaks.
            if (i + 1 < bytes.size() && bytes[i + 1] == 10)
                ++i;
            out.append(QLatin1Char('\n'));
        } else if (b == 10) {
            out.append(QLatin1Char('\n'));
        } else {
            out.append(Cp1251ToChar(b));
        }
    }
    return out;
}
