#pragma once
// How the teaching views write the bytes of a text, the same in the code tree, the steps and
// the LZW dictionary.
//
// A control byte (below 32) has no picture in the fonts at hand, and a line feed would break
// the line it stands in; DEL, the unassigned 0x98, the no-break space and the soft hyphen
// print as nothing. Such a byte is written by its number in angle quotes: "‹13›", a line
// break "‹13›‹10›".

#include <QString>
#include <QStringView>
#include <cstdint>
#include <string_view>

// Whether b is written by its number.
bool HasNoPicture(std::uint8_t b);

// "‹13›": b by its number.
QString ByteNumberText(std::uint8_t b);

// A byte as the steps write it: its Windows-1251 character, a space as "␣", a byte without a
// picture by its number.
QString ShownByte(std::uint8_t b);
QString ShownBytes(std::string_view bytes);

// Text of Windows-1251 characters (one a byte) with each control byte (below 32) written by its
// number; every other character stays as it is, so that columns of a list keep their places.
QString ShownControlBytes(QStringView text);
