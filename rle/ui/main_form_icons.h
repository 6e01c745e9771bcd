#pragma once
// The pictures of rle's speed buttons and its window icon. Each is an SVG file in
// rle/ui/icons, compiled into the program; the window icon is the same file the desktop menu
// shows, so window, task bar and menu show one picture.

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

// The icon of picture, crisp at any size. Works in any program that links rle_ui: the
// pictures come with the library, not with the executable.
QIcon DrawnIcon(TButtonPicture picture);
