#include "common/core/core_error.h"
#include "common/text/stored_name.h"

#include <gtest/gtest.h>

using Bytes = std::vector<std::uint8_t>;

TEST(StoredName, StoresWindows1251WhenPossibleElseUtf8)
{
    EXPECT_EQ(StoredNameBytes(QStringLiteral("a.txt")), (Bytes{'a', '.', 't', 'x', 't'}));
    EXPECT_EQ(StoredNameBytes(QStringLiteral("Я.txt")), (Bytes{0xDF, '.', 't', 'x', 't'}));
    EXPECT_EQ(StoredNameBytes(QStringLiteral("ä")), (Bytes{0xC3, 0xA4}));

    for (const QString& name : {QStringLiteral("a.txt"), QStringLiteral("отчёт.doc"), QStringLiteral("Zürich 東京.txt")})
        EXPECT_EQ(StoredNameText(StoredNameBytes(name)), name);
    // Windows-1251 bytes that happen to look like no valid UTF-8 stay Windows-1251.
    EXPECT_EQ(StoredNameText(Bytes{0xCF, 0xF0}), QStringLiteral("Пр"));
}

TEST(StoredName, OnlyTheLastComponentIsUsed)
{
    const std::pair<QString, QString> cases[] = {
        {"a.txt", "a.txt"},         {"dir/a.txt", "a.txt"},   {"C:\\dir\\a.txt", "a.txt"},
        {"c:a.txt", "a.txt"},       {"../../etc/x", "x"},     {"dir/", ""},
    };
    for (const auto& [stored, last] : cases)
        EXPECT_EQ(LastNameComponent(stored), last) << stored.toStdString();

    for (const QString& bad : {QString(), QStringLiteral("."), QStringLiteral(".."), QStringLiteral("dir/..")})
        EXPECT_THROW(SafeOutputName(bad), CoreError) << bad.toStdString();
    EXPECT_EQ(SafeOutputName(QStringLiteral("x/..a")), QStringLiteral("..a"));
}
