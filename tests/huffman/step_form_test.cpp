// The step-by-step window driven offscreen: controls found by objectName, the table's rows
// against the core's recordings, the forest and code-range signals against the recorder and
// the bit string the pack shows, navigation by buttons, slider and table, and an empty text.
#include "huffman/ui/step_form.h"

#include "huffman/core/build_steps.h"
#include "huffman/core/prefix_codes.h"
#include "huffman/core/text_pack.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Runs TStepForm in a shown window and compares what it displays and signals with results computed
// directly by the core. The fixture records each forest and code range the form emits, while the
// tests call Follow with a text and its options and then move the current step by slider, buttons
// or table. The expected values come from separate BuildCodes and PackTextByLZW calls on the same
// text. The recordings accumulate, so a test that counts signals clears them just before the move
// it measures.
Bytes BytesOf(const std::string& s)
{
    return {s.begin(), s.end()};
}

class StepFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        form_ = std::make_unique<TStepForm>();
        // Connected before the window is shown, so anything emitted while it opens is recorded
        // too.
        QObject::connect(form_.get(), &TStepForm::stepForestChanged,
                         [this](const ShownForest& forest) { forests_.push_back(forest); });
        QObject::connect(form_.get(), &TStepForm::stepCodeChanged,
                         [this](qsizetype start, qsizetype length) { ranges_.emplace_back(start, length); });
        form_->show();
        // The mouse clicks and cell rectangles used later need a window that is really on screen;
        // a fatal failure here skips the test body.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
        view_ = control<QTableView>("StepsView");
        slider_ = control<QSlider>("StepSlider");
        explain_ = control<QLabel>("ExplainLabel");
    }

    // Looks a child up by both type and objectName. A miss is reported with EXPECT, because ASSERT
    // cannot be used in a function that returns a value, and the caller then gets null.
    template <typename T>
    T* control(const char* name)
    {
        T* found = form_->findChild<T*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    QAbstractItemModel& model() { return *view_->model(); }

    // The list is as long as the table is wide, so comparing it with expected texts checks the
    // number of columns as well: five for the prefix methods, eight for LZW.
    QStringList rowTexts(int row)
    {
        QStringList texts;
        for (int column = 0; column < model().columnCount(); ++column)
            texts.push_back(model().index(row, column).data().toString());
        return texts;
    }

    // Gives -1 when the view has no current index.
    int currentRow() const { return view_->currentIndex().row(); }

    void click(const char* button) { QTest::mouseClick(control<QPushButton>(button), Qt::LeftButton); }

    std::unique_ptr<TStepForm> form_;
    QTableView* view_ = nullptr;
    QSlider* slider_ = nullptr;
    QLabel* explain_ = nullptr;
    // Grows with every signal until a test clears it; a test that never does so can assert that no
    // signal came at all.
    std::vector<ShownForest> forests_;
    std::vector<std::pair<qsizetype, qsizetype>> ranges_;
};

TEST_F(StepFormTest, IsAWindowOfItsOwn)
{
    // Owned by the main window, yet a window of its own beside it.
    QWidget owner;
    TStepForm* owned = new TStepForm(&owner);
    EXPECT_TRUE(owned->isWindow());
    EXPECT_FALSE(owned->isModal());
    EXPECT_EQ(owned->windowTitle(), QStringLiteral("Шаг за шагом"));
}

TEST_F(StepFormTest, AbracadabraByHuffmanAndShannonFano)
{
    struct Case {
        std::uint8_t method;
        int row;
        QStringList texts;
        const char* explanation;
    };
    // The counts are a 5, b 2, r 2, c 1, d 1, and five symbols take four steps. Huffman step 1
    // joins c and d into 2, step 2 joins r with cd into 4, and step 3 joins that with b into 6,
    // which passes a = 5 to take place 1. Shannon-Fano step 2 splits brcd = 6 into b = 2 and rcd =
    // 4, a difference of 2.
    const Case cases[] = {
        {kMethodHuffman, 1, {"1", "5 2 2 [1 1]", "1 (c) и 1 (d), места 4 и 5", "2 (cd) → место 4"}, "Шаг 1 из 4: "},
        {kMethodHuffman, 3, {"3", "5 [4 2]", "4 (rcd) и 2 (b), места 2 и 3", "6 (rcdb) → место 1"}, "Шаг 3 из 4: "},
        {kMethodShannonFano, 2, {"2", "brcd (6)", "b (2)", "rcd (4)", "|2 − 4| = 2"}, "Шаг 2 из 4: "},
        {kMethodShannonFano, 0, {"начало", "abrcd (11)", "", "", ""}, "Начало: "},
    };
    const Bytes text = BytesOf("abracadabra");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        form_->Follow(text, c.method, true, false);
        ASSERT_EQ(model().rowCount(), 5);  // the start and four steps
        EXPECT_EQ(rowTexts(c.row), c.texts);

        PrefixCoderState state;
        BuildSteps steps;
        // The form takes the kMethod constants, while BuildCodes takes 0 for Huffman and 1 for
        // Shannon-Fano.
        BuildCodes(state, text, c.method == kMethodHuffman ? 0 : 1, &steps);
        // Drops what Follow emitted, so that the slider's move alone is counted below.
        forests_.clear();
        slider_->setValue(c.row);
        EXPECT_EQ(currentRow(), c.row);
        EXPECT_TRUE(explain_->text().startsWith(QString::fromUtf8(c.explanation))) << explain_->text().toStdString();
        if (c.row != 0) {
            ASSERT_EQ(forests_.size(), 1u);
            EXPECT_EQ(forests_.back(), ForestAfterStep(steps, c.row));
        }
        // The forest after the last step must equal the finished tree, which ties the step
        // recording to the coder's result.
        click("LastBtn");
        ASSERT_FALSE(forests_.empty());
        EXPECT_EQ(forests_.back(), ShownForestOf(state.NodeList[0]));
    }
    EXPECT_TRUE(ranges_.empty()) << "the prefix methods have no code to highlight";
}

// The codes of the bit string PackedMemo shows, with the dots between them.
QStringList CodesOf(const std::string& bits)
{
    // Entry k is the code of table row k: "000.001.010" gives three entries.
    return QString::fromLatin1(bits.data(), static_cast<qsizetype>(bits.size())).split(QLatin1Char('.'));
}

TEST_F(StepFormTest, LZWTraceInEveryOptionState)
{
    struct Case {
        std::string text;
        bool varLength;
        bool sym256;
        QStringList row3;  // the fourth row's texts, "" for none
    };
    // A fixed seed gives the same text on every run, so the rows and resets do not vary.
    std::mt19937 rng(7);
    std::string twoLetters(8000, 'a');
    for (char& c : twoLetters)
        c = static_cast<char>('a' + rng() % 2);
    // The letters present are numbered by first appearance: A 0, B 1, R 2, C 3, D 4. New entries
    // follow as 5 AB, 6 BR, 7 RA, 8 AC, and entry 8 no longer fits 3 bits, hence the note about
    // 4-bit codes. With all 256 symbols A is 65 and new entries start at 256, so AC becomes 259.
    const Case cases[] = {
        {"ABRACADABRA", true, false, {"4", "4", "A", "C", "000 = 0", "3", "8: AC", "дальше коды по 4 бита"}},
        {"ABRACADABRA", false, false, {"4", "4", "A", "C", "0000 = 0", "4", "8: AC", ""}},
        {"ABRACADABRA", true, true, {"4", "4", "A", "C", "001000001 = 65", "9", "259: AC", ""}},
        // Long enough to reset the dictionary, in both widths.
        {twoLetters, true, false, {}},
        {twoLetters, false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text.size() << " bytes, " << c.varLength << c.sym256);
        const Bytes text = BytesOf(c.text);
        LZWTables tables;
        const LZWTextPack pack = PackTextByLZW(tables, text, c.varLength, c.sym256);
        // Keeps the dots, because the emitted start positions count them.
        const QString dotted = QString::fromLatin1(pack.Bits.data(), static_cast<qsizetype>(pack.Bits.size()));
        const QStringList codes = CodesOf(pack.Bits);

        form_->Follow(text, kMethodLZW, c.varLength, c.sym256);
        // Fatal on a mismatch, since the loop below indexes codes by row.
        ASSERT_EQ(model().rowCount(), codes.size());
        if (!c.row3.isEmpty()) {
            EXPECT_EQ(rowTexts(3), c.row3);
        }
        int resets = 0;
        for (int row = 0; row < model().rowCount(); ++row) {
            const QString code = model().index(row, 4).data().toString();
            // The " = " after the code makes the match exact: without it, an expected 000 would
            // also accept a cell with 0000.
            EXPECT_TRUE(code.startsWith(codes[row] + QStringLiteral(" = "))) << row;
            if (model().index(row, 7).data().toString().startsWith(QStringLiteral("сброс")))
                ++resets;
            // Row by row along the slider, the highlight covers exactly the row's code.
            ranges_.clear();
            slider_->setValue(row);
            EXPECT_EQ(currentRow(), row);
            if (row == 0)
                continue; // already the current row: no change, no signal
            ASSERT_EQ(ranges_.size(), 1u) << row;
            const auto [start, length] = ranges_.back();
            EXPECT_EQ(dotted.mid(start, length), codes[row]) << row;
            // The text alone is not enough: the last three bits of 0000 also read 000, but they do
            // not follow a dot.
            EXPECT_TRUE(start == 0 || dotted[start - 1] == QLatin1Char('.')) << row;
        }
        // The 11-letter texts must never reset the dictionary and the 8000-letter ones must do so
        // at least once.
        EXPECT_EQ(resets > 0, c.text.size() > 100);
        // One arg call replaces both %1 markers, and the loop has left the slider on the last row,
        // so nine codes give "Код 9 из 9: ".
        EXPECT_TRUE(explain_->text().startsWith(QStringLiteral("Код %1 из %1: ").arg(codes.size())));
    }
    EXPECT_TRUE(forests_.empty()) << "LZW has no code tree";
}

TEST_F(StepFormTest, ButtonsSliderAndTableMoveTheCurrentStep)
{
    const Bytes text = BytesOf("ABRACADABRA");
    form_->Follow(text, kMethodLZW, true, false);
    const int last = model().rowCount() - 1;
    // Eleven letters pack into nine codes, A B R A C A D AB RA, so the rows run from 0 to 8.
    ASSERT_EQ(last, 8);
    EXPECT_EQ(currentRow(), 0);
    EXPECT_FALSE(control<QPushButton>("FirstBtn")->isEnabled());
    EXPECT_FALSE(control<QPushButton>("PrevBtn")->isEnabled());

    struct Move {
        const char* button;
        int row;
    };
    // The moves form one chain, each starting where the one before ended: 0, 1, 2, 1, 8, 0.
    const Move moves[] = {{"NextBtn", 1}, {"NextBtn", 2}, {"PrevBtn", 1}, {"LastBtn", last}, {"FirstBtn", 0}};
    for (const Move& move : moves) {
        click(move.button);
        EXPECT_EQ(currentRow(), move.row) << move.button;
        EXPECT_EQ(slider_->value(), move.row) << move.button;
        EXPECT_EQ(form_->CurrentStep(), move.row) << move.button;
    }
    click("LastBtn");
    EXPECT_FALSE(control<QPushButton>("NextBtn")->isEnabled());
    EXPECT_FALSE(control<QPushButton>("LastBtn")->isEnabled());

    slider_->setValue(5);
    EXPECT_EQ(currentRow(), 5);
    // Clicking a row of the table moves the slider.
    const QRect cell = view_->visualRect(model().index(3, 2));
    // visualRect answers in viewport coordinates, so the click goes to the viewport and not to the
    // view.
    QTest::mouseClick(view_->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    EXPECT_EQ(currentRow(), 3);
    EXPECT_EQ(slider_->value(), 3);

    // A new pack by the same method keeps the step; by another one it starts again.
    form_->Follow(text, kMethodLZW, false, false);
    EXPECT_EQ(currentRow(), 3);
    form_->Follow(text, kMethodHuffman, true, false);
    // Huffman's table has five rows here, so row 3 would still exist; the return to 0 comes from
    // the change of method.
    EXPECT_EQ(currentRow(), 0);
    EXPECT_EQ(slider_->value(), 0);
}

// A megabyte of text gives a million LZW codes and positions: their numbers show whole.
TEST_F(StepFormTest, TheNumberColumnsFitSevenDigits)
{
    std::mt19937 rng(11);
    // Random bytes seldom repeat in long runs, so LZW shortens them little and 1100000 bytes still
    // give over a million codes.
    Bytes text(1100000);
    for (std::uint8_t& b : text)
        b = static_cast<std::uint8_t>(rng());
    form_->Follow(text, kMethodLZW, true, false);
    const int rows = model().rowCount();
    ASSERT_GE(rows, 1000000);
    // A cell draws its text within the style's focus margins, less its grid line.
    const int margins = 2 * (view_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view_) + 1) + 1;
    const QFontMetrics metrics(view_->font());
    for (const int column : {0, 1}) {
        // Both columns count upwards, so the last row holds their widest numbers.
        const QString largest = model().index(rows - 1, column).data().toString();
        // Makes sure the width check below really measures a number of seven digits.
        EXPECT_GE(largest.size(), 7);
        EXPECT_GE(view_->columnWidth(column) - margins, metrics.horizontalAdvance(largest)) << column;
    }
}

TEST_F(StepFormTest, AnEmptyTextHasNoSteps)
{
    for (const std::uint8_t method : {kMethodHuffman, kMethodShannonFano, kMethodLZW}) {
        SCOPED_TRACE(int{method});
        // Fills the table first, so that the empty text has rows and a current step to remove.
        form_->Follow(BytesOf("abc"), method, true, false);
        forests_.clear();
        ranges_.clear();
        form_->Follow({}, method, true, false);
        EXPECT_EQ(model().rowCount(), 0);
        EXPECT_EQ(form_->CurrentStep(), -1);
        EXPECT_FALSE(explain_->text().isEmpty());
        EXPECT_FALSE(slider_->isEnabled());
        // Every column the table has keeps a caption, and none is asked for beyond them.
        for (int column = 0; column < model().columnCount(); ++column)
            EXPECT_FALSE(model().headerData(column, Qt::Horizontal).toString().isEmpty()) << column;
        // One section past the last column must give an invalid value, not an empty caption.
        EXPECT_FALSE(model().headerData(model().columnCount(), Qt::Horizontal).isValid());
        for (const char* button : {"FirstBtn", "PrevBtn", "NextBtn", "LastBtn"}) {
            EXPECT_FALSE(control<QPushButton>(button)->isEnabled()) << button;
            // With no rows, step 1 is out of range; the request must leave CurrentStep at -1.
            form_->SetCurrentStep(1);
        }
        EXPECT_EQ(form_->CurrentStep(), -1);
        if (method == kMethodLZW) {
            ASSERT_FALSE(ranges_.empty());
            // The empty range at 0 withdraws the highlight left by the previous text; the prefix
            // methods send an empty forest for the same purpose.
            EXPECT_EQ(ranges_.back(), std::make_pair(qsizetype{0}, qsizetype{0}));
        } else {
            ASSERT_FALSE(forests_.empty());
            EXPECT_EQ(forests_.back(), ShownForest{});
        }
    }
}

} // namespace
