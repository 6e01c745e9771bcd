// huffman's window in English: every caption fits the designed layout (as the Russian ones
// do), with each method's controls shown, and the results and the help speak English. So do
// the teaching views and the prefix-code workshop, whose buttons and one-line labels must fit
// at their own size.
#include "huffman/ui/main_form.h"
#include "huffman/ui/view_windows.h"

#include "huffman/core/prefix_state.h"
#include "huffman/ui/bit_error_form.h"
#include "huffman/ui/compare_form.h"
#include "huffman/ui/fano_form.h"
#include "huffman/ui/step_form.h"
#include "huffman/ui/tree_form.h"

#include "common/text/interface_language.h"
#include "common/ui/cp1251_memo.h"
#include "common/ui/help_form.h"
#include "common/ui/scripted_dialogs.h"
#include "common/ui/zq_hide_rich_edit.h"
#include "common/version.h"
#include "tests/support/clipped_texts.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace {

// The column captions of a table whose column is narrower than the caption drawn bold, as the
// style draws it, within the style's margins.
QString ClippedColumnCaptions(QTableView* table)
{
    // An empty result means that every caption fits, so callers compare it with an empty string,
    // and a failed check prints the captions at fault one to a line.
    QHeaderView* const header = table->horizontalHeader();
    QFont bold = header->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    // The header margin applies on both sides of the caption, hence the factor of two. The sum
    // below is the least width a section may have; a section exactly that wide still counts as
    // fitting.
    const int margins = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    QStringList clipped;
    for (int column = 0; column < table->model()->columnCount(); ++column) {
        const QString caption = table->model()->headerData(column, Qt::Horizontal).toString();
        if (header->sectionSize(column) < metrics.horizontalAdvance(caption) + margins)
            clipped << caption;
    }
    return clipped.join(QLatin1Char('\n'));
}

// One row of expectations per interface language. The rows are filled by position, so a new field
// must take the same place here and in both initialisers.
struct Expected {
    InterfaceLanguage language;
    QString title;
    QStringList methods;
    // The figures can be checked by hand: 11 letters of 8 bits make 88 bits, the codes take 23, so
    // the mean is 23/11 = 2,09 and the ratio 88/23 = 3,83. With the 49 bits of the tree it is
    // 88/72 = 1,22. The order is that in which the test reads the four labels.
    QStringList huffmanLabels;  // after packing "abracadabra"
    QString helpStart;
    QStringList viewTitles;  // the code tree, the steps, the comparison
    QString stepsHuffmanTitle;
    QString stepsLZWTitle;
    QString workshopTitle;
    QString helpWorkshopHeading;
};

// Each view's problems with its captions, under the view's title.
QString ClippedInViews(std::initializer_list<QWidget*> views)
{
    // The problems of several windows end up in one string, so each carries its window's title to
    // show where it arose. No problems give an empty string.
    QStringList problems;
    for (QWidget* view : views) {
        for (const QString& problem : ClippedTexts(view))
            problems << view->windowTitle() + QStringLiteral(": ") + problem;
    }
    return problems.join(QLatin1Char('\n'));
}

// Each language gets a fresh main form, and within one pass the steps build on each other: the
// text typed, the method chosen and the windows opened earlier stay in force for the later checks.
// Moving a block changes what the following ones measure.
TEST(HuffmanInEnglish, CaptionsFitForEveryMethodAndTextsFollowTheLanguage)
{
    // A default-constructed QLocale copies the current default, so it has to be taken before the
    // next line replaces that default.
    const QLocale savedLocale;
    // The number format is fixed apart from the interface language: the English row too expects
    // 2,09 and not 2.09, whatever the locale of the machine.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));  // commas stay commas
    const Expected cases[] = {
        {InterfaceLanguage::English,
         QStringLiteral("Data Compression by the Huffman, Shannon-Fano and LZW Methods. Version " ZQ_VERSION),
         {"Huffman", "Shannon-Fano", "LZW"},
         {"23 bits (main part) + 49 bits (code tree)", "Mean code length 2,09 bits, theoretical limit: 2,04 bits",
          "Compression ratio 3,83, including the code tree: 1,22", "Limiting compression ratio: 3,92"},
         QStringLiteral("Data Compression by the Huffman, Shannon-Fano and LZW Methods"),
         {"Code Tree", "Step by Step", "Method Comparison"},
         QStringLiteral("Huffman's method: 4 merges of nodes."),
         QStringLiteral("LZW, growing codes: 9 codes, an alphabet of the text's 5 symbols."),
         QStringLiteral("Prefix-code workshop"), QStringLiteral("The prefix-code workshop (F9)")},
        {InterfaceLanguage::Russian,
         QStringLiteral("Сжатие данных по методам Хаффмана, Шеннона-Фано и LZW. Версия " ZQ_VERSION),
         {"Хаффмана", "Шеннона-Фано", "LZW"},
         {"23 бита (основная часть) + 49 битов (дерево кодов)", "Средняя длина кода 2,09 бит, теоретический предел: 2,04 бит",
          "Коэффициент сжатия 3,83, с учетом дерева кодов: 1,22", "Предельный коэффициент сжатия: 3,92"},
         QStringLiteral("Сжатие данных по методам Хаффмана, Шеннона-Фано и LZW"),
         {"Дерево кодов", "Шаг за шагом", "Сравнение методов"},
         QStringLiteral("Метод Хаффмана: 4 объединения узлов."),
         QStringLiteral("LZW, коды растущей длины: 9 кодов, алфавит из 5 символов текста."),
         QStringLiteral("Практикум по префиксным кодам"), QStringLiteral("Практикум по префиксным кодам (F9)")},
    };
    for (const Expected& c : cases) {
        // Declared ahead of the form, so the language is already set while the form builds its
        // captions and stays set until the form is gone. The dialogs come before the form as well,
        // because it is given a pointer to them.
        const ScopedInterfaceLanguage language(c.language);
        ScriptedDialogs dialogs;
        TMainForm form(&dialogs);
        form.HelpForm = new THelpForm(kHuffmanHelpCaption, &form);
        form.show();
        // Sizes are measured only once the window is really on screen, since the layout has given
        // the widgets their final geometry by then. A failed ASSERT leaves the whole test, the
        // remaining language included.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        const std::string name = c.title.toStdString();
        auto* method = form.findChild<QComboBox*>(QStringLiteral("MethodCB"));

        EXPECT_EQ(form.windowTitle(), c.title);
        // The order of the items matters as well as their text, because the method is later chosen
        // by index: 0 for Huffman and 2 for LZW.
        QStringList methods;
        for (int i = 0; i < method->count(); ++i)
            methods << method->itemText(i);
        EXPECT_EQ(methods, c.methods);

        // The text goes in before the click, and the result labels are read after it, as they
        // describe this pack.
        form.findChild<QPlainTextEdit*>(QStringLiteral("FromMemo"))->setPlainText(QStringLiteral("abracadabra"));
        QTest::mouseClick(form.findChild<QToolButton*>(QStringLiteral("PackBtn")), Qt::LeftButton);
        QStringList labels;
        for (const char* label : {"ResLabel", "BitsLabel", "RatioLabel", "MaxRatioLabel"})
            labels << form.findChild<QLabel*>(QLatin1String(label))->text();
        EXPECT_EQ(labels, c.huffmanLabels);
        EXPECT_EQ(ClippedTexts(&form).join(QLatin1Char('\n')).toStdString(), "") << name << ", Huffman";

        // The views, opened as the main window opens them, the steps following the same pack.
        QTest::mouseClick(form.findChild<QToolButton*>(QStringLiteral("TreeBtn")), Qt::LeftButton);
        QTest::mouseClick(form.findChild<QToolButton*>(QStringLiteral("CompareBtn")), Qt::LeftButton);
        // Both pointers are dereferenced from here on, so a window that did not open must end the
        // test at once.
        ASSERT_NE(form.Views->TreeForm, nullptr);
        ASSERT_NE(form.Views->CompareForm, nullptr);
        // This steps window belongs to the test and is not the one in Views. It is fed directly
        // through Follow, so it needs the same letters as bytes.
        TStepForm steps;
        const std::vector<std::uint8_t> text{'a', 'b', 'r', 'a', 'c', 'a', 'd', 'a', 'b', 'r', 'a'};
        steps.Follow(text, kMethodHuffman, true, false);
        steps.show();
        for (QWidget* view : std::initializer_list<QWidget*>{form.Views->TreeForm, &steps, form.Views->CompareForm})
            ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
        // The extra parentheses keep the list in one macro argument: the preprocessor would
        // otherwise split it at the commas inside the braces.
        EXPECT_EQ((QStringList{form.Views->TreeForm->windowTitle(), steps.windowTitle(), form.Views->CompareForm->windowTitle()}),
                  c.viewTitles);
        // Five different letters are five leaves, and each merge joins two nodes into one, so a
        // single root is left after 4 merges.
        EXPECT_EQ(steps.TitleLabel->text().toStdString(), c.stepsHuffmanTitle.toStdString());
        EXPECT_EQ(ClippedInViews({form.Views->TreeForm, &steps, form.Views->CompareForm}).toStdString(), "") << name << ", Huffman";
        EXPECT_EQ(ClippedColumnCaptions(steps.StepsView).toStdString(), "") << name << ", Huffman";
        // The same window is reused for another method, and its column captions are measured again
        // after the switch.
        steps.Follow(text, kMethodShannonFano, true, false);
        EXPECT_EQ(ClippedColumnCaptions(steps.StepsView).toStdString(), "") << name << ", Shannon-Fano";

        // LZW shows its two check boxes and its own lines.
        method->setCurrentIndex(2);
        // isVisible holds only when the parents are shown too, so this check depends on the form
        // having been shown above.
        EXPECT_TRUE(form.findChild<QCheckBox*>(QStringLiteral("Sym256CB"))->isVisible());
        EXPECT_EQ(ClippedTexts(&form).join(QLatin1Char('\n')).toStdString(), "") << name << ", LZW";
        steps.Follow(text, kMethodLZW, true, false);
        // The 9 codes stand for a, b, r, a, c, a, d, ab, ra: the pairs ab and ra are in the
        // dictionary by the time they come round again.
        EXPECT_EQ(steps.TitleLabel->text().toStdString(), c.stepsLZWTitle.toStdString());
        EXPECT_EQ(ClippedInViews({form.Views->TreeForm, &steps}).toStdString(), "") << name << ", LZW";
        EXPECT_EQ(ClippedColumnCaptions(steps.StepsView).toStdString(), "") << name << ", LZW";

        // The workshop at its least size, with each task's own fields shown, under either condition.
        form.Views->OpenFano();
        TFanoForm* fano = form.Views->FanoForm;
        ASSERT_NE(fano, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(fano));
        EXPECT_EQ(fano->windowTitle(), c.workshopTitle);
        // The table mixes cases: 0 begins 01 but does not end it, so the direct and the reverse
        // condition judge it differently, and the third letter has no code yet.
        fano->SetTable({{U'a', "0"}, {U'b', "01"}, {U'c', ""}});
        fano->resize(fano->minimumSize());
        for (int task = 0; task < fano->TaskCB->count(); ++task) {
            fano->TaskCB->setCurrentIndex(task);
            for (int condition = 0; condition < fano->ConditionCB->count(); ++condition) {
                fano->ConditionCB->setCurrentIndex(condition);
                // Changing a combo box may only post a layout request. Handling the events first
                // makes the check measure the new layout and not the previous one.
                QApplication::processEvents();
                EXPECT_EQ(ClippedInViews({fano}).toStdString(), "")
                    << name << ", " << fano->TaskCB->currentText().toStdString() << ", "
                    << fano->ConditionCB->currentText().toStdString();
            }
        }

        // The bit-error experiment at its least size, after a flip that stops the LZW decoder
        // (the longest figures), and on a long pack (the note on the cut).
        form.FromMemo->setPlainText(QStringLiteral("ABRACADABRA"));
        form.VarLengthCB->setChecked(true);
        form.Views->OpenBitError();
        TBitErrorForm* bitError = form.Views->BitErrorForm;
        ASSERT_NE(bitError, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(bitError));
        bitError->BitsMemoClick(24);
        // The window is shrunk after the click, so the texts are measured with the new figures
        // already in place and with the least room.
        bitError->resize(bitError->minimumSize());
        QApplication::processEvents();
        EXPECT_EQ(ClippedInViews({bitError}).toStdString(), "") << name << ", a bit error";
        EXPECT_EQ(ShortWrappedTexts(bitError).join(QLatin1Char('\n')).toStdString(), "") << name << ", a bit error";
        // The 12 characters repeated 2000 times give a text of 24000.
        QString longText;
        for (int i = 0; i < 2000; ++i)
            longText += QStringLiteral("abracadabra ");
        form.FromMemo->setPlainText(longText);
        // Index 0 goes back to Huffman. The bit-error window stays open at its least size and is
        // not called directly; the events are handled before its captions are measured again.
        method->setCurrentIndex(0);
        QApplication::processEvents();
        EXPECT_EQ(ClippedInViews({bitError}).toStdString(), "") << name << ", a long pack";

        // The help is compared as plain text, so formatting plays no part: it must open with the
        // expected heading and mention the workshop somewhere.
        const QString help = form.HelpForm->zqHideRichEdit1->toPlainText();
        EXPECT_TRUE(help.startsWith(c.helpStart)) << name;
        EXPECT_TRUE(help.contains(c.helpWorkshopHeading)) << name;
        // Nothing in the whole pass may have asked the user anything through a dialog.
        EXPECT_TRUE(dialogs.calls().empty());
    }
    QLocale::setDefault(savedLocale);
}

}  // namespace
