/*
 * Checks how file names pass between QString, the bytes stored in a packed file, the name used for
 * output and the text shown in messages. StoredNameBytes and StoredNameText are tested as a pair,
 * since nothing beside the bytes tells the reader which encoding was used. SafeOutputName is
 * expected to judge what LastNameComponent leaves, while PrintableName only changes how a name
 * looks. DecodeLocalName and EncodeLocalName must return the exact bytes of a local name, even
 * when these are not UTF-8.
 */
#include "common/core/core_error.h"
#include "common/text/local_name.h"
#include "common/text/stored_name.h"

#include <gtest/gtest.h>

using Bytes = std::vector<std::uint8_t>;

TEST(StoredName, StoresWindows1251WhenPossibleElseUtf8)
{
    EXPECT_EQ(StoredNameBytes(QStringLiteral("a.txt")), (Bytes{'a', '.', 't', 'x', 't'}));
    // Я is the single byte DF in Windows-1251. The next name has ä, which Windows-1251 lacks, so
    // it is stored as the UTF-8 pair C3 A4.
    EXPECT_EQ(StoredNameBytes(QStringLiteral("Я.txt")), (Bytes{0xDF, '.', 't', 'x', 't'}));
    EXPECT_EQ(StoredNameBytes(QStringLiteral("ä")), (Bytes{0xC3, 0xA4}));

    for (const QString& name : {QStringLiteral("a.txt"), QStringLiteral("отчёт.doc"), QStringLiteral("Zürich 東京.txt")})
        EXPECT_EQ(StoredNameText(StoredNameBytes(name)), name);
    // Windows-1251 bytes that happen to look like no valid UTF-8 stay Windows-1251.
    EXPECT_EQ(StoredNameText(Bytes{0xCF, 0xF0}), QStringLiteral("Пр"));
}

TEST(StoredName, OnlyTheLastComponentIsUsed)
{
    // Both slashes and the drive colon end a prefix, so "c:a.txt" gives "a.txt" without any slash.
    // A trailing slash leaves an empty name.
    const std::pair<QString, QString> cases[] = {
        {"a.txt", "a.txt"},         {"dir/a.txt", "a.txt"},   {"C:\\dir\\a.txt", "a.txt"},
        {"c:a.txt", "a.txt"},       {"../../etc/x", "x"},     {"dir/", ""},
    };
    for (const auto& [stored, last] : cases)
        EXPECT_EQ(LastNameComponent(stored), last) << stored.toStdString();

    // Refused are an empty name, the two dot names, and control characters from both ranges: below
    // U+0020, and U+007F to U+009F. "dir/.." shows that the check applies after the folders are
    // cut off.
    for (const QString& bad : {QString(), QStringLiteral("."), QStringLiteral(".."), QStringLiteral("dir/.."),
                               QStringLiteral("a\x1b[2Jb"), QStringLiteral("line\nbreak"), QStringLiteral("tab\t"),
                               QStringLiteral("\x7f"), QStringLiteral("x/\x01"), QStringLiteral("csi\u009B2J"),
                               QStringLiteral("nel\u0085"), QStringLiteral("\u0098.txt"), QStringLiteral("\u009F")})
        EXPECT_THROW(SafeOutputName(bad), CoreError) << bad.toStdString();
    // Leading dots alone are no reason to refuse: only the exact names "." and ".." are.
    EXPECT_EQ(SafeOutputName(QStringLiteral("x/..a")), QStringLiteral("..a"));
}

TEST(StoredName, MessagesShowControlCharactersEscaped)
{
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("a.txt"), QStringLiteral("a.txt")},
        {QStringLiteral("отчёт\x1b[31m"), QStringLiteral("отчёт\\x1b[31m")},
        {QStringLiteral("a\r\nb\x7f"), QStringLiteral("a\\x0d\\x0ab\\x7f")},
        {QStringLiteral("\\x1b"), QStringLiteral("\\x1b")},  // already printable: as it is
        {QStringLiteral("a\u009B2Jb\u0085"), QStringLiteral("a\\x9b2Jb\\x85")},
        {QStringLiteral("gpj.\u202Eexe"), QStringLiteral("gpj.\\u{202e}exe")},
        {QStringLiteral("zero\u200Bwidth\u2028line\u2029"), QStringLiteral("zero\\u{200b}width\\u{2028}line\\u{2029}")},
        {QStringLiteral("tag\U000E0041"), QStringLiteral("tag\\u{e0041}")},        // a format character past U+FFFF
        {QStringLiteral("emoji\U0001F600"), QStringLiteral("emoji\U0001F600")},     // a visible one stays
        {QStringLiteral("с\u00A0пробелом"), QStringLiteral("с\u00A0пробелом")},     // a no-break space is visible
    };
    for (const auto& [name, shown] : cases)
        EXPECT_EQ(PrintableName(name), shown) << name.toStdString();
    try {
        // The error quotes the whole stored name, folder included, and escapes it, so that the
        // message itself sends no control bytes to a terminal.
        SafeOutputName(QStringLiteral("dir/\x1b]0;x\x07"));
        ADD_FAILURE() << "not refused";
    } catch (const CoreError& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("В упакованном файле записано недопустимое имя файла "
                                                              "\"dir/\\x1b]0;x\\x07\". Файл не распакован."));
    }
}

TEST(LocalName, NamesThatAreNotUtf8GoBackToTheirBytesAndShowAsWindows1251)
{
    // Decoding is mixed within one name: in D0 BF EF the first two bytes are valid UTF-8 for п,
    // while EF has no continuation and is read as Windows-1251, also п.
    const struct {
        QByteArray bytes;
        QString shown;  // as messages show it
    } cases[] = {
        {QByteArray("a.txt"), QStringLiteral("a.txt")},
        {QByteArray("\xd0\xbf\xd1\x80\xd0\xb8.txt"), QStringLiteral("при.txt")},  // UTF-8
        {QByteArray("\xef\xf0\xe8.txt"), QStringLiteral("при.txt")},              // Windows-1251
        {QByteArray("\xd0\xbf\xef.txt"), QStringLiteral("пп.txt")},               // both in one name
        {QByteArray("\xc0\xaf\xed\xa0\x80\xf4\x90\x80\x80"), QStringLiteral("АЇн\u00A0ЂфђЂЂ")},  // overlong, surrogate, past U+10FFFF
        {QByteArray("\xe2\x82"), QStringLiteral("в‚")},                            // cut short
        {QByteArray("a\x98\xad.txt"), QStringLiteral("a\\x98\\u{00ad}.txt")},          // unassigned, soft hyphen
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.toHex().toStdString());
        const QString name = DecodeLocalName(c.bytes);
        // Names that look alike in messages, such as the two forms of "при.txt", must still encode
        // back to different bytes, or the file on disk could not be found again.
        EXPECT_EQ(EncodeLocalName(name), c.bytes);
        EXPECT_EQ(PrintableName(name), c.shown);
    }
    // A Windows-1251 name is stored as the bytes it has on disk.
    EXPECT_EQ(StoredNameBytes(DecodeLocalName("\xef\xf0\xe8.txt")), (Bytes{0xEF, 0xF0, 0xE8, '.', 't', 'x', 't'}));
}
