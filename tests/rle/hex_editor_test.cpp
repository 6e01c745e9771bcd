// The hex editor as a real widget, driven offscreen with QTest key clicks and mouse clicks.
#include "rle/ui/hex_editor.h"
#include "rle/ui/hex_layout.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Two blocks: 0x84 is 0x80 plus a count of 4, so 0x41 repeats four times, and 0x01 announces one
// literal byte, 0x42. The four bytes all differ, so a wrong insert, delete or caret move shows up
// in the compared data.
const Bytes kPacked = {0x84, 0x41, 0x01, 0x42};  // AAAAB packed

// One key press: either typed text (each character a key click) or a key with modifiers.
struct Key {
    // A non-null text selects the typed branch in Send, and key and mods are then ignored. With
    // null, the other two fields describe the press.
    const char* text = nullptr;
    Qt::Key key = Qt::Key_unknown;
    Qt::KeyboardModifiers mods = Qt::NoModifier;
};
// Sets the first member alone; key and mods keep their default initialisers, which Send does not
// look at for typed text.
Key Type(const char* text) { return {text}; }
Key Press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) { return {nullptr, key, mods}; }

// Plays the keys in list order straight into the editor. The text is read as Latin-1, so Cyrillic
// letters cannot go through here; the tests that need them build their own key events.
void Send(HexEditor& editor, const std::vector<Key>& keys)
{
    for (const Key& k : keys) {
        if (k.text)
            QTest::keyClicks(&editor, QString::fromLatin1(k.text));
        else
            QTest::keyClick(&editor, k.key, k.mods);
    }
}

// A visible editor holding the given bytes. The table tests build a new one for each case, so
// insert mode, undo history, caret and selection cannot leak from one case to the next.
struct Shown {
    HexEditor editor;
    Shown(const Bytes& bytes)
    {
        // Size and visibility come before the data, so that setData meets an editor that already
        // has a real viewport. 300 pixels of height also show the three lines of the twenty-byte
        // cases at once.
        editor.resize(400, 300);
        editor.show();
        editor.setData(bytes);
    }
};

// Looks for an exact match, so a flat background fill is found but a blended edge of a glyph is
// not. An image without pixels gives false, which means that a negative check proves something
// only together with a positive one on the same widget.
bool HasColor(const QImage& image, QColor color)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == color)
                return true;
    return false;
}

TEST(HexEditor, EditsByKeyboard)
{
    struct Case {
        const char* name;
        Bytes start;
        // May equal the size of start, which is the position past the last byte: the appending
        // case begins at 4 in four bytes, and the empty editor at 0.
        std::int64_t caret;
        std::vector<Key> keys;
        Bytes expected;
        // Tells a half-typed byte from a finished one. After "3" on 0x84 the byte is 0x34 and the
        // caret still stands at 0; after "86" it has moved on to 1.
        std::int64_t expectedCaret;
    };
    // Undo works in bytes, not digits: "1234" writes 0x12 and 0x34, and one Ctrl+Z restores 0x41
    // and puts the caret back at 1. After two undos and a redo the byte 0x12 is back, but the
    // caret stands at 0, on the byte redone. In insert mode the first digit makes the new byte, so
    // "5" at 2 gives 0x50 there and leaves the caret on it for the low half.
    const std::vector<Case> cases = {
        {"two digits overwrite the first byte", kPacked, 0, {Type("86")}, {0x86, 0x41, 0x01, 0x42}, 1},
        {"lower-case digits", kPacked, 1, {Type("ab")}, {0x84, 0xAB, 0x01, 0x42}, 2},
        {"one digit changes the high half only", kPacked, 0, {Type("3")}, {0x34, 0x41, 0x01, 0x42}, 0},
        {"typing past the end appends", kPacked, 4, {Type("FF")}, {0x84, 0x41, 0x01, 0x42, 0xFF}, 5},
        {"an empty editor takes a first byte", {}, 0, {Type("7A")}, {0x7A}, 1},
        {"insert mode puts a byte in", kPacked, 0, {Press(Qt::Key_Insert), Type("FF")},
         {0xFF, 0x84, 0x41, 0x01, 0x42}, 1},
        {"insert mode, first digit already inserts", kPacked, 2, {Press(Qt::Key_Insert), Type("5")},
         {0x84, 0x41, 0x50, 0x01, 0x42}, 2},
        {"backspace in insert mode deletes the byte before", kPacked, 2,
         {Press(Qt::Key_Insert), Press(Qt::Key_Backspace)}, {0x84, 0x01, 0x42}, 1},
        {"delete in insert mode deletes the caret byte", kPacked, 1, {Press(Qt::Key_Insert), Press(Qt::Key_Delete)},
         {0x84, 0x01, 0x42}, 1},
        {"delete in insert mode removes the selection", kPacked, 1,
         {Press(Qt::Key_Insert), Press(Qt::Key_Right, Qt::ShiftModifier), Press(Qt::Key_Right, Qt::ShiftModifier),
          Press(Qt::Key_Delete)},
         {0x84, 0x42}, 1},
        {"backspace at the start changes nothing", kPacked, 0, {Press(Qt::Key_Insert), Press(Qt::Key_Backspace)},
         kPacked, 0},
        {"overwrite mode: backspace only steps back", kPacked, 2, {Press(Qt::Key_Backspace)}, kPacked, 1},
        {"overwrite mode: delete keeps the size", kPacked, 2, {Press(Qt::Key_Delete)}, kPacked, 2},
        {"insert twice is overwrite again", kPacked, 0, {Press(Qt::Key_Insert), Press(Qt::Key_Insert), Type("00")},
         {0x00, 0x41, 0x01, 0x42}, 1},
        {"undo takes back one typed byte", kPacked, 0, {Type("1234"), Press(Qt::Key_Z, Qt::ControlModifier)},
         {0x12, 0x41, 0x01, 0x42}, 1},
        {"undo, undo, redo", kPacked, 0,
         {Type("1234"), Press(Qt::Key_Z, Qt::ControlModifier), Press(Qt::Key_Z, Qt::ControlModifier),
          Press(Qt::Key_Y, Qt::ControlModifier)},
         {0x12, 0x41, 0x01, 0x42}, 0},
        {"undo of an inserted byte", kPacked, 1,
         {Press(Qt::Key_Insert), Type("EE"), Press(Qt::Key_Z, Qt::ControlModifier)}, kPacked, 1},
        {"non-digits do nothing in the hex column", kPacked, 0, {Type("xyz g")}, kPacked, 0},
        {"ctrl+a changes nothing by itself", kPacked, 0, {Press(Qt::Key_A, Qt::ControlModifier)}, kPacked, 0},
        {"moving after the first digit keeps its byte", kPacked, 0, {Type("9"), Press(Qt::Key_Right), Type("77")},
         {0x94, 0x77, 0x01, 0x42}, 2},
    };
    for (const Case& c : cases) {
        Shown shown(c.start);
        // Has to follow the loading of the data, because setData puts the caret back at 0.
        shown.editor.setCaretPosition(c.caret);
        Send(shown.editor, c.keys);
        // Content, size and caret are checked separately, so a failure tells a wrong edit from a
        // right edit that left the caret in the wrong place.
        EXPECT_EQ(shown.editor.data(), c.expected) << c.name;
        EXPECT_EQ(shown.editor.dataSize(), static_cast<std::int64_t>(c.expected.size())) << c.name;
        EXPECT_EQ(shown.editor.caretPosition(), c.expectedCaret) << c.name;
    }
}

// One typed character as the keyboard delivers it: the key code Qt gives a letter is its
// upper-case form, and an upper-case letter comes with Shift. Returns whether the editor took
// the key press (a key it leaves goes on to the window).
bool TypeChar(HexEditor& editor, QChar ch)
{
    // For ф (U+0444) this gives the code of Ф (U+0424), while the event's text below keeps the
    // character as typed. The editor thus sees the same key code for both cases of a letter.
    const auto key = static_cast<int>(ch.toUpper().unicode());
    const Qt::KeyboardModifiers mods = ch.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
    QKeyEvent press(QEvent::KeyPress, key, mods, QString(ch));
    QApplication::sendEvent(&editor, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, QString(ch));
    QApplication::sendEvent(&editor, &release);
    // The release is an event of its own, so sending it cannot alter the answer stored in the
    // press.
    return press.isAccepted();
}

// The hex column takes the hex digits, and under the Russian layout the letters that the keys
// A to F type there (Ф И С В У А), as the digits printed on those keys; any other letter
// types nothing, whether the editor inserts or overwrites.
TEST(HexEditor, TypesHexDigitsUnderLatinAndRussianLayouts)
{
    struct Case {
        char16_t typed;
        int digit;  // -1: types nothing
    };
    // Letters that look alike are different characters here: Latin c is U+0063 and Cyrillic с is
    // U+0441, yet both stand for 0xC. When adding a row, check which alphabet the letter was typed
    // in, since the table looks the same either way.
    const Case cases[] = {
        {u'0', 0x0}, {u'5', 0x5}, {u'9', 0x9},
        {u'a', 0xA}, {u'b', 0xB}, {u'c', 0xC}, {u'd', 0xD}, {u'e', 0xE}, {u'f', 0xF},
        {u'A', 0xA}, {u'B', 0xB}, {u'C', 0xC}, {u'D', 0xD}, {u'E', 0xE}, {u'F', 0xF},
        {u'ф', 0xA}, {u'и', 0xB}, {u'с', 0xC}, {u'в', 0xD}, {u'у', 0xE}, {u'а', 0xF},
        {u'Ф', 0xA}, {u'И', 0xB}, {u'С', 0xC}, {u'В', 0xD}, {u'У', 0xE}, {u'А', 0xF},
        // Not hex: Latin letters past F, Cyrillic letters of other keys (Е looks like E but
        // is the T key), punctuation.
        {u'g', -1}, {u'G', -1}, {u'x', -1}, {u'z', -1},
        {u'е', -1}, {u'Е', -1}, {u'б', -1}, {u'Б', -1}, {u'ж', -1}, {u'Ж', -1},
        {u'я', -1}, {u'ё', -1}, {u'Й', -1}, {u'ы', -1}, {u'.', -1}, {u' ', -1},
    };
    for (const Case& c : cases) {
        for (const bool insert : {false, true}) {
            const QChar typed(c.typed);
            SCOPED_TRACE(QStringLiteral("%1, %2").arg(typed, insert ? QStringLiteral("insert") : QStringLiteral("overwrite")).toStdString());
            Shown shown(kPacked);
            HexEditor& e = shown.editor;
            e.setInsertMode(insert);
            // Byte 1 has neighbours on both sides, so an edit that strays to the left or to the
            // right is caught as well.
            e.setCaretPosition(1);
            // The same character goes in twice to fill both halves of one byte. Each press is
            // judged separately, because the second one meets a half-typed byte and takes another
            // path than the first.
            const bool firstTaken = TypeChar(e, typed);
            const bool secondTaken = TypeChar(e, typed);

            // Starts from the unchanged data and caret, which is already the full expectation for
            // a character that types nothing.
            Bytes expected = kPacked;
            std::int64_t caret = 1;
            if (c.digit >= 0) {
                // Multiplying by 0x11 puts the digit into both halves: 0xA gives 0xAA. At caret 1
                // that makes 84 AA 41 01 42 in insert mode and 84 AA 01 42 in overwrite mode.
                const auto byte = static_cast<std::uint8_t>(c.digit * 0x11);
                if (insert)
                    expected.insert(expected.begin() + 1, byte);
                else
                    expected[1] = byte;
                caret = 2;
            }
            EXPECT_EQ(e.data(), expected);
            EXPECT_EQ(e.caretPosition(), caret);
            EXPECT_EQ(firstTaken, c.digit >= 0) << "a key that types nothing goes on to the window";
            EXPECT_EQ(secondTaken, c.digit >= 0);
            EXPECT_EQ(e.insertMode(), insert);
        }
    }

    // In the character column a Cyrillic letter is a character, not a digit: ф is F4.
    Shown shown(kPacked);
    // Rebuilds the line layout from the editor's own font and data size to find out where to
    // click. The points are right as long as the editor derives its layout from the same two
    // inputs.
    const HexLayout layout(QFontMetrics(shown.editor.font()), HexLayout::OffsetDigitsFor(shown.editor.dataSize()));
    QTest::mouseClick(shown.editor.viewport(), Qt::LeftButton, {},
                      QPoint(layout.textCell(0).center().x(), layout.lineHeight() / 2));
    // Stops here if the click missed the character column: in the hex column ф is the digit A, and
    // the check below would then fail for a misleading reason.
    ASSERT_TRUE(shown.editor.textColumnActive());
    TypeChar(shown.editor, QChar(u'ф'));
    // One press replaces the whole byte in this column, where the hex column would need two.
    EXPECT_EQ(shown.editor.data(), (Bytes{0xF4, 0x41, 0x01, 0x42}));
}

// The Insert key switches the mode and says so, once per switch; setting the mode it already
// has says nothing.
TEST(HexEditor, InsertKeySignalsTheModeItSwitchesTo)
{
    Shown shown(kPacked);
    HexEditor& e = shown.editor;
    // Five actions, three entries: the two key clicks report true and false, setInsertMode(false)
    // repeats the current mode and adds nothing, setInsertMode(true) adds true, and Shift+Insert
    // adds nothing.
    std::vector<bool> told;
    QObject::connect(&e, &HexEditor::insertModeChanged, [&](bool on) { told.push_back(on); });
    QTest::keyClick(&e, Qt::Key_Insert);
    QTest::keyClick(&e, Qt::Key_Insert);
    e.setInsertMode(false);
    e.setInsertMode(true);
    QTest::keyClick(&e, Qt::Key_Insert, Qt::ShiftModifier);  // Shift+Insert is not the switch
    EXPECT_EQ(told, (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(e.insertMode());
}

TEST(HexEditor, MovesAndSelectsByKeyboard)
{
    struct Case {
        const char* name;
        std::int64_t caret;
        std::vector<Key> keys;
        std::int64_t expectedCaret;
        // The lower end of the selection, whichever end the caret is at. Shift+Up from 10 leaves
        // the caret at 2 with start 2 and length 8, while two Shift+Right from 2 leave it at 4
        // with start 2. Without a selection the start equals the caret.
        std::int64_t selectionStart;
        std::int64_t selectionLength;
    };
    // 20 bytes: lines at 0, 8 and 16, the caret may stand at 20.
    const std::vector<Case> cases = {
        {"down a line", 3, {Press(Qt::Key_Down)}, 11, 11, 0},
        {"down from the last line stops at the end", 17, {Press(Qt::Key_Down)}, 20, 20, 0},
        {"up from the first line stays", 3, {Press(Qt::Key_Up)}, 3, 3, 0},
        {"left at the start stays", 0, {Press(Qt::Key_Left)}, 0, 0, 0},
        {"home and end of a line", 10, {Press(Qt::Key_End)}, 15, 15, 0},
        {"home", 10, {Press(Qt::Key_Home)}, 8, 8, 0},
        {"end of the short last line", 17, {Press(Qt::Key_End)}, 20, 20, 0},
        {"ctrl+end goes past the last byte", 3, {Press(Qt::Key_End, Qt::ControlModifier)}, 20, 20, 0},
        {"ctrl+home", 13, {Press(Qt::Key_Home, Qt::ControlModifier)}, 0, 0, 0},
        {"shift+right selects", 2, {Press(Qt::Key_Right, Qt::ShiftModifier), Press(Qt::Key_Right, Qt::ShiftModifier)},
         4, 2, 2},
        {"shift+up selects backwards", 10, {Press(Qt::Key_Up, Qt::ShiftModifier)}, 2, 2, 8},
        {"a plain move drops the selection", 2,
         {Press(Qt::Key_Right, Qt::ShiftModifier), Press(Qt::Key_Right)}, 4, 4, 0},
        {"page down stays within the data", 3, {Press(Qt::Key_PageDown)}, 20, 20, 0},
        {"shift+ctrl+end selects to the end", 5, {Press(Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier)}, 20, 5,
         15},
    };
    // Two full lines of 8 and a short one of 4. That short line is what makes clamping visible:
    // Down from 17 would reach 25 and has to stop at 20.
    Bytes twenty(20);
    for (int i = 0; i < 20; ++i)
        twenty[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    for (const Case& c : cases) {
        Shown shown(twenty);
        shown.editor.setCaretPosition(c.caret);
        Send(shown.editor, c.keys);
        EXPECT_EQ(shown.editor.caretPosition(), c.expectedCaret) << c.name;
        EXPECT_EQ(shown.editor.selectionStart(), c.selectionStart) << c.name;
        EXPECT_EQ(shown.editor.selectionLength(), c.selectionLength) << c.name;
        // Moving and selecting must leave the bytes alone, so the data is compared after each case
        // too.
        EXPECT_EQ(shown.editor.data(), twenty) << c.name;
    }
}

TEST(HexEditor, UndoRedoAndChangeMarks)
{
    Shown shown(kPacked);
    HexEditor& e = shown.editor;
    // Two digits but one undo step: the single Ctrl+Z below brings back all of 0x84.
    QTest::keyClicks(&e, "86");
    EXPECT_TRUE(e.isModified());
    EXPECT_TRUE(e.isChanged(0));
    EXPECT_FALSE(e.isChanged(1));
    // Taken before the undo, so that the same yellow can be looked for afterwards and found
    // missing. That pair of checks ties the colour to the change mark.
    const QImage edited = e.grab().toImage();
    EXPECT_TRUE(HasColor(edited, QColor(255, 255, 168))) << "a changed byte shows on pale yellow";
    EXPECT_TRUE(HasColor(edited, QColor(128, 0, 0))) << "the caret byte shows on maroon";

    QTest::keyClick(&e, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(e.data(), kPacked);
    EXPECT_FALSE(e.isModified()) << "undo takes the mark away";
    EXPECT_FALSE(HasColor(e.grab().toImage(), QColor(255, 255, 168)));
    QTest::keyClick(&e, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(e.data(), (Bytes{0x86, 0x41, 0x01, 0x42}));
    EXPECT_TRUE(e.isChanged(0));
    QTest::keyClick(&e, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);  // nothing left to redo
    EXPECT_EQ(e.data(), (Bytes{0x86, 0x41, 0x01, 0x42}));

    // Loading starts afresh: the marks, the undo history and the caret are all reset, so Ctrl+Z
    // cannot bring bytes of the earlier data into the new.
    e.setData(kPacked);
    EXPECT_FALSE(e.isModified());
    EXPECT_FALSE(e.canUndo());
    EXPECT_EQ(e.caretPosition(), 0);
}

// The focus frame is a dotted line along the viewport's edge, drawn only with focus.
TEST(HexEditor, FocusFrameOnlyWithFocus)
{
    Shown shown(kPacked);
    HexEditor& e = shown.editor;
    // A second window to take the focus away; the editor is a window by itself and has no sibling
    // to hand it to.
    QWidget other;
    other.show();
    // Examines the last pixel column of the viewport. One pixel of the text colour is enough,
    // since a dotted line leaves gaps. Grabbing the viewport and not the editor keeps the scroll
    // bar and the widget's own border out of the picture.
    const auto rightEdgeHasFrame = [&e] {
        const QImage image = e.viewport()->grab().toImage();
        const QColor frame = e.palette().color(QPalette::WindowText);
        for (int y = 0; y < image.height(); ++y)
            if (image.pixelColor(image.width() - 1, y) == frame)
                return true;
        return false;
    };
    // Activation comes first, because a widget reports focus only while its window is the active
    // one.
    QApplication::setActiveWindow(&e);
    e.setFocus();
    ASSERT_TRUE(e.hasFocus());
    EXPECT_TRUE(rightEdgeHasFrame());
    QApplication::setActiveWindow(&other);
    other.setFocus();
    // Without this guard the check below could fail merely because the focus had not moved.
    ASSERT_FALSE(e.hasFocus());
    EXPECT_FALSE(rightEdgeHasFrame());
}

TEST(HexEditor, AppendBytesIsOneStepAndSelectsThem)
{
    Shown shown(kPacked);
    HexEditor& e = shown.editor;
    int changes = 0;
    QObject::connect(&e, &HexEditor::dataChanged, [&changes] { ++changes; });
    e.setCaretPosition(1);
    const Bytes ff = {0xFF, 0xFF, 0xFF};
    e.appendBytes(ff);
    EXPECT_EQ(e.data(), (Bytes{0x84, 0x41, 0x01, 0x42, 0xFF, 0xFF, 0xFF}));
    // The caret goes to the first appended byte, not behind the last: four old bytes give caret 4
    // and a selection of 4 to 6.
    EXPECT_EQ(e.caretPosition(), 4);
    EXPECT_EQ(e.selectionStart(), 4);
    EXPECT_EQ(e.selectionLength(), 3);
    EXPECT_EQ(e.selectionAsHexText(), QStringLiteral("FF FF FF"));
    // Checks both ends of the new range and the old last byte, so a mark range off by one on
    // either side is noticed.
    EXPECT_TRUE(e.isChanged(4) && e.isChanged(6) && !e.isChanged(3));
    EXPECT_EQ(changes, 1);

    QTest::keyClick(&e, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("FF FF FF"));

    e.undo();
    EXPECT_EQ(e.data(), kPacked);
    EXPECT_FALSE(e.isModified());

    // Appending to an editor that was neither shown nor filled: the first new byte has index 0, so
    // caret and selection start there.
    HexEditor empty;
    const Bytes one = {0xFF};
    empty.appendBytes(one);
    EXPECT_EQ(empty.data(), one);
    EXPECT_EQ(empty.caretPosition(), 0);
    EXPECT_EQ(empty.selectionLength(), 1);
}

TEST(HexEditor, KeyDownComesBeforeOwnHandlingAndKeyUpOnRelease)
{
    Shown shown(kPacked);
    HexEditor& e = shown.editor;
    // Insert mode makes the order measurable. The digit grows the data from 4 to 5 bytes, so a
    // handler that sees 4 ran before the edit; in overwrite mode the size would be 4 both times.
    e.setInsertMode(true);
    std::vector<std::int64_t> sizesSeenAtKeyDown;
    std::vector<int> keysDown, keysUp;
    QObject::connect(&e, &HexEditor::keyDown, [&](QKeyEvent* event) {
        sizesSeenAtKeyDown.push_back(e.dataSize());
        keysDown.push_back(event->key());
    });
    QObject::connect(&e, &HexEditor::keyUp, [&](QKeyEvent* event) { keysUp.push_back(event->key()); });

    QTest::keyClick(&e, Qt::Key_5);
    EXPECT_EQ(sizesSeenAtKeyDown, (std::vector<std::int64_t>{4}));
    EXPECT_EQ(e.dataSize(), 5);

    // Ctrl+A is the window's business: it arrives with Ctrl and is not used here.
    QKeyEvent ctrlA(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"));
    // Sent by hand, because the test needs the event's accepted flag afterwards. No release
    // follows it, which is why Key_A is missing from keysUp below.
    QApplication::sendEvent(&e, &ctrlA);
    EXPECT_FALSE(ctrlA.isAccepted());
    EXPECT_EQ(keysDown.back(), Qt::Key_A);
    EXPECT_EQ(e.dataSize(), 5);
    QTest::keyClick(&e, Qt::Key_F4);
    EXPECT_EQ(keysDown, (std::vector<int>{Qt::Key_5, Qt::Key_A, Qt::Key_F4}));
    EXPECT_EQ(keysUp, (std::vector<int>{Qt::Key_5, Qt::Key_F4}));

    // The window appending from its key-down handler: the editor then keeps the new bytes.
    QObject::connect(&e, &HexEditor::keyDown, [&](QKeyEvent* event) {
        // This handler joins the one connected earlier, and both run for each press. It changes
        // the data while the editor is still in the middle of its key handling, so two presses
        // must take the size from 5 to 7 with nothing lost.
        if (event->key() == Qt::Key_A && event->modifiers() == Qt::ControlModifier) {
            const Bytes ff = {0xFF};
            e.appendBytes(ff);
        }
    });
    QTest::keyClick(&e, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&e, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(e.dataSize(), 7);
    EXPECT_EQ(e.data().back(), 0xFF);
}

TEST(HexEditor, MouseSelectsAndTypesInTheCharacterColumn)
{
    Shown shown(kPacked);
    HexEditor& e = shown.editor;
    const HexLayout layout(QFontMetrics(e.font()), HexLayout::OffsetDigitsFor(e.dataSize()));
    const int y = layout.lineHeight() / 2;

    QTest::mouseClick(e.viewport(), Qt::LeftButton, {}, QPoint(layout.hexCell(2).center().x(), y));
    EXPECT_EQ(e.caretPosition(), 2);
    EXPECT_FALSE(e.textColumnActive());

    QTest::mousePress(e.viewport(), Qt::LeftButton, {}, QPoint(layout.hexCell(1).center().x(), y));
    QTest::mouseMove(e.viewport(), QPoint(layout.hexCell(3).center().x(), y));
    QTest::mouseRelease(e.viewport(), Qt::LeftButton, {}, QPoint(layout.hexCell(3).center().x(), y));
    EXPECT_EQ(e.selectionStart(), 1);
    // The byte under the pointer at release belongs to the selection: dragging from 1 to 3 takes
    // three bytes, not two.
    EXPECT_EQ(e.selectionLength(), 3);
    EXPECT_EQ(e.selectionAsHexText(), QStringLiteral("41 01 42"));

    QTest::mouseClick(e.viewport(), Qt::LeftButton, {}, QPoint(layout.textCell(1).center().x(), y));
    EXPECT_EQ(e.caretPosition(), 1);
    EXPECT_TRUE(e.textColumnActive());
    QTest::keyClicks(&e, "Z");
    // A Cyrillic letter, one key event at a time: "Ж" is 0xC6 in Windows-1251.
    QTest::sendKeyEvent(QTest::Click, &e, Qt::Key_unknown, QString(QChar(0x0416)), Qt::NoModifier);
    // Each character fills a whole byte and moves the caret by one: Z (0x5A) lands on byte 1 and Ж
    // on byte 2, which leaves the caret at 3.
    EXPECT_EQ(e.data(), (Bytes{0x84, 0x5A, 0xC6, 0x42}));
    EXPECT_EQ(e.caretPosition(), 3);
}

TEST(HexEditor, SixteenMebibytesOpenScrollAndPaint)
{
    Bytes big(16u << 20);
    // The cast keeps the low 8 bits. As 7 is odd, each stretch of 256 bytes holds all the byte
    // values, so painting meets each of them.
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<std::uint8_t>(i * 7);
    Shown shown({});
    HexEditor& e = shown.editor;
    e.setData(big);
    EXPECT_EQ(e.dataSize(), static_cast<std::int64_t>(big.size()));
    EXPECT_FALSE(e.grab().isNull());
    EXPECT_EQ(e.verticalScrollBar()->value(), 0);
    // The bar counts lines, not pixels: 16,777,216 bytes at 8 a line are 2,097,152 lines. The
    // maximum is lower by the lines that fit into the view, and 100 is a generous allowance for
    // those.
    EXPECT_GE(e.verticalScrollBar()->maximum(), (16 << 20) / 8 - 100);

    QTest::keyClick(&e, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(e.caretPosition(), e.dataSize());
    EXPECT_EQ(e.verticalScrollBar()->value(), e.verticalScrollBar()->maximum());
    // At the end of the data the first digit adds a byte even in overwrite mode and the second
    // completes it, so two digits make the size grow by one. The view is scrolled to the bottom,
    // so the new byte's yellow can be seen in the grab.
    QTest::keyClicks(&e, "AB");
    EXPECT_EQ(e.dataSize(), static_cast<std::int64_t>(big.size()) + 1);
    EXPECT_TRUE(HasColor(e.grab().toImage(), QColor(255, 255, 168)));
    EXPECT_EQ(e.data().back(), 0xAB);
    e.undo();
    EXPECT_EQ(e.dataSize(), static_cast<std::int64_t>(big.size()));
}

}  // namespace
