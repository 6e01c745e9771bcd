#pragma once
// File names as the system holds them: bytes, mostly UTF-8, but a name written under another
// system (a Windows-1251 name copied from a school computer) is not valid UTF-8, and Qt's
// own decoding turns such bytes into U+FFFD, after which the file cannot be found. Here every
// byte that is not part of valid UTF-8 is kept in the text as one private-use character
// (U+F700 + the byte, U+F780..U+F7FF), so that the name goes back to exactly the bytes it
// came from. Messages show such a byte as its Windows-1251 letter (PrintableName).

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The text of a name's bytes: valid UTF-8 sequences as their characters, every other byte as
// its private-use character.
QString DecodeLocalName(QByteArrayView bytes);

// The bytes of a name made by DecodeLocalName (or any text): private-use characters back to
// their bytes, everything else as UTF-8.
QByteArray EncodeLocalName(const QString& name);

// For a kept byte: the byte, else -1.
int KeptByteOf(QChar c);
