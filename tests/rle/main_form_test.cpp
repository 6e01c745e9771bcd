// rle's main window driven offscreen: controls are found by objectName, text is typed and
// buttons are clicked with QTest, and dialogs are answered by ScriptedDialogs.
#include "rle/ui/hex_editor.h"
#include "rle/ui/hex_layout.h"
#include "rle/ui/main_form.h"

#include "common/text/cp1251.h"
#include "common/ui/scripted_dialogs.h"
#include "common/ui/text_marks.h"
#include "common/ui/zq_hide_memo.h"
#include "common/version.h"
#include "rle/core/rle_coder.h"
#include "tests/support/shown_form.h"
#include "tests/support/layout_faults.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QScrollBar>
#include <QSplitter>
#include <QTextDocument>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Drives the main window through its own widgets and checks what a user would see. Text in the
// memo goes through PackBtn or F4 to the hex view, the code line and the two status lines;
// UnpackBtn or F5 takes the hex view's bytes back to the memo. The hex view holds the packed
// bytes: its edits reach the second status line at once, but the code line waits for a packing or
// a notation button. Events are delivered synchronously, so results are checked right after a
// click or key, while resizes and scroll ranges need the event loop first.
class MainFormTest : public ShownFormTest<TMainForm> {
protected:
    void TearDown() override
    {
        // The check is an EXPECT because an ASSERT would return here on failure and leave the base
        // class's teardown undone.
        EXPECT_TRUE(dialogs_.calls().empty()) << "no command of the window talks to the user here";
        ShownFormTest::TearDown();
    }

    // Looks a control up by class and objectName together, so a right name on a wrong class also
    // gives null. The failed EXPECT does not stop the test; callers that go on to use the pointer
    // in a loop assert it first.
    template <typename T>
    T* control(const char* name)
    {
        T* found = form_->findChild<T*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    QPlainTextEdit* memo() { return control<QPlainTextEdit>("Memo"); }
    // The memo's text as it holds it (toPlainText() would turn no-break spaces into spaces).
    QString memoText()
    {
        // The raw text keeps U+2029 between paragraphs, so each one is turned into "\n" to compare
        // with ordinary string literals.
        QString text = memo()->document()->toRawText();
        return text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    }
    TzqHideMemo* binMemo() { return control<TzqHideMemo>("BinMemo"); }
    HexEditor* hexEditor() { return control<HexEditor>("HexEditor"); }
    QString status1() { return control<QLabel>("StatusBar1")->text(); }
    QString status2() { return control<QLabel>("StatusBar2")->text(); }

    // The click is a full press and release in the middle of the button, handled before this
    // returns.
    void click(const char* button) { QTest::mouseClick(control<QToolButton>(button), Qt::LeftButton); }

    // Types text into the memo key by key; "\n" is the Return key.
    void type(const QString& text)
    {
        QWidget* target = memo();
        // The loop goes by UTF-16 units, so a character outside the basic plane would arrive as
        // two key events. Text with such characters has to be sent as one event of its own.
        for (const QChar ch : text) {
            // Return needs its real key code to start a new paragraph. The other characters travel
            // as the event's text with an unknown key, which lets Cyrillic letters be typed
            // without a key code for each.
            if (ch == QLatin1Char('\n'))
                QTest::keyClick(target, Qt::Key_Return);
            else
                QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        }
    }

    // Key events for the hex view or the memo are meant to go to the focused control, so the move
    // is verified. The ASSERT ends only this helper, not the test that called it.
    void focus(QWidget* widget)
    {
        widget->setFocus(Qt::OtherFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), widget);
    }

};

// Where a control sits: its nearest ancestor that is a named control, looking through the
// splitters, whose panes carry the docked panels.
QString ContainerOf(const QWidget* widget)
{
    // The walk starts at the parent, so a widget's own name is never the answer. For HexEditor it
    // passes the unnamed pane and Splitter2 and stops at RPanel.
    for (const QWidget* up = widget->parentWidget(); up != nullptr; up = up->parentWidget()) {
        if (up->objectName().isEmpty() || qobject_cast<const QSplitter*>(up) != nullptr)
            continue;
        return up->objectName();
    }
    // An empty result means no named ancestor was found; it equals none of the expected
    // containers, so such a control fails its row.
    return QString();
}

TEST_F(MainFormTest, ControlsNestAsDesigned)
{
    struct Row {
        const char* name;
        const char* className;
        const char* container;
    };
    // Each row gives a control, its class and the container ContainerOf should find. The order of
    // the rows has no effect on the check.
    const Row rows[] = {
        {"LPanel", "QFrame", "MainForm"},       {"Splitter1", "QSplitter", "MainForm"},
        {"RPanel", "QFrame", "MainForm"},       {"Panel3", "QFrame", "MainForm"},
        {"Label6", "QLabel", "Panel3"},         {"Panel9", "QFrame", "Panel3"},
        {"zqURLLabel2", "TzqURLLabel", "Panel9"},
        {"Panel2", "QFrame", "LPanel"},         {"OpenBtn1", "QToolButton", "Panel2"},
        {"Panel5", "QFrame", "LPanel"},         {"Label2", "QLabel", "Panel5"},
        {"Panel1", "QFrame", "LPanel"},         {"PackBtn", "QToolButton", "Panel1"},
        {"Memo", "QPlainTextEdit", "LPanel"},   {"StatusBar1", "QLabel", "LPanel"},
        {"Panel8", "QFrame", "RPanel"},         {"OpenBtn2", "QToolButton", "Panel8"},
        {"Panel6", "QFrame", "Panel8"},         {"HelpBtn", "QToolButton", "Panel6"},
        {"Panel11", "QFrame", "RPanel"},        {"Label4", "QLabel", "Panel11"},
        {"Panel7", "QFrame", "RPanel"},         {"UnpackBtn", "QToolButton", "Panel7"},
        {"HexEditor", "HexEditor", "RPanel"},   {"Splitter2", "QSplitter", "RPanel"},
        {"Panel4", "QFrame", "RPanel"},         {"Panel10", "QFrame", "Panel4"},
        {"BinBtn", "QToolButton", "Panel10"},   {"HexBtn", "QToolButton", "Panel10"},
        {"BinMemo", "TzqHideMemo", "Panel4"},   {"StatusBar2", "QLabel", "RPanel"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QWidget* widget = control<QWidget>(row.name);
        // Stops the test on a missing control, since the next lines call through the pointer.
        ASSERT_NE(widget, nullptr);
        // The class is compared by its meta-object name and a derived class passes as well, so
        // Memo may be a subclass of QPlainTextEdit.
        EXPECT_TRUE(widget->inherits(row.className));
        EXPECT_EQ(ContainerOf(widget), QLatin1String(row.container));
    }
    // The splitters part the panes they sit between.
    EXPECT_EQ(control<QSplitter>("Splitter1")->indexOf(control<QWidget>("LPanel")), 0);
    EXPECT_EQ(control<QSplitter>("Splitter1")->indexOf(control<QWidget>("RPanel")), 1);
    // indexOf gives -1 for a widget that is not itself a pane, so this also proves that Panel4 is
    // a direct child of the splitter.
    EXPECT_EQ(control<QSplitter>("Splitter2")->indexOf(control<QWidget>("Panel4")), 1);
    // The hex view lies deeper inside the first pane. isAncestorOf is false for a widget and
    // itself, so the pane has to be a separate widget around the view.
    EXPECT_TRUE(control<QSplitter>("Splitter2")->widget(0)->isAncestorOf(hexEditor()));
}

TEST_F(MainFormTest, CaptionsAndHints)
{
    struct Row {
        const char* name;
        QString caption;
        QString hint;
    };
    // Captions are compared exactly, including their leading and trailing spaces. The buttons with
    // an empty caption are told apart by icon and hint alone.
    const Row buttons[] = {
        {"OpenBtn1", QStringLiteral(" Сжать файл    "), QStringLiteral("Открыть файл для упаковки (F2)")},
        {"PackBtn", QString(), QStringLiteral("Упаковать текст (F4)")},
        {"OpenBtn2", QStringLiteral(" Распаковать файл   "), QStringLiteral("Открыть файл для распаковки (F3)")},
        {"HelpBtn", QString(), QStringLiteral("Справка")},
        {"UnpackBtn", QString(), QStringLiteral("Распаковать данные (F5)")},
        {"BinBtn", QString(), QStringLiteral("В двоичную систему")},
        {"HexBtn", QString(), QStringLiteral("В шестнадцатеричную систему")},
    };
    for (const Row& row : buttons) {
        SCOPED_TRACE(row.name);
        QToolButton* button = control<QToolButton>(row.name);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), row.caption);
        EXPECT_EQ(button->toolTip(), row.hint);
        EXPECT_FALSE(button->icon().isNull());
    }
    EXPECT_EQ(control<QLabel>("Label2")->text(), QStringLiteral("Сжать текст с помощью алгоритма RLE"));
    EXPECT_EQ(control<QLabel>("Label4")->text(), QStringLiteral("Распаковать данные с помощью алгоритма RLE"));
    EXPECT_FALSE(control<QLabel>("Label6")->text().isEmpty());
    EXPECT_EQ(control<QLabel>("zqURLLabel2")->toolTip(), QStringLiteral("Сайт автора"));
    EXPECT_EQ(form_->windowTitle(), QStringLiteral("Алгоритм сжатия RLE. Версия ") + QStringLiteral(ZQ_VERSION));
    // With an empty version string the title check above would pass without showing any version,
    // so that case is ruled out here.
    EXPECT_FALSE(QStringLiteral(ZQ_VERSION).isEmpty());
}

TEST_F(MainFormTest, StartsEmptyWithTheMemoFocusedAndHexNotation)
{
    // Typing right after the window opens must land in the memo. Several tests call type() without
    // moving the focus first and depend on this.
    EXPECT_EQ(QApplication::focusWidget(), memo());
    EXPECT_TRUE(memoText().isEmpty());
    EXPECT_FALSE(memo()->isReadOnly());
    EXPECT_TRUE(binMemo()->isReadOnly());
    EXPECT_TRUE(binMemo()->toPlainText().isEmpty());
    EXPECT_EQ(hexEditor()->dataSize(), 0);
    // Hexadecimal is the starting notation, which is why tests that pack without touching a
    // notation button expect a code line such as "84 41 01 42".
    EXPECT_TRUE(control<QToolButton>("HexBtn")->isChecked());
    EXPECT_FALSE(control<QToolButton>("BinBtn")->isChecked());
    // Both status lines stay blank until the text changes or a command runs; "0 байтов" appears
    // only after that, as the test of packing an empty memo shows.
    EXPECT_TRUE(status1().isEmpty());
    EXPECT_TRUE(status2().isEmpty());
    EXPECT_TRUE(memo()->font().fixedPitch());
    EXPECT_EQ(memo()->font().pixelSize(), 16);
    EXPECT_EQ(binMemo()->font().pixelSize(), 16);
}

TEST_F(MainFormTest, PackingAnEmptyMemoAtStartShowsZeroSizes)
{
    click("PackBtn");
    EXPECT_EQ(hexEditor()->dataSize(), 0);
    EXPECT_TRUE(binMemo()->toPlainText().isEmpty());
    EXPECT_EQ(status1(), QStringLiteral("0 байтов"));
    // With no packed bytes the line carries no ratio: the ratio is text size divided by packed
    // size, and the divisor would be 0.
    EXPECT_EQ(status2(), QStringLiteral("0 байтов"));
}

TEST_F(MainFormTest, DesignedSizesAreTheInitialSizes)
{
    // The designed outer size 751 × 519, less the frame and title bar it was drawn with.
    EXPECT_EQ(form_->size(), QSize(743, 492));
    EXPECT_EQ(control<QWidget>("LPanel")->width(), 348);
    EXPECT_EQ(control<QSplitter>("Splitter1")->handleWidth(), 3);
    EXPECT_EQ(control<QSplitter>("Splitter2")->handleWidth(), 3);
    EXPECT_EQ(control<QWidget>("Panel3")->height(), 28);
    EXPECT_EQ(control<QWidget>("Panel9")->width(), 160);
    EXPECT_EQ(control<QWidget>("Panel2")->height(), 31);
    EXPECT_EQ(control<QWidget>("Panel5")->height(), 27);
    EXPECT_EQ(control<QWidget>("Panel1")->width(), 32);
    EXPECT_EQ(control<QWidget>("Panel8")->height(), 31);
    EXPECT_EQ(control<QWidget>("Panel6")->width(), 32);
    EXPECT_EQ(control<QWidget>("Panel11")->height(), 27);
    EXPECT_EQ(control<QWidget>("Panel7")->width(), 32);
    EXPECT_EQ(control<QWidget>("Panel4")->height(), 129);
    EXPECT_EQ(control<QWidget>("Panel10")->width(), 32);
    EXPECT_EQ(control<QWidget>("StatusBar1")->height(), 19);
    EXPECT_EQ(control<QWidget>("StatusBar2")->height(), 19);
    EXPECT_EQ(control<QWidget>("OpenBtn1")->geometry(), QRect(4, 4, 189, 27));
    EXPECT_EQ(control<QWidget>("PackBtn")->geometry(), QRect(3, 1, 25, 26));
    EXPECT_EQ(control<QWidget>("HexBtn")->geometry(), QRect(4, 33, 25, 26));

    // Growing the window grows the hex view; the text pane and the code line keep their sizes.
    form_->resize(951, 719);
    // The new size reaches the nested layouts through events, so they are processed before
    // anything is measured.
    QApplication::processEvents();
    EXPECT_EQ(control<QWidget>("LPanel")->width(), 348);
    EXPECT_EQ(control<QWidget>("Panel4")->height(), 129);
    // At 951 wide, less 348 for the text pane and 3 for the handle, the right pane has about 600.
    // At the designed 743 it has about 392, so a width above 500 shows that the hex view took the
    // growth.
    EXPECT_GT(hexEditor()->width(), 500);
}

// The window cannot be made smaller than a least size; at it, at any larger size and wherever
// the splitters are dragged, every control shows whole and none covers another.
TEST_F(MainFormTest, EveryControlShowsAtEverySizeAndSplitterPosition)
{
    // A size below the minimum is asked for on purpose; the window has to clamp it.
    form_->resize(300, 252);
    EXPECT_GT(form_->minimumWidth(), 300);
    // expandedTo takes the larger value in each direction, so the check holds whether or not the
    // least height is above the 252 asked for.
    EXPECT_EQ(form_->size(), form_->minimumSize().expandedTo(QSize(300, 252))) << "it stops at its least size";
    // The least size must not exceed the designed one, or the window could not open at 743 × 492.
    EXPECT_LE(form_->minimumWidth(), 743);
    EXPECT_LE(form_->minimumHeight(), 492);

    // The sizes are tried with text in the memo, bytes in the hex view and both status lines
    // filled, so the labels need the room they need in use.
    type(QStringLiteral("Съешь же ещё этих мягких французских булок, да выпей чаю\n"));
    click("PackBtn");
    struct Case {
        const char* what;
        QSize size;  // 0 x 0: the least size
        int split1;  // the left pane's wanted width; -1: as designed
        int split2;  // the code line's wanted height; -1: as designed
    };
    const QSize least(0, 0);
    const Case cases[] = {
        {"designed size", QSize(743, 492), -1, -1},
        {"least size", least, -1, -1},
        {"least size, the text pane as narrow as it goes", least, 0, -1},
        {"least size, the text pane as wide as it goes", least, 5000, -1},
        {"least size, the code line as low as it goes", least, -1, 0},
        {"least size, the code line as high as it goes", least, -1, 5000},
        {"large, both splitters at one end", QSize(1280, 800), 0, 5000},
        {"large, both splitters at the other end", QSize(1280, 800), 5000, 0},
    };
    auto* splitter1 = control<QSplitter>("Splitter1");
    auto* splitter2 = control<QSplitter>("Splitter2");
    // One window goes through all the cases in order, so each starts from the splitter positions
    // that the one before it left.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        form_->resize(c.size == least ? form_->minimumSize() : c.size);
        QApplication::processEvents();
        // The panes share what the handle leaves over: a splitter 1280 wide with a handle of 3 has
        // 1277 for its two panes.
        const int width = splitter1->width() - splitter1->handleWidth();
        const int height = splitter2->height() - splitter2->handleWidth();
        // Wishes of 0 and 5000 mean the two ends of the travel. With 1277 to share, 5000 leaves
        // the other pane a wish of -3723; the splitter replaces a size below a pane's least size
        // with that least size.
        if (c.split1 >= 0)
            splitter1->setSizes({c.split1, width - c.split1});
        if (c.split2 >= 0)
            splitter2->setSizes({height - c.split2, c.split2});
        // Moving a splitter lays its panes out again, so the events run once more before the
        // controls are compared.
        QApplication::processEvents();
        const QStringList faults = LayoutFaults(form_.get());
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    }
}

// Offsets grow with the data; at the designed size the hex view still shows every column of
// a line (offset, hex bytes, characters) without scrolling sideways, up to 16 MiB.
TEST_F(MainFormTest, HexViewShowsWholeLinesAtTheDesignedSizeUpTo16MiB)
{
    HexEditor* hex = hexEditor();
    // The last offset is 3FF, FFFFF and FFFFFF in turn, so the offset column can need more room at
    // each step. The braces make every value a std::size_t, as a braced list in a range loop needs
    // one common type.
    for (const std::size_t size : {std::size_t{1} << 10, std::size_t{1} << 20, std::size_t{16} << 20}) {
        hex->setData(Bytes(size, 0x41));
        // The scroll ranges and bars settle only after the new data has been laid out.
        QApplication::processEvents();
        // A second layout is built from the view's own font and data size, so the cell positions
        // below belong to the same columns that the view draws.
        const HexLayout layout(QFontMetrics(hex->font()), HexLayout::OffsetDigitsFor(hex->dataSize()));
        // The last character cell of a line is the rightmost one. QRect::right() is the last pixel
        // inside the cell, so it is compared with the viewport's last pixel, width - 1.
        EXPECT_LE(layout.textCell(kHexBytesPerLine - 1).right(), hex->viewport()->width() - 1) << size;
        EXPECT_EQ(hex->horizontalScrollBar()->maximum(), 0) << size;
        // The vertical bar takes its width from the viewport, so the check above is made with the
        // narrower viewport that long data gives.
        EXPECT_TRUE(hex->verticalScrollBar()->isVisible()) << size;
    }
}

TEST_F(MainFormTest, PackingShowsBytesCodeLineAndSizes)
{
    struct Row {
        QString text;
        Bytes packed;
        QString hexLine;
        QString binLine;
        QString status1;
        QString status2;
    };
    // A control byte with its high bit set repeats the next byte as often as its low seven bits
    // say; with the bit clear, that many literal bytes follow. AAAAB gives 84 41 (four A) and 01
    // 42 (one B): 5 / 4 = 1,25. A line break is the two bytes 0D 0A, so AA, break, BB is 6 bytes
    // packed into 7. A run is at most 127 long: 300 z split into 127 + 127 + 46, hence FF, FF and
    // AE, and 300 / 6 = 50,00.
    const Row rows[] = {
        {QStringLiteral("AAAAB"), {0x84, 0x41, 0x01, 0x42}, QStringLiteral("84 41 01 42"),
         QStringLiteral("10000100 01000001 00000001 01000010"), QStringLiteral("5 байтов"),
         QStringLiteral("4 байта (коэффициент сжатия = 1,25)")},
        {QStringLiteral("AA\nBB"), {0x82, 0x41, 0x02, 0x0D, 0x0A, 0x82, 0x42}, QStringLiteral("82 41 02 0D 0A 82 42"),
         QStringLiteral("10000010 01000001 00000010 00001101 00001010 10000010 01000010"), QStringLiteral("6 байтов"),
         QStringLiteral("7 байтов (коэффициент сжатия = 0,86)")},
        {QString(), {}, QString(), QString(), QStringLiteral("0 байтов"), QStringLiteral("0 байтов")},
        // No-break spaces are bytes A0, not plain spaces.
        {QStringLiteral("\u00A0\u00A0 "), {0x82, 0xA0, 0x01, 0x20}, QStringLiteral("82 A0 01 20"),
         QStringLiteral("10000010 10100000 00000001 00100000"), QStringLiteral("3 байта"),
         QStringLiteral("4 байта (коэффициент сжатия = 0,75)")},
        {QString(300, QLatin1Char('z')), {0xFF, 0x7A, 0xFF, 0x7A, 0xAE, 0x7A}, QStringLiteral("FF 7A FF 7A AE 7A"),
         QStringLiteral("11111111 01111010 11111111 01111010 10101110 01111010"), QStringLiteral("300 байтов"),
         QStringLiteral("6 байтов (коэффициент сжатия = 50,00)")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text.left(20).toStdString());
        // Each text is packed under both notations. The bytes and the sizes must come out the
        // same; only the code line differs.
        for (const char* notation : {"HexBtn", "BinBtn"}) {
            SCOPED_TRACE(notation);
            memo()->setPlainText(row.text);
            // The notation is chosen before packing, so the packing itself must write the code
            // line in it. The click also rewrites the line from the old bytes, which the next
            // click replaces.
            click(notation);
            click("PackBtn");
            EXPECT_EQ(hexEditor()->data(), row.packed);
            // Wrapping the name in QLatin1String compares the characters; comparing the bare
            // pointers would compare addresses.
            EXPECT_EQ(binMemo()->toPlainText(), QLatin1String(notation) == QLatin1String("HexBtn") ? row.hexLine : row.binLine);
            EXPECT_EQ(status1(), row.status1);
            EXPECT_EQ(status2(), row.status2);
        }
    }
}

TEST_F(MainFormTest, NotationButtonsRewriteTheCodeLineFromTheHexView)
{
    memo()->setPlainText(QStringLiteral("AAAAB"));
    click("PackBtn");
    click("BinBtn");
    EXPECT_TRUE(control<QToolButton>("BinBtn")->isChecked());
    EXPECT_FALSE(control<QToolButton>("HexBtn")->isChecked());
    EXPECT_EQ(binMemo()->toPlainText(), QStringLiteral("10000100 01000001 00000001 01000010"));

    // An edit of the bytes shows in the code line only when a notation button is clicked,
    // also the one already down.
    const std::uint8_t extra = 0x05;
    hexEditor()->appendBytes(std::span<const std::uint8_t>(&extra, 1));
    EXPECT_EQ(binMemo()->toPlainText(), QStringLiteral("10000100 01000001 00000001 01000010"));
    // BinBtn is already down, so its state does not change with this click. The rewrite has to
    // depend on the click and not on a change of state.
    click("BinBtn");
    EXPECT_TRUE(control<QToolButton>("BinBtn")->isChecked());
    EXPECT_EQ(binMemo()->toPlainText(), QStringLiteral("10000100 01000001 00000001 01000010 00000101"));
    click("HexBtn");
    EXPECT_EQ(binMemo()->toPlainText(), QStringLiteral("84 41 01 42 05"));
}

TEST_F(MainFormTest, CodeLineMatchesAPlainFormatting)
{
    // Leading zeros are kept, so each number is eight digits wide; 0x80 shows that the highest bit
    // comes first.
    EXPECT_EQ(TMainForm::ByteToBin(0), QStringLiteral("00000000"));
    EXPECT_EQ(TMainForm::ByteToBin(5), QStringLiteral("00000101"));
    EXPECT_EQ(TMainForm::ByteToBin(255), QStringLiteral("11111111"));
    EXPECT_EQ(TMainForm::ByteToBin(0x80), QStringLiteral("10000000"));

    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 random(2024);
    // Size 0 must give an empty line and size 1 a number without a separator; the larger sizes
    // test the joining.
    for (const std::size_t size : {0u, 1u, 2u, 255u, 256u, 1000u}) {
        Bytes bytes(size);
        // At size 256 the bytes are 0 to 255 in order, so each value is formatted once. The other
        // sizes use the low eight bits of the generator.
        for (std::size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<std::uint8_t>(size == 256u ? i : random() & 0xFF);
        QStringList hex, bin;
        for (const std::uint8_t b : bytes) {
            // The precision of 2 pads with a zero, so 5 becomes "05", in capital letters.
            hex << QString::asprintf("%.*X", 2, b);
            QString digits;
            for (int bit = 7; bit >= 0; --bit)
                digits += QString::asprintf("%1d", (b >> bit) & 1);
            bin << digits;
        }
        // The second argument picks the notation, true for hexadecimal. Joining puts a space
        // between numbers and none at the end.
        EXPECT_EQ(TMainForm::CodeLineText(bytes, true), hex.join(QLatin1Char(' '))) << size;
        EXPECT_EQ(TMainForm::CodeLineText(bytes, false), bin.join(QLatin1Char(' '))) << size;
    }
}

TEST_F(MainFormTest, CtrlAAppendsFFOnlyWithExactlyCtrl)
{
    struct Row {
        Qt::KeyboardModifiers modifiers;
        bool appends;
    };
    const Row rows[] = {
        {Qt::ControlModifier, true},
        {Qt::ControlModifier | Qt::ShiftModifier, false},
        {Qt::ControlModifier | Qt::AltModifier, false},
        {Qt::ControlModifier | Qt::MetaModifier, false},
    };
    memo()->setPlainText(QStringLiteral("AAAAB"));
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.modifiers));
        // The view is emptied for each row, so a byte appended by one row cannot be counted in the
        // next.
        hexEditor()->setData({});
        focus(hexEditor());
        QTest::keyClick(hexEditor(), Qt::Key_A, row.modifiers);
        if (row.appends) {
            EXPECT_EQ(hexEditor()->data(), Bytes{0xFF});
            // The ratio uses the text now in the memo, although it was never packed: 5 bytes of
            // AAAAB over the single FF gives 5,00.
            EXPECT_EQ(status2(), QStringLiteral("1 байт (коэффициент сжатия = 5,00)"));
        } else {
            // The hex view may take the key as typing (AltGr is Ctrl+Alt); it appends no FF.
            const Bytes data = hexEditor()->data();
            EXPECT_EQ(std::count(data.begin(), data.end(), 0xFF), 0);
        }
    }
}

TEST_F(MainFormTest, CtrlAOnAnEmptyMemoAndHexView)
{
    focus(hexEditor());
    QTest::keyClick(hexEditor(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(hexEditor()->data(), Bytes{0xFF});
    // The memo holds 0 bytes and the view 1, so the ratio is 0 / 1 and is shown as 0,00. A missing
    // text does not suppress it; only an empty packed side does.
    EXPECT_EQ(status2(), QStringLiteral("1 байт (коэффициент сжатия = 0,00)"));
    // The code line is not rewritten by Ctrl+A.
    EXPECT_TRUE(binMemo()->toPlainText().isEmpty());
}

TEST_F(MainFormTest, CtrlAIsTheAKeyWhateverTheLayout)
{
    // Under a Russian layout the A key types "ф": X11 reports the key as the letter Ф,
    // Windows as the unknown key with its virtual key 0x41.
    focus(hexEditor());
    QKeyEvent cyrillic(QEvent::KeyPress, 0x0424, Qt::ControlModifier, QStringLiteral("ф"));
    QApplication::sendEvent(hexEditor(), &cyrillic);
    // The 0x41 is passed as the native virtual key, between the scan code and the native
    // modifiers. It is the one sign in this event that the A key was pressed.
    QKeyEvent windows(QEvent::KeyPress, Qt::Key_unknown, Qt::ControlModifier, 0, 0x41, 0, QStringLiteral("ф"));
    QApplication::sendEvent(hexEditor(), &windows);
    // И sits on the B key, so this event must add nothing. It shows that a Cyrillic letter with
    // Ctrl is not enough by itself, and it leaves two FF bytes in all.
    QKeyEvent otherLetter(QEvent::KeyPress, 0x0418, Qt::ControlModifier, QStringLiteral("и"));
    QApplication::sendEvent(hexEditor(), &otherLetter);
    EXPECT_EQ(hexEditor()->data(), (Bytes{0xFF, 0xFF}));
}

// The right end of StatusBar2 says whether typing in the hex view inserts or overwrites and
// follows the Insert key; the sizes in the line stay clear of it. Keys of the Russian layout
// type digits there as well.
TEST_F(MainFormTest, TheStatusLineShowsWhetherTheHexViewInsertsOrOverwrites)
{
    QLabel* bar = control<QLabel>("StatusBar2");
    QLabel* mode = control<QLabel>("EditModeLabel");
    ASSERT_NE(mode, nullptr);
    // The label is a direct child of the bar, so its geometry is in the bar's coordinates and can
    // be compared with the bar's rectangles below.
    EXPECT_EQ(mode->parentWidget(), bar);
    EXPECT_TRUE(mode->isVisible());
    const int textRight = mode->fontMetrics().horizontalAdvance(QStringLiteral("Вставка"));
    EXPECT_GE(mode->contentsRect().width(), textRight) << "the longer word shows whole";
    EXPECT_TRUE(bar->rect().contains(mode->geometry()));
    // The bar's own text is drawn inside its contents rectangle, so ending that rectangle before
    // the label keeps the two apart at any text length.
    EXPECT_LE(bar->contentsRect().right(), mode->geometry().left()) << "the sizes never run under it";

    type(QStringLiteral("AAAAB"));
    click("PackBtn");
    focus(hexEditor());
    struct Step {
        Qt::Key key;
        const char* typed;  // a character typed by the key; null: the key itself
        const char* shown;
        Bytes data;
    };
    // The letters count by their place on the keyboard. ф is on the A key and inserts A0; capital
    // А is on the F key and fills the low digit, giving AF. After Insert is pressed again, с on
    // the C key overwrites the high digit of 84, giving C4. ж is on a key without a hex digit and
    // changes nothing. The first step sends no key and checks the starting state.
    const Step steps[] = {
        {Qt::Key_unknown, nullptr, "Замена", {0x84, 0x41, 0x01, 0x42}},
        {Qt::Key_Insert, nullptr, "Вставка", {0x84, 0x41, 0x01, 0x42}},
        {Qt::Key_unknown, "ф", "Вставка", {0xA0, 0x84, 0x41, 0x01, 0x42}},
        {Qt::Key_unknown, "А", "Вставка", {0xAF, 0x84, 0x41, 0x01, 0x42}},
        {Qt::Key_Insert, nullptr, "Замена", {0xAF, 0x84, 0x41, 0x01, 0x42}},
        {Qt::Key_unknown, "с", "Замена", {0xAF, 0xC4, 0x41, 0x01, 0x42}},
        {Qt::Key_unknown, "ж", "Замена", {0xAF, 0xC4, 0x41, 0x01, 0x42}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.shown);
        if (step.typed != nullptr) {
            const QString ch = QString::fromUtf8(step.typed);
            // The key code is the capital letter's code even for a small letter, as in the layout
            // test, and Shift is reported only for a capital.
            QTest::sendKeyEvent(QTest::Click, hexEditor(), static_cast<Qt::Key>(ch.at(0).toUpper().unicode()), ch,
                                ch.at(0).isUpper() ? Qt::ShiftModifier : Qt::NoModifier);
        } else if (step.key != Qt::Key_unknown) {
            QTest::keyClick(hexEditor(), step.key);
        }
        EXPECT_EQ(mode->text(), QString::fromUtf8(step.shown));
        EXPECT_EQ(hexEditor()->data(), step.data);
        // Only the beginning is compared, so the plural form is checked along with the size while
        // the ratio is left open.
        const QString size = step.data.size() == 4 ? QStringLiteral("4 байта (") : QStringLiteral("5 байтов (");
        EXPECT_TRUE(status2().startsWith(size)) << "the sizes follow every edit: " << status2().toStdString();
    }
}

TEST_F(MainFormTest, EveryRepeatOfAHeldCtrlAAppendsAByte)
{
    focus(hexEditor());
    QTest::keyPress(hexEditor(), Qt::Key_A, Qt::ControlModifier);
    // The last argument marks the event as an auto-repeat. Ctrl+A accepts such presses, unlike the
    // function keys, which ignore repeated releases.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, QString(), true);
    QApplication::sendEvent(hexEditor(), &repeat);
    QApplication::sendEvent(hexEditor(), &repeat);
    QTest::keyRelease(hexEditor(), Qt::Key_A, Qt::ControlModifier);
    // One press and two repeats give three bytes; the release adds none.
    EXPECT_EQ(hexEditor()->data(), (Bytes{0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(status2(), QStringLiteral("3 байта (коэффициент сжатия = 0,00)"));
}

TEST_F(MainFormTest, UnpackingReplacesTheMemoText)
{
    struct Row {
        Bytes packed;
        QString text;
        QString status1;
    };
    // Decoding follows the control bytes: 86 41 is six A and 01 42 one B, so 7 characters. With 04
    // 41 0D 42 0A the lone CR and LF each become a full two-byte break, so the size is 1 + 2 + 1 +
    // 2 = 6, more than the 4 bytes stored. A lone 85 asks for a run of five but no byte was read
    // that could be repeated, so nothing comes out.
    const Row rows[] = {
        {{0x84, 0x41, 0x01, 0x42}, QStringLiteral("AAAAB"), QStringLiteral("5 байтов")},
        {{0x86, 0x41, 0x01, 0x42}, QStringLiteral("AAAAAAB"), QStringLiteral("7 байтов")},
        {{0x82, 0x41, 0x02, 0x0D, 0x0A, 0x82, 0x42}, QStringLiteral("AA\nBB"), QStringLiteral("6 байтов")},
        // The text ends at the first 0 byte.
        {{0x03, 0x41, 0x00, 0x42}, QStringLiteral("A"), QStringLiteral("1 байт")},
        // Lone CR and lone LF become line breaks of the memo.
        {{0x04, 0x41, 0x0D, 0x42, 0x0A}, QStringLiteral("A\nB\n"), QStringLiteral("6 байтов")},
        // Cut short inside a block: the missing bytes repeat the last byte read.
        {{0x03, 0x41}, QStringLiteral("AAA"), QStringLiteral("3 байта")},
        {{0x85}, QString(), QStringLiteral("0 байтов")},
        {{0x01, 0xC0, 0x81, 0xFF}, QStringLiteral("Ая"), QStringLiteral("2 байта")},
        // An empty hex view empties the memo.
        {{}, QString(), QStringLiteral("0 байтов")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(row.packed.data()),
                                                    static_cast<qsizetype>(row.packed.size())).toHex(' '))
                         .toStdString());
        // Starting from other text proves that the rows with an empty result really clear the
        // memo.
        memo()->setPlainText(QStringLiteral("previous text"));
        hexEditor()->setData(row.packed);
        click("UnpackBtn");
        EXPECT_EQ(memoText(), row.text);
        EXPECT_EQ(status1(), row.status1);
        EXPECT_EQ(hexEditor()->data(), row.packed) << "unpacking leaves the packed bytes";
    }
}

TEST_F(MainFormTest, AnUnpackedVeryLongWordIsWrappedAnywhere)
{
    // 100 runs of 127 letters: one word of 12700 characters. Wrapping it at word
    // boundaries would take time quadratic in its length.
    Bytes packed;
    // FF is the high bit plus 127, the longest run a control byte can state. The 200 packed bytes
    // unpack to 100 × 127 = 12700 letters.
    for (int i = 0; i < 100; ++i)
        packed.insert(packed.end(), {0xFF, 0x41});
    hexEditor()->setData(packed);
    click("UnpackBtn");
    EXPECT_EQ(memoText(), QString(12700, QLatin1Char('A')));
    EXPECT_EQ(memo()->wordWrapMode(), QTextOption::WrapAnywhere);
    EXPECT_EQ(status1(), QStringLiteral("12700 байтов"));

    // 03 announces three literal bytes: a, a space and b. With short words the memo must return to
    // wrapping at word boundaries, so the mode is chosen anew at each unpacking.
    hexEditor()->setData(Bytes{0x03, 0x61, 0x20, 0x62});
    click("UnpackBtn");
    EXPECT_EQ(memoText(), QStringLiteral("a b"));
    EXPECT_EQ(memo()->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
    // Undo has nothing to bring back, since the replacement leaves no undo step.
    memo()->undo();
    EXPECT_EQ(memoText(), QStringLiteral("a b")) << "unpacking replaces the text for good";
}

TEST_F(MainFormTest, TheCodeLineStartsAtItsBeginning)
{
    // The 200 x make two runs, 127 and 73, so the line starts FF 78 C9 78 (73 is 49 in hex, plus
    // the high bit). The 3000 letters after them never repeat side by side and go into literal
    // blocks of up to 127, the first of which starts with 7F.
    memo()->setPlainText(QString(200, QLatin1Char('x')) + QStringLiteral("abcdefghij").repeated(300));
    click("BinBtn");
    click("PackBtn");
    EXPECT_FALSE(binMemo()->hasSelection());
    // Filling the pane with a long line must leave neither the caret nor the view at its end, so
    // the caret, the scroll bar and the first row are each checked.
    EXPECT_EQ(binMemo()->selectionStart(), 0);
    EXPECT_EQ(binMemo()->verticalScrollBar()->value(), 0);
    EXPECT_EQ(binMemo()->firstVisibleRow(), 0);
    EXPECT_FALSE(binMemo()->toPlainText().contains(QLatin1Char('\n'))) << "one line";
    EXPECT_TRUE(binMemo()->toPlainText().startsWith(QStringLiteral("11111111 01111000 11001001 01111000 01111111")));
    // The pane wraps the line between numbers: every row holds whole eight-digit numbers.
    ASSERT_GT(binMemo()->rowCount(), 1);
    for (qsizetype row = 0; row < binMemo()->rowCount(); ++row) {
        // Empty parts are skipped because a row may end with the space at which it was broken.
        const QStringList numbers = binMemo()->rowText(row).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        ASSERT_FALSE(numbers.isEmpty()) << "row " << row;
        for (const QString& number : numbers)
            ASSERT_EQ(number.size(), 8) << "row " << row << ": " << number.toStdString();
    }
}

TEST_F(MainFormTest, EditingARunsControlByteChangesItsLength)
{
    memo()->setPlainText(QStringLiteral("AAAAB"));
    click("PackBtn");
    ASSERT_EQ(hexEditor()->data(), (Bytes{0x84, 0x41, 0x01, 0x42}));
    // The caret is on the first byte after packing; typing two hex digits overwrites it.
    focus(hexEditor());
    // Each key overwrites half a byte: 8 leaves the high digit of 84 as it was and 6 changes the
    // low one, giving 86, a run of six.
    QTest::keyClicks(hexEditor(), QStringLiteral("86"));
    ASSERT_EQ(hexEditor()->data(), (Bytes{0x86, 0x41, 0x01, 0x42}));
    // The ratio is still 5 / 4 because the memo keeps the old text; the longer run shows in the
    // first status line only after unpacking.
    EXPECT_EQ(status2(), QStringLiteral("4 байта (коэффициент сжатия = 1,25)"));
    click("UnpackBtn");
    EXPECT_EQ(memoText(), QStringLiteral("AAAAAAB"));
    EXPECT_EQ(status1(), QStringLiteral("7 байтов"));
}

TEST_F(MainFormTest, PackedSizeFollowsEveryEditOfTheHexView)
{
    memo()->setPlainText(QStringLiteral("AAAAB"));
    click("PackBtn");
    focus(hexEditor());
    // The view starts in overwriting mode, so inserting is switched on before Delete is pressed to
    // remove the byte under the caret.
    hexEditor()->setInsertMode(true);
    QTest::keyClick(hexEditor(), Qt::Key_Delete);
    EXPECT_EQ(hexEditor()->data(), (Bytes{0x41, 0x01, 0x42}));
    // The status line follows the deletion without any button: 5 bytes of text over 3 packed bytes
    // is 1,67.
    EXPECT_EQ(status2(), QStringLiteral("3 байта (коэффициент сжатия = 1,67)"));
    EXPECT_EQ(binMemo()->toPlainText(), QStringLiteral("84 41 01 42")) << "the code line waits for a button";
}

TEST_F(MainFormTest, FunctionKeysRunCommandsOnReleaseAndReachTheFocusedControl)
{
    memo()->setPlainText(QStringLiteral("AAAAB"));
    focus(hexEditor());
    // The spy is set before the key goes down, so a packing that ran on the press as well as on
    // the release would be counted twice.
    QSignalSpy changes(hexEditor(), &HexEditor::dataChanged);
    int releases = 0;
    QObject::connect(hexEditor(), &HexEditor::keyUp, form_.get(), [&releases] { ++releases; });

    QTest::keyPress(hexEditor(), Qt::Key_F4);
    EXPECT_EQ(hexEditor()->dataSize(), 0) << "F4 works on its release";
    QTest::keyRelease(hexEditor(), Qt::Key_F4);
    EXPECT_EQ(hexEditor()->data(), (Bytes{0x84, 0x41, 0x01, 0x42}));
    EXPECT_EQ(status2(), QStringLiteral("4 байта (коэффициент сжатия = 1,25)"));
    EXPECT_EQ(binMemo()->toPlainText(), QStringLiteral("84 41 01 42"));
    EXPECT_EQ(changes.count(), 1) << "one release, one packing";
    EXPECT_EQ(releases, 1) << "the hex view receives the release too";

    // A held key repeats its press and, on some systems, its release: one command per real release.
    QKeyEvent repeatedRelease(QEvent::KeyRelease, Qt::Key_F4, Qt::NoModifier, QString(), true);
    // The release carries the auto-repeat flag, which is all that tells it from a real one; it
    // must not pack again.
    QApplication::sendEvent(hexEditor(), &repeatedRelease);
    EXPECT_EQ(changes.count(), 1);

    // Shift is ignored; F5 unpacks into the memo.
    memo()->setPlainText(QStringLiteral("other"));
    QTest::keyClick(hexEditor(), Qt::Key_F5, Qt::ShiftModifier);
    EXPECT_EQ(memoText(), QStringLiteral("AAAAB"));
    // Unpacking by key leaves the focus where it was, so the user can go on editing the bytes.
    EXPECT_EQ(QApplication::focusWidget(), hexEditor());
}

TEST_F(MainFormTest, F4InTheMemoPacksOnce)
{
    focus(memo());
    type(QStringLiteral("AAAAB"));
    // The spy is created after the typing, so it counts only what F4 does.
    QSignalSpy changes(hexEditor(), &HexEditor::dataChanged);
    QTest::keyClick(memo(), Qt::Key_F4);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(hexEditor()->data(), (Bytes{0x84, 0x41, 0x01, 0x42}));
    EXPECT_EQ(memoText(), QStringLiteral("AAAAB")) << "the key types nothing";
}

TEST_F(MainFormTest, KeysOfOtherWindowsAreNotTheWindowsCommands)
{
    memo()->setPlainText(QStringLiteral("AAAAB"));
    // This is a top-level window without a parent, so it is not part of the form although it runs
    // in the same application. F4 pressed in it must not pack the form's text.
    QWidget other;
    other.show();
    QTest::keyClick(&other, Qt::Key_F4);
    EXPECT_EQ(hexEditor()->dataSize(), 0);
}

TEST_F(MainFormTest, FunctionKeysAreNotCommandsWhileAModalWindowIsOpen)
{
    memo()->setPlainText(QStringLiteral("AAAAB"));
    focus(memo());
    QDialog modal(form_.get());
    bool sent = false;
    // exec() blocks until the dialog closes, so the keys are sent by a timer that fires inside the
    // dialog's own event loop. Using the dialog as context cancels the timer if the dialog goes
    // first.
    QTimer::singleShot(0, &modal, [&] {
        // A key that still reaches the main window's focused control is not its command.
        for (const Qt::Key key : {Qt::Key_F4, Qt::Key_F5})
            QTest::keyClick(memo(), key);
        sent = true;
        // Closing the dialog from here is what lets exec() return; without it the test would hang.
        modal.reject();
    });
    modal.exec();
    // The checks that follow expect no change and would also pass if the timer had never run.
    ASSERT_TRUE(sent);
    EXPECT_EQ(hexEditor()->dataSize(), 0);
    EXPECT_EQ(memoText(), QStringLiteral("AAAAB"));

    // The closed dialog may leave the form inactive, so the form is activated and waited for
    // before F4 is expected to work again.
    QApplication::setActiveWindow(form_.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    QTest::keyClick(memo(), Qt::Key_F4);
    EXPECT_EQ(hexEditor()->data(), (Bytes{0x84, 0x41, 0x01, 0x42})) << "back in the main window, F4 packs";
}

TEST_F(MainFormTest, TypedTextCountsOneBytePerCharacter)
{
    focus(memo());
    type(QStringLiteral("Привет\nмир"));
    EXPECT_EQ(memoText(), QStringLiteral("Привет\nмир"));
    // Six letters, two bytes for the line break and three letters make 11; each Cyrillic letter is
    // one byte in Windows-1251.
    EXPECT_EQ(status1(), QStringLiteral("11 байтов"));
    click("PackBtn");
    // No byte repeats its neighbour, so one literal block holds all 11 and 0B is its length.
    // Packing makes the text longer: 11 / 12 is 0,92.
    EXPECT_EQ(binMemo()->toPlainText(), QStringLiteral("0B CF F0 E8 E2 E5 F2 0D 0A EC E8 F0"));
    EXPECT_EQ(status2(), QStringLiteral("12 байтов (коэффициент сжатия = 0,92)"));
}

TEST_F(MainFormTest, StatusLineCountsFollowThePluralRule)
{
    struct Row {
        int length;
        QString status;
    };
    // The last digit picks the form: 1 takes байт, 2 to 4 байта, the rest байтов. 11 and 111 end
    // in 1 but take байтов, so a rule that looked at the last digit alone would fail on them.
    const Row rows[] = {
        {1, QStringLiteral("1 байт")},     {2, QStringLiteral("2 байта")},   {5, QStringLiteral("5 байтов")},
        {11, QStringLiteral("11 байтов")}, {21, QStringLiteral("21 байт")},  {22, QStringLiteral("22 байта")},
        {111, QStringLiteral("111 байтов")},
    };
    for (const Row& row : rows) {
        // Setting the text is enough for the first status line to follow; no command is run.
        memo()->setPlainText(QString(row.length, QLatin1Char('x')));
        EXPECT_EQ(status1(), row.status) << row.length;
    }
    // ShowSizes knows lines 1 and 2 only.
    form_->ShowSizes(3);
    // The line still shows the last row of the table, so the call with 3 has left both lines as
    // they were.
    EXPECT_EQ(status1(), QStringLiteral("111 байтов"));
    EXPECT_TRUE(status2().isEmpty());
}

TEST_F(MainFormTest, CharactersOutsideTheCodePageBecomeQuestionMarks)
{
    focus(memo());
    type(QStringLiteral("a\u0101b"));  // ā is not in Windows-1251
    EXPECT_EQ(memoText(), QStringLiteral("a?b"));
    // One emoji: two UTF-16 units in one key event, one character to the user, one "?".
    QTest::sendKeyEvent(QTest::Click, memo(), Qt::Key_unknown, QString::fromUtf8("\xF0\x9F\x98\x80"), Qt::NoModifier);
    EXPECT_EQ(memoText(), QStringLiteral("a?b?"));
    type(QStringLiteral("€№"));  // both are in the code page
    EXPECT_EQ(memoText(), QStringLiteral("a?b?€№"));
    // Each replaced character counts as one byte, so the six characters a?b?€№ make 6 bytes.
    EXPECT_EQ(status1(), QStringLiteral("6 байтов"));

    // Pasting converts the pasted text, as one undo step.
    memo()->setPlainText(QStringLiteral("12"));
    // Setting the text puts the caret at the start; it is moved so that the paste lands after
    // "12".
    memo()->moveCursor(QTextCursor::End);
    QApplication::clipboard()->setText(QStringLiteral("x\u4E2Dy"));
    QTest::keyClick(memo(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(memoText(), QStringLiteral("12x?y"));
    // The caret ends behind the pasted text, 2 + 3 = 5; converting the text must not move it
    // elsewhere.
    EXPECT_EQ(memo()->textCursor().position(), 5);
    memo()->undo();
    EXPECT_EQ(memoText(), QStringLiteral("12"));
}

TEST_F(MainFormTest, TextSurvivesPackingAndUnpacking)
{
    // Random texts of Windows-1251 characters with runs and line breaks: what is unpacked
    // is what was packed.
    std::mt19937 random(7);
    for (int round = 0; round < 20; ++round) {
        QString text;
        // Zero pieces are possible, so an empty text can be among the rounds.
        const int pieces = static_cast<int>(random() % 40);
        for (int i = 0; i < pieces; ++i) {
            const int kind = static_cast<int>(random() % 4);
            // The byte 0 is left out because unpacking ends the text at the first one, so it could
            // not survive the round trip.
            std::uint8_t b = static_cast<std::uint8_t>(1 + random() % 255);
            // CR and LF would come back as full line breaks and change the text. Breaks are added
            // as "\n" by their own branch instead.
            if (b == 13 || b == 10)
                b = 'x';
            const QChar ch = Cp1251ToChar(b);
            // One piece in four is a break and one in four a run of 1 to 300 characters, long
            // enough to exceed the 127 of a single control byte; the rest are single characters.
            if (kind == 0)
                text += QLatin1Char('\n');
            else if (kind == 1)
                text += QString(static_cast<qsizetype>(1 + random() % 300), ch);
            else
                text += ch;
        }
        memo()->setPlainText(text);
        const QString status = status1();
        click("PackBtn");
        // The memo is emptied between the two commands, so an unpacking that did nothing could not
        // pass.
        memo()->setPlainText(QString());
        click("UnpackBtn");
        EXPECT_EQ(memoText(), text) << round;
        EXPECT_EQ(status1(), status);
        // The expected bytes are made apart from the window: the text becomes bytes, which
        // RLEEncode replaces with their packed form in the same vector.
        Bytes packed = MemoTextToBytes(text);
        RLEEncode({}, packed);
        EXPECT_EQ(hexEditor()->data(), packed);
    }
}

} // namespace

// Unpacking marks the characters that differ from the text packed last: a changed literal
// byte marks its character, a changed count byte everything it shifted; typing ends the marks.
TEST_F(MainFormTest, UnpackingMarksWhatTheEditedBytesChanged)
{
    struct Case {
        const char* name;
        // Indexes count packed bytes, while the marks below count characters of the unpacked text,
        // where a line break is one character.
        std::vector<std::pair<std::size_t, std::uint8_t>> edits;  // byte index, new value
        const char* text;
        std::vector<std::pair<int, int>> marks;  // first character, one past the last
    };
    // AAAAB\nAB packs to 84 41 | 05 42 0D 0A 41 42.
    const Case cases[] = {
        {"unedited", {}, "AAAAB\nAB", {}},
        {"literal byte", {{3, 0x43}}, "AAAAC\nAB", {{4, 5}}},
        {"run count byte", {{0, 0x86}}, "AAAAAAB\nAB", {{4, 10}}},
        {"two literal bytes", {{3, 0x43}, {7, 0x44}}, "AAAAC\nAD", {{4, 5}, {7, 8}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case packs the original text again, because unpacking compares with the text packed
        // last.
        memo()->setPlainText(QStringLiteral("AAAAB\nAB"));
        click("PackBtn");
        Bytes bytes = hexEditor()->data();
        ASSERT_EQ(bytes, (Bytes{0x84, 0x41, 0x05, 0x42, 0x0D, 0x0A, 0x41, 0x42}));
        for (const auto& [at, value] : c.edits)
            bytes.at(at) = value;
        hexEditor()->setData(bytes);
        click("UnpackBtn");
        EXPECT_EQ(memoText(), QString::fromLatin1(c.text));
        std::vector<std::pair<int, int>> marks;
        // Only the marks of the Changed kind are read. A selection's end is one past its last
        // character, which matches the pairs in the table.
        for (const QTextEdit::ExtraSelection& mark : MarksOf(memo(), MarkKind::Changed))
            marks.emplace_back(mark.cursor.selectionStart(), mark.cursor.selectionEnd());
        EXPECT_EQ(marks, c.marks);
    }
    // Typing into the text ends the marks.
    type(QStringLiteral("x"));
    // The last case left two marks in the memo, so an empty list here shows that the typed letter
    // removed them.
    EXPECT_TRUE(MarksOf(memo(), MarkKind::Changed).isEmpty());
}
