// The one-bit error window as the user reaches it: F10 from the main window opens it on the
// last pack; a click on a bit flips it and the decoded text marks what went out of step;
// "Сбросить" restores the bits; the seeded random error flips the bit the core chooses; a new
// pack starts the experiment again; Esc closes it; its layout holds at its least size.
#include "tests/huffman/views_fixture.h"

#include "common/ui/zq_hide_memo.h"
#include "huffman/core/bit_error.h"
#include "huffman/core/prefix_state.h"
#include "huffman/ui/bit_error_form.h"

#include <QTextEdit>

#include <random>

namespace {

class BitErrorFormTest : public HuffmanViewsTest {
protected:
    TBitErrorForm* openBitError()
    {
        key(Qt::Key_F10);
        TBitErrorForm* form = form_->Views->BitErrorForm;
        EXPECT_NE(form, nullptr);
        if (form != nullptr) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(form));
        }
        return form;
    }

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
    view->resize(view->minimumSizeHint());
    QApplication::processEvents();
    EXPECT_EQ(LayoutFaults(view).join(QLatin1Char('\n')).toStdString(), "");
}

} // namespace
