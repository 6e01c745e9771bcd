#pragma once
// The pictures of rle's speed buttons and its window icon, drawn in code so that the
// program needs no image plugin and looks the same on every platform.

#include <QIcon>

enum class TButtonPicture {
    PackText,    // an arrow to the right: the text goes into the packed bytes
    UnpackText,  // an arrow to the left: the packed bytes go back into the text
    Help,        // a question mark
    PackFile,    // a page pressed into a small box
    UnpackFile,  // a page coming out of a small box
    Binary,      // "01"
    Hex,         // "A", a hexadecimal digit
    Program,     // the window's icon
};

QIcon DrawnIcon(TButtonPicture picture);
