// The shared widgets, the help window and the dialog interface, driven offscreen.
#include "common/core/core_error.h"
#include "common/ui/help_form.h"
#include "common/ui/qt_translations.h"
#include "common/ui/run_command.h"
#include "common/ui/scripted_dialogs.h"
#include "common/ui/user_dialogs.h"
#include "common/ui/zq_hide_memo.h"
#include "common/ui/zq_hide_rich_edit.h"
#include "common/ui/zq_url_label.h"
#include "tests/support/as_ordinary_user.h"
#include "tests/support/on_next_modal.h"

#include <QAbstractEventDispatcher>
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <QTimer>
#include <QTranslator>
#include <QTreeView>
#include <QWheelEvent>
#include <QtMath>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <new>
#include <unistd.h>
#include <stdexcept>
#include <vector>

namespace {

// Joins the lines with line breaks between them and none at the end, so a text of count lines has
// exactly count of them: 2 gives "Строка 0\nСтрока 1". A count of 0 gives the empty string. Tests
// can therefore read a line's number straight from its text.
QString NumberedLines(int count)
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << QStringLiteral("Строка %1").arg(i);
    return lines.join(QLatin1Char('\n'));
}

// Sends a press and a release straight to widget, times over. The clicks are separate, so 30 of
// them move a viewer 30 steps, and the count can be compared with the row reached.
void SendKey(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, int times = 1)
{
    for (int i = 0; i < times; ++i)
        QTest::keyClick(widget, key, modifiers);
}

// The timers that object has running: what will happen to it later, seen without waiting.
QList<QAbstractEventDispatcher::TimerInfo> TimersOf(QObject* object)
{
    // Asks the dispatcher of the calling thread, so object has to live in that thread. Timers of
    // its children are registered under the children and do not appear here.
    return QAbstractEventDispatcher::instance()->registeredTimers(object);
}

// Waits for activation before giving the focus, because hasFocus() is true only inside the active
// window. The ASSERT leaves this helper alone: a caller goes on after a failed wait, with the
// failure already recorded.
void ShowActive(QWidget* widget)
{
    widget->show();
    widget->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(widget));
    widget->setFocus();
}

// ---------------------------------------------------------------------------------------
// Both caret-less viewers

// What the shared viewer tests ask of a viewer, in each viewer's own terms.
template <class Viewer>
struct ViewerProbe;

// The primary template is declared without a body, so putting a viewer into ViewerTypes without a
// specialization like this one fails to compile. Each specialization offers the same set of static
// functions, which is what lets one test body serve both viewers.
template <>
struct ViewerProbe<TzqHideRichEdit> {
    static void expectCaretless(TzqHideRichEdit& viewer)
    {
        EXPECT_TRUE(viewer.isReadOnly());
        EXPECT_EQ(viewer.cursorWidth(), 0);
        EXPECT_TRUE(viewer.textInteractionFlags() & Qt::TextSelectableByMouse);
        EXPECT_TRUE(viewer.textInteractionFlags() & Qt::TextSelectableByKeyboard);
    }
    // The line shown at the top of the view (a point inside the first visible line).
    static int topLine(TzqHideRichEdit& viewer)
    {
        const int y = viewer.fontMetrics().lineSpacing() / 2 + 4;
        return viewer.cursorForPosition(QPoint(4, y)).blockNumber();
    }
    static QPoint pointOfLine(TzqHideRichEdit& viewer, int line)
    {
        // A fresh cursor stands at the start of the block, so the point lies at the line's left
        // edge, before its first character. cursorRect() is in viewport coordinates and moves with
        // scrolling: take the point again after the view has moved. Lines are counted as blocks
        // here, not as wrapped rows.
        QTextCursor cursor(viewer.document()->findBlockByNumber(line));
        return viewer.cursorRect(cursor).center();
    }
    // The selection as plain text, line breaks as "\n".
    static QString selectedText(TzqHideRichEdit& viewer) { return viewer.textCursor().selection().toPlainText(); }
    // Something visible that the viewer paints only on request (a caret of some width), so
    // that a check for unpainted pixels can show it would see one.
    static void paintMark(TzqHideRichEdit& viewer, bool on) { viewer.setCursorWidth(on ? 2 : 0); }
};

template <>
struct ViewerProbe<TzqHideMemo> {
    static void expectCaretless(TzqHideMemo& viewer)
    {
        // This viewer is asked about being read-only and about taking the focus by click and by
        // Tab; that no caret gets drawn is left to the pixel comparison in
        // CaretIsNeverPaintedAfterFocusAndClick.
        EXPECT_TRUE(viewer.isReadOnly());
        EXPECT_EQ(viewer.focusPolicy(), Qt::StrongFocus);
    }
    static int topLine(TzqHideMemo& viewer)
    {
        const qsizetype top = viewer.positionAt(QPoint(4, viewer.fontMetrics().lineSpacing() / 2 + 3));
        return static_cast<int>(viewer.toPlainText().left(top).count(QLatin1Char('\n')));
    }
    static QPoint pointOfLine(TzqHideMemo& viewer, int line)
    {
        const QString text = viewer.toPlainText();
        qsizetype start = 0;
        for (int i = 0; i < line; ++i)
            start = text.indexOf(QLatin1Char('\n'), start) + 1;
        return viewer.characterRect(start).center();
    }
    static QString selectedText(TzqHideMemo& viewer) { return viewer.selectedText(); }
    // The mark is the highlight of a selected first character. Setting a length of 0 takes the
    // selection away again, which brings back the state before the mark.
    static void paintMark(TzqHideMemo& viewer, bool on) { viewer.setSelection(0, on ? 1 : 0); }
};

template <class Viewer>
class ViewerTest : public ::testing::Test {
protected:
    using Probe = ViewerProbe<Viewer>;

    // A hundred lines are far more than 200 pixels can show, so the tests have room to scroll by
    // 30 lines and still be away from the end. The window is shown and active before a test
    // starts, as key and focus handling need it to be.
    void SetUp() override
    {
        viewer.resize(320, 200);
        viewer.setPlainText(NumberedLines(100));
        ShowActive(&viewer);
    }

    int topLine() { return Probe::topLine(viewer); }
    QPoint pointOfLine(int line) { return Probe::pointOfLine(viewer, line); }
    QString selectedText() { return Probe::selectedText(viewer); }

    // Public to the helpers above only through the fixture. Test bodies reach it as this->viewer
    // because the base class depends on the template parameter, and an unqualified name would not
    // be looked up there.
    Viewer viewer;
};

using ViewerTypes = ::testing::Types<TzqHideMemo, TzqHideRichEdit>;
// Instantiates each TYPED_TEST(ViewerTest, ...) below once per listed type, so those tests may
// rely only on what both viewers have in common and on what the probes supply.
TYPED_TEST_SUITE(ViewerTest, ViewerTypes);

TYPED_TEST(ViewerTest, IsReadOnlyWithoutCaretAndIgnoresTyping)
{
    TestFixture::Probe::expectCaretless(this->viewer);
    const QString before = this->viewer.toPlainText();
    QTest::mouseClick(this->viewer.viewport(), Qt::LeftButton, {}, this->pointOfLine(0));
    QTest::keyClicks(&this->viewer, "xyz");
    SendKey(&this->viewer, Qt::Key_Delete);
    SendKey(&this->viewer, Qt::Key_Backspace);
    SendKey(&this->viewer, Qt::Key_Return);
    EXPECT_EQ(this->viewer.toPlainText(), before);
}

TYPED_TEST(ViewerTest, CaretIsNeverPaintedAfterFocusAndClick)
{
    const int flashTime = QApplication::cursorFlashTime();
    QApplication::setCursorFlashTime(0);  // no blinking: a drawn caret would stay on
    // Spaces leave no pixels of their own, so whatever differs from the background in the grabbed
    // picture would have to be a caret. The click then places the position in the middle of the
    // blank line.
    this->viewer.setPlainText(QStringLiteral("          \n          "));
    this->viewer.setFocus();
    QTest::mouseClick(this->viewer.viewport(), Qt::LeftButton, {}, QPoint(30, 8));
    // An editor paints its caret only while it has the focus, so without this the comparison below
    // would hold for the wrong reason.
    ASSERT_TRUE(this->viewer.hasFocus());
    const QImage shown = this->viewer.viewport()->grab().toImage();
    // The same state with a mark the viewer paints on request differs, so the check can see one.
    TestFixture::Probe::paintMark(this->viewer, true);
    const QImage withMark = this->viewer.viewport()->grab().toImage();
    TestFixture::Probe::paintMark(this->viewer, false);
    // The flash time belongs to the whole application and would otherwise carry over into later
    // tests.
    QApplication::setCursorFlashTime(flashTime);
    EXPECT_NE(shown, withMark);
    // The sample comes from the bottom right corner, which two short lines at the top left do not
    // reach. It is taken from the picture itself, so the check does not depend on the palette in
    // use.
    const QRgb background = shown.pixel(shown.width() - 2, shown.height() - 2);
    int differing = 0;
    // Adds 1 for each pixel whose colour is not the background's. A sum is compared rather than
    // each pixel, so a failure prints one number and not a line per pixel.
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            differing += shown.pixel(x, y) != background;
    EXPECT_EQ(differing, 0);
}

TYPED_TEST(ViewerTest, UpAndDownScrollByOneLine)
{
    struct Step {
        Qt::Key key;
        int times;
        int expectedTop;
    };
    // The steps build on each other: the top line runs 0, 1, 5, 4, 1, 0. The last one asks for
    // five lines up with only one above and has to stop at 0.
    const std::vector<Step> steps = {
        {Qt::Key_Up, 1, 0},     // nothing above the first line
        {Qt::Key_Down, 1, 1},
        {Qt::Key_Down, 4, 5},
        {Qt::Key_Up, 1, 4},
        {Qt::Key_Up, 3, 1},
        {Qt::Key_Up, 5, 0},
    };
    for (const Step& step : steps) {
        SendKey(&this->viewer, step.key, Qt::NoModifier, step.times);
        EXPECT_EQ(this->topLine(), step.expectedTop) << "after " << step.times << " x key " << step.key;
    }
    // At the end Down changes nothing.
    QScrollBar* bar = this->viewer.verticalScrollBar();
    bar->setValue(bar->maximum());
    // Taken from the view and not computed, because how many lines fit below the last top line
    // depends on the font. The scroll bar value and the line are both compared, since the two
    // viewers need not count scroll units alike.
    const int lastTop = this->topLine();
    SendKey(&this->viewer, Qt::Key_Down, Qt::NoModifier, 3);
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_EQ(this->topLine(), lastTop);
}

TYPED_TEST(ViewerTest, HiddenCaretDoesNotPullTheViewBack)
{
    QTest::mouseClick(this->viewer.viewport(), Qt::LeftButton, {}, this->pointOfLine(0));
    SendKey(&this->viewer, Qt::Key_Down, Qt::NoModifier, 30);
    EXPECT_EQ(this->topLine(), 30);
    SendKey(&this->viewer, Qt::Key_Up, Qt::NoModifier, 2);
    EXPECT_EQ(this->topLine(), 28);
}

TYPED_TEST(ViewerTest, ShiftDownSelectsAndScrolls)
{
    QTest::mouseClick(this->viewer.viewport(), Qt::LeftButton, {}, QPoint(2, this->pointOfLine(0).y()));
    SendKey(&this->viewer, Qt::Key_Down, Qt::ShiftModifier, 2);
    EXPECT_TRUE(this->selectedText().startsWith(QStringLiteral("Строка 0\nСтрока 1")));
    EXPECT_EQ(this->topLine(), 2);
}

TYPED_TEST(ViewerTest, CopiesAMouseSelectionWithCtrlC)
{
    QApplication::clipboard()->clear();
    QWidget* port = this->viewer.viewport();
    const QPoint from(2, this->pointOfLine(1).y());
    const QPoint to(this->pointOfLine(3).x() + 200, this->pointOfLine(3).y());
    QTest::mousePress(port, Qt::LeftButton, {}, from);
    QTest::mouseMove(port, to);
    QTest::mouseRelease(port, Qt::LeftButton, {}, to);
    // Read before Ctrl+C and compared with the clipboard afterwards, so the test holds the copy to
    // what was really selected and does not need to predict the end of the drag.
    const QString selected = this->selectedText();
    ASSERT_FALSE(selected.isEmpty());
    EXPECT_TRUE(selected.startsWith(QStringLiteral("Строка 1")));
    SendKey(&this->viewer, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), selected);
    EXPECT_TRUE(QApplication::clipboard()->text().contains(QStringLiteral("Строка 2")));
}

TYPED_TEST(ViewerTest, ContextMenuCopiesAndSelectsAll)
{
    QApplication::clipboard()->clear();
    // Opens the menu, notes its entries, picks one by its text and returns which entries were
    // enabled. An action that is disabled ignores trigger(), so the returned flags, not the
    // effect, tell whether the pick was possible.
    const auto openMenu = [this](const QString& pick) {
        QStringList texts;
        std::vector<bool> enabled;
        // Queued before the event is sent, because a menu run with its own event loop holds
        // sendEvent() until it closes; the timer fires inside that loop. The locals captured by
        // reference are still alive then, as this lambda has not returned.
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            // Texts and states are recorded in a pass of their own before anything is triggered,
            // since the chosen action may change what is enabled.
            for (QAction* action : menu->actions()) {
                texts << action->text();
                enabled.push_back(action->isEnabled());
            }
            for (QAction* action : menu->actions())
                if (action->text() == pick)
                    action->trigger();
            menu->close();
        });
        QWidget* port = this->viewer.viewport();
        const QPoint at(10, 10);
        // A context menu event carries both the local and the screen position, and it goes to the
        // viewport, where a real right click on the text would arrive.
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, port->mapToGlobal(at));
        QApplication::sendEvent(port, &event);
        EXPECT_EQ(texts, (QStringList{QStringLiteral("Копировать"), QStringLiteral("Выделить всё")}));
        return enabled;
    };
    // Nothing selected: copying is offered but disabled; "Выделить всё" selects the text.
    EXPECT_EQ(openMenu(QStringLiteral("Выделить всё")), (std::vector<bool>{false, true}));
    EXPECT_EQ(this->selectedText(), this->viewer.toPlainText());
    // The selection made through the first menu is still there, so copying is enabled now. The
    // order of the two calls matters: the other way round there would be nothing to copy.
    EXPECT_EQ(openMenu(QStringLiteral("Копировать")), (std::vector<bool>{true, true}));
    EXPECT_EQ(QApplication::clipboard()->text(), this->viewer.toPlainText());
}

// ---------------------------------------------------------------------------------------
// The plain-text viewer: rows of a fixed-pitch font

class HideMemoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QFont font(QStringLiteral("DejaVu Sans Mono"));
        // The rows are counted in equal cells, so a font of fixed pitch is needed. The hint guides
        // Qt to another typewriter font where the named one is missing, and the pixel size keeps
        // the cells independent of the screen's resolution.
        font.setStyleHint(QFont::TypeWriter);
        font.setPixelSize(16);
        memo.setFont(font);
        // No frame and no scroll bar: the viewport is as wide as the memo, so a width of so
        // many cells can be set exactly.
        memo.setFrameStyle(QFrame::NoFrame);
        memo.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Comes after setFont(), because widthFor() measures the memo's current font. Sizing first
        // would give a width counted in cells of the default font.
        memo.resize(widthFor(40), 200);
        ShowActive(&memo);
    }

    // Kept as a fraction. Rounding the width of one cell first would add up over a row: an advance
    // of 9.6 taken as 10 is off by 16 pixels after 40 cells.
    qreal advance() const { return QFontMetricsF(memo.font()).horizontalAdvance(QLatin1Char('0')); }
    // The memo width whose rows hold exactly columns cells (3 blank pixels either side).
    int widthFor(int columns) const { return qCeil(columns * advance()) + 6; }
    // Rounding up in widthFor() adds less than a pixel, too little for one more cell. With an
    // advance of 9.6, 40 columns take 384 pixels and the memo gets 390. The ASSERT confirms that
    // the memo reaches the same count before a test builds on it.
    void setColumns(int columns)
    {
        memo.resize(widthFor(columns), memo.height());
        ASSERT_EQ(memo.charactersPerRow(), columns);
    }
    // Gives the rows as the memo wrapped them, below the view included, with a trailing space kept
    // where the row has one. The tests compare this list to see where the breaks fell.
    QStringList rows() const
    {
        QStringList shown;
        for (qsizetype row = 0; row < memo.rowCount(); ++row)
            shown << memo.rowText(row);
        return shown;
    }
    // A point inside the character at position.
    QPoint pointOf(qsizetype position) const { return memo.characterRect(position).center(); }
    // The gap before the character at position.
    QPoint gapBefore(qsizetype position) const
    {
        // One pixel inside the left edge is nearer to the gap before the character than to the one
        // after it, so a press there resolves to position itself. The centre of the cell would lie
        // halfway between both.
        const QRect cell = memo.characterRect(position);
        return QPoint(cell.left() + 1, cell.center().y());
    }

    TzqHideMemo memo;
};

// Numbers of `digits` characters, joined by single spaces: a code line.
QString NumberLine(int count, int digits)
{
    // Two digits mean hexadecimal and anything else binary: 10 becomes "0A" with digits 2, and 5
    // becomes "00000101" with digits 8. Taking i modulo 256 keeps each value within two
    // hexadecimal or eight binary digits, so all numbers have equal length; number 256 reads "00"
    // again.
    QStringList numbers;
    for (int i = 0; i < count; ++i)
        numbers << QString::number(i % 256, digits == 2 ? 16 : 2).rightJustified(digits, QLatin1Char('0')).toUpper();
    return numbers.join(QLatin1Char(' '));
}

TEST_F(HideMemoTest, CellsFollowTheViewportWidthAndTheFont)
{
    for (int columns : {1, 7, 40, 123}) {
        memo.resize(widthFor(columns), memo.height());
        EXPECT_EQ(memo.charactersPerRow(), columns);
    }
    // One pixel is less than the 6 blank ones at the sides, leaving no room for even one cell. The
    // count still has to be 1, as a row of no characters would never use up the text.
    memo.resize(1, memo.height());
    EXPECT_EQ(memo.charactersPerRow(), 1) << "at least one character a row";
    memo.resize(widthFor(40), memo.height());
    QFont wider = memo.font();
    wider.setPixelSize(32);
    memo.setFont(wider);
    // Twice the pixel size means cells about twice as wide, so roughly 20 of the 40 remain. The
    // bound of 25 leaves room for rounding in the font's metrics.
    EXPECT_LT(memo.charactersPerRow(), 25);
}

// Covers widths just below, at and just above the point where another number fits, then checks
// three things: no number is split, each row but the last is as full as it can be, and the rows
// put together give the line back.
TEST_F(HideMemoTest, SpaceSeparatedNumbersWrapBetweenNumbers)
{
    struct Case {
        int digits;
        int columns;
    };
    const std::vector<Case> cases = {
        {2, 2}, {2, 3}, {2, 5}, {2, 6}, {2, 7}, {2, 29}, {2, 30},
        {8, 8}, {8, 9}, {8, 16}, {8, 17}, {8, 18}, {8, 53}, {8, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.digits << " digits, " << c.columns << " columns");
        setColumns(c.columns);
        const QString line = NumberLine(300, c.digits);
        memo.setPlainText(line);
        // The last number in a row needs no space after it, hence the added 1 on the width. Two
        // digits in 29 columns give 30 / 3 = 10 numbers; eight digits give 17 / 9 = 1 in 16
        // columns but 18 / 9 = 2 in 17.
        const int perRow = (c.columns + 1) / (c.digits + 1);
        QStringList numbers;
        const QStringList shown = rows();
        for (int row = 0; row < shown.size(); ++row) {
            QString text = shown[row];
            ASSERT_LE(text.size(), c.columns);
            // A row keeps its separating space when there is a cell for it and lacks it when the
            // numbers fill the row exactly. Dropping it here makes both kinds alike and keeps
            // split() from returning an empty last entry.
            if (text.endsWith(QLatin1Char(' ')))
                text.chop(1);
            const QStringList inRow = text.split(QLatin1Char(' '));
            for (const QString& number : inRow)
                ASSERT_EQ(number.size(), c.digits) << "row " << row << ": " << text.toStdString();
            // A row with a successor has to be full, otherwise a number moved down too early. The
            // last one may hold fewer: 300 numbers at 9 a row leave 3 for it.
            if (row + 1 < shown.size())
                ASSERT_EQ(inRow.size(), perRow) << "row " << row;
            else
                ASSERT_LE(inRow.size(), perRow);
            numbers << inRow;
        }
        EXPECT_EQ(numbers.join(QLatin1Char(' ')), line);
        // Rounds the division up: with 9 numbers a row, (300 + 8) / 9 is 34, which is 33 full rows
        // and one of 3.
        EXPECT_EQ(memo.rowCount(), (300 + perRow - 1) / perRow);
    }
}

TEST_F(HideMemoTest, RowsOfTexts)
{
    struct Case {
        const char* name;
        QString text;
        int columns;
        QStringList rows;
    };
    // A space may hang over the end of a row while a dot may not. In 5 columns "84 41" fills its
    // row and the space after it takes no cell, but in 4 columns "1.01" cannot stay together: its
    // dot would be the fifth character, so "01." moves down as a whole. A number longer than a row
    // is cut at the width, and "100 " is then followed by a break because "01" would make six.
    const std::vector<Case> cases = {
        {"empty text", "", 10, {""}},
        {"short line", "84 41", 10, {"84 41"}},
        {"exactly a row", "84 41 01", 8, {"84 41 01"}},
        {"dotted bits break after a dot", "1.01.000.1.0010.1", 5, {"1.01.", "000.", "1.", "0010.", "1"}},
        {"a code filling a row to its end moves down", "1.01.000.1.0", 4, {"1.", "01.", "000.", "1.0"}},
        {"one cell a row", "1.0", 1, {"1", ".", "0"}},
        {"number longer than a row", "10000100 01", 5, {"10000", "100 ", "01"}},
        {"space just past the row", "84 41 01 42", 5, {"84 41", "01 42"}},
        {"lines wrap on their own", "84 41 01\n\n1.01.000", 5, {"84 41", "01", "", "1.01.", "000"}},
        {"text ending in a line break", "84\n", 5, {"84", ""}},
        {"words", "слово слово слово", 12, {"слово слово ", "слово"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setColumns(c.columns);
        memo.setPlainText(c.text);
        EXPECT_EQ(rows(), c.rows);
        EXPECT_EQ(memo.rowCount(), c.rows.size());
        EXPECT_EQ(memo.toPlainText(), c.text) << "wrapping adds nothing";
    }
}

TEST_F(HideMemoTest, LongDottedLineBreaksOnlyBetweenCodes)
{
    // The repeated group has 16 characters, so 16 × 125000 + 2 gives the length. The final "11"
    // carries no dot, which makes the end of the text a case of its own in the loop below.
    QString bits = QStringLiteral("1.01.000.1.0010.").repeated(125000) + QStringLiteral("11");  // 2000002 characters
    memo.setPlainText(bits);
    const qsizetype columns = memo.charactersPerRow();
    // The longest code with its dot, "0010.", takes 5 cells. In a narrower row it would have to be
    // cut, and the claim that each row before the last ends in a dot would not hold.
    ASSERT_GE(columns, 5);
    QString joined;
    for (qsizetype row = 0; row < memo.rowCount(); ++row) {
        const QString text = memo.rowText(row);
        ASSERT_LE(text.size(), columns) << "row " << row;
        // A row ends after a dot, and no further code would have fitted.
        if (row + 1 < memo.rowCount()) {
            ASSERT_TRUE(text.endsWith(QLatin1Char('.'))) << "row " << row << ": " << text.toStdString();
            // joined does not contain the current row yet, so the sum of both sizes is where the
            // next row starts, and the search finds the dot that closes its first code.
            qsizetype next = bits.indexOf(QLatin1Char('.'), joined.size() + text.size());
            // The closing "11" has no dot to find; its last character then stands for the end of
            // the code.
            if (next < 0)
                next = bits.size() - 1;
            // next + 1 - joined.size() is the length this row would have had with the next code
            // added. In 5 columns the first row is "1.01.", the next dot is at index 8, and 9
            // characters would not have fitted.
            ASSERT_GT(next + 1 - joined.size(), columns) << "row " << row;
        }
        // Added at the end of the turn, because the checks above read joined.size() as the start
        // of the current row.
        joined += text;
    }
    EXPECT_EQ(joined, bits);
    // The jump to the end goes by the row count, so it shows that the scroll range covers a text
    // this long. The equality holds because the memo's scroll bar counts rows.
    SendKey(&memo, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(memo.firstVisibleRow(), memo.verticalScrollBar()->maximum());
    EXPECT_GT(memo.firstVisibleRow(), 0);
}

TEST_F(HideMemoTest, WideningKeepsTheTopCharacterInView)
{
    // Ten columns hold three numbers, so 20 presses bring row 20 with character 180 to the top.
    // After widening to 31 columns a row holds ten numbers, and character 180 belongs to row 6:
    // keeping the row number 20 instead would show quite another part of the text.
    setColumns(10);
    memo.setPlainText(NumberLine(200, 2));
    SendKey(&memo, Qt::Key_Down, Qt::NoModifier, 20);
    const qsizetype topCharacter = memo.positionAt(QPoint(4, 4));
    setColumns(31);
    const qsizetype top = memo.positionAt(QPoint(4, 4));
    EXPECT_LE(top, topCharacter);
    // The top row has to contain the former top character, or start at it. One is added to the
    // width because a row filled to its end also owns the space that follows it.
    EXPECT_GT(top + memo.charactersPerRow() + 1, topCharacter);
}

TEST_F(HideMemoTest, KeysAndTheWheelScrollByRows)
{
    setColumns(10);
    memo.setPlainText(NumberLine(300, 2));  // 100 rows of three numbers
    ASSERT_EQ(memo.rowCount(), 100);
    QScrollBar* bar = memo.verticalScrollBar();
    const int page = bar->pageStep();
    // The table below relies on a page of some rows: after row 10 has been brought to the top, row
    // 12 has to be in view for the step that expects no movement.
    ASSERT_GT(page, 3);
    const auto wheel = [this](int notches) {
        const QPoint at(10, 10);
        // Qt counts 120 units of angle for one notch of a usual wheel, and a negative y turns
        // towards the user. Hence wheel(1) scrolls down and wheel(-1) up.
        QWheelEvent event(at, memo.viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120 * notches), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(memo.viewport(), &event);
    };
    // The number of lines per notch is a setting of the platform, so the expected rows are
    // computed from it.
    const int wheelRows = QApplication::wheelScrollLines();
    struct Step {
        const char* name;
        std::function<void()> act;
        qsizetype top;
    };
    // Each step starts from the row the one before it reached, so the order is part of the test.
    // With 100 rows the last possible top is 100 - page. Showing position 544, which is in row 60,
    // moves the view just far enough to make that row the last one: the top becomes 60 - page + 1.
    const std::vector<Step> steps = {
        {"Down", [&] { SendKey(&memo, Qt::Key_Down); }, 1},
        {"3 x Down", [&] { SendKey(&memo, Qt::Key_Down, Qt::NoModifier, 3); }, 4},
        {"Up", [&] { SendKey(&memo, Qt::Key_Up); }, 3},
        {"wheel down", [&] { wheel(1); }, 3 + wheelRows},
        {"wheel up", [&] { wheel(-1); }, 3},
        {"Page Down", [&] { SendKey(&memo, Qt::Key_PageDown); }, 3 + page},
        {"Page Up", [&] { SendKey(&memo, Qt::Key_PageUp); }, 3},
        {"Ctrl+End", [&] { SendKey(&memo, Qt::Key_End, Qt::ControlModifier); }, 100 - page},
        {"Down at the end", [&] { SendKey(&memo, Qt::Key_Down); }, 100 - page},
        {"Ctrl+Home", [&] { SendKey(&memo, Qt::Key_Home, Qt::ControlModifier); }, 0},
        {"Up at the start", [&] { SendKey(&memo, Qt::Key_Up); }, 0},
        {"scroll bar", [&] { bar->setValue(17); }, 17},
        // Rows hold three numbers: row r starts at 9 r.
        {"a row below the view shown", [&] { memo.ensureVisible(9 * 60 + 4); }, 60 - page + 1},
        {"a row above the view shown", [&] { memo.ensureVisible(9 * 10); }, 10},
        {"a row in the view stays", [&] { memo.ensureVisible(9 * 12); }, 10},
    };
    for (const Step& step : steps) {
        // The row number comes from the scroll position and the text from hit-testing the view.
        // Comparing both catches a view that reports the right row but places its characters for
        // another.
        step.act();
        EXPECT_EQ(memo.firstVisibleRow(), step.top) << step.name;
        // What the top of the view shows is that row.
        EXPECT_EQ(memo.toPlainText().mid(memo.positionAt(QPoint(4, 4)), 8), memo.rowText(step.top).left(8)) << step.name;
    }
}

TEST_F(HideMemoTest, MouseSelects)
{
    setColumns(12);
    const QString text = NumberLine(200, 2);  // rows of four numbers: "00 01 02 03 "
    memo.setPlainText(text);
    QWidget* port = memo.viewport();
    // Connected after the text was set, so signals caused by that do not count towards the mouse.
    QSignalSpy selectionChanged(&memo, &TzqHideMemo::selectionChanged);

    // Dragging from a gap to a gap selects the characters between them.
    QTest::mousePress(port, Qt::LeftButton, {}, gapBefore(3));
    // A row of 12 columns holds characters 12 to 23 in its second line, so gap 17 is one row below
    // gap 3 and the drag crosses a wrap. 17 - 3 = 14 characters are selected, with nothing added
    // for the break.
    QTest::mouseMove(port, gapBefore(17));
    QTest::mouseRelease(port, Qt::LeftButton, {}, gapBefore(17));
    EXPECT_EQ(memo.selectedText(), text.mid(3, 14));
    EXPECT_EQ(memo.selectionStart(), 3);
    EXPECT_EQ(memo.selectionEnd(), 17);
    EXPECT_GT(selectionChanged.count(), 0);

    // Shift+click moves the selection's far end; the start stays.
    QTest::mouseClick(port, Qt::LeftButton, Qt::ShiftModifier, gapBefore(30));
    EXPECT_EQ(memo.selectedText(), text.mid(3, 27));
    // Backwards: a drag upwards selects from the pointer to the press.
    QTest::mousePress(port, Qt::LeftButton, {}, gapBefore(40));
    // The press at 40 stays the fixed end and the pointer becomes the start: 40 - 14 = 26
    // characters from 14 on. The selection is reported in text order whichever way the mouse went.
    QTest::mouseMove(port, gapBefore(14));
    QTest::mouseRelease(port, Qt::LeftButton, {}, gapBefore(14));
    EXPECT_EQ(memo.selectedText(), text.mid(14, 26));
    // A click without Shift leaves nothing selected.
    QTest::mouseClick(port, Qt::LeftButton, {}, gapBefore(5));
    EXPECT_FALSE(memo.hasSelection());
}

TEST_F(HideMemoTest, DraggingPastTheBottomScrollsAndExtends)
{
    setColumns(12);
    const QString text = NumberLine(400, 2);  // 100 rows
    memo.setPlainText(text);
    QWidget* port = memo.viewport();
    // The x is inside the viewport and only the y lies beyond it, so what follows is due to
    // leaving at the bottom edge.
    const QPoint below(20, port->height() + 20);
    QTest::mousePress(port, Qt::LeftButton, {}, gapBefore(0));
    QTest::mouseMove(port, below);
    EXPECT_EQ(memo.firstVisibleRow(), 1) << "one row at once";
    const qsizetype firstEnd = memo.selectionEnd();
    // A row has 12 characters, so the right side counts those in the rows that fit into the view
    // whole. The selection has to go beyond that, since the view has already moved on by one row
    // and the pointer is at its lower end.
    EXPECT_GT(firstEnd, 12 * (port->height() / memo.characterRect(0).height()));
    // While the pointer stays below, the view goes on scrolling and the selection follows.
    EXPECT_TRUE(QTest::qWaitFor([&] { return memo.firstVisibleRow() >= 4; }));
    EXPECT_GT(memo.selectionEnd(), firstEnd);
    EXPECT_FALSE(TimersOf(&memo).isEmpty()) << "the scrolling runs on a timer";
    QTest::mouseRelease(port, Qt::LeftButton, {}, below);
    // Noted after the release and compared once pending events have been handled, so a scroll step
    // already queued would show up as a different row.
    const qsizetype stoppedAt = memo.firstVisibleRow();
    // Releasing the button stops the timer, so nothing scrolls the view any more.
    EXPECT_TRUE(TimersOf(&memo).isEmpty()) << "releasing the button stops the scrolling";
    QCoreApplication::processEvents();
    EXPECT_EQ(memo.firstVisibleRow(), stoppedAt);
    EXPECT_EQ(memo.selectionStart(), 0);
    EXPECT_EQ(memo.selectedText(), text.left(memo.selectionEnd()));
}

TEST_F(HideMemoTest, DoubleClickSelectsTheWordUnderThePointer)
{
    // clicked counts characters from 0 with separators and line breaks included. In
    // "1.01.000.1.0010.1" index 12 is the second digit of "0010" and index 4 is the dot after
    // "01"; in "слово\nдругое" the second word starts at 6.
    struct Case {
        QString text;
        qsizetype clicked;  // the character under the pointer
        QString selected;
    };
    const std::vector<Case> cases = {
        {"84 41 01 42", 6, "01"},
        {"84 41 01 42", 7, "01"},
        {"10000100 01000001", 12, "01000001"},
        {"1.01.000.1.0010.1", 12, "0010"},
        {"1.01.000.1.0010.1", 4, "."},
        {"84 41", 2, " "},
        {"слово\nдругое", 8, "другое"},
    };
    setColumns(40);
    for (const Case& c : cases) {
        memo.setPlainText(c.text);
        // The point is computed after the text has been replaced, as the place of a character
        // depends on the current layout. A dot or a space under the pointer is selected by itself
        // and does not join the number beside it.
        QTest::mouseDClick(memo.viewport(), Qt::LeftButton, {}, pointOf(c.clicked));
        EXPECT_EQ(memo.selectedText(), c.selected) << c.text.toStdString() << " at " << c.clicked;
    }
}

TEST_F(HideMemoTest, CtrlAOnEitherLayoutThenCtrlCCopiesTheWholeText)
{
    // Dots, spaces, an empty line and Cyrillic letters are all in the text, so a copy that drops
    // an empty line or alters a line break would not match.
    const QString text = QStringLiteral("1.01.000.1.0010.1\n84 41 01 42\n\nконец");
    memo.setPlainText(text);
    // A Russian layout reports the keys A and C with Ctrl as Ф and С.
    const auto cyrillic = [&](int key, const QString& letter) {
        // The key code of such a letter is its upper-case Unicode value, so a comparison with
        // Qt::Key_A or Qt::Key_C alone would miss it. The text passed along is the small letter.
        QTest::sendKeyEvent(QTest::Click, &memo, static_cast<Qt::Key>(key), letter, Qt::ControlModifier);
    };
    struct Case {
        const char* name;
        std::function<void()> selectAll;
        std::function<void()> copy;
    };
    const std::vector<Case> cases = {
        {"Ctrl+A, Ctrl+C", [&] { SendKey(&memo, Qt::Key_A, Qt::ControlModifier); },
         [&] { SendKey(&memo, Qt::Key_C, Qt::ControlModifier); }},
        {"Ctrl+Ф, Ctrl+С (Russian layout)", [&] { cyrillic(0x0424, QStringLiteral("ф")); },
         [&] { cyrillic(0x0421, QStringLiteral("с")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Selection and clipboard are emptied for each case. Otherwise the second one could
        // succeed on what the first left behind.
        memo.setSelection(0, 0);
        QApplication::clipboard()->clear();
        c.selectAll();
        EXPECT_EQ(memo.selectionStart(), 0);
        EXPECT_EQ(memo.selectionEnd(), text.size());
        c.copy();
        EXPECT_EQ(QApplication::clipboard()->text(), text);
    }
    // Copying a part gives exactly its characters; copying nothing leaves the clipboard alone.
    memo.setSelection(12, 15);
    // setSelection() takes a start and a length, so this is characters 12 to 26. The range runs
    // over the line break at 17, which has to arrive in the clipboard as a single "\n".
    memo.copy();
    EXPECT_EQ(QApplication::clipboard()->text(), text.mid(12, 15));
    // A length of 0 leaves nothing to copy, and the clipboard has to keep the 15 characters from
    // before instead of being emptied.
    memo.setSelection(3, 0);
    memo.copy();
    EXPECT_EQ(QApplication::clipboard()->text(), text.mid(12, 15));
}

TEST_F(HideMemoTest, KeysItHasNoUseForReachTheParent)
{
    memo.setPlainText(QStringLiteral("84 41"));
    for (Qt::Key key : {Qt::Key_F1, Qt::Key_F3, Qt::Key_F5, Qt::Key_X, Qt::Key_Return, Qt::Key_Left}) {
        // A key event starts out accepted, so finding it refused afterwards means that the memo
        // gave it back. The events are built by hand because keyClick() does not let the test see
        // the flag. Left is among them: the memo has no caret to move.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&memo, &press);
        EXPECT_FALSE(press.isAccepted()) << "key " << key;
    }
    // The single short row leaves nothing to scroll, yet these keys are accepted. Whether a key
    // belongs to the memo does not depend on its having an effect, so the parent does not start
    // reacting at the end of a text.
    for (Qt::Key key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_PageDown}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&memo, &press);
        EXPECT_TRUE(press.isAccepted()) << "key " << key;
    }
}

TEST_F(HideMemoTest, EveryRewriteSignalsAChange)
{
    // Counts signals, not changes: setting the same text or clearing an empty one has to signal as
    // well, exactly once per call.
    QSignalSpy changed(&memo, &TzqHideMemo::textChanged);
    QSignalSpy selection(&memo, &TzqHideMemo::selectionChanged);
    struct Step {
        const char* name;
        std::function<void()> act;
        QString text;
    };
    // The steps share one memo and each text follows from the last. Appending puts a line break
    // between old and new text, so an empty line adds just "\n", while appending to the empty text
    // gives "05" with no break in front.
    const std::vector<Step> steps = {
        {"empty to empty", [&] { memo.setPlainText(QString()); }, ""},
        {"clear of the empty text", [&] { memo.clear(); }, ""},
        {"set", [&] { memo.setPlainText(QStringLiteral("84 41")); }, "84 41"},
        {"the same again", [&] { memo.setPlainText(QStringLiteral("84 41")); }, "84 41"},
        {"append", [&] { memo.appendPlainText(QStringLiteral("01 42")); }, "84 41\n01 42"},
        {"append an empty line", [&] { memo.appendPlainText(QString()); }, "84 41\n01 42\n"},
        {"clear", [&] { memo.clear(); }, ""},
        {"append to the empty text", [&] { memo.appendPlainText(QStringLiteral("05")); }, "05"},
    };
    for (const Step& step : steps) {
        const int before = static_cast<int>(changed.count());
        step.act();
        EXPECT_EQ(changed.count(), before + 1) << step.name;
        EXPECT_EQ(memo.toPlainText(), step.text) << step.name;
    }
    // A new text drops the selection and says so.
    memo.selectAll();
    // Selecting the text has signalled by itself; emptying the spy leaves the one signal that the
    // new text causes.
    selection.clear();
    memo.setPlainText(QStringLiteral("01"));
    EXPECT_FALSE(memo.hasSelection());
    EXPECT_EQ(selection.count(), 1);
}

TEST_F(HideMemoTest, AppendedLinesWrapAsIfSetWhole)
{
    setColumns(7);
    // Seven columns put a wrap into most of these lines, and the eight-digit numbers do not fit a
    // row at all. The empty line and the one ending in a space test that appending keeps what a
    // reader would not see.
    const QStringList lines = {NumberLine(9, 2), "", "1.01.000.1.0010.1", NumberLine(3, 8), "84 "};
    for (const QString& line : lines)
        memo.appendPlainText(line);
    // Taken before setPlainText(), which replaces the rows. Wrapping line by line has to give the
    // same breaks as wrapping the joined text at once.
    const QStringList appended = rows();
    memo.setPlainText(lines.join(QLatin1Char('\n')));
    EXPECT_EQ(appended, rows());
    EXPECT_EQ(memo.toPlainText(), lines.join(QLatin1Char('\n')));
}

// ---------------------------------------------------------------------------------------
// The rich-text viewer: lines of different heights

// The top of every laid-out line, in document order, as the scroll bar would show it.
std::vector<int> LineTops(QTextEdit& edit)
{
    // A line knows its y only within its own block, so the block's top is added. The sum is a
    // fraction of pixels in general and gets rounded, as the scroll bar holds whole numbers. A
    // paragraph that wraps gives one entry per line, not one for the block.
    std::vector<int> tops;
    QAbstractTextDocumentLayout* layout = edit.document()->documentLayout();
    for (QTextBlock block = edit.document()->begin(); block.isValid(); block = block.next())
        for (int i = 0; i < block.layout()->lineCount(); ++i)
            tops.push_back(qRound(layout->blockBoundingRect(block).top() + block.layout()->lineAt(i).y()));
    return tops;
}

TEST(HideRichEditTest, StepsThroughLinesOfDifferentHeights)
{
    TzqHideRichEdit viewer;
    viewer.resize(300, 200);
    // Headings of two sizes, a short paragraph and one that wraps make the distance between
    // neighbouring lines vary. A viewer that scrolled by a fixed number of pixels would miss a
    // line's top after the first steps.
    QString html = QStringLiteral("<h1>Заголовок</h1><p>Абзац.</p><h3>Подзаголовок</h3>");
    html += QStringLiteral("<p>") + QStringLiteral("длинный абзац, который переносится на несколько строк ").repeated(8)
            + QStringLiteral("</p>");
    for (int i = 0; i < 30; ++i)
        html += QStringLiteral("<p>Строка %1</p>").arg(i);
    viewer.setHtml(html);
    ShowActive(&viewer);

    const std::vector<int> tops = LineTops(viewer);
    // Without wrapping there would be 34 lines: two headings, one short paragraph, the long one
    // and 30 numbered ones. More than 40 shows that the long paragraph really runs over several
    // lines at this width.
    ASSERT_GT(tops.size(), 40u);
    QScrollBar* bar = viewer.verticalScrollBar();
    ASSERT_EQ(bar->value(), 0);
    // Down: each press brings the next line to the top, until the end of the scroll range.
    std::vector<int> visited = {0};
    // Lines of the last page cannot come to the top, since the scroll range ends before them. The
    // loop therefore stops at the first line whose top lies beyond the maximum.
    for (std::size_t i = 1; i < tops.size() && tops[i] <= bar->maximum(); ++i) {
        SendKey(&viewer, Qt::Key_Down);
        ASSERT_EQ(bar->value(), tops[i]) << "line " << i;
        visited.push_back(tops[i]);
    }
    // Up walks the same lines back; the first line brings the view to its very start.
    for (std::size_t i = visited.size() - 1; i > 0; --i) {
        SendKey(&viewer, Qt::Key_Up);
        ASSERT_EQ(bar->value(), visited[i - 1]) << "line " << i - 1;
    }
}

TEST(HideRichEditTest, ShowsMarkupAsFormattedText)
{
    TzqHideRichEdit viewer;
    viewer.setHtml(QStringLiteral("<p><b>жирный</b> текст</p>"));
    EXPECT_EQ(viewer.toPlainText(), QStringLiteral("жирный текст"));
}

// Checks that the mode can be switched both ways: on, it takes away wrapping, the scroll bar and
// any height but one; off, it gives back the wrapping and the height limit that a widget has by
// default.
TEST(RichEditTest, SingleLineIsOneLineHighWithoutWrapping)
{
    TzqRichEdit edit;
    EXPECT_FALSE(edit.singleLine());
    EXPECT_EQ(edit.lineWrapMode(), QTextEdit::WidgetWidth);
    edit.setSingleLine(true);
    EXPECT_EQ(edit.lineWrapMode(), QTextEdit::NoWrap);
    EXPECT_EQ(edit.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(edit.minimumHeight(), edit.maximumHeight());
    // Two lines plus the frame would be the least height that shows a second line, so the fixed
    // height has to stay below that.
    EXPECT_LT(edit.maximumHeight(), 2 * edit.fontMetrics().lineSpacing() + 2 * edit.frameWidth());
    edit.setPlainText(QStringLiteral("один"));
    edit.moveCursor(QTextCursor::End);
    // Return with the position at the end would normally start a second block. In this mode the
    // document has to keep its one.
    SendKey(&edit, Qt::Key_Return);
    EXPECT_EQ(edit.document()->blockCount(), 1);
    edit.setSingleLine(false);
    EXPECT_EQ(edit.lineWrapMode(), QTextEdit::WidgetWidth);
    EXPECT_EQ(edit.maximumHeight(), QWIDGETSIZE_MAX);
}

// ---------------------------------------------------------------------------------------
// The link label

class UrlLabelTest : public ::testing::Test {
protected:
    // The opener is static and serves all labels, so the fixture replaces it once and needs no
    // access to the labels a test creates. Addresses land in opened in the order of the clicks.
    void SetUp() override
    {
        TzqURLLabel::setOpener([this](const QString& address) { opened.push_back(address); });
    }
    // The lambda holds a pointer to this fixture, which is about to be destroyed. Clearing the
    // opener keeps a later label from calling into it.
    void TearDown() override { TzqURLLabel::setOpener({}); }

    QStringList opened;
};

TEST_F(UrlLabelTest, NewLabelIsBlueUnderlinedWithHandCursorAndWww)
{
    TzqURLLabel label;
    EXPECT_EQ(label.protocol(), ipWWW);
    EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(Qt::blue));
    EXPECT_TRUE(label.font().underline());
    EXPECT_FALSE(label.font().bold());
    EXPECT_FALSE(label.font().italic());
    EXPECT_EQ(label.cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(UrlLabelTest, AddressIsPrefixAndCaptionUnlessTheCaptionHasIt)
{
    struct Case {
        TInternetProtocol protocol;
        QString caption;
        QString address;
    };
    const std::vector<Case> cases = {
        {ipWWW, "example.ru", "http://example.ru"},
        {ipWWW, "http://example.ru", "http://example.ru"},
        {ipWWW, "HTTP://example.ru", "http://HTTP://example.ru"},  // case-sensitive
        {ipWWW, " http://example.ru", "http:// http://example.ru"},  // only at the first character
        {ipWWW, "https://example.ru", "http://https://example.ru"},
        {ipWWW, "", "http://"},
        {ipMail, "pupil@school.ru", "mailto:pupil@school.ru"},
        {ipMail, "mailto:pupil@school.ru", "mailto:pupil@school.ru"},
        {ipFTP, "ftp.school.ru/pub", "ftp://ftp.school.ru/pub"},
        {ipFILE, "/home/pupil/a.txt", "file:/home/pupil/a.txt"},
        {ipFILE, "file:/tmp", "file:/tmp"},
    };
    EXPECT_EQ(ProtocolPrefix(ipMail), "mailto:");
    EXPECT_EQ(ProtocolPrefix(ipWWW), "http://");
    EXPECT_EQ(ProtocolPrefix(ipFTP), "ftp://");
    EXPECT_EQ(ProtocolPrefix(ipFILE), "file:");
    for (const Case& c : cases) {
        EXPECT_EQ(LabelAddress(c.protocol, c.caption), c.address) << c.caption.toStdString();
        // The same table is run through the function and through a real label, so the two cannot
        // drift apart. opened is emptied first because it collects over the whole loop.
        TzqURLLabel label(c.caption);
        label.setProtocol(c.protocol);
        opened.clear();
        label.click();
        EXPECT_EQ(opened, QStringList{c.address}) << c.caption.toStdString();
    }
}

TEST_F(UrlLabelTest, MouseClickRaisesClickedThenOpens)
{
    TzqURLLabel label(QStringLiteral("example.ru"));
    label.resize(150, 20);
    label.show();
    QStringList order;
    QObject::connect(&label, &TzqURLLabel::clicked, [&] { order << QStringLiteral("clicked:") + opened.join(','); });
    QTest::mouseClick(&label, Qt::LeftButton);
    EXPECT_EQ(order, QStringList{"clicked:"});
    EXPECT_EQ(opened, QStringList{"http://example.ru"});
    // A right click, or a press that ends outside the label, opens nothing.
    QTest::mouseClick(&label, Qt::RightButton);
    QTest::mousePress(&label, Qt::LeftButton, {}, QPoint(5, 5));
    // The label is 150 pixels wide, so the release at x = 500 is outside it and cancels the click
    // that began inside.
    QTest::mouseRelease(&label, Qt::LeftButton, {}, QPoint(500, 5));
    EXPECT_EQ(opened.size(), 1);
}

TEST_F(UrlLabelTest, DisabledLabelDoesNothing)
{
    TzqURLLabel label(QStringLiteral("example.ru"));
    label.resize(150, 20);
    label.show();
    label.setEnabled(false);
    QSignalSpy clicked(&label, &TzqURLLabel::clicked);
    // The click made by the program and the one made by the mouse take different ways into the
    // label, and being disabled has to stop both, the signal as well as the opening.
    label.click();
    QTest::mouseClick(&label, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(UrlLabelTest, CaptionIsNeverTakenAsMarkup)
{
    TzqURLLabel label(QStringLiteral("<b>x</b>"));
    EXPECT_EQ(label.textFormat(), Qt::PlainText);
    // The address holds the caption character by character, so markup is neither interpreted for
    // display nor stripped for the link.
    label.click();
    EXPECT_EQ(opened, QStringList{"http://<b>x</b>"});
}

// ---------------------------------------------------------------------------------------
// The help window

QString WriteHelp(const QTemporaryDir& dir, int paragraphs)
{
    // Writes a small help text into dir and returns its path; dir has to outlive the use of the
    // path, since it removes its contents when destroyed. A failed open is reported with EXPECT
    // because ASSERT cannot be used in a function that returns a value.
    QString html = QStringLiteral("<h2>Справочный текст</h2><p>версия 1.0</p>");
    for (int i = 0; i < paragraphs; ++i)
        html += QStringLiteral("<p>Абзац %1</p>").arg(i);
    const QString path = dir.filePath(QStringLiteral("help.html"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(html.toUtf8());
    // The file is closed when it goes out of scope here, so its buffered contents are on disk
    // before a form reads them.
    return path;
}

TEST(HelpFormTest, LoadsTheTextOnceAsRichText)
{
    QTemporaryDir dir;
    const QString path = WriteHelp(dir, 3);
    THelpForm form(QStringLiteral("Заголовок окна"), nullptr, path);
    EXPECT_EQ(form.objectName(), "HelpForm");
    EXPECT_EQ(form.windowTitle(), "Заголовок окна");
    auto* viewer = form.findChild<TzqHideRichEdit*>(QStringLiteral("zqHideRichEdit1"));
    // Finding the child by its object name and comparing it with the public member makes sure that
    // both lead to the same viewer.
    ASSERT_EQ(viewer, form.zqHideRichEdit1);
    EXPECT_TRUE(viewer->isReadOnly());
    EXPECT_EQ(viewer->cursorWidth(), 0);
    EXPECT_FALSE(viewer->singleLine());
    // Each heading or paragraph becomes a line of the plain text, and the missing "<" afterwards
    // shows that the tags were read as markup and not displayed.
    EXPECT_TRUE(viewer->toPlainText().startsWith(QStringLiteral("Справочный текст\nверсия 1.0\nАбзац 0")));
    EXPECT_FALSE(viewer->toPlainText().contains('<'));
    // Loaded at construction only: a changed file shows up in a new window, not this one.
    QFile::remove(path);
    form.show();
    EXPECT_TRUE(viewer->toPlainText().contains(QStringLiteral("Абзац 2")));
}

TEST(HelpFormTest, MissingResourceLeavesAnEmptyWindow)
{
    // The path names nothing, so the form has to come up with an empty viewer and its caption in
    // place, without throwing.
    THelpForm form(kRleHelpCaption, nullptr, QStringLiteral(":/no/such/help"));
    EXPECT_TRUE(form.zqHideRichEdit1->toPlainText().isEmpty());
    EXPECT_EQ(form.windowTitle(), kRleHelpCaption);
}

TEST(HelpFormTest, ViewerFillsTheWindowOfTheDesignedSize)
{
    THelpForm form(kHuffmanHelpCaption, nullptr, QStringLiteral(":/no/such/help"));
    form.show();
    // The designed outer size 772 × 496, less the frame and title bar it was drawn with.
    EXPECT_EQ(form.size(), QSize(764, 469));
    EXPECT_EQ(form.zqHideRichEdit1->geometry(), form.rect());
    EXPECT_EQ(form.zqHideRichEdit1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

TEST(HelpFormTest, KeepsItsScrollPositionBetweenShowings)
{
    QTemporaryDir dir;
    THelpForm form(kRleHelpCaption, nullptr, WriteHelp(dir, 200));
    QScrollBar* bar = form.zqHideRichEdit1->verticalScrollBar();
    // A value no scroll bar here can have: if a callback did not run, the comparison would show
    // it. 200 paragraphs give enough text for the page and the three lines.
    int seenFirst = -1;
    int seenSecond = -1;
    // Registered before exec(), which does not return until the window is closed. The callback
    // runs while it is open and has to close it, or the test would hang.
    OnNextModal([&](QWidget* modal) {
        ASSERT_EQ(modal, &form);
        SendKey(form.zqHideRichEdit1, Qt::Key_PageDown);
        SendKey(form.zqHideRichEdit1, Qt::Key_Down, Qt::NoModifier, 3);
        seenFirst = bar->value();
        SendKey(&form, Qt::Key_Escape);  // closes it as the user would
    });
    form.exec();
    ASSERT_GT(seenFirst, 0);
    EXPECT_FALSE(form.isVisible());
    OnNextModal([&](QWidget*) {
        // Read before any key is sent, so the value is what the second showing started with. The
        // same form object is shown twice; a new one would begin at the top.
        seenSecond = bar->value();
        form.close();
    });
    form.exec();
    EXPECT_EQ(seenSecond, seenFirst);
}

TEST(HelpFormTest, RleHelpCoversItsTopics)
{
    THelpForm form(kRleHelpCaption);  // the ":/RHELP" of rle linked into this test
    const QString text = form.zqHideRichEdit1->toPlainText();
    const QStringList lines = text.split('\n');
    // The first two lines are accessed by index right after this, so a shorter text has to end the
    // test here.
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines[0].trimmed(), QStringLiteral("Тренажер для изучения алгоритма сжатия RLE"));
    EXPECT_EQ(lines[1].trimmed(), QStringLiteral("версия 1.0"));
    for (const char* topic : {"без потерь", "больше 127", "меньше 128", "84 41 01 42", "F4", "Ctrl+A", "Insert",
                              "F5", "F2", ".rle", "photo.jpg.rle2", "RLE1.0", "F3", "неверный формат",
                              "окно сохранения", "F1"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(topic))) << topic;
}

// ---------------------------------------------------------------------------------------
// The dialog interface

TEST(ScriptedDialogsTest, AnswersInOrderAndRecordsEveryCall)
{
    ScriptedDialogs dialogs;
    dialogs.expectOpenFile(QStringLiteral("/tmp/a.txt"));
    dialogs.expectSaveFile(QString());  // cancel
    // Replies are queued per file dialog, and an empty name stands for the user cancelling.
    // Messages take no reply and are only recorded.
    FileDialogOptions open;
    open.title = QStringLiteral("Открыть файл для упаковки");
    FileDialogOptions save;
    save.title = QStringLiteral("Сохранить упакованный файл");
    EXPECT_EQ(dialogs.openFileName(nullptr, open), "/tmp/a.txt");
    dialogs.warning(nullptr, QStringLiteral("Файл занят"));
    EXPECT_EQ(dialogs.saveFileName(nullptr, save), QString());
    dialogs.information(nullptr, QStringLiteral("Готово"));
    dialogs.error(nullptr, QStringLiteral("Плохо"));
    dialogs.plainMessage(nullptr, QStringLiteral("Ошибка!"));

    // Calls are kept in one list whatever their kind: open, warning, save, information, error,
    // plain. The save dialog is therefore number 2, after the warning.
    ASSERT_EQ(dialogs.calls().size(), 6u);
    EXPECT_EQ(dialogs.calls()[0].kind, DialogKind::OpenFile);
    EXPECT_EQ(dialogs.calls()[0].options.title, open.title);
    EXPECT_EQ(dialogs.calls()[2].kind, DialogKind::SaveFile);
    // For a file dialog the recorded text is its title, for a message its wording.
    EXPECT_EQ(dialogs.texts(DialogKind::OpenFile), QStringList{open.title});
    EXPECT_EQ(dialogs.texts(DialogKind::Warning), QStringList{"Файл занят"});
    EXPECT_EQ(dialogs.texts(DialogKind::Information), QStringList{"Готово"});
    EXPECT_EQ(dialogs.texts(DialogKind::Error), QStringList{"Плохо"});
    EXPECT_EQ(dialogs.texts(DialogKind::Plain), QStringList{"Ошибка!"});
    EXPECT_TRUE(dialogs.unexpected().isEmpty());
    EXPECT_EQ(dialogs.pendingReplies(), 0);
}

TEST(ScriptedDialogsTest, UnexpectedFileDialogIsReportedAndCancelled)
{
    ScriptedDialogs dialogs;
    QStringList reported;
    // Collects each report as it is made, so it can be compared with the list the object keeps
    // itself. The text has to name the dialog's title, or a failing test would not tell which
    // dialog was surprising.
    dialogs.onUnexpected = [&](const QString& what) { reported << what; };
    FileDialogOptions options;
    options.title = QStringLiteral("Сохранить распакованный файл");
    EXPECT_EQ(dialogs.saveFileName(nullptr, options), QString());  // nothing queued
    dialogs.expectOpenFile(QStringLiteral("/tmp/x"));
    EXPECT_EQ(dialogs.saveFileName(nullptr, options), QString());  // wrong kind queued
    EXPECT_EQ(dialogs.unexpected().size(), 2);
    EXPECT_EQ(reported, dialogs.unexpected());
    EXPECT_TRUE(reported.first().contains(options.title));
    // The reply for an open dialog was not used up by the save dialog; it is still waiting for a
    // call of its own kind.
    EXPECT_EQ(dialogs.pendingReplies(), 1);
}

TEST(RunCommandTest, ShowsWhatEndedTheCommand)
{
    struct Case {
        const char* name;
        std::function<void()> command;
        bool finished;
        QString shown;  // empty: no error box
    };
    // A CoreError carries a text meant for the user and is shown as it is. Running out of memory
    // gets a fixed message, another standard exception is introduced as an internal error with its
    // what() after it, and a thrown int has no text to add.
    const std::vector<Case> cases = {
        {"finished", [] {}, true, QString()},
        {"core error", [] { throw CoreError("Выбранный файл имеет неверный формат."); }, false,
         QStringLiteral("Выбранный файл имеет неверный формат.")},
        {"out of memory", [] { throw std::bad_alloc(); }, false, QString::fromUtf8(kOutOfMemoryMessage)},
        {"other exception", [] { throw std::length_error("vector"); }, false,
         QStringLiteral("Внутренняя ошибка программы: vector")},
        {"not an exception class", [] { throw 42; }, false, QStringLiteral("Внутренняя ошибка программы.")},
    };
    for (const Case& c : cases) {
        // New for each case, so the one expected call is counted from zero.
        ScriptedDialogs dialogs;
        EXPECT_EQ(RunCommand(nullptr, dialogs, c.command), c.finished) << c.name;
        // A finished command has to leave the user alone: no box of any kind, not just no error.
        if (c.shown.isEmpty()) {
            EXPECT_TRUE(dialogs.calls().empty()) << c.name;
        } else {
            EXPECT_EQ(dialogs.texts(DialogKind::Error), QStringList{c.shown}) << c.name;
            EXPECT_EQ(dialogs.calls().size(), 1u) << c.name;
        }
    }
}

TEST(QtUserDialogsTest, NameFiltersKeepTheirTextAndMatchLikeTheirPatterns)
{
    struct Case {
        FileDialogFilter filter;
        QString qt;
    };
    // The description is kept and the part in brackets is rebuilt from the real patterns, since Qt
    // filters by what stands there. A text saying "*.lzw" with the pattern "*.lzw*" thus comes out
    // with the pattern, a description without brackets gains them, and ";" between patterns
    // becomes a space.
    const std::vector<Case> cases = {
        {{"RLE-файлы (*.rle)", "*.rle"}, "RLE-файлы (*.rle)"},
        {{"Сжатые по Хаффману (*.huf*)", "*.huf*"}, "Сжатые по Хаффману (*.huf*)"},
        // Every file, names without a point included.
        {{"Все файлы (*.*)", "*.*"}, "Все файлы (*)"},
        {{"Сжатые методом LZW (*.lzw)", "*.lzw*"}, "Сжатые методом LZW (*.lzw*)"},
        {{"Тексты", "*.txt;*.text"}, "Тексты (*.txt *.text)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QtNameFilter(c.filter), c.qt) << c.filter.description.toStdString();
}

TEST(QtUserDialogsTest, MessageBoxesHaveOneOkButtonTheirIconAndPlainText)
{
    struct Case {
        std::function<void(UserDialogs&, const QString&)> show;
        QMessageBox::Icon icon;
        QString title;
    };
    // A plain message has no title of its own and shows the program's display name, which the last
    // row of the table expects.
    QApplication::setApplicationDisplayName(QStringLiteral("rle"));
    const std::vector<Case> cases = {
        {[](UserDialogs& d, const QString& t) { d.warning(nullptr, t); }, QMessageBox::Warning, kWarningTitle},
        {[](UserDialogs& d, const QString& t) { d.information(nullptr, t); }, QMessageBox::Information,
         kInformationTitle},
        {[](UserDialogs& d, const QString& t) { d.error(nullptr, t); }, QMessageBox::Critical, kErrorTitle},
        {[](UserDialogs& d, const QString& t) { d.plainMessage(nullptr, t); }, QMessageBox::NoIcon, "rle"},
    };
    QtUserDialogs dialogs;
    for (const Case& c : cases) {
        // The starting values differ from what any row expects, so a property that was not read
        // cannot pass by accident.
        QMessageBox* seen = nullptr;
        QString text;
        QString title;
        int buttons = -1;
        QMessageBox::Icon icon = QMessageBox::Question;
        Qt::TextFormat format = Qt::AutoText;
        OnNextModal([&](QWidget* modal) {
            seen = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(seen, nullptr);
            // Everything is copied while the box is open. After the click the box may be gone, and
            // seen is from then on compared with null only.
            text = seen->text();
            title = seen->windowTitle();
            buttons = static_cast<int>(seen->buttons().size());
            icon = seen->icon();
            format = seen->textFormat();
            seen->button(QMessageBox::Ok)->click();
        });
        // The text has a Windows line break and something that looks like a tag. The box has to
        // show one "\n" for the break and the "<a>" literally, which the plain text format
        // ensures.
        c.show(dialogs, QStringLiteral("Файл \"<a>.txt\" существует.\r\nВторая строка"));
        ASSERT_NE(seen, nullptr);
        EXPECT_EQ(text, QStringLiteral("Файл \"<a>.txt\" существует.\nВторая строка"));
        EXPECT_EQ(title, c.title);
        EXPECT_EQ(buttons, 1);
        EXPECT_EQ(icon, c.icon);
        EXPECT_EQ(format, Qt::PlainText);
    }
}

TEST(QtUserDialogsTest, SaveDialogAsksInRussianBeforeAnExistingFileIsChosen)
{
    QTemporaryDir dir;
    const QString existing = dir.filePath(QStringLiteral("taken.rle"));
    {
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    FileDialogOptions options;
    options.title = QStringLiteral("Сохранить упакованный файл");
    options.filters = {{"RLE-файлы (*.rle)", "*.rle"}, {"Все файлы (*.*)", "*.*"}};
    options.defaultSuffix = QStringLiteral("rle");
    options.folder = dir.path();
    options.overwritePrompt = true;
    QtUserDialogs dialogs;

    struct Answer {
        QString button;    // the answer to the overwrite question
        QString returned;  // what saveFileName gives
    };
    // "Да" returns the existing path at once. "Нет" does not end the dialog but brings it back,
    // and the empty result comes from cancelling it then.
    for (const Answer& answer : {Answer{"Нет", QString()}, Answer{"Да", existing}}) {
        QStringList seen;
        OnNextModal([&](QWidget* modal) {
            auto* fileDialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(fileDialog, nullptr);
            seen << fileDialog->windowTitle();
            // Typed as the user would: selectFile() leaves the name field alone once it has
            // the focus, which depends on how soon the dialog is activated.
            auto* nameEdit = fileDialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(nameEdit, nullptr);
            nameEdit->setText(QStringLiteral("taken"));  // the default suffix completes it
            // Set up before accept(), because the question opens from inside that call and the
            // test gets control back only once it has been answered. The handlers are nested for
            // this reason, each placed ahead of the step that opens its window.
            OnNextModal([&](QWidget* question) {
                auto* box = qobject_cast<QMessageBox*>(question);
                ASSERT_NE(box, nullptr);
                seen << box->text();
                for (QAbstractButton* button : box->buttons())
                    if (button->text() == answer.button) {
                        // Only a refusal is followed by a third window. Registering a handler for
                        // it in the other case would leave one waiting with no window to take it.
                        if (answer.button == QStringLiteral("Нет")) {
                            // Refused: the dialog comes back with the name; this time cancel.
                            OnNextModal([&](QWidget* again) {
                                auto* dialogAgain = qobject_cast<QFileDialog*>(again);
                                ASSERT_NE(dialogAgain, nullptr);
                                seen << dialogAgain->selectedFiles().value(0);
                                dialogAgain->reject();
                            });
                        }
                        button->click();
                        // Leaves the handler once the button is found, so the failure below is
                        // reached only when no button has the wanted text.
                        return;
                    }
                ADD_FAILURE() << "no button " << answer.button.toStdString();
            });
            // accept() is protected in QFileDialog but public in QDialog. Calling it through the
            // base class gets past the access check, and being virtual it still runs the file
            // dialog's version.
            static_cast<QDialog*>(fileDialog)->accept();  // as the Save button does
        });
        EXPECT_EQ(dialogs.saveFileName(nullptr, options), answer.returned);
        ASSERT_GE(seen.size(), 2);
        EXPECT_EQ(seen[0], options.title);
        EXPECT_EQ(seen[1], QStringLiteral("Файл \"%1\" уже существует.\nЗаменить его?")
                               .arg(QDir::toNativeSeparators(existing)));
        // Three entries are expected after a refusal: the title, the question and the name still
        // selected in the dialog that came back. After "Да" there are just the first two.
        if (answer.button == QStringLiteral("Нет")) {
            ASSERT_EQ(seen.size(), 3);
            EXPECT_EQ(seen[2], existing);
        }
    }
}

// A FIFO (or a device) picked in the save dialog is refused before any question, since it is
// never written; the dialog comes back. Only a name the user said "Да" about may be replaced.
TEST(QtUserDialogsTest, SaveDialogRefusesAFifoBeforeAskingAndReplacesOnlyWhatWasAgreedTo)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fifo = dir.filePath(QStringLiteral("pipe"));
    // The FIFO has no reader, so opening it for writing in the usual way would block the test.
    // encodeName() turns the path into the bytes that the system call expects.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString existing = dir.filePath(QStringLiteral("taken"));
    {
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    FileDialogOptions options;
    options.title = QStringLiteral("Сохранить рисунок дерева");
    options.folder = dir.path();
    options.overwritePrompt = true;
    QtUserDialogs dialogs;

    struct Row {
        const char* what;
        QString typed;
        QString question;        // the box shown after the dialog: its text
        QString button;          // its button clicked
        QString returned;        // what saveFileName gives
        ExistingTarget consent;  // for what it gives
    };
    // No default suffix is set, so a typed name is used as it stands. An empty question means that
    // no box may appear, and an empty returned name that the dialog is expected back after the box
    // and then cancelled.
    const Row rows[] = {
        {"a FIFO: refused, the dialog comes back, then cancelled", QStringLiteral("pipe"),
         QStringLiteral("\"%1\" — не файл, а папка, устройство или канал: сохранить под этим именем нельзя. "
                        "Выберите другое имя.").arg(fifo),
         QStringLiteral("OK"), QString(), ExistingTarget::Keep},
        {"an existing file, agreed to", QStringLiteral("taken"),
         QStringLiteral("Файл \"%1\" уже существует.\nЗаменить его?").arg(QDir::toNativeSeparators(existing)),
         QStringLiteral("Да"), existing, ExistingTarget::Replace},
        {"a free name: nothing asked, nothing to replace", QStringLiteral("new"), QString(), QString(),
         dir.filePath(QStringLiteral("new")), ExistingTarget::Keep},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        QString seenQuestion;
        bool cameBack = false;
        OnNextModal([&](QWidget* modal) {
            auto* fileDialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(fileDialog, nullptr);
            auto* nameEdit = fileDialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(nameEdit, nullptr);
            nameEdit->setText(row.typed);
            // For the free name no handler is registered, as accept() should then end the dialog
            // straight away.
            if (!row.question.isEmpty()) {
                OnNextModal([&](QWidget* question) {
                    auto* box = qobject_cast<QMessageBox*>(question);
                    ASSERT_NE(box, nullptr);
                    seenQuestion = box->text();
                    // Must be in place before the button below is clicked, since the click is what
                    // makes the file dialog return.
                    if (row.returned.isEmpty()) {
                        OnNextModal([&](QWidget* again) {
                            cameBack = qobject_cast<QFileDialog*>(again) != nullptr;
                            static_cast<QDialog*>(again)->reject();
                        });
                    }
                    // The OK button is looked up by its standard role because its text may depend
                    // on the installed translation. The other answers are found by their text,
                    // which is part of what the user reads.
                    if (row.button == QStringLiteral("OK") && box->button(QMessageBox::Ok) != nullptr) {
                        box->button(QMessageBox::Ok)->click();
                        return;
                    }
                    for (QAbstractButton* button : box->buttons())
                        if (button->text() == row.button) {
                            button->click();
                            return;
                        }
                    ADD_FAILURE() << "no button " << row.button.toStdString();
                });
            }
            static_cast<QDialog*>(fileDialog)->accept();
        });
        const QString returned = dialogs.saveFileName(nullptr, options);
        EXPECT_EQ(returned, row.returned);
        // Stays empty when nothing was asked, so the row for the free name also proves that no
        // question appeared.
        EXPECT_EQ(seenQuestion, row.question);
        if (row.returned.isEmpty()) {
            EXPECT_TRUE(cameBack);
        } else {
            // Consent is asked for with the returned name: Replace where the user agreed to lose
            // the old file, Keep where no file was there to lose.
            EXPECT_EQ(dialogs.consentFor(returned), row.consent);
        }
    }
}

TEST(QtUserDialogsTest, DialogsStartInTheProgramsFolderWhenWritable)
{
    const QString folder = DefaultDialogFolder();
    // The expected folder is worked out from where this test program itself lies, so the test
    // holds in a writable build folder as well as in an installed location.
    const QFileInfo own(QCoreApplication::applicationDirPath());
    EXPECT_EQ(folder, own.isWritable() ? own.absoluteFilePath() : QDir::homePath());
}

// The first folder of a program's dialogs: its own folder when the user may write there, else
// the home folder (an installed program in /usr/bin); never a place that is not a folder.
TEST(QtUserDialogsTest, DialogsStartInTheProgramsFolderOnlyWhenTheUserMayWriteThere)
{
    QTemporaryDir writable;
    QTemporaryDir readOnly;
    ASSERT_TRUE(writable.isValid() && readOnly.isValid());
    // Takes the write permission from the owner as well, because the folder belongs to the user
    // running the test and the owner's bits would decide.
    ASSERT_TRUE(QFile::setPermissions(readOnly.path(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup
                                                           | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
    const QString aFile = writable.filePath(QStringLiteral("program"));
    {
        QFile file(aFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QString home = QDir::homePath();
    struct Row {
        const char* what;
        QString programFolder;
        QString expected;
    };
    // The last two rows have no folder to offer: one path does not exist and the other names a
    // file. Being inside a writable folder does not help them, and home is used for both.
    const Row rows[] = {
        {"a folder the user may write in", writable.path(), writable.path()},
        {"a folder the user may only read", readOnly.path(), home},
        {"a folder that is not there", writable.filePath(QStringLiteral("gone")), home},
        {"a file, not a folder", aFile, home},
    };
    // Anyone may write in the one; nobody, not even its owner, in the other.
    ASSERT_TRUE(QFile::setPermissions(writable.path(), QFile::permissions(writable.path()) | QFile::ReadOther
                                                           | QFile::WriteOther | QFile::ExeOther));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Root may write whatever the permission bits say, which would make the read-only folder
        // count as writable. The object lives for one row, so permissions are set and restored
        // outside its scope.
        AsOrdinaryUser user;
        EXPECT_EQ(DefaultDialogFolder(row.programFolder), QDir(row.expected).absolutePath());
    }
    // Gives the owner write access back before the temporary folder is removed at the end of the
    // test.
    QFile::setPermissions(readOnly.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Every file dialog of one UserDialogs starts where a file was last chosen in any of them,
// open or save; a cancelled dialog moves nothing; a folder given by the caller is kept; a
// folder removed since gives way to the nearest one above it.
TEST(ScriptedDialogsTest, FileDialogsStartWhereTheLastFileWasChosen)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // mkpath() creates the parents too, so "c/d" also makes "c". The files named in the steps are
    // not created; only folders matter for where a dialog starts.
    for (const char* folder : {"a", "b", "c/d"})
        ASSERT_TRUE(QDir(dir.path()).mkpath(QString::fromLatin1(folder)));
    const auto in = [&](const char* path) { return dir.filePath(QString::fromLatin1(path)); };
    struct Step {
        const char* what;
        DialogKind kind;
        QString folderGiven;  // the caller's own start folder; empty: none
        QString answer;       // empty: cancelled
        QString startsIn;
    };
    // Each start folder follows from the last file chosen above it. Cancelling in b leaves b in
    // force for the next dialog. "c/d/z" is followed by a caller's own folder, a, and choosing a/w
    // there makes a the remembered one. "c/d/new/e/p.png" points into folders that were not made:
    // going up from c/d/new/e, the first that exists is c/d.
    const Step steps[] = {
        {"the first dialog", DialogKind::OpenFile, {}, in("a/x.txt"), DefaultDialogFolder()},
        {"a save dialog after an open one", DialogKind::SaveFile, {}, in("b/y.rle"), in("a")},
        {"an open dialog after a save", DialogKind::OpenFile, {}, QString(), in("b")},
        {"cancelling moved nothing", DialogKind::SaveFile, {}, in("c/d/z"), in("b")},
        {"the caller's folder", DialogKind::OpenFile, in("a"), in("a/w"), in("a")},
        {"a file chosen in a folder not there yet", DialogKind::SaveFile, {}, in("c/d/new/e/p.png"), in("a")},
        {"its nearest folder that is there", DialogKind::OpenFile, {}, QString(), in("c/d")},
    };
    ScriptedDialogs dialogs;
    dialogs.onUnexpected = [](const QString& what) { ADD_FAILURE() << what.toStdString(); };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // startFolder() tells where a dialog without a folder of its own would begin, so it cannot
        // be compared in the step where the caller gives one.
        if (step.folderGiven.isEmpty()) {
            EXPECT_EQ(dialogs.startFolder(), step.startsIn);
        }
        FileDialogOptions options;
        options.folder = step.folderGiven;
        if (step.kind == DialogKind::OpenFile) {
            dialogs.expectOpenFile(step.answer);
            EXPECT_EQ(dialogs.openFileName(nullptr, options), step.answer);
        } else {
            dialogs.expectSaveFile(step.answer);
            EXPECT_EQ(dialogs.saveFileName(nullptr, options), step.answer);
        }
        // The options passed in may have an empty folder; the recorded ones carry the folder that
        // was finally used, whether remembered or given.
        EXPECT_EQ(dialogs.calls().back().options.folder, step.startsIn);
    }
}

// Qt's own texts in Russian for one test, as the programs have them all the time.
class QtInRussian {
public:
    // The pointer is null when no translation could be installed. installed() passes that on to
    // the test, which can then stop with a message of its own.
    QtInRussian() : translator_(InstallQtTranslations(*QCoreApplication::instance())) {}
    ~QtInRussian()
    {
        // Taken out of the application before it is deleted, so no text is looked up in a
        // translator that is gone. With a null pointer there is nothing to undo.
        if (translator_) {
            QCoreApplication::removeTranslator(translator_);
            delete translator_;
        }
    }
    bool installed() const { return translator_ != nullptr; }

private:
    QTranslator* translator_;
};

QString CancelButtonText()
{
    // The button gets its text when the box creates it, so the result depends on the translator
    // installed at this moment. The box is not shown, and the text is returned as a copy that
    // outlives it.
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Cancel);
    return box.button(QMessageBox::Cancel)->text();
}

TEST(QtTranslationsTest, QtsOwnTextsSpeakRussian)
{
    {
        QtInRussian russian;
        ASSERT_TRUE(russian.installed()) << "qtbase_ru.qm is missing: install qt6-translations-l10n";
        EXPECT_EQ(CancelButtonText(), QStringLiteral("Отмена"));

        // What the file dialog shows: its columns, the computer among the places, a folder's
        // type (which Qt's catalogue lacks), and the message for a name that is not there.
        QFileSystemModel model;
        // In the order of the model's columns, since the index is used as the section number.
        const QStringList columns = {QStringLiteral("Имя"), QStringLiteral("Размер"), QStringLiteral("Тип"),
                                     QStringLiteral("Дата изменения")};
        for (int column = 0; column < columns.size(); ++column)
            EXPECT_EQ(model.headerData(column, Qt::Horizontal).toString(), columns[column]) << column;
        EXPECT_EQ(model.myComputer().toString(), QStringLiteral("Компьютер"));
        // Context, source text and disambiguation together form the key of a translation. They
        // have to match Qt's own strings letter by letter, or the English text comes back.
        EXPECT_EQ(QCoreApplication::translate("QAbstractFileIconProvider", "Folder", "All other platforms"),
                  QStringLiteral("Папка"));
        EXPECT_TRUE(QCoreApplication::translate("QFileDialog", "%1\nFile not found.\nPlease verify the correct "
                                                               "file name was given.")
                        .contains(QStringLiteral("Файл не найден")));
    }
    // Gone with the translator: the texts above came from it.
    EXPECT_EQ(CancelButtonText(), QStringLiteral("Cancel"));
}

TEST(QtUserDialogsTest, FileDialogShowsItsColumnsAndPlacesWhole)
{
    // Column headers and type names are measured below, and their widths depend on the language,
    // so the Russian texts have to be in place before the dialog is built.
    QtInRussian russian;
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("папка")));
    {
        QFile file(dir.filePath(QStringLiteral("текст.rle")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // That is 1048552 bytes, 24 short of a mebibyte: the size is still given in KiB, with four
        // digits before the point and two after it.
        file.write(QByteArray(1023 * 1024 + 1000, 'A'));  // the widest size text, "1023.98 KiB"
    }
    FileDialogOptions options;
    options.title = QStringLiteral("Открыть файл для упаковки");
    options.folder = dir.path();
    options.fileMustExist = true;
    QtUserDialogs dialogs;

    // An ASSERT inside the callback leaves just the callback. This flag, set at its end, tells the
    // test that all the checks were reached.
    bool checked = false;
    OnNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        auto* list = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        auto* places = dialog->findChild<QListView*>(QStringLiteral("sidebar"));
        ASSERT_NE(list, nullptr);
        ASSERT_NE(places, nullptr);
        // The folder is read on a thread of Qt's: wait for both entries.
        ASSERT_TRUE(QTest::qWaitFor([&] { return list->model()->rowCount(list->rootIndex()) == 2; }));
        // Lets the view deal with the events caused by the new rows before widths are read.
        QApplication::processEvents();

        // Each column is at least as wide as its texts need, and all of them fit side by side,
        // even on the offscreen platform's small screen (800 × 600).
        const QAbstractItemView* rows = list;  // the widths the texts need, as Qt measures them
        QHeaderView* header = list->header();
        int total = 0;
        for (int column = 0; column < header->count(); ++column) {
            // A hidden section has no width to show, so it takes no part in the comparison or in
            // the sum.
            if (header->isSectionHidden(column))
                continue;
            // The first check is about the contents of the column and the next about its header.
            // Either may be the wider one, and the section has to hold both.
            EXPECT_GE(header->sectionSize(column), rows->sizeHintForColumn(column)) << column;
            EXPECT_GE(header->sectionSize(column), header->sectionSizeHint(column)) << column;
            total += header->sectionSize(column);
        }
        EXPECT_LE(total, list->viewport()->width());
        // Confirms the sum from the view's side: nothing is left to scroll to sideways.
        EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0);
        EXPECT_GE(places->viewport()->width(), places->sizeHintForColumn(0));
        checked = true;
        // Ends the modal dialog, and rejecting it is what makes openFileName() return an empty
        // name below.
        dialog->reject();
    });
    EXPECT_TRUE(dialogs.openFileName(nullptr, options).isEmpty());
    EXPECT_TRUE(checked);
}

}  // namespace
