// The prefix-code workshop's table as the pupil fills it: from the main window's last pack
// (its letters and counts, its Huffman or Shannon-Fano codes) and by typing Cyrillic letters.
#include "tests/huffman/views_fixture.h"

#include "common/text/cp1251.h"
#include "huffman/core/prefix_state.h"
#include "huffman/ui/code_list_box.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace {

// Two lines: a line break is two bytes, shown as the views show control bytes.
const QString kText = QStringLiteral("шла Саша\nпо шоссе");

using LetterCells = std::set<std::pair<QString, QString>>;

class FanoFormTest : public HuffmanViewsTest {
protected:
    // The table's rows as (letter cell, column's text).
    static std::vector<std::pair<QString, QString>> rows(const TFanoForm* fano, int column)
    {
        std::vector<std::pair<QString, QString>> result;
        for (int row = 0; row < fano->CodesTable->rowCount(); ++row)
            result.emplace_back(fano->CodesTable->item(row, TFanoForm::kColumnLetter)->text(),
                                fano->CodesTable->item(row, column)->text());
        return result;
    }

    // The main window's code list read back as (letter cell, code): an item is the byte's
    // character, its number in 3 places between spaces, then the code.
    LetterCells codeList() const
    {
        LetterCells codes;
        TCodeListBox* list = form_->CodesLB;
        for (int row = 0; row < list->count(); ++row) {
            const QString item = list->item(row)->text();
            const int byte = item.mid(2, 3).trimmed().toInt();
            codes.emplace(TFanoForm::LetterCell(Cp1251ToChar(static_cast<std::uint8_t>(byte)).unicode()), item.mid(6));
        }
        return codes;
    }

    // The table's open cell editor (an editor closed before may linger hidden until deleted).
    static QLineEdit* openEditor(const TFanoForm* fano)
    {
        for (QLineEdit* editor : fano->CodesTable->findChildren<QLineEdit*>())
            if (editor->isVisible())
                return editor;
        return nullptr;
    }

    // Types text into widget one character at a time, as a Russian keyboard does.
    static void typeCyrillic(QWidget* widget, const QString& text)
    {
        for (const QChar ch : text)
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
};

TEST_F(FanoFormTest, FromTextFillsEveryLetterWithItsCountInTheOrderOfTheText)
{
    pack(kText, kMethodHuffman);
    TFanoForm* fano = openFano();
    ASSERT_NE(fano, nullptr);
    QTest::mouseClick(fano->FromTextBtn, Qt::LeftButton);
    const std::vector<std::pair<QString, QString>> expected = {
        {"ш", "3"}, {"л", "1"}, {"а", "3"}, {" ", "2"}, {"С", "1"}, {"‹13›", "1"},
        {"‹10›", "1"}, {"п", "1"}, {"о", "2"}, {"с", "2"}, {"е", "1"},
    };
    EXPECT_EQ(rows(fano, TFanoForm::kColumnCount), expected);
    // Letters without codes yet: nothing is breached, nothing placed.
    for (const auto& [letter, word] : rows(fano, TFanoForm::kColumnWord))
        EXPECT_EQ(word, QString()) << letter.toStdString();
}

TEST_F(FanoFormTest, TheCodeButtonsFillExactlyTheCodesOfTheMainWindowsList)
{
    const struct {
        int method;
        QPushButton* TFanoForm::*button;
    } cases[] = {
        {kMethodHuffman, &TFanoForm::HuffmanBtn},
        {kMethodShannonFano, &TFanoForm::ShannonFanoBtn},
    };
    TFanoForm* fano = openFano();
    ASSERT_NE(fano, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        pack(kText, c.method, true);
        QTest::mouseClick(fano->*c.button, Qt::LeftButton);
        const std::vector<std::pair<QString, QString>> table = rows(fano, TFanoForm::kColumnWord);
        const LetterCells codes = codeList();
        ASSERT_EQ(codes.size(), 11u);
        EXPECT_EQ(table.size(), codes.size());
        EXPECT_EQ(LetterCells(table.begin(), table.end()), codes);
        // The counts come along, and the optimal code keeps the condition.
        EXPECT_EQ(fano->CodesTable->item(0, TFanoForm::kColumnCount)->text(), QStringLiteral("3"));
        EXPECT_TRUE(fano->CheckLabel->text().contains(QStringLiteral("Условие Фано выполнено")))
            << fano->CheckLabel->text().toStdString();
    }
}

TEST_F(FanoFormTest, CyrillicIsTypedIntoTheTableAndTheTaskFields)
{
    TFanoForm* fano = openFano();
    ASSERT_NE(fano, nullptr);
    QApplication::setActiveWindow(fano);
    ASSERT_TRUE(QTest::qWaitForWindowActive(fano));

    // "Добавить" opens the new row's letter for typing; Enter keeps it.
    QTest::mouseClick(fano->AddBtn, Qt::LeftButton);
    QLineEdit* editor = openEditor(fano);
    ASSERT_NE(editor, nullptr);
    typeCyrillic(editor, QStringLiteral("Ж"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();  // the delegate keeps the edit on Enter by a queued call
    fano->CodesTable->setCurrentCell(0, TFanoForm::kColumnWord);
    fano->CodesTable->editItem(fano->CodesTable->item(0, TFanoForm::kColumnWord));
    editor = openEditor(fano);
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("01"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();  // the delegate keeps the edit on Enter by a queued call
    EXPECT_EQ(fano->Table(), (FanoTable{{U'Ж', "01"}}));

    // The letters of a task are typed alike: Ю still needs room, so Я takes the free 1.
    fano->TaskCB->setCurrentIndex(TFanoForm::kTaskShortest);
    typeCyrillic(fano->LettersEdit, QStringLiteral("Ю"));
    typeCyrillic(fano->DataEdit, QStringLiteral("Я"));
    EXPECT_EQ(fano->LettersEdit->text(), QStringLiteral("Ю"));
    EXPECT_EQ(fano->DataEdit->text(), QStringLiteral("Я"));
    QTest::keyClick(fano->DataEdit, Qt::Key_Return);
    EXPECT_EQ(fano->AnswerLabel->text(), QStringLiteral("Ответ: 1"));
}

} // namespace
