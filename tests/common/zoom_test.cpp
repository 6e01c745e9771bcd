// The zoom's pure rules: whether a window fits the screen at a step (its least size scaled
// and rounded as the windows are), and which key presses ask for a step, on any platform and,
// by the key's X11 codes, under layouts that give the key another symbol.
#include "common/ui/zoom.h"

#include <QKeyEvent>
#include <gtest/gtest.h>

namespace {

TEST(ZoomFits, TheLeastSizeScaledAndRoundedAgainstTheAvailableArea)
{
    struct Case {
        QSize designedLeast;
        int percent;
        QSize available;
        bool fits;
    };
    const Case cases[] = {
        {{640, 480}, 100, {640, 480}, true},    // exactly the area
        {{640, 480}, 100, {639, 480}, false},   // a pixel too wide
        {{640, 480}, 100, {640, 479}, false},   // a pixel too high
        {{640, 480}, 150, {1272, 746}, true},   // 960 x 720 on 1280 x 800 less a frame
        {{640, 480}, 200, {1272, 746}, false},  // 1280 x 960: too high
        {{700, 300}, 200, {1272, 746}, false},  // 1400 x 600: too wide only
        {{636, 373}, 200, {1272, 746}, true},   // to the pixel at 200 %
        {{641, 401}, 125, {801, 501}, true},    // 801.25 x 501.25 round down
        {{642, 402}, 125, {802, 502}, false},   // 802.5 x 502.5 round up
        {{0, 0}, 200, {0, 0}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZoomFits(c.designedLeast, c.percent, c.available), c.fits)
            << c.designedLeast.width() << " x " << c.designedLeast.height() << " at " << c.percent << " % in "
            << c.available.width() << " x " << c.available.height();
}

TEST(ZoomKeyOf, ControlWithPlusMinusOrZeroByKeyOrByTheKeysX11Codes)
{
    struct Case {
        const char* what;
        int key;
        Qt::KeyboardModifiers modifiers;
        quint32 keysym;   // X11's, as xcb reports it
        quint32 keyCode;  // of the physical key on a pc105 keyboard
        bool x11Codes;
        int expected;
    };
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers ctrlKeypad = Qt::ControlModifier | Qt::KeypadModifier;
    const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    const Case cases[] = {
        {"Ctrl+=", Qt::Key_Equal, ctrl, 0x3d, 21, true, 1},
        {"Ctrl+= elsewhere", Qt::Key_Equal, ctrl, 0, 0, false, 1},
        {"Ctrl++ (Shift and =)", Qt::Key_Plus, ctrlShift, 0x2b, 21, true, 1},
        {"Ctrl+keypad +", Qt::Key_Plus, ctrlKeypad, 0xffab, 86, true, 1},
        {"Ctrl+keypad + elsewhere", Qt::Key_Plus, ctrlKeypad, 0, 0, false, 1},
        {"Ctrl+-", Qt::Key_Minus, ctrl, 0x2d, 20, true, -1},
        {"Ctrl+keypad -", Qt::Key_Minus, ctrlKeypad, 0xffad, 82, true, -1},
        {"Ctrl+0", Qt::Key_0, ctrl, 0x30, 19, true, 0},
        {"Ctrl+keypad 0", Qt::Key_0, ctrlKeypad, 0xffb0, 90, true, 0},
        {"Ctrl+0 elsewhere", Qt::Key_0, ctrl, 0, 0, false, 0},
        // The switch of layouts (a group modifier) changes nothing.
        {"Ctrl+= while switching layouts", Qt::Key_Equal, ctrl | Qt::GroupSwitchModifier, 0x3d, 21, true, 1},
        // A layout whose = key gives another symbol: the key code tells the key.
        {"Ctrl and the = key as a dead accent", Qt::Key_Dead_Acute, ctrl, 0xfe51, 21, true, 1},
        {"Ctrl and the - key as ß", Qt::Key_ssharp, ctrl, 0xdf, 20, true, -1},
        {"Ctrl and the 0 key as à", Qt::Key_Agrave, ctrl, 0xe0, 19, true, 0},
        {"the = key as a dead accent elsewhere", Qt::Key_Dead_Acute, ctrl, 0xfe51, 21, false, kNoZoomKey},
        // A layout that puts + on another key: the keysym tells the symbol.
        {"Ctrl and + on another key", Qt::Key_unknown, ctrl, 0x2b, 35, true, 1},
        // Not zoom keys.
        {"= typed", Qt::Key_Equal, Qt::NoModifier, 0x3d, 21, true, kNoZoomKey},
        {"keypad + typed", Qt::Key_Plus, Qt::KeypadModifier, 0xffab, 86, true, kNoZoomKey},
        {"Ctrl+Alt+=", Qt::Key_Equal, ctrl | Qt::AltModifier, 0x3d, 21, true, kNoZoomKey},
        {"Ctrl+Meta+-", Qt::Key_Minus, ctrl | Qt::MetaModifier, 0x2d, 20, true, kNoZoomKey},
        {"Alt+0", Qt::Key_0, Qt::AltModifier, 0x30, 19, true, kNoZoomKey},
        {"Ctrl+1", Qt::Key_1, ctrl, 0x31, 10, true, kNoZoomKey},
        {"Ctrl+9", Qt::Key_9, ctrl, 0x39, 18, true, kNoZoomKey},
        {"Ctrl+A", Qt::Key_A, ctrl, 0x61, 38, true, kNoZoomKey},
        {"Ctrl and the A key under the Russian layout", 0x424, ctrl, 0x6c6, 38, true, kNoZoomKey},
        {"Ctrl+Backspace", Qt::Key_Backspace, ctrl, 0xff08, 22, true, kNoZoomKey},
    };
    for (const Case& c : cases) {
        const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers, c.keyCode, c.keysym, 0);
        EXPECT_EQ(ZoomKeyOf(&event, c.x11Codes), c.expected) << c.what;
    }
}

}  // namespace
