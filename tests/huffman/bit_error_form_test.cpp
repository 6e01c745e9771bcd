// The one-bit error window as the user reaches it: F10 from the main window opens it on the
// last pack; a click on a bit flips it and the decoded text marks what went out of step;
// "Сбросить" restores the bits; the seeded random error flips the bit the core chooses; a new
// pack starts the experiment again; Esc closes it; its layout holds at its least size.
#include "tests/huffman/views_fixture.h"

#include "common/ui/text_marks.h"
#include "common/ui/zq_hide_memo.h"
#include "huffman/core/bit_error.h"
#include "huffman/core/prefix_state.h"
#include "huffman/ui/bit_error_form.h"
#include "tests/support/clipped_texts.h"

#include <QImage>
#include <QTextCursor>
#include <QTextEdit>

#include <algorithm>
#include <cmath>
#include <random>

namespace {

class BitErrorFormTest : public HuffmanViewsTest {
protected:
    static void clickBit(TBitErrorForm* view, std::int64_t bit)
    {
        const QPoint at = view->BitsMemo->BitPoint(bit);
        QTest::mouseClick(view->BitsMemo->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }

    // The marked stretches of the decoded text, each as its characters.
    static QStringList marks(const TBitErrorForm* view)
    {
        QStringList shown;
        for (const QTextEdit::ExtraSelection& mark : view->TextMemo->extraSelections())
            shown << mark.cursor.selectedText();
        return shown;
    }

    // The format a character of the bit string is drawn with: its own in the document, and
    // the marks over it merged in the order they are drawn, the last one on top. Qt draws a
    // mark in the font of the characters under it: a weight in a mark is not drawn.
    static QTextCharFormat drawnFormat(const TBitErrorForm* view, qsizetype position)
    {
        QTextCursor character(view->BitsMemo->document());
        character.setPosition(static_cast<int>(position) + 1);
        QTextCharFormat format = character.charFormat();
        for (const QTextEdit::ExtraSelection& mark : view->BitsMemo->extraSelections()) {
            if (mark.cursor.selectionStart() <= position && position < mark.cursor.selectionEnd()) {
                QTextCharFormat drawn = mark.format;
                drawn.clearProperty(QTextFormat::FontWeight);
                format.merge(drawn);
            }
        }
        return format;
    }

    // Relative luminance and the contrast ratio of two colours, as readability guidelines
    // measure them (1 for equal colours, 21 for black on white).
    static double luminance(const QColor& colour)
    {
        auto linear = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
        return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
    }
    static double contrast(const QColor& a, const QColor& b)
    {
        const double la = luminance(a);
        const double lb = luminance(b);
        return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
    }
};

TEST_F(BitErrorFormTest, AClickedBitIsDecodedAndMarkedUntilReset)
{
    struct Case {
        const char* name;
        const char* text;
        int method;
        std::int64_t bit;
        const char* bits;     // the bit string shown after the flip, dots where codes start
        const char* decoded;  // the text decoded from it
        QStringList marked;
        const char* lastFigures;  // the last line of the figures
    };
    const Case cases[] = {
        {"Huffman, first bit", "abracadabra", kMethodHuffman, 0, "0010.0010.01.01.0011.1.01.000.1", "ccbbdabra",
         {"ccbb"}, "Декодирование закончилось как обычно: последний код целый."},
        {"Huffman, last bit", "abracadabra", kMethodHuffman, 22, "1.01.000.1.0010.1.0011.1.01.000.0", "abracadabr", {},
         "Последние биты не составили целого кода, и декодер сообщает: «Ошибка!»"},
        {"LZW, a code beyond the dictionary", "ABRACADABRA", kMethodLZW, 24, "000.001.010.000.0011.0000.0100.1101.0111",
         "ABRACADDD", {"DD"},
         "Декодер остановился на коде, которого в словаре ещё нет, и сообщает: «Неверный индекс элемента списка (13)»"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pack(QString::fromLatin1(c.text), c.method, true);
        TBitErrorForm* view = openBitError();
        ASSERT_NE(view, nullptr);
        const QString sound = form_->PackedMemo->toPlainText();
        EXPECT_EQ(view->BitsMemo->toPlainText(), sound);
        EXPECT_EQ(view->TextMemo->toPlainText(), QString::fromLatin1(c.text));
        EXPECT_FALSE(view->ResetBtn->isEnabled());

        clickBit(view, c.bit);
        EXPECT_EQ(view->BitsMemo->toPlainText(), QString::fromLatin1(c.bits));
        EXPECT_EQ(view->TextMemo->toPlainText(), QString::fromLatin1(c.decoded));
        EXPECT_EQ(marks(view), c.marked);
        EXPECT_EQ(view->FiguresLabel->text().split(QLatin1Char('\n')).last(), QString::fromUtf8(c.lastFigures));
        EXPECT_TRUE(view->ResetBtn->isEnabled());

        QTest::mouseClick(view->ResetBtn, Qt::LeftButton);
        EXPECT_EQ(view->BitsMemo->toPlainText(), sound);
        EXPECT_EQ(view->TextMemo->toPlainText(), QString::fromLatin1(c.text));
        EXPECT_TRUE(marks(view).isEmpty());
        view->close();
    }
}

// A flipped bit must be plain to see wherever it stands: on the page, inside the yellow of
// damaged codes, and to eyes that tell no red from green, so its box differs from both
// backgrounds by lightness. Every flipped bit, and no other, carries that format, and the
// box is really painted.
TEST_F(BitErrorFormTest, FlippedBitsAndOnlyTheyStandOutOnAnyBackground)
{
    const QTextCharFormat flippedFormat = TBitStringView::FlippedFormat();
    const QColor box = flippedFormat.background().color();
    const QColor digit = flippedFormat.foreground().color();
    EXPECT_GE(contrast(digit, box), 7.0);
    EXPECT_GE(contrast(box, ChangedTextColor()), 4.5);
    EXPECT_GE(contrast(box, QApplication::palette().color(QPalette::Base)), 4.5);
    EXPECT_TRUE(flippedFormat.fontUnderline());
    EXPECT_EQ(flippedFormat.fontWeight(), QFont::Bold);

    struct Case {
        const char* name;
        const char* text;  // UTF-8
        int method;
        std::vector<std::int64_t> clicks;
        std::vector<std::int64_t> flipped;
    };
    const Case cases[] = {
        {"a flip inside the damaged codes", "abracadabra", kMethodHuffman, {0}, {0}},
        {"the last bit, nothing marked around it", "abracadabra", kMethodHuffman, {22}, {22}},
        {"two flips far apart, one flipped back", "abracadabra", kMethodShannonFano, {1, 17, 9, 17}, {1, 9}},
        {"neighbours", "abracadabra", kMethodShannonFano, {4, 5}, {4, 5}},
        {"LZW", "ABRACADABRA", kMethodLZW, {24, 3}, {3, 24}},
        {"Russian text", "карл у клары украл кораллы", kMethodHuffman, {7}, {7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pack(QString::fromUtf8(c.text), c.method, true);
        TBitErrorForm* view = openBitError();
        ASSERT_NE(view, nullptr);
        for (const std::int64_t bit : c.clicks)
            clickBit(view, bit);
        ASSERT_EQ(view->Experiment().Flipped(), c.flipped);

        const auto bits = static_cast<std::int64_t>(view->Experiment().Bits().size());
        for (std::int64_t bit = 0; bit < bits; ++bit) {
            const QTextCharFormat drawn = drawnFormat(view, view->BitsMemo->PositionOfBit(bit));
            const bool flipped = std::find(c.flipped.begin(), c.flipped.end(), bit) != c.flipped.end();
            EXPECT_EQ(drawn.background() == flippedFormat.background() && drawn.foreground() == flippedFormat.foreground() &&
                          drawn.fontUnderline() && drawn.fontWeight() == QFont::Bold,
                      flipped)
                << "bit " << bit;
        }
        // The dots between codes are no bits: none is boxed.
        const QString shown = view->BitsMemo->toPlainText();
        for (qsizetype i = 0; i < shown.size(); ++i) {
            if (shown[i] == QLatin1Char('.')) {
                EXPECT_NE(drawnFormat(view, i).background(), flippedFormat.background()) << "dot at " << i;
            }
        }

        // The box is painted around the digit: along the top of the bit's place, above the
        // digit, every pixel is the box's, whatever marks lie under it.
        for (const std::int64_t bit : c.flipped) {
            const QPoint middle = view->BitsMemo->BitPoint(bit);
            QTextCursor cursor(view->BitsMemo->document());
            cursor.setPosition(static_cast<int>(view->BitsMemo->PositionOfBit(bit)));
            const int half = view->BitsMemo->fontMetrics().horizontalAdvance(QLatin1Char('0')) / 2;
            const int top = view->BitsMemo->cursorRect(cursor).top() + 1;
            const QImage painted = view->BitsMemo->viewport()->grab().toImage();
            for (int x = middle.x() - half + 1; x < middle.x() + half - 1; ++x)
                EXPECT_EQ(painted.pixelColor(x, top), box) << "bit " << bit << ", x " << x;
        }
        view->close();
    }
}

TEST_F(BitErrorFormTest, FlipsCombineAndTheSeededRandomErrorIsTheCores)
{
    pack(QStringLiteral("abracadabra"), kMethodShannonFano);
    TBitErrorForm* view = openBitError();
    ASSERT_NE(view, nullptr);
    // Two clicks far apart: two marked stretches, and the figures count both flips.
    clickBit(view, 1);
    clickBit(view, 17);
    EXPECT_EQ(view->Experiment().Flipped(), (std::vector<std::int64_t>{1, 17}));
    EXPECT_EQ(marks(view).size(), 2);
    EXPECT_TRUE(view->FiguresLabel->text().startsWith(QStringLiteral("Изменено битов: 2.")));
    // A second click on a bit flips it back.
    clickBit(view, 17);
    EXPECT_EQ(view->Experiment().Flipped(), (std::vector<std::int64_t>{1}));

    QTest::mouseClick(view->ResetBtn, Qt::LeftButton);
    BitErrorExperiment expected = view->Experiment();
    std::mt19937 random(12345);
    view->Random.seed(12345);
    for (int i = 0; i < 3; ++i) {
        QTest::mouseClick(view->RandomBtn, Qt::LeftButton);
        expected.FlipRandom(random);
        EXPECT_EQ(view->Experiment().Bits(), expected.Bits()) << i;
    }
}

TEST_F(BitErrorFormTest, ANewPackStartsTheExperimentAgainAndEscClosesIt)
{
    pack(QStringLiteral("abracadabra"), kMethodHuffman);
    TBitErrorForm* view = openBitError();
    ASSERT_NE(view, nullptr);
    clickBit(view, 0);
    ASSERT_FALSE(view->Experiment().Flipped().empty());

    pack(QStringLiteral("ABRACADABRA"), kMethodLZW, true);
    EXPECT_EQ(view->BitsMemo->toPlainText(), QStringLiteral("000.001.010.000.0011.0000.0100.0101.0111"));
    EXPECT_TRUE(view->Experiment().Flipped().empty());
    EXPECT_EQ(view->TextMemo->toPlainText(), QStringLiteral("ABRACADABRA"));

    // Closed, it misses the packs; opened again it starts on the last one.
    QApplication::setActiveWindow(view);
    QTest::keyClick(view->BitsMemo, Qt::Key_Escape);
    EXPECT_FALSE(view->isVisible());
    pack(QStringLiteral("aaaa"), kMethodHuffman);
    EXPECT_EQ(openBitError(), view);
    EXPECT_EQ(view->BitsMemo->toPlainText(), QStringLiteral("0.0.0.0"));

    // With no text there is nothing to damage, and the window says how to get a pack.
    pack(QString(), kMethodHuffman);
    EXPECT_TRUE(view->BitsMemo->toPlainText().isEmpty());
    EXPECT_FALSE(view->RandomBtn->isEnabled());
    EXPECT_TRUE(view->PackLabel->text().contains(QStringLiteral("F4")));
}

TEST_F(BitErrorFormTest, ALongPackIsCutAndSaysSo)
{
    QString text;
    for (int i = 0; i < 2500; ++i)
        text += QStringLiteral("abracadabra ");
    pack(text, kMethodHuffman);
    TBitErrorForm* view = openBitError();
    ASSERT_NE(view, nullptr);
    EXPECT_LE(view->Experiment().Bits().size(), static_cast<std::size_t>(kBitErrorMaxBits));
    EXPECT_TRUE(view->PackLabel->text().contains(QStringLiteral("Текст длинный")));
    // A click far down the string still finds its bit.
    const std::int64_t last = static_cast<std::int64_t>(view->Experiment().Bits().size()) - 1;
    clickBit(view, last);
    EXPECT_EQ(view->Experiment().Flipped(), (std::vector<std::int64_t>{last}));
}

TEST_F(BitErrorFormTest, EveryControlShowsAtTheLeastSize)
{
    pack(QStringLiteral("abracadabra"), kMethodHuffman);
    TBitErrorForm* view = openBitError();
    ASSERT_NE(view, nullptr);
    clickBit(view, 0);
    view->resize(view->minimumSize());
    QApplication::processEvents();
    EXPECT_EQ(LayoutFaults(view).join(QLatin1Char('\n')).toStdString(), "");
    // Every wrapped line of the hint, the pack's line, the caption and the figures shows.
    EXPECT_EQ(ShortWrappedTexts(view).join(QLatin1Char('\n')).toStdString(), "");
}

} // namespace
