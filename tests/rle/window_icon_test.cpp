// rle's window shows the picture that is installed as its desktop icon.
#include "rle/ui/main_form.h"
#include "tests/support/icon_picture.h"

#include <gtest/gtest.h>

TEST(RleWindowIconTest, IsThePictureInstalledForTheDesktopMenu)
{
    TMainForm form;
    ExpectIconShowsSvg(form.windowIcon(), QStringLiteral(RLE_ICON_FILE));
}
