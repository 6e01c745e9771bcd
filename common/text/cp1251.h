#pragma once
// The bridge between what a memo shows (QString) and the Windows-1251 bytes the coders see.
//
// All 256 byte values map to a character and back (0x98, which the code page leaves
// unassigned, maps to U+0098), so unpacking any bytes and packing the text again gives the
// same bytes, except for line breaks and the first 0 byte, which are rules of a memo.

#include <QString>
#include <cstdint>
#include <span>
#include <vector>

// The character that byte b stands for.
QChar Cp1251ToChar(std::uint8_t b);

// The byte of character c, or -1 when Windows-1251 cannot hold it.
int CharToCp1251(char16_t c);

// Every character that Windows-1251 cannot hold becomes "?" (a surrogate pair, one
// character to the user, becomes one "?"). Line-break characters pass unchanged.
QString ToCp1251Repertoire(const QString& text);

// Memo text to bytes: one byte per character, every line break (LF, CR LF, lone CR, or
// Qt's paragraph and line separators) as CR LF, nothing added at the end; characters
// outside the code page become "?".
std::vector<std::uint8_t> MemoTextToBytes(const QString& text);

// Bytes to memo text: the text ends at the first 0 byte; CR LF, lone CR and lone LF each
// become one line break ("\n").
QString BytesToMemoText(std::span<const std::uint8_t> bytes);

