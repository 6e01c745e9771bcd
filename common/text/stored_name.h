#pragma once
// File names stored in the headers of packed files.

#include <QString>
#include <cstdint>
#include <span>
#include <vector>

// The bytes to store for a bare file name: its Windows-1251 bytes when every character is
// representable (files stay readable by the original programs), else its UTF-8 bytes, so
// that no name is lost.
std::vector<std::uint8_t> StoredNameBytes(const QString& bareName);

// A stored name read back: UTF-8 when the bytes are valid UTF-8 holding at least one
// multi-byte sequence, else Windows-1251.
QString StoredNameText(std::span<const std::uint8_t> bytes);

// The part of a stored name after its last "/", "\" or ":", so that a packed file can
// never write outside the folder it is unpacked into.
QString LastNameComponent(const QString& storedName);

// LastNameComponent, refused with CoreError when the result is empty, "." or "..", or holds
// a control character (below U+0020, U+007F to U+009F): such a name leaves nothing safe to
// write under, or one that no listing or terminal shows as it is.
QString SafeOutputName(const QString& storedName);

// name as messages show it: each control character (below U+0020, U+007F to U+009F) written
// as \xNN and each invisible or direction-changing one (Unicode's format characters, line and
// paragraph separators: U+200B, U+202E, U+2028...) as \u{XXXX}, so that a name can neither
// break a message's lines, drive the terminal nor hide or turn round part of itself; and each
// byte kept from a name that is not UTF-8 on disk (local_name.h) as its Windows-1251 letter.
QString PrintableName(const QString& name);
