// The name proposed for a packed file and the check of names stored in headers.
#include "huffman/core/file_names.h"
#include "huffman/core/prefix_state.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Each row is one independent call: PackedFileName gets the source path and method, and its result
// must equal the expected text byte for byte.
struct NameCase {
    const char* source;
    std::uint8_t method;
    const char* expected;
};

TEST(PackedFileName, FollowsTheExtensionRules)
{
    // A name already ending in the method's own extension gets a higher number, not a second
    // extension. No number counts as 1, so a.huf gives a.huf2, and huf007 reads as 7 and gives
    // huf8. A tail that is no plain 32-bit number (x, -3, 1x) also gives 2. The largest signed
    // value still goes up by one, so the sum needs a wider type. Matching is case-sensitive: a.HUF
    // gains .huf.
    const NameCase cases[] = {
        {"report.doc", kMethodHuffman, "report.doc.huf"},
        {"report.doc", kMethodShannonFano, "report.doc.shf"},
        {"report.doc", kMethodLZW, "report.doc.lzw"},
        {"/home/pupil/work/report.doc", kMethodHuffman, "/home/pupil/work/report.doc.huf"},
        {"data", kMethodHuffman, "data.huf"},
        {"data.txt", kMethodHuffman, "data.txt.huf"},
        {"a.huf", kMethodHuffman, "a.huf2"},
        {"a.huf2", kMethodHuffman, "a.huf3"},
        {"a.huf9", kMethodHuffman, "a.huf10"},
        {"a.huf0", kMethodHuffman, "a.huf1"},
        {"a.huf007", kMethodHuffman, "a.huf8"},
        {"a.hufx", kMethodHuffman, "a.huf2"},
        {"a.huf-3", kMethodHuffman, "a.huf2"},
        {"a.huf1x", kMethodHuffman, "a.huf2"},
        {"a.huf99999999999", kMethodHuffman, "a.huf2"}, // no 32-bit number
        {"a.huf2147483647", kMethodHuffman, "a.huf2147483648"},
        {"a.HUF", kMethodHuffman, "a.HUF.huf"},
        {"a.huf", kMethodLZW, "a.huf.lzw"},
        {"a.huf", kMethodShannonFano, "a.huf.shf"},
        {"a.shf", kMethodShannonFano, "a.shf2"},
        {"a.lzw5", kMethodLZW, "a.lzw6"},
        {"a.hu", kMethodHuffman, "a.hu.huf"},
        {"a.", kMethodHuffman, "a..huf"},
        {"archive.tar.huf", kMethodHuffman, "archive.tar.huf2"},
        // Only the last path component carries the extension.
        {"/tmp/x.huf/data", kMethodHuffman, "/tmp/x.huf/data.huf"},
        {"dir.huf/a.huf4", kMethodHuffman, "dir.huf/a.huf5"},
        // Non-ASCII names pass through as bytes.
        {"/tmp/отчёт.huf", kMethodHuffman, "/tmp/отчёт.huf2"},
        {"/tmp/отчёт", kMethodLZW, "/tmp/отчёт.lzw"},
    };
    // The method is cast to int because a uint8_t would print as a character.
    for (const NameCase& c : cases)
        EXPECT_EQ(PackedFileName(c.source, c.method), c.expected) << c.source << " method " << int(c.method);
}

TEST(PackedFileName, MethodExtensions)
{
    EXPECT_EQ(MethodExtension(kMethodHuffman), ".huf");
    EXPECT_EQ(MethodExtension(kMethodShannonFano), ".shf");
    EXPECT_EQ(MethodExtension(kMethodLZW), ".lzw");
}

TEST(StoredName, OnlyNamesAHeaderCanHoldAreStorable)
{
    struct Case {
        // Bytes rather than a C string, so that a name can hold a zero in its middle.
        std::vector<std::uint8_t> name;
        bool storable;
    };
    // The limits are 1 and 255 bytes. A zero byte anywhere refuses the name, while bytes above
    // 0x7F are allowed.
    const Case cases[] = {
        {{'a'}, true},
        {std::vector<std::uint8_t>(255, 'n'), true},
        {std::vector<std::uint8_t>(256, 'n'), false},
        {{}, false},
        {{'a', 0, 'b'}, false},
        {{0xE0, 0xE1}, true}, // Windows-1251 letters
    };
    // Every row has a different length, so the size alone identifies a failing one.
    for (const Case& c : cases)
        EXPECT_EQ(IsStorableName(c.name), c.storable) << c.name.size() << " bytes";
}

} // namespace
