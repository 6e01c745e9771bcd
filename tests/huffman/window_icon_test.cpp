// huffman's window shows the picture that is installed as its desktop icon.
#include "huffman/ui/main_form.h"
#include "tests/support/icon_picture.h"

#include <gtest/gtest.h>

TEST(HuffmanWindowIconTest, IsThePictureInstalledForTheDesktopMenu)
{
    TMainForm form;
    ExpectIconShowsSvg(form.windowIcon(), QStringLiteral(HUFFMAN_ICON_FILE));
}
