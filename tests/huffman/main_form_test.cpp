// huffman's main window driven offscreen: controls are found by objectName, text is typed and
// buttons are clicked with QTest, and dialogs are answered by ScriptedDialogs.
#include "huffman/ui/main_form.h"

#include "common/text/cp1251.h"
#include "common/ui/cp1251_memo.h"
#include "common/ui/dock_layout.h"
#include "common/ui/help_form.h"
#include "common/ui/scripted_dialogs.h"
#include "common/ui/zq_hide_memo.h"
#include "common/ui/zq_hide_rich_edit.h"
#include "common/version.h"
#include "tests/support/shown_form.h"
#include "tests/support/layout_faults.h"
#include "tests/support/on_next_modal.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QProgressBar>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QToolTip>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Four paragraphs of a pupil's Russian text: rare letters get long codes.
const QString kFourParagraphs = QStringLiteral(
    "Белеет парус одинокой в тумане моря голубом!.. Что ищет он в стране далекой? Что кинул он в краю родном?\n"
    "Играют волны - ветер свищет, и мачта гнется и скрыпит... Увы! он счастия не ищет и не от счастия бежит!\n"
    "Под ним струя светлей лазури, над ним луч солнца золотой... А он, мятежный, просит бури, как будто в бурях есть покой!\n"
    "Бэкон, Эйлер и Шеннон: ёмкость канала, энтропия, код Хаффмана, 1, 2, 3; «цитата» (скобки) и т. д.\n");

// The base fixture supplies the shown form_ and the dialogs_ script. The helpers look a control up
// by name on each call and hold nothing between calls. Reading goes through status(), labels() and
// items(), driving through type(), setOptions() and focus().
class HuffmanFormTest : public ShownFormTest<TMainForm> {
protected:
    // A test that does open dialogs has to check and clear the record itself, as the function key
    // test does, or this check fails.
    void TearDown() override
    {
        EXPECT_TRUE(dialogs_.calls().empty()) << "no command of the window talks to the user here";
        ShownFormTest::TearDown();
    }

    // The search goes through all descendants and needs both the name and the type to match. A
    // miss is reported but null is still returned, so a caller that uses the result at once would
    // crash after the message; ASSERT on it where that matters.
    template <typename T>
    T* control(const char* name)
    {
        T* found = form_->findChild<T*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    TCp1251Memo* fromMemo() { return control<TCp1251Memo>("FromMemo"); }
    TzqHideMemo* packedMemo() { return control<TzqHideMemo>("PackedMemo"); }
    QListWidget* codes() { return control<QListWidget>("CodesLB"); }
    QComboBox* method() { return control<QComboBox>("MethodCB"); }
    QString status() { return control<QLabel>("FromStatusBar")->text(); }
    // The order is fixed and tests index into it: 0 is the size in bits, 3 the limit ratio of the
    // Huffman and Shannon-Fano methods.
    QStringList labels()
    {
        QStringList texts;
        for (const char* name : {"ResLabel", "BitsLabel", "RatioLabel", "MaxRatioLabel"})
            texts << control<QLabel>(name)->text();
        return texts;
    }
    // These are the items' stored texts; what the list draws is asked with displayedText() and may
    // differ.
    QStringList items()
    {
        QStringList texts;
        for (int i = 0; i < codes()->count(); ++i)
            texts << codes()->item(i)->text();
        return texts;
    }

    // Types text into FromMemo key by key; "\n" is the Return key.
    void type(const QString& text)
    {
        // The loop goes by UTF-16 units, so it suits characters of a single unit, which all the
        // texts here are. Other than the line break, a character is sent as the text of an unknown
        // key, because Cyrillic letters and signs have no plain key code to click.
        for (const QChar ch : text) {
            if (ch == QLatin1Char('\n'))
                QTest::keyClick(fromMemo(), Qt::Key_Return);
            else
                QTest::sendKeyEvent(QTest::Click, fromMemo(), Qt::Key_unknown, QString(ch), Qt::NoModifier);
        }
    }

    // The method is set last, with the options already in place. An index that does not change
    // emits no signal, so a test that needs a pack under the final options asks for it itself or
    // makes sure the method changes.
    void setOptions(int methodIndex, bool varLength, bool sym256)
    {
        control<QCheckBox>("VarLengthCB")->setChecked(varLength);
        control<QCheckBox>("Sym256CB")->setChecked(sym256);
        method()->setCurrentIndex(methodIndex);
    }

    // The ASSERT leaves only this helper; the calling test goes on after the failure is noted.
    void focus(QWidget* widget)
    {
        // A closed modal window (the help) may leave no window active offscreen.
        QApplication::setActiveWindow(form_.get());
        widget->setFocus(Qt::OtherFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), widget);
    }

};

TEST_F(HuffmanFormTest, StartsAsDesigned)
{
    EXPECT_EQ(form_->windowTitle(),
              QStringLiteral("Сжатие данных по методам Хаффмана, Шеннона-Фано и LZW. Версия " ZQ_VERSION));
    EXPECT_EQ(form_->size(), QSize(615, 473));
    EXPECT_EQ(method()->currentIndex(), 0);
    EXPECT_EQ(method()->count(), 3);
    EXPECT_EQ(method()->itemText(1), QStringLiteral("Шеннона-Фано"));
    // The two options belong to LZW and stay hidden while Huffman, index 0, is chosen.
    EXPECT_FALSE(control<QCheckBox>("VarLengthCB")->isVisible());
    EXPECT_FALSE(control<QCheckBox>("Sym256CB")->isVisible());
    EXPECT_FALSE(control<QProgressBar>("ProgressBar1")->isVisible());
    EXPECT_EQ(control<QFrame>("StatusPanel")->height(), 81);
    EXPECT_EQ(QApplication::focusWidget(), fromMemo());
    EXPECT_TRUE(status().isEmpty()) << "blank until the first change";
    EXPECT_EQ(labels(), QStringList({"", "", "", ""}));
    EXPECT_EQ(codes()->count(), 0);
    // The designed proportions: the right part 155 wide (the 10 of Splitter2 and the 145 of
    // the list), the memos 116 and 102 high.
    EXPECT_EQ(form_->RightPartWidth, 155);
    EXPECT_DOUBLE_EQ(form_->MemoHeightRatio, 116.0 / 102.0);
    EXPECT_EQ(control<QFrame>("Panel1")->width(), 145);
    // The left column takes what the right part leaves: 615 - 155 = 460.
    EXPECT_EQ(control<QFrame>("PanelLeftMiddle")->width(), 460);
    EXPECT_EQ(form_->minimumSize(), QSize(534, 291));
}

TEST_F(HuffmanFormTest, ControlsNestAsDesigned)
{
    struct Row {
        const char* name;
        const char* parent;
    };
    // Each pair is a control and its direct parent. Geometry is relative to the parent, so a
    // control moved to another panel would land elsewhere even with the same numbers.
    const Row rows[] = {
        {"TopPanel", "MainForm"}, {"Label2", "TopPanel"}, {"MethodCB", "TopPanel"},
        {"VarLengthCB", "TopPanel"}, {"Sym256CB", "TopPanel"}, {"FilePanel", "TopPanel"},
        {"OpenBtn1", "FilePanel"}, {"OpenBtn2", "FilePanel"}, {"AnalyzeBtn", "FilePanel"},
        {"Panel8", "TopPanel"}, {"HelpBtn", "Panel8"}, {"PanelBottom", "MainForm"},
        {"Label6x", "PanelBottom"}, {"Panel9x", "PanelBottom"}, {"zqURLLabel2", "Panel9x"},
        {"ProgressBar1", "PanelBottom"}, {"PanelLeftMiddle", "MainForm"}, {"PanelLeftUp", "PanelLeftMiddle"},
        {"Panel6", "PanelLeftUp"}, {"FromMemo", "PanelLeftUp"}, {"FromStatusBar", "PanelLeftUp"},
        {"Splitter1", "PanelLeftMiddle"}, {"PanelLeftDown", "PanelLeftMiddle"}, {"Panel7", "PanelLeftDown"},
        {"PackBtn", "Panel7"}, {"Label1", "Panel7"}, {"PackedMemo", "PanelLeftDown"},
        {"StatusPanel", "PanelLeftDown"}, {"ResLabel", "StatusPanel"}, {"BitsLabel", "StatusPanel"},
        {"RatioLabel", "StatusPanel"}, {"MaxRatioLabel", "StatusPanel"}, {"Splitter2", "MainForm"},
        {"Panel1", "MainForm"}, {"Panel2", "Panel1"}, {"CodesLB", "Panel1"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QWidget* widget = control<QWidget>(row.name);
        // The next line goes through the pointer, so a missing control ends the test here.
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->parentWidget()->objectName(), QLatin1String(row.parent));
    }
    struct Hint {
        const char* button;
        const char* hint;
    };
    const Hint hints[] = {
        {"OpenBtn1", "Открыть файл для упаковки (F2)"}, {"OpenBtn2", "Открыть файл для распаковки (F3)"},
        {"AnalyzeBtn", "Открыть файл для анализа (F5)"}, {"HelpBtn", "Справка"},
        {"PackBtn", "Упаковать текст (F4)"},
    };
    for (const Hint& h : hints) {
        EXPECT_EQ(control<QToolButton>(h.button)->toolTip(), QString::fromUtf8(h.hint));
        EXPECT_FALSE(control<QToolButton>(h.button)->icon().isNull()) << h.button;
    }
    // The rectangle is within FilePanel, not the window.
    EXPECT_EQ(control<QToolButton>("OpenBtn1")->geometry(), QRect(7, 3, 168, 27));
    EXPECT_EQ(control<QToolButton>("AnalyzeBtn")->geometry(), QRect(360, 3, 168, 27));
    EXPECT_EQ(control<QWidget>("zqURLLabel2")->toolTip(), QStringLiteral("Сайт автора"));
}

// One text packed under one set of options, with all that the window then shows. For LZW the last
// two labels are expected empty, as the average code length and the limit ratio are given for the
// prefix codes only.
struct PackCase {
    const char* what;
    int method;
    bool varLength;
    bool sym256;
    QString text;
    QStringList items;  // all items, or the first ones when listed is set
    int listed;         // the number of items when only the first are given; 0: items is all
    QString packed;
    QStringList labels;
};

TEST_F(HuffmanFormTest, PackingShowsCodesBitsAndFigures)
{
    // The counts are a 5, b 2, r 2, c 1, d 1. Huffman's code lengths 1, 2, 3, 4, 4 give 5 + 4 + 6
    // + 4 + 4 = 23 bits, on average 23 / 11 = 2,09. The source has 88 bits: 88 / 23 = 3,83, and
    // with the tree 88 / (23 + 49) = 1,22. Shannon-Fano's codes have the same lengths, so both
    // cases share these labels.
    const QStringList abracadabra = {
        "23 бита (основная часть) + 49 битов (дерево кодов)",
        "Средняя длина кода 2,09 бит, теоретический предел: 2,04 бит",
        "Коэффициент сжатия 3,83, с учетом дерева кодов: 1,22",
        "Предельный коэффициент сжатия: 3,92",
    };
    // The five letters in order of first appearance take the codes 0 to 4, then come the strings
    // found while packing, from 101 AB to 1100 ABR. The growing listing writes the first eight
    // codes in 3 digits and the rest in 4.
    const QStringList abracadabraLZW = {" 000 A", " 001 B", " 010 R", " 011 C", " 100 D", " 101 AB", " 110 BR",
                                        " 111 RA", " 1000 AC", " 1001 CA", " 1010 AD", " 1011 DA", " 1100 ABR"};
    // With one width each code is padded on the left to 4 digits, "000" to "0000", while "1000"
    // stays. Four digits are enough because the highest of the 13 codes is 12.
    QStringList oneWidth;
    for (const QString& item : abracadabraLZW) {
        const QStringList parts = item.trimmed().split(' ');
        oneWidth << QStringLiteral(" %1 %2").arg(parts[0], 4, QLatin1Char('0')).arg(parts[1]);
    }
    // Growing codes for ABRACADABRA take 4 x 3 + 5 x 4 = 32 bits, one width 9 x 4 = 36, and the
    // table 5 x 8 = 40. With 256 symbols there is no table and 9 codes of 9 bits make 81; the list
    // then has 256 symbols and 8 strings, 264. The line break in "a\nb" counts as CR and LF, so
    // that text has 4 bytes.
    const PackCase cases[] = {
        {"abracadabra by Huffman", 0, false, false, "abracadabra",
         {"a  97 1", "b  98 01", "c  99 0010", "d 100 0011", "r 114 000"}, 0,
         "1.01.000.1.0010.1.0011.1.01.000.1", abracadabra},
        {"abracadabra by Shannon-Fano", 1, false, false, "abracadabra",
         {"a  97 0", "b  98 10", "c  99 1110", "d 100 1111", "r 114 110"}, 0,
         "0.10.110.0.1110.0.1111.0.10.110.0", abracadabra},
        {"aaaa", 0, false, false, "aaaa", {"a  97 0"}, 0, "0.0.0.0",
         {"4 бита (основная часть) + 9 битов (дерево кодов)",
          "Средняя длина кода 1,00 бит, теоретический предел: 0,00 бит",
          "Коэффициент сжатия 8,00, с учетом дерева кодов: 2,46", "Предельный коэффициент сжатия: -"}},
        {"two lines: CR and LF are listed as dots", 0, false, false, "a\nb",
         {".  10 10", ".  13 11", "a  97 00", "b  98 01"}, 0, "00.11.10.01",
         {"8 битов (основная часть) + 39 битов (дерево кодов)",
          "Средняя длина кода 2,00 бит, теоретический предел: 2,00 бит",
          "Коэффициент сжатия 4,00, с учетом дерева кодов: 0,68", "Предельный коэффициент сжатия: 4,00"}},
        {"a Cyrillic letter is listed as itself with its byte", 1, false, false, "ааa",
         {"a  97 1", "а 224 0"}, 0, "0.0.1",
         {"3 бита (основная часть) + 19 битов (дерево кодов)",
          "Средняя длина кода 1,00 бит, теоретический предел: 0,92 бит",
          "Коэффициент сжатия 8,00, с учетом дерева кодов: 1,09", "Предельный коэффициент сжатия: 8,71"}},
        {"ABRACADABRA, growing codes", 2, true, false, "ABRACADABRA", abracadabraLZW, 0,
         "000.001.010.000.0011.0000.0100.0101.0111",
         {"32 бита (основная часть) + 40 битов (таблица символов)",
          "Коэффициент сжатия 2,75, с учетом таблицы символов 1,22", "", ""}},
        {"ABRACADABRA, one width", 2, false, false, "ABRACADABRA", oneWidth, 0,
         "0000.0001.0010.0000.0011.0000.0100.0101.0111",
         {"36 битов (основная часть) + 40 битов (таблица символов)",
          "Коэффициент сжатия 2,44, с учетом таблицы символов 1,16", "", ""}},
        {"ABRACADABRA, 256 symbols", 2, true, true, "ABRACADABRA",
         {" 000000000 " + QString(Cp1251ToChar(0)), " 000000001 " + QString(Cp1251ToChar(1))}, 264,
         "001000001.001000010.001010010.001000001.001000011.001000001.001000100.100000000.100000010",
         {"81 бит", "Коэффициент сжатия 1,09", "", ""}},
        {"abababab: the listing's digits grow from the alphabet's size", 2, true, false, "abababab",
         {"   0 a", "   1 b", "  10 ab", "  11 ba", " 100 aba", " 101 abab"}, 0, "00.01.10.100.001",
         {"12 битов (основная часть) + 16 битов (таблица символов)",
          "Коэффициент сжатия 5,33, с учетом таблицы символов 2,29", "", ""}},
    };
    for (const PackCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A Huffman pack first, so that the LZW rows show the two lower labels emptied.
        fromMemo()->loadText(QStringLiteral("xyz"));
        setOptions(0, false, false);
        QTest::keyClick(fromMemo(), Qt::Key_F4);
        // Proves that the label was filled before the case, so an empty one afterwards was really
        // emptied.
        ASSERT_FALSE(labels()[3].isEmpty());

        fromMemo()->loadText(c.text);
        // Changing an option may already pack the text. The click that follows packs once more
        // with all three settings final, so the result does not depend on which of them changed.
        setOptions(c.method, c.varLength, c.sym256);
        QTest::mouseClick(control<QToolButton>("PackBtn"), Qt::LeftButton);
        if (c.listed == 0) {
            EXPECT_EQ(items(), c.items);
        } else {
            // With 256 symbols only the opening items are compared, and the total number is
            // checked apart.
            EXPECT_EQ(items().mid(0, static_cast<int>(c.items.size())), c.items);
            EXPECT_EQ(codes()->count(), c.listed);
        }
        EXPECT_EQ(packedMemo()->toPlainText(), c.packed);
        EXPECT_EQ(labels(), c.labels);
    }
}

TEST_F(HuffmanFormTest, AnEmptyTextByEachMethod)
{
    fromMemo()->loadText(QStringLiteral("abracadabra"));
    QTest::keyClick(fromMemo(), Qt::Key_F4);
    // These are the Huffman figures of "abracadabra", kept to compare with at the end.
    const QStringList shown = labels();
    fromMemo()->clear();

    // Huffman and Shannon-Fano: no codes, an empty bit string, the labels emptied.
    for (const int m : {1, 0}) {
        // Index 0 is current at the start, so the loop goes to 1 first: each step is then a real
        // change of the method and packs the now empty text again.
        method()->setCurrentIndex(m);
        EXPECT_EQ(codes()->count(), 0);
        EXPECT_EQ(packedMemo()->toPlainText(), QString());
        EXPECT_EQ(labels(), QStringList({"", "", "", ""}));
    }
    // LZW empties the bit string and the list but leaves the labels as they were.
    fromMemo()->loadText(QStringLiteral("abracadabra"));
    QTest::keyClick(fromMemo(), Qt::Key_F4);
    fromMemo()->clear();
    // The method goes from 0 to 2 with the text already empty. The labels were filled anew by the
    // F4 above from the same text and method, so they must still equal the figures kept at the
    // start.
    method()->setCurrentIndex(2);
    EXPECT_EQ(codes()->count(), 0);
    EXPECT_EQ(packedMemo()->toPlainText(), QString());
    EXPECT_EQ(labels(), shown);
}

TEST_F(HuffmanFormTest, ATextOfAllByteValuesHasNoSymbolTableByLZW)
{
    // Every byte value; CR and LF come as the memo's line break.
    QString text;
    // An int counter, since a byte could not reach 256. CR and LF are left out here because the
    // single line break added below brings both, which makes exactly 256 bytes.
    for (int b = 0; b < 256; ++b)
        if (b != '\r' && b != '\n')
            text += Cp1251ToChar(static_cast<std::uint8_t>(b));
    text += QLatin1Char('\n');
    fromMemo()->loadText(text);
    // No key or click follows: the change of the method from 0 to 2 packs the text.
    setOptions(2, true, false);
    // No pair of bytes repeats, so each byte goes out as a code of its own: 256 x 9 = 2304 bits
    // against 256 x 8 = 2048, a ratio of 0,89. The symbol table is not mentioned because the
    // alphabet is already the full 256.
    EXPECT_EQ(labels(), QStringList({"2304 бита", "Коэффициент сжатия 0,89", "", ""}));
    // 256 symbols and one new string for each of the 255 neighbouring pairs.
    ASSERT_EQ(codes()->count(), 256 + 255);
    // Growing digits start from the width of the 256 symbols, one fewer than the codes have.
    EXPECT_EQ(codes()->item(0)->text(), QStringLiteral(" 00000000 ") + QChar(0));
    // Eleven characters are the leading space, nine digits and the space after them. The string
    // itself is left out of the comparison.
    EXPECT_EQ(codes()->item(256)->text().left(11), QStringLiteral(" 100000000 "));
    // Huffman lists each byte value once, in ascending order, control bytes as dots.
    method()->setCurrentIndex(0);
    ASSERT_EQ(codes()->count(), 256);
    EXPECT_TRUE(codes()->item(0)->text().startsWith(QStringLiteral(".   0 ")));
    EXPECT_TRUE(codes()->item(255)->text().startsWith(QStringLiteral("я 255 ")));
}

TEST_F(HuffmanFormTest, TheStatusLineCountsBytesAndBits)
{
    struct Row {
        QString text;
        QString line;
    };
    // A line break counts as two bytes, CR and LF: "a\nb" is 4 bytes, and 20 letters with a break
    // are 22. A Cyrillic letter is one byte, so the two words and the space make 11 + 1 + 11 = 23.
    // The numbers also go through the Russian plural forms.
    const Row rows[] = {
        {"a", "1 байт = 8 битов"},
        {"abracadabra", "11 байтов = 88 битов"},
        {"абракадабра абракадабра", "23 байта = 184 бита"},
        {"a\nb", "4 байта = 32 бита"},
        {"aaaaaaaaaaaaaaaaaaaa\n", "22 байта = 176 битов"},
        {"", "0 байтов = 0 битов"},
    };
    for (const Row& row : rows) {
        fromMemo()->clear();
        // Typed key by key, so the line has to follow each change. For the empty row nothing is
        // typed, and clear() alone has to bring the line to zero.
        type(row.text);
        EXPECT_EQ(status(), row.line) << row.text.toStdString();
    }
    // A character outside the code page becomes "?" as it is typed, one byte.
    fromMemo()->clear();
    type(QStringLiteral("€✓"));
    // The euro sign has a place in code page 1251 and stays; the check mark has none and turns
    // into "?".
    EXPECT_EQ(fromMemo()->memoText(), QStringLiteral("€?"));
    EXPECT_EQ(status(), QStringLiteral("2 байта = 16 битов"));
}

TEST_F(HuffmanFormTest, TheMethodSwitchShowsTheOptionsAndPacksAgain)
{
    auto* varLength = control<QCheckBox>("VarLengthCB");
    auto* sym256 = control<QCheckBox>("Sym256CB");
    auto* statusPanel = control<QFrame>("StatusPanel");
    fromMemo()->loadText(QStringLiteral("ABRACADABRA"));
    // Taken while Huffman is shown, to measure the change of the panel below against it.
    const int packedHeight = packedMemo()->height();

    method()->setCurrentIndex(2);
    EXPECT_TRUE(varLength->isVisible());
    EXPECT_TRUE(sym256->isVisible());
    EXPECT_EQ(varLength->text(), QStringLiteral("С переменной длиной кода"));
    EXPECT_EQ(sym256->text(), QStringLiteral("256 символов"));
    // The two lower labels are empty for LZW, so the panel shrinks from 81 to 46 and frees 35
    // pixels.
    EXPECT_EQ(statusPanel->height(), 46);
    EXPECT_EQ(packedMemo()->height(), packedHeight + 35) << "the bit string takes the room";
    EXPECT_EQ(packedMemo()->toPlainText(), QStringLiteral("0000.0001.0010.0000.0011.0000.0100.0101.0111"));

    // A click on either option packs at once; no F4 is needed.
    QTest::mouseClick(varLength, Qt::LeftButton);
    EXPECT_EQ(packedMemo()->toPlainText(), QStringLiteral("000.001.010.000.0011.0000.0100.0101.0111"));
    QTest::mouseClick(sym256, Qt::LeftButton);
    EXPECT_EQ(codes()->count(), 264);

    // Both options are still checked here, only hidden, and must have no effect on Shannon-Fano:
    // five codes, one for each letter, not 264.
    method()->setCurrentIndex(1);
    EXPECT_FALSE(varLength->isVisible());
    EXPECT_FALSE(sym256->isVisible());
    EXPECT_EQ(statusPanel->height(), 81);
    EXPECT_EQ(packedMemo()->height(), packedHeight);
    EXPECT_EQ(codes()->count(), 5);
    EXPECT_EQ(packedMemo()->toPlainText(), QStringLiteral("0.10.110.0.1110.0.1111.0.10.110.0"));
    EXPECT_DOUBLE_EQ(form_->MemoHeightRatio, 116.0 / 102.0) << "the switch keeps the memo ratio";
}

TEST_F(HuffmanFormTest, FunctionKeysWorkWhateverHasTheFocus)
{
    fromMemo()->loadText(QStringLiteral("abracadabra"));
    // VarLengthCB is among the holders, and a hidden widget can't take the focus, so LZW is chosen
    // before the loop.
    QWidget* const holders[] = {fromMemo(), packedMemo(), method(), control<QCheckBox>("VarLengthCB")};
    method()->setCurrentIndex(2);  // the check boxes show
    for (QWidget* holder : holders) {
        SCOPED_TRACE(holder->objectName().toStdString());
        // Emptied first, so the expected bit string can only come from the F4 below.
        packedMemo()->clear();
        focus(holder);
        QTest::keyClick(holder, Qt::Key_F4);
        EXPECT_EQ(packedMemo()->toPlainText(), QStringLiteral("0000.0001.0010.0000.0011.0000.0100.0101.0111"))
            << "F4 packed";

        // F1 shows the help window modally; its closing returns to the main window.
        bool helpShown = false;
        // Arranged before the key is pressed, because the help is modal and the key click returns
        // only after it is closed. Without the reject() the test would wait in that window.
        OnNextModal(form_.get(), [&](QWidget* modal) {
            helpShown = modal == form_->HelpForm;
            static_cast<QDialog*>(modal)->reject();
        });
        QTest::keyClick(holder, Qt::Key_F1);
        EXPECT_TRUE(helpShown);

        // Back in the main window, F2, F3 and F5 open the dialogs of compressing, decompressing
        // and analysing a file (the user cancels each). Offscreen the window must be made
        // active again by hand; on a real display the window manager does it.
        focus(holder);
        ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
        // Null strings cancel the three open dialogs, so no file is touched.
        for (int i = 0; i < 3; ++i)
            dialogs_.expectOpenFile(QString());
        for (const Qt::Key key : {Qt::Key_F2, Qt::Key_F3, Qt::Key_F5})
            QTest::keyClick(holder, key);
        EXPECT_EQ(dialogs_.texts(DialogKind::OpenFile),
                  (QStringList{QStringLiteral("Открыть файл для упаковки"), QStringLiteral("Открыть файл для распаковки"),
                               QStringLiteral("Открыть файл для упаковки")}));
        EXPECT_TRUE(dialogs_.unexpected().isEmpty());
        // Clears the record for the next holder, and after the last one for TearDown, which
        // accepts no calls.
        dialogs_.clear();
    }
}

TEST_F(HuffmanFormTest, CtrlASelectsAllOfEitherMemoWhateverTheLayout)
{
    fromMemo()->loadText(QStringLiteral("abracadabra\nabracadabra"));
    QTest::keyClick(fromMemo(), Qt::Key_F4);
    struct Press {
        const char* what;
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
    };
    // The second press has the key code of the Cyrillic letter, 0x0424, as a Russian layout
    // delivers it for the same physical key. The last one checks that Shift does not turn the
    // shortcut into typing.
    const Press presses[] = {
        {"Latin A", Qt::Key_A, Qt::ControlModifier, "a"},
        {"Cyrillic Ф on the same key", 0x0424, Qt::ControlModifier, "ф"},
        {"with Shift held too", Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier, "A"},
    };
    for (const Press& p : presses) {
        SCOPED_TRACE(p.what);
        // Moving the cursor drops the selection made by the press before, so each press has to
        // select everything itself.
        fromMemo()->moveCursor(QTextCursor::Start);
        focus(fromMemo());
        // Built by hand so that key code, modifiers and text are exactly those of the row. The
        // same event object is sent to both memos in turn.
        QKeyEvent press(QEvent::KeyPress, p.key, p.modifiers, p.text);
        QApplication::sendEvent(fromMemo(), &press);
        // Two words of 11 letters and one paragraph separator: 11 + 1 + 11 = 23. The break is one
        // character here, though it counts as two bytes when packed.
        EXPECT_EQ(fromMemo()->textCursor().selectedText().size(), 23);
        EXPECT_EQ(fromMemo()->memoText(), QStringLiteral("abracadabra\nabracadabra")) << "nothing typed";

        // Packing again refills the memo without the selection left by the earlier press.
        packedMemo()->clear();
        QTest::keyClick(fromMemo(), Qt::Key_F4);
        focus(packedMemo());
        QApplication::sendEvent(packedMemo(), &press);
        EXPECT_EQ(packedMemo()->selectedText(), packedMemo()->toPlainText());
    }
}

// Drags a splitter by delta pixels along its axis.
void Drag(QWidget* splitter, QPoint delta)
{
    // All positions are in the splitter's own coordinates. After the move the same point lies
    // wherever the splitter now stands, so releasing there asks for no further shift.
    const QPoint from = splitter->rect().center();
    QTest::mousePress(splitter, Qt::LeftButton, {}, from);
    // One move: the splitter follows the pointer, and a later position would be taken
    // relative to where it then stands.
    QTest::mouseMove(splitter, from + delta);
    QTest::mouseRelease(splitter, Qt::LeftButton, {}, from);
}

// Each item of the code list can be read whole: a list narrower than its widest item
// scrolls sideways as far as that item reaches, and pointing at an item shows the whole of
// it, as the list displays it, as its tooltip. Widening the list with Splitter2 gives the
// items the room.
TEST_F(HuffmanFormTest, EveryCodeListItemCanBeReadWhole)
{
    struct Case {
        const char* what;
        int method;
        bool sym256;
    };
    const Case cases[] = {
        {"Huffman codes", 0, false},
        {"Shannon-Fano codes", 1, false},
        {"the LZW dictionary of 256 symbols", 2, true},
    };
    // A text with many different letters gives the list enough rows and codes long enough to
    // overflow its width.
    fromMemo()->loadText(kFourParagraphs);
    TCodeListBox* list = form_->CodesLB;
    QScrollBar* sideways = list->horizontalScrollBar();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Wide enough for the left column to give the list room.
        form_->resize(800, 473);
        setOptions(c.method, true, c.sym256);
        ASSERT_GT(list->count(), 30);
        // Measured with the list's own font and with displayedText(), the text as drawn, because
        // the stored text may have another width.
        const QFontMetrics metrics(list->font());
        int widest = 0;
        int widestRow = 0;
        for (int row = 0; row < list->count(); ++row) {
            const int width = metrics.horizontalAdvance(list->displayedText(row));
            if (width > widest) {
                widest = width;
                widestRow = row;
            }
        }
        // A precondition: if everything fitted, the scroll bar checks below would prove nothing.
        ASSERT_GT(widest, list->viewport()->width()) << "the case needs an item wider than the list";
        // Views may put off laying out their items and scroll bars until events are processed, so
        // the bar is read after that.
        QApplication::processEvents();
        EXPECT_TRUE(sideways->isVisible());
        // At its maximum the view shows the contents up to maximum plus the viewport's width, so
        // this sum has to cover the widest item.
        EXPECT_GE(sideways->maximum() + list->viewport()->width(), widest) << "the scroll reaches the item's end";

        // The tooltip of the widest item, scrolled into view: the whole item as shown.
        list->scrollToItem(list->item(widestRow));
        const QRect cell = list->visualItemRect(list->item(widestRow));
        // The event goes to the viewport, since a scroll area's contents get their events there,
        // and it carries the point both in local and in screen coordinates.
        QHelpEvent help(QEvent::ToolTip, cell.center(), list->viewport()->mapToGlobal(cell.center()));
        QApplication::sendEvent(list->viewport(), &help);
        EXPECT_EQ(QToolTip::text(), list->displayedText(widestRow));
        const QString item = list->item(widestRow)->text();
        // A prefix code item ends with its code, "a  97 0", so the last field is compared. An LZW
        // item begins with a space and then the code, so field 0 is empty and the code is field 1.
        if (c.method != 2)
            EXPECT_TRUE(QToolTip::text().endsWith(item.section(QLatin1Char(' '), -1))) << "the code to its last bit";
        else
            EXPECT_TRUE(QToolTip::text().startsWith(QLatin1Char(' ') + item.section(QLatin1Char(' '), 1, 1)));
        QToolTip::hideText();

        // Splitter2 widens the list by as much as it narrows the left column.
        const int before = list->width();
        const int scrollBefore = sideways->maximum();
        Drag(form_->Splitter2, QPoint(-60, 0));
        QApplication::processEvents();
        EXPECT_EQ(list->width(), before + 60);
        // Sixty more pixels of view leave sixty fewer to scroll, down to zero when the item fits.
        EXPECT_EQ(sideways->maximum(), std::max(0, scrollBefore - 60));
        // Dragged back, so the next method starts from the same width.
        Drag(form_->Splitter2, QPoint(60, 0));
    }
}

// Whatever the size down to the least, wherever the splitters stand, whichever method shows
// its options: every control shows whole and none covers another.
TEST_F(HuffmanFormTest, EveryControlShowsAtEverySizeAndSplitterPosition)
{
    struct Case {
        const char* what;
        QSize size;     // the window's size first; 0 x 0: the least size
        int method;
        QPoint split2;  // dragged afterwards
        QPoint split1;
        QSize then;     // resized to at the end; 0 x 0: the least size; invalid: stays
    };
    // 0 x 0 is a valid QSize, while the default one, -1 x -1, is not. That lets the last column
    // tell "the least size" from "stays", which is what {} means there.
    const QSize least(0, 0);
    const Case cases[] = {
        {"designed size", QSize(615, 473), 0, {}, {}, {}},
        {"least size", least, 0, {}, {}, {}},
        {"least size, LZW with its options", least, 2, {}, {}, {}},
        {"least size, the list as wide as it goes", least, 0, QPoint(-600, 0), {}, {}},
        {"least size, the list as narrow as it goes", least, 0, QPoint(600, 0), {}, {}},
        {"least size, the text pane as high as it goes", least, 0, {}, QPoint(0, 400), {}},
        {"least size, the bit string as high as it goes", least, 1, {}, QPoint(0, -400), {}},
        {"large, the list widened, then the least size", QSize(1280, 800), 0, QPoint(-900, 0), {}, least},
        {"large, the text pane tall, then the least size", QSize(1280, 800), 2, {}, QPoint(0, 500), least},
        {"large, the bit string tall, then the least size", QSize(1280, 800), 0, {}, QPoint(0, -500), least},
        {"large, the list narrowed", QSize(1280, 800), 0, QPoint(1200, 0), {}, {}},
    };
    fromMemo()->loadText(kFourParagraphs);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // From the designed layout each time.
        form_->resize(615, 473);
        Drag(form_->Splitter2, QPoint(form_->PanelLeftMiddle->width() - 460, 0));
        Drag(form_->Splitter1, QPoint(0, 160 - form_->PanelLeftUp->height()));
        // The least size is asked from the form at this moment, because it depends on which
        // options are shown. The method is set after the resize, so the LZW case meets options
        // that appear in a window already at its smallest.
        form_->resize(c.size == least ? form_->minimumSize() : c.size);
        method()->setCurrentIndex(c.method);
        // A default QPoint is 0, 0 and means that this splitter is not dragged. Drags far beyond
        // the window, such as -600, test the limits at which the splitter stops.
        if (!c.split2.isNull())
            Drag(form_->Splitter2, c.split2);
        if (!c.split1.isNull())
            Drag(form_->Splitter1, c.split1);
        // Shrinking after the drag is the hard case: a pane made large in a large window has to
        // give way until all controls fit.
        if (c.then.isValid())
            form_->resize(c.then == least ? form_->minimumSize() : c.then);
        QApplication::processEvents();
        // LZW's options raise the least width; on a real display the window manager grows the
        // window to it a moment later, not within the call.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return form_->width() >= form_->minimumWidth() && form_->height() >= form_->minimumHeight(); }, 2000));
        const QStringList faults = LayoutFaults(form_.get());
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    }
}

TEST_F(HuffmanFormTest, ResizingKeepsTheRightWidthAndTheMemoRatio)
{
    auto* leftMiddle = control<QFrame>("PanelLeftMiddle");
    auto* leftUp = control<QFrame>("PanelLeftUp");
    auto* list = control<QFrame>("Panel1");
    // The memos share the column's free height in the kept ratio, rounded halves to even.
    auto expectedUp = [&] {
        // The free height is that of the column without the status panel and 36 fixed pixels; the
        // upper pane's own 25 and 19 are still in it. That is why 44 is added back: from upper = F
        // + 44, F = r x P and upper + P = h it follows that upper = (h x r + 44) / (1 + r).
        const double h = leftMiddle->height() - 36 - control<QFrame>("StatusPanel")->height();
        const double r = form_->MemoHeightRatio;
        return static_cast<int>(std::nearbyint((h * r + 25 + 19) / (1 + r)));
    };

    // The sizes grow, shrink to the least and then grow in one direction mostly, so an error that
    // adds up from one resize to the next would show.
    for (const QSize size : {QSize(900, 700), QSize(615, 473), QSize(534, 291), QSize(1200, 500)}) {
        form_->resize(size);
        EXPECT_EQ(leftMiddle->width(), size.width() - 155) << size.width();
        EXPECT_EQ(list->width(), 145) << "only the left column widens";
        EXPECT_EQ(leftUp->height(), expectedUp()) << size.height();
    }
    form_->resize(615, 473);
    EXPECT_EQ(leftUp->height(), 162) << "(265 x 116/102 + 44) / (1 + 116/102) = 161.6";

    // Dragging Splitter2 changes the kept width: 460 - 60 = 400 on the left, 155 + 60 = 215 on the
    // right. Later resizes must use 215.
    Drag(control<QWidget>("Splitter2"), QPoint(-60, 0));
    EXPECT_EQ(leftMiddle->width(), 400);
    EXPECT_EQ(form_->RightPartWidth, 215);
    // 162 + 40 = 202. The drag also sets a new MemoHeightRatio, taken from the memo heights as
    // they stand after it.
    Drag(control<QWidget>("Splitter1"), QPoint(0, 40));
    EXPECT_EQ(leftUp->height(), 202);
    const int fromHeight = fromMemo()->height();
    const int packedHeight = packedMemo()->height();
    EXPECT_DOUBLE_EQ(form_->MemoHeightRatio, double(fromHeight) / packedHeight);

    form_->resize(1000, 800);
    EXPECT_EQ(leftMiddle->width(), 1000 - 215);
    EXPECT_EQ(leftUp->height(), expectedUp());
    // The kept ratio is of the free height with Splitter1's 3 pixels in it: the memos keep it
    // to within those pixels.
    EXPECT_EQ(fromMemo()->height(), leftUp->height() - 25 - 19);
    // The 3 pixels are added to the lower memo, as the formula does, and the tolerance of 0.02
    // leaves room for rounding to whole pixels.
    const double r = form_->MemoHeightRatio;
    EXPECT_NEAR(double(fromMemo()->height()) / (packedMemo()->height() + 3), r, 0.02);
}

TEST_F(HuffmanFormTest, TheHelpShowsTheProgramsOwnTextAndKeepsItsPlace)
{
    // Created here so the text can be read without showing the window. The form is its parent and
    // destroys it. The button and F1 below then have to use this very window, which the last check
    // confirms.
    form_->HelpForm = new THelpForm(kHuffmanHelpCaption, form_.get());
    THelpForm* help = form_->HelpForm;
    EXPECT_EQ(help->windowTitle(), QStringLiteral("Тренажер для изучения алгоритмов сжатия Хаффмана и Шеннона-Фано"));
    const QString text = help->zqHideRichEdit1->toPlainText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Сжатие данных по методам Хаффмана, Шеннона-Фано и LZW")));
    EXPECT_TRUE(text.contains(QStringLiteral("версия 1.0")));
    // The literals are UTF-8 bytes, hence fromUtf8 and not a Latin-1 conversion, which would spoil
    // the Cyrillic topics.
    for (const char* topic : {"F2", "F3", "F4", "F5", ".huf", ".shf", ".lzw", "энтропи", "LZW", "Шеннона-Фано",
                            "F9", "Практикум по префиксным кодам (F9)", "Обратное условие", "Ответ: 26 битов"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(topic))) << topic;

    // Starts at -1, so a help window that did not open fails the check for a positive position,
    // just as one with nothing to scroll does.
    int position = -1;
    OnNextModal(form_.get(), [&](QWidget* modal) {
        auto* viewer = static_cast<THelpForm*>(modal)->zqHideRichEdit1;
        // Half of the maximum differs from both ends, so neither a jump to the top nor one to the
        // bottom could pass for a kept place.
        viewer->verticalScrollBar()->setValue(viewer->verticalScrollBar()->maximum() / 2);
        position = viewer->verticalScrollBar()->value();
        static_cast<QDialog*>(modal)->reject();
    });
    QTest::mouseClick(control<QToolButton>("HelpBtn"), Qt::LeftButton);
    EXPECT_GT(position, 0);
    int again = -1;
    // The second visit only reads the position. It is opened with F1 and not the button, so both
    // ways have to lead to the same window.
    OnNextModal(form_.get(), [&](QWidget* modal) {
        again = static_cast<THelpForm*>(modal)->zqHideRichEdit1->verticalScrollBar()->value();
        static_cast<QDialog*>(modal)->reject();
    });
    focus(fromMemo());
    QTest::keyClick(fromMemo(), Qt::Key_F1);
    EXPECT_EQ(again, position);
    EXPECT_EQ(form_->HelpForm, help) << "one help window for the whole run";
}

} // namespace
