/*
 * Converts file names between text and stored bytes, and checks or escapes stored names before
 * they are used or shown. Writing prefers one Windows-1251 byte per character and falls back to
 * UTF-8; nothing in the bytes marks the choice, so reading tries UTF-8 first and Windows-1251 when
 * that fails. An output name is the last component of the stored one, and a refused name appears
 * in the error in its printable form.
 */
#include "common/text/stored_name.h"

#include "common/core/core_error.h"
#include "common/text/cp1251.h"
#include "common/text/local_name.h"

#include <QStringDecoder>

#include <algorithm>
#include <QCoreApplication>

std::vector<std::uint8_t> StoredNameBytes(const QString& bareName)
{
    std::vector<std::uint8_t> out;
    out.reserve(static_cast<std::size_t>(bareName.size()));
    for (QChar c : bareName) {
        // A byte of a name that is not UTF-8 on disk (local_name.h) is stored as it is: such a
        // name is a Windows-1251 one.
        const int kept = KeptByteOf(c);
        // The kept byte goes first because its private-use character has no Windows-1251 byte:
        // U+F7CF gives back 0xCF.
        const int b = kept >= 0 ? kept : CharToCp1251(c.unicode());
        // One character without a byte discards what out has collected, and the name is encoded
        // again from its start.
        if (b < 0) {
            const QByteArray utf8 = EncodeLocalName(bareName);
            return {utf8.begin(), utf8.end()};
        }
        out.push_back(static_cast<std::uint8_t>(b));
    }
    return out;
}

QString StoredNameText(std::span<const std::uint8_t> bytes)
{
    bool multiByte = false;
    for (std::uint8_t b : bytes)
        multiByte = multiByte || b >= 0x80;
    // Pure ASCII reads the same in both encodings, so it skips the UTF-8 attempt.
    if (multiByte) {
        // Stateless makes a sequence cut off at the end count as an error rather than wait for
        // more input.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = utf8.decode(QByteArrayView(reinterpret_cast<const char*>(bytes.data()),
                                                        static_cast<qsizetype>(bytes.size())));
        if (!utf8.hasError())
            return text;
    }
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (std::uint8_t b : bytes)
        text.append(Cp1251ToChar(b));
    return text;
}

QString LastNameComponent(const QString& storedName)
{
    // With no separator, cut stays -1 and the whole name is returned. A name that ends in a
    // separator gives an empty one, which SafeOutputName refuses.
    qsizetype cut = -1;
    for (qsizetype i = 0; i < storedName.size(); ++i) {
        const QChar c = storedName.at(i);
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':'))
            cut = i;
    }
    return storedName.mid(cut + 1);
}

namespace {

// C0 and C1 controls and DEL. C1 ones drive terminals too (U+009B starts a control sequence,
// U+0085 breaks a line), and Windows-1251's unassigned 0x98 reads as U+0098.
bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }
bool IsControlChar(QChar c) { return IsControl(c.unicode()); }

// Characters that show nothing or turn the text around them: format characters (U+200B,
// U+202E...), line and paragraph separators.
bool IsInvisible(char32_t c)
{
    const QChar::Category category = QChar::category(c);
    return category == QChar::Other_Format || category == QChar::Separator_Line ||
           category == QChar::Separator_Paragraph;
}

}  // namespace

QString SafeOutputName(const QString& storedName)
{
    const QString name = LastNameComponent(storedName);
    // Cutting at separators does not remove dot names: "a/.." still leaves "..", so they are
    // refused here.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ||
        std::any_of(name.begin(), name.end(), IsControlChar))
        throw CoreError(CoreErrorKind::UnsafeName, QCoreApplication::translate("StoredName", "В упакованном файле записано недопустимое имя файла \"%1\". "
                                                                                  "Файл не распакован.")
                            .arg(PrintableName(storedName))
                            .toStdString());
    return name;
}

QString PrintableName(const QString& name)
{
    QString shown;
    shown.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        char32_t point = c.unicode();
        // A pair is judged as one code point, because its halves alone would not show that U+E0001
        // is a format character.
        const bool pair = c.isHighSurrogate() && i + 1 < name.size() && name.at(i + 1).isLowSurrogate();
        if (pair)
            point = QChar::surrogateToUcs4(c, name.at(i + 1));
        const int kept = pair ? -1 : KeptByteOf(c);
        // A kept byte is judged by its Windows-1251 character, so U+F798 becomes U+0098 and is
        // shown as \x98.
        if (kept >= 0)
            point = Cp1251ToChar(static_cast<std::uint8_t>(kept)).unicode();
        if (IsControl(point))
            shown += QStringLiteral("\\x%1").arg(static_cast<uint>(point), 2, 16, QLatin1Char('0'));
        else if (IsInvisible(point))
            shown += QStringLiteral("\\u{%1}").arg(static_cast<uint>(point), 4, 16, QLatin1Char('0'));
        else if (kept >= 0)
            shown += QChar(static_cast<char16_t>(point));
        else
            shown += pair ? name.mid(i, 2) : QString(c);
        if (pair)
            ++i;
    }
    return shown;
}
