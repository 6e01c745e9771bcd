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
        const int b = kept >= 0 ? kept : CharToCp1251(c.unicode());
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
    if (multiByte) {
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
    qsizetype cut = -1;
    for (qsizetype i = 0; i < storedName.size(); ++i) {
        const QChar c = storedName.at(i);
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':'))
            cut = i;
    }
    return storedName.mid(cut + 1);
}

namespace {

bool IsControl(QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; }

}  // namespace

QString SafeOutputName(const QString& storedName)
{
    const QString name = LastNameComponent(storedName);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ||
        std::any_of(name.begin(), name.end(), IsControl))
        throw CoreError(CoreErrorKind::UnsafeName, QCoreApplication::translate("StoredName", "В упакованном файле записано недопустимое имя файла \"%1\". "
                                                                                  "Файл не распакован.")
                            .arg(PrintableName(storedName))
                            .toStdString());
    return name;
}

QString PrintableName(const QString& name)
{
    const auto plain = [](QChar c) { return !IsControl(c) && KeptByteOf(c) < 0; };
    if (std::all_of(name.begin(), name.end(), plain))
        return name;
    QString shown;
    for (const QChar c : name) {
        if (const int kept = KeptByteOf(c); kept >= 0)
            shown += Cp1251ToChar(static_cast<std::uint8_t>(kept));
        else if (IsControl(c))
            shown += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    return shown;
}
