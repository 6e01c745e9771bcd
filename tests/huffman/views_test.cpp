// The teaching views of huffman's window driven offscreen: the code tree against the coder's
// own tables, its ties to the code list and the bit string, its pictures, and the comparison
// of the methods against the labels of the main window.
#include "tests/huffman/views_fixture.h"

#include "common/text/cp1251.h"
#include "common/ui/cp1251_memo.h"
#include "common/ui/scripted_dialogs.h"
#include "common/ui/zq_hide_memo.h"
#include "huffman/core/prefix_state.h"
#include "huffman/ui/compare_chart.h"
#include "huffman/ui/compare_form.h"
#include "huffman/ui/step_form.h"
#include "huffman/ui/tree_form.h"
#include "huffman/ui/tree_layout.h"
#include "huffman/ui/tree_view.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QRegularExpression>
#include <QPushButton>
#include <QScrollBar>
#include <QSvgRenderer>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// A text of every byte value; CR and LF come as the memo's line break.
QString AllByteValues()
{
    QString text;
    for (int b = 0; b < 256; ++b)
        if (b != '\r' && b != '\n')
            text += Cp1251ToChar(static_cast<std::uint8_t>(b));
    text += QLatin1Char('\n');
    return text;
}

// Counts that grow like Fibonacci numbers give Huffman's deepest tree: n symbols, depth n - 1.
QString FibonacciText(int symbols)
{
    QString text;
    int a = 1;
    int b = 1;
    for (int s = 0; s < symbols; ++s) {
        text += QString(a, QChar(u'A' + s));
        const int next = a + b;
        a = b;
        b = next;
    }
    return text;
}

// The nodes a decoder visits for code, walking the shown tree from its root.
std::vector<std::int32_t> Walk(const ShownForest& tree, const std::string& code)
{
    std::int32_t at = tree.Roots.front();
    std::vector<std::int32_t> path{at};
    for (const char bit : code) {
        const ShownNode& node = tree.Nodes[static_cast<std::size_t>(at)];
        if (node.IsLeaf())
            break;
        at = bit == '0' ? node.Left : node.Right;
        path.push_back(at);
    }
    return path;
}

std::vector<std::int32_t> Sorted(std::vector<std::int32_t> nodes)
{
    std::sort(nodes.begin(), nodes.end());
    nodes.erase(std::unique(nodes.begin(), nodes.end()), nodes.end());
    return nodes;
}

std::int32_t LeafOf(const ShownForest& tree, int byte)
{
    for (std::size_t i = 0; i < tree.Nodes.size(); ++i)
        if (tree.Nodes[i].IsLeaf() && tree.Nodes[i].Symbols == std::string(1, static_cast<char>(byte)))
            return static_cast<std::int32_t>(i);
    return -1;
}

TEST_F(HuffmanViewsTest, TheViewButtonsSitInFreeSpaceWithTheirHints)
{
    struct Button {
        QToolButton* button;
        const char* name;
        const char* hint;
    };
    const Button buttons[] = {{form_->TreeBtn, "TreeBtn", "Дерево кодов (F6)"},
                              {form_->StepsBtn, "StepsBtn", "Шаг за шагом (F7)"},
                              {form_->CompareBtn, "CompareBtn", "Сравнение методов (F8)"},
                              {form_->FanoBtn, "FanoBtn", "Практикум по префиксным кодам (F9)"},
                              {form_->BitErrorBtn, "BitErrorBtn", "Ошибка в бите (F10)"}};
    const QRect label = form_->Label1->geometry();
    for (const Button& b : buttons) {
        SCOPED_TRACE(b.name);
        EXPECT_EQ(b.button->objectName(), QLatin1String(b.name));
        EXPECT_EQ(b.button->toolTip(), QString::fromUtf8(b.hint));
        EXPECT_FALSE(b.button->icon().isNull());
        EXPECT_EQ(b.button->parentWidget(), form_->Panel7);
        EXPECT_TRUE(form_->Panel7->rect().contains(b.button->geometry()));
        EXPECT_FALSE(b.button->geometry().intersects(label));
        EXPECT_FALSE(b.button->geometry().intersects(form_->PackBtn->geometry()));
    }
    // They keep to the right end when the window grows.
    form_->resize(form_->width() + 100, form_->height());
    EXPECT_EQ(form_->BitErrorBtn->geometry().right(), form_->Panel7->width() - 4);
    EXPECT_LT(form_->Label1->geometry().right(), form_->TreeBtn->x());
    // At the least size the window allows, they still fit beside the caption.
    form_->resize(form_->minimumSize());
    EXPECT_LT(form_->Label1->geometry().right(), form_->TreeBtn->x());
    EXPECT_TRUE(form_->Panel7->rect().contains(form_->BitErrorBtn->geometry()))
        << form_->Panel7->width() << " " << form_->BitErrorBtn->geometry().right();
}

// The step-by-step view opens from its key and its button, follows packs, draws its current
// step's forest in the tree view while it shows and picks its LZW row's code out of the bit
// string.
TEST_F(HuffmanViewsTest, TheStepsLeadTheTreeAndTheBitString)
{
    pack(QStringLiteral("abracadabra"), kMethodHuffman);
    TTreeForm* tree = openTree();
    ASSERT_NE(tree, nullptr);
    const ShownForest finished = tree->ShownTree();
    key(Qt::Key_F7);
    TStepForm* steps = form_->Views->StepForm;
    ASSERT_NE(steps, nullptr);
    EXPECT_TRUE(steps->isVisible());
    EXPECT_NE(steps->parentWidget(), nullptr);
    EXPECT_TRUE(steps->isWindow());
    // The start, then four merges of five leaves.
    ASSERT_EQ(steps->StepCount(), 5);

    QTest::mouseClick(steps->FirstBtn, Qt::LeftButton);
    EXPECT_EQ(tree->ShownTree().Roots.size(), 5u) << "the leaves before the first merge";
    EXPECT_TRUE(tree->ShownCodes().empty() || std::all_of(tree->ShownCodes().begin(), tree->ShownCodes().end(),
                                                          [](const std::string& code) { return code.empty(); }));
    QTest::mouseClick(steps->NextBtn, Qt::LeftButton);
    EXPECT_EQ(tree->ShownTree().Roots.size(), 4u);
    QTest::mouseClick(steps->LastBtn, Qt::LeftButton);
    EXPECT_EQ(tree->ShownTree(), finished);
    EXPECT_EQ(tree->ShownCodes()[static_cast<std::size_t>(LeafOf(finished, 'a'))], "1");

    // Closing the steps gives the tree back its finished form.
    QTest::mouseClick(steps->FirstBtn, Qt::LeftButton);
    EXPECT_NE(tree->ShownTree(), finished);
    steps->close();
    EXPECT_EQ(tree->ShownTree(), finished);
    // Hidden, the steps leave the tree to the pack, and show the packs they missed when
    // shown again.
    pack(QStringLiteral("abc"), kMethodShannonFano);
    EXPECT_EQ(tree->ShownTree(), ShownForestOf(form_->State.Prefix.NodeList[0]));
    key(Qt::Key_F7);
    ASSERT_TRUE(steps->isVisible());
    EXPECT_EQ(steps->StepCount(), 3) << "the start and two splits of a, b, c";
    EXPECT_EQ(tree->ShownTree(), steps->CurrentForest());
    steps->close();

    // LZW: each row's code is selected in the bit string.
    pack(QStringLiteral("ABRACADABRA"), kMethodLZW, true, false);
    QTest::mouseClick(form_->StepsBtn, Qt::LeftButton);
    EXPECT_TRUE(steps->isVisible());
    const QString bits = form_->PackedMemo->toPlainText();
    const QStringList codes = bits.split(QLatin1Char('.'));
    ASSERT_EQ(steps->StepCount(), codes.size());
    qsizetype start = 0;
    for (int row = 0; row < codes.size(); ++row) {
        SCOPED_TRACE(row);
        steps->SetCurrentStep(row);
        EXPECT_EQ(form_->PackedMemo->selectionStart(), start);
        EXPECT_EQ(form_->PackedMemo->selectedText(), codes[row]);
        start += codes[row].size() + 1;
    }
    EXPECT_TRUE(tree->Message().contains(QStringLiteral("LZW")));

    form_->close();
    EXPECT_FALSE(steps->isVisible());
}

// A tree view opened while the steps show starts at their current step.
TEST_F(HuffmanViewsTest, ATreeOpenedBesideTheStepsShowsTheirStep)
{
    pack(QStringLiteral("abracadabra"), kMethodShannonFano);
    key(Qt::Key_F7);
    ASSERT_NE(form_->Views->StepForm, nullptr);
    form_->Views->StepForm->SetCurrentStep(1);
    TTreeForm* tree = openTree();
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->ShownTree(), form_->Views->StepForm->CurrentForest());
    EXPECT_NE(tree->ShownTree(), ShownForestOf(form_->State.Prefix.NodeList[0]));
}

struct TreeCase {
    const char* what;
    int method;
    QString text;
    int leaves;
};

TEST_F(HuffmanViewsTest, TheTreeIsTheCodersTreeWithWeightsBitsAndCodes)
{
    const TreeCase cases[] = {
        {"abracadabra by Huffman", kMethodHuffman, "abracadabra", 5},
        {"abracadabra by Shannon-Fano", kMethodShannonFano, "abracadabra", 5},
        {"one symbol: a lone leaf with the code 0", kMethodHuffman, "aaaa", 1},
        {"every byte value by Huffman", kMethodHuffman, AllByteValues(), 256},
        {"every byte value by Shannon-Fano", kMethodShannonFano, AllByteValues(), 256},
        {"a Fibonacci text: a deep tree", kMethodHuffman, FibonacciText(20), 20},
    };
    for (const TreeCase& c : cases) {
        SCOPED_TRACE(c.what);
        pack(c.text, c.method);
        TTreeForm* tree = openTree();
        ASSERT_NE(tree, nullptr);
        EXPECT_TRUE(tree->isVisible());
        EXPECT_TRUE(tree->isWindow());
        EXPECT_EQ(tree->Message(), QString());
        const ShownForest& shown = tree->ShownTree();
        ASSERT_EQ(shown.Roots.size(), 1u);
        EXPECT_EQ(shown, ShownForestOf(form_->State.Prefix.NodeList[0])) << "the very tree the coder built";
        const std::vector<std::string>& codes = tree->ShownCodes();
        const auto bytes = MemoTextToBytes(form_->FromMemo->memoText());
        std::map<int, QString> listed;  // the code list: byte -> code
        for (int row = 0; row < form_->CodesLB->count(); ++row) {
            const QString item = form_->CodesLB->item(row)->text();
            listed[item.mid(1, 4).trimmed().toInt()] = item.section(QLatin1Char(' '), -1);
        }
        EXPECT_EQ(listed.size(), static_cast<std::size_t>(c.leaves));
        EXPECT_EQ(shown.Nodes[static_cast<std::size_t>(shown.Roots[0])].Weight, static_cast<std::int64_t>(bytes.size()));
        int leaves = 0;
        for (std::size_t i = 0; i < shown.Nodes.size(); ++i) {
            const ShownNode& node = shown.Nodes[i];
            if (node.IsLeaf()) {
                ++leaves;
                ASSERT_EQ(node.Symbols.size(), 1u);
                const auto symbol = static_cast<std::uint8_t>(node.Symbols[0]);
                EXPECT_EQ(node.Weight, std::count(bytes.begin(), bytes.end(), symbol)) << int{symbol};
                EXPECT_EQ(codes[i], form_->State.Prefix.CodeTable[symbol]) << int{symbol};
                // The code the list shows is the leaf's.
                EXPECT_EQ(listed[symbol], QString::fromStdString(codes[i]));
                // Walking the code's bits (0 to the left) ends at the leaf.
                if (c.leaves > 1) {
                    EXPECT_EQ(Walk(shown, codes[i]).back(), static_cast<std::int32_t>(i));
                }
            } else {
                EXPECT_EQ(node.Weight, shown.Nodes[static_cast<std::size_t>(node.Left)].Weight +
                                           shown.Nodes[static_cast<std::size_t>(node.Right)].Weight);
                EXPECT_TRUE(codes[i].empty());
            }
        }
        EXPECT_EQ(leaves, c.leaves);

        // The layout: every child a layer below its parent, every parent centred over its
        // children, no two boxes overlapping; fitted, the whole picture is in sight.
        const TreeLayout& layout = tree->TreeView->layout();
        for (std::size_t i = 0; i < shown.Nodes.size(); ++i) {
            const ShownNode& node = shown.Nodes[i];
            if (node.IsLeaf())
                continue;
            const QRectF left = layout.Boxes[static_cast<std::size_t>(node.Left)];
            const QRectF right = layout.Boxes[static_cast<std::size_t>(node.Right)];
            EXPECT_NEAR(layout.Boxes[i].center().x(), (left.center().x() + right.center().x()) / 2, 1e-6);
            EXPECT_GT(left.top(), layout.Boxes[i].bottom());
            EXPECT_LT(left.center().x(), right.center().x()) << "the 0 side is drawn on the left";
        }
        for (std::size_t i = 0; i < layout.Boxes.size(); ++i)
            for (std::size_t j = i + 1; j < layout.Boxes.size(); ++j)
                ASSERT_FALSE(layout.Boxes[i].intersects(layout.Boxes[j])) << i << " " << j;
        const QRectF sight(tree->TreeView->viewport()->rect());
        for (std::size_t i = 0; i < shown.Nodes.size(); ++i)
            EXPECT_TRUE(sight.adjusted(-0.5, -0.5, 0.5, 0.5).contains(tree->TreeView->nodeRect(static_cast<std::int32_t>(i))));
    }
}

TEST_F(HuffmanViewsTest, TheTreeZoomsAndFitsAgain)
{
    pack(AllByteValues(), kMethodHuffman);
    TTreeView* view = openTree()->TreeView;
    QApplication::setActiveWindow(form_->Views->TreeForm);
    view->setFocus();
    const double fitted = view->zoom();
    EXPECT_TRUE(view->fitsWindow());
    QTest::keyClick(view, Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_NEAR(view->zoom(), fitted * 1.25, 1e-9);
    EXPECT_FALSE(view->fitsWindow());
    QTest::keyClick(view, Qt::Key_Minus, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_NEAR(view->zoom(), fitted / 1.25, 1e-9);
    QTest::keyClick(view, Qt::Key_0, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(view->zoom(), fitted);
    EXPECT_TRUE(view->fitsWindow());
    // Too small to read, the window says how to read it; zoomed in far enough, the picture
    // scrolls and the hint goes.
    EXPECT_FALSE(view->labelsShown());
    EXPECT_TRUE(form_->Views->TreeForm->HintLabel->isVisible());
    for (int i = 0; i < 12; ++i)
        view->zoomIn();
    EXPECT_TRUE(view->labelsShown());
    EXPECT_FALSE(form_->Views->TreeForm->HintLabel->isVisible());
    EXPECT_GT(view->horizontalScrollBar()->maximum(), 0);
    // A small tree is readable fitted.
    pack(QStringLiteral("abracadabra"), kMethodHuffman);
    EXPECT_TRUE(view->fitsWindow());
    EXPECT_TRUE(view->labelsShown());
    EXPECT_FALSE(form_->Views->TreeForm->HintLabel->isVisible());
}

// The first state of a build (F7 beside the tree on a fresh pack): a row of a dozen lone leaves
// fits the window at the type's own size or larger, not shrunk to a smear.
TEST_F(HuffmanViewsTest, TheLeavesOfABuildsStartAreFittedReadable)
{
    pack(QStringLiteral("hello world xyzq"), kMethodHuffman);
    TTreeForm* tree = openTree();
    ASSERT_NE(tree, nullptr);
    key(Qt::Key_F7);
    ASSERT_NE(form_->Views->StepForm, nullptr);
    form_->Views->StepForm->SetCurrentStep(0);
    ASSERT_EQ(tree->ShownTree().Roots.size(), 12u);
    TTreeView* view = tree->TreeView;
    EXPECT_TRUE(view->fitsWindow());
    EXPECT_GE(view->zoom(), 1.0) << "the labels at 12 px or more";
    EXPECT_LE(view->pictureSize().width() * view->zoom(), view->viewport()->width() + 0.5) << "the whole row in sight";
}

TEST_F(HuffmanViewsTest, TheListTheLeavesAndTheBitStringLightTheSamePaths)
{
    for (const int method : {kMethodHuffman, kMethodShannonFano}) {
        SCOPED_TRACE(method);
        pack(QStringLiteral("abracadabra"), method);
        TTreeForm* tree = openTree();
        ASSERT_NE(tree, nullptr);
        const ShownForest& shown = tree->ShownTree();
        const std::vector<std::string>& codes = tree->ShownCodes();

        // Each list item lights the path to its symbol's leaf.
        for (int row = 0; row < form_->CodesLB->count(); ++row) {
            form_->CodesLB->setCurrentRow(row);
            const int byte = CharToCp1251(form_->CodesLB->item(row)->text().at(0).unicode());
            const std::int32_t leaf = LeafOf(shown, byte);
            ASSERT_GE(leaf, 0);
            EXPECT_EQ(tree->HighlightedNodes(), Sorted(Walk(shown, codes[static_cast<std::size_t>(leaf)])));
        }
        // A click on a leaf chooses its item (which lights its path).
        for (std::size_t i = 0; i < shown.Nodes.size(); ++i) {
            if (!shown.Nodes[i].IsLeaf())
                continue;
            const QPoint at = tree->TreeView->nodeRect(static_cast<std::int32_t>(i)).center().toPoint();
            QTest::mouseClick(tree->TreeView->viewport(), Qt::LeftButton, {}, at);
            ASSERT_NE(form_->CodesLB->currentItem(), nullptr);
            EXPECT_EQ(CharToCp1251(form_->CodesLB->currentItem()->text().at(0).unicode()),
                      static_cast<std::uint8_t>(shown.Nodes[i].Symbols[0]));
            EXPECT_EQ(tree->HighlightedNodes(), Sorted(Walk(shown, codes[i])));
        }
        // A stretch of the bit string, or a caret in it, lights the codes under it. The model:
        // the codes are the runs between the dots.
        const QString bits = form_->PackedMemo->toPlainText();
        struct Span {
            qsizetype start, end;
        };
        std::vector<Span> spans;
        for (qsizetype i = 0; i < bits.size();) {
            const qsizetype dot = bits.indexOf(QLatin1Char('.'), i);
            const qsizetype end = dot < 0 ? bits.size() : dot;
            spans.push_back({i, end});
            i = end + 1;
        }
        const Span selections[] = {{0, 0}, {0, 1}, {2, 2}, {3, 5}, {5, 9}, {bits.size(), bits.size()}, {0, bits.size()}};
        for (const Span& s : selections) {
            SCOPED_TRACE(s.start);
            // From another place first: the same selection again changes nothing.
            form_->PackedMemo->setSelection(1, 0);
            form_->PackedMemo->setSelection(s.start, s.end - s.start);
            // A caret lights the code it stands in, else the one it ends; a stretch, every
            // code it overlaps.
            std::vector<Span> touched;
            for (const Span& code : spans)
                if (s.start == s.end ? code.start <= s.start && s.start < code.end
                                     : s.start < code.end && code.start < s.end)
                    touched.push_back(code);
            if (touched.empty() && s.start == s.end)
                for (const Span& code : spans)
                    if (code.end == s.start)
                        touched.push_back(code);
            std::vector<std::int32_t> expected;
            for (const Span& code : touched) {
                const std::vector<std::int32_t> path =
                    Walk(shown, bits.mid(code.start, code.end - code.start).toStdString());
                expected.insert(expected.end(), path.begin(), path.end());
            }
            EXPECT_EQ(tree->HighlightedNodes(), Sorted(expected));
            EXPECT_FALSE(tree->HighlightedNodes().empty());
        }
    }
}

TEST(CodesUnderTest, FindsTheCodesAStretchOrACaretTouches)
{
    struct Case {
        const char* text;
        qsizetype start, end;
        std::vector<std::string> codes;
    };
    const Case cases[] = {
        {"0.10.110", 0, 0, {"0"}},
        {"0.10.110", 1, 1, {"0"}},           // on a dot: the code it ends
        {"0.10.110", 2, 2, {"10"}},
        {"0.10.110", 3, 3, {"10"}},          // inside a code
        {"0.10.110", 1, 5, {"10"}},          // ".10." stops at the dot before 110
        {"0.10.110", 1, 6, {"10", "110"}},
        {"0.10.110", 1, 4, {"10"}},
        {"0.10.110", 3, 8, {"10", "110"}},   // from inside a code: the whole code
        {"0.10.110", 8, 8, {"110"}},         // at the end
        {"0.10.110", 0, 8, {"0", "10", "110"}},
        {"0.10.110", -5, 100, {"0", "10", "110"}},
        {"", 0, 0, {}},
        {"..", 1, 1, {}},
        {"01\n10", 3, 3, {"10"}},            // a second line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.start) + ".." + std::to_string(c.end));
        EXPECT_EQ(CodesUnder(QString::fromLatin1(c.text), c.start, c.end), c.codes);
    }
    EXPECT_EQ(CodesUnder(QStringLiteral("1.1.1.1"), 0, 7, 2), (std::vector<std::string>{"1", "1"}));
}

TEST_F(HuffmanViewsTest, WithoutATreeTheViewSaysWhy)
{
    TTreeForm* tree = openTree();
    ASSERT_NE(tree, nullptr);
    EXPECT_TRUE(tree->Message().contains(QStringLiteral("не построено"))) << "nothing packed yet";
    EXPECT_FALSE(tree->SaveBtn->isEnabled());
    pack(QStringLiteral("ABRACADABRA"), kMethodLZW, true, false);
    EXPECT_TRUE(tree->Message().contains(QStringLiteral("нет дерева кодов")));
    EXPECT_TRUE(tree->Message().contains(QStringLiteral("F7")));
    EXPECT_TRUE(tree->ShownTree().Nodes.empty());
    // A list item of the dictionary lights nothing.
    form_->CodesLB->setCurrentRow(3);
    EXPECT_TRUE(tree->HighlightedNodes().empty());
    pack(QString(), kMethodHuffman);
    EXPECT_TRUE(tree->Message().contains(QStringLiteral("не построено")));
    pack(QStringLiteral("ab"), kMethodShannonFano);
    EXPECT_EQ(tree->Message(), QString());

    TCompareForm* compare = openCompare();
    ASSERT_NE(compare, nullptr);
    EXPECT_EQ(compare->Message(), QString());
    pack(QString(), kMethodLZW);
    EXPECT_FALSE(compare->Message().isEmpty()) << "an empty text has nothing to compare";
}

TEST_F(HuffmanViewsTest, ATreeAndAForestAreSavedAsPngAndSvg)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    pack(QStringLiteral("abracadabra"), kMethodHuffman);
    TTreeForm* tree = openTree();
    ASSERT_NE(tree, nullptr);

    // A forest midway: two trees and a group of symbols not yet split.
    ShownForest forest;
    forest.Nodes = {{3, -1, -1, "ab"}, {1, -1, -1, "c"}, {1, -1, -1, "d"}, {2, 1, 2, ""}};
    forest.Roots = {0, 3};
    struct Case {
        const char* what;
        bool forest;
        const char* name;
    };
    const Case cases[] = {{"the tree as PNG", false, "tree.png"},
                          {"the tree as SVG", false, "tree.svg"},
                          {"a forest as SVG", true, "forest.SVG"},
                          {"a name without a known suffix: PNG", false, "tree.picture"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.forest)
            tree->ShowForest(forest);
        else
            tree->ShowFinishedTree();
        EXPECT_EQ(tree->ShownTree().Roots.size(), c.forest ? 2u : 1u);
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        dialogs_.expectSaveFile(path);
        QTest::mouseClick(tree->SaveBtn, Qt::LeftButton);
        EXPECT_EQ(dialogs_.pendingReplies(), 0);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray data = file.readAll();
        EXPECT_FALSE(data.isEmpty());
        if (path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
            QSvgRenderer svg(data);
            EXPECT_TRUE(svg.isValid());
            EXPECT_GT(svg.defaultSize().width(), 0);
        } else {
            const QImage image = QImage::fromData(data, "PNG");
            ASSERT_FALSE(image.isNull());
            const QSizeF picture = tree->TreeView->pictureSize();
            const double scale = TTreeForm::PngScale(picture, tree->TreeView->zoom());
            EXPECT_EQ(image.size(), QSize(static_cast<int>(std::ceil(picture.width() * scale)),
                                          static_cast<int>(std::ceil(picture.height() * scale))));
            EXPECT_GE(image.width(), std::min(2000.0, 4 * picture.width())) << "wide enough to print on a worksheet";
        }
    }
    // A folder that does not exist: the error is shown, nothing is written.
    dialogs_.expectSaveFile(dir.filePath(QStringLiteral("missing/tree.png")));
    QTest::mouseClick(tree->SaveBtn, Qt::LeftButton);
    ASSERT_EQ(dialogs_.texts(DialogKind::Error).size(), 1);
    EXPECT_TRUE(dialogs_.texts(DialogKind::Error)[0].contains(QStringLiteral("missing")));
    // Cancelled: nothing happens.
    dialogs_.expectSaveFile(QString());
    QTest::mouseClick(tree->SaveBtn, Qt::LeftButton);
    EXPECT_EQ(dialogs_.texts(DialogKind::Error).size(), 1);
}

// A saved PNG is wide enough to print, never smaller than the view shows it nor than the
// picture itself, and never beyond 12000 pixels.
TEST(TreePngScaleTest, PrintsWideAndKeepsTheZoom)
{
    struct Case {
        const char* what;
        QSizeF picture;
        double zoom;
        double scale;
    };
    const Case cases[] = {
        {"a tree the size of the window, fitted", {626, 390}, 1, 2000.0 / 626},
        {"a small tree: enlarged at most 4 times", {120, 80}, 1.5, 4},
        {"zoomed in further than printing asks", {626, 390}, 6, 6},
        {"a large tree fitted small: its own size", {9000, 600}, 0.07, 1},
        {"a huge tree: at most 12000 pixels", {30000, 900}, 0.02, 0.4},
        {"zoomed in on a huge tree: still at most 12000 pixels", {30000, 900}, 2, 0.4},
        {"no picture", {0, 0}, 1, 1},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(TTreeForm::PngScale(c.picture, c.zoom), c.scale) << c.what;
}

TEST_F(HuffmanViewsTest, AForestShowsItsGroupsAndTheFinishedTreeComesBack)
{
    pack(QStringLiteral("abracadabra"), kMethodShannonFano);
    TTreeForm* tree = openTree();
    ASSERT_NE(tree, nullptr);
    const ShownForest finished = tree->ShownTree();
    ShownForest forest;
    forest.Nodes = {{5, -1, -1, "a"}, {6, -1, -1, "brcd"}, {11, 0, 1, ""}};
    forest.Roots = {2};
    tree->ShowForest(forest);
    EXPECT_EQ(tree->ShownTree(), forest);
    EXPECT_TRUE(std::all_of(tree->ShownCodes().begin(), tree->ShownCodes().end(),
                            [](const std::string& code) { return code.empty(); }))
        << "codes are not known midway";
    tree->HighlightSymbol('a');
    EXPECT_EQ(tree->HighlightedNodes(), (std::vector<std::int32_t>{0, 2}));
    tree->HighlightSymbol('b');
    EXPECT_TRUE(tree->HighlightedNodes().empty()) << "b is not a leaf of its own yet";
    tree->HighlightNodes({1, 0, 7, -1});
    EXPECT_EQ(tree->HighlightedNodes(), (std::vector<std::int32_t>{0, 1})) << "nodes not in the forest are left out";
    // The bit string's codes belong to the finished tree, not to a forest midway.
    tree->HighlightCodes({"0"});
    EXPECT_EQ(tree->HighlightedNodes(), (std::vector<std::int32_t>{0, 1}));
    tree->ShowFinishedTree();
    EXPECT_EQ(tree->ShownTree(), finished);
}

// The numbers of a label line, in order ("23 бита ... + 49 битов ..." gives 23 and 49).
QStringList Numbers(const QString& line)
{
    QStringList numbers;
    static const QRegularExpression number(QStringLiteral("\\d+(,\\d+)?"));
    for (auto it = number.globalMatch(line); it.hasNext();)
        numbers << it.next().captured(0);
    return numbers;
}

TEST_F(HuffmanViewsTest, TheComparisonShowsTheMainWindowsFigures)
{
    struct Setting {
        int row;
        int method;
        bool varLength;
        bool sym256;
    };
    const Setting settings[] = {
        {TCompareForm::kRowHuffman, kMethodHuffman, false, false},
        {TCompareForm::kRowShannonFano, kMethodShannonFano, false, false},
        {TCompareForm::kRowLZWGrowing, kMethodLZW, true, false},
        {TCompareForm::kRowLZWOneWidth, kMethodLZW, false, false},
        {TCompareForm::kRowLZW256, kMethodLZW, true, true},
    };
    struct Text {
        const char* what;
        QString text;
        qint64 rleBits;  // worked out by hand
    };
    const Text texts[] = {
        {"abracadabra", QStringLiteral("abracadabra"), 8 * 12},
        {"a Cyrillic text", QStringLiteral("шла Саша по шоссе и сосала сушку\nСаша"), -1},
        {"runs", QStringLiteral("aaaaaaaaaabbbc"), 8 * (2 + 2 + 2)},
        {"every byte value", AllByteValues(), -1},
    };
    for (const Text& t : texts) {
        SCOPED_TRACE(t.what);
        // The comparison's figures first, from a pack by any method.
        pack(t.text, kMethodHuffman);
        TCompareForm* compare = openCompare();
        ASSERT_NE(compare, nullptr);
        const auto bytes = MemoTextToBytes(form_->FromMemo->memoText());
        const qint64 sourceBits = 8 * static_cast<qint64>(bytes.size());
        EXPECT_TRUE(compare->CaptionLabel->text().contains(QString::number(sourceBits)));
        if (t.rleBits >= 0) {
            EXPECT_EQ(compare->Cell(TCompareForm::kRowRLE, TCompareForm::kColumnDataBits), QString::number(t.rleBits));
        }
        EXPECT_EQ(compare->Cell(TCompareForm::kRowRLE, TCompareForm::kColumnServiceBits), QStringLiteral("0"));
        const QString entropy = Numbers(form_->BitsLabel->text()).at(1);
        EXPECT_TRUE(compare->EntropyLabel->text().contains(entropy + QStringLiteral(" бита на символ")));

        for (const Setting& s : settings) {
            SCOPED_TRACE(s.row);
            pack(t.text, s.method, s.varLength, s.sym256);
            const QStringList shown = labels();
            EXPECT_EQ(compare->PackedRow(), s.row) << "the row of the window's method is marked";
            EXPECT_TRUE(compare->Table->item(s.row, TCompareForm::kColumnTotalBits)->font().bold());
            auto cell = [&](int column) { return compare->Cell(s.row, column); };
            const QStringList presented = compare->PresentedLabels(s.row);
            for (int i = 0; i < presented.size(); ++i)
                EXPECT_EQ(presented[i], shown[i]);
            const QStringList sizes = Numbers(shown[0]);
            EXPECT_EQ(cell(TCompareForm::kColumnDataBits), sizes.at(0));
            EXPECT_EQ(cell(TCompareForm::kColumnServiceBits), sizes.size() > 1 ? sizes.at(1) : QStringLiteral("0"));
            EXPECT_EQ(cell(TCompareForm::kColumnTotalBits),
                      QString::number(sizes.at(0).toLongLong() + (sizes.size() > 1 ? sizes.at(1).toLongLong() : 0)));
            const QStringList ratios = Numbers(shown[s.method == kMethodLZW ? 1 : 2]);
            EXPECT_EQ(cell(TCompareForm::kColumnRatio), ratios.at(0));
            EXPECT_EQ(cell(TCompareForm::kColumnRatioWithService), ratios.size() > 1 ? ratios.at(1) : ratios.at(0));
            EXPECT_TRUE(cell(TCompareForm::kColumnRatio).contains(QLatin1Char(','))) << "the locale's separator";
            if (s.method != kMethodLZW) {
                EXPECT_EQ(cell(TCompareForm::kColumnBitsPerSymbol), Numbers(shown[1]).at(0));
            }
        }
    }
    // LZW over 256 symbols in one width has no row of its own.
    pack(QStringLiteral("abc"), kMethodLZW, false, true);
    EXPECT_EQ(form_->Views->CompareForm->PackedRow(), -1);
    // The bars: the text unpacked, the six methods, the entropy limit.
    ASSERT_EQ(form_->Views->CompareForm->Chart->bars().size(), 8u);
    EXPECT_EQ(form_->Views->CompareForm->Chart->bars().back().BarKind, TCompareChart::Kind::Limit);
}

TEST_F(HuffmanViewsTest, TheViewsFollowEveryPackAndLeaveTheWindowsTablesAlone)
{
    pack(QStringLiteral("abracadabra"), kMethodShannonFano);
    const std::array<std::string, 256> codeTable = form_->State.Prefix.CodeTable;
    TTreeForm* tree = openTree();
    TCompareForm* compare = openCompare();
    ASSERT_NE(tree, nullptr);
    ASSERT_NE(compare, nullptr);
    EXPECT_TRUE(tree->isVisible());
    EXPECT_TRUE(compare->isVisible());
    EXPECT_EQ(compare->Cell(TCompareForm::kRowShannonFano, TCompareForm::kColumnDataBits), QStringLiteral("23"));
    // The comparison ran every coder on its own tables.
    EXPECT_EQ(form_->State.Prefix.CurrentMethod, kMethodShannonFano);
    EXPECT_EQ(form_->State.Prefix.CodeTable, codeTable);
    EXPECT_EQ(ShownForestOf(form_->State.Prefix.NodeList[0]), tree->ShownTree());

    pack(QStringLiteral("abc"), kMethodHuffman);
    EXPECT_EQ(tree->ShownTree().Nodes[0].Weight, 3);
    EXPECT_EQ(compare->Cell(TCompareForm::kRowHuffman, TCompareForm::kColumnDataBits),
              Numbers(form_->ResLabel->text()).at(0));
    EXPECT_EQ(compare->Cell(TCompareForm::kRowRLE, TCompareForm::kColumnDataBits), QStringLiteral("32"));

    // Closed views are opened again as they were left, and show the last pack.
    tree->close();
    compare->close();
    pack(QStringLiteral("hello world"), kMethodLZW, false, false);
    const std::vector<std::string> dictionary = form_->State.LZW.Dictionary.Items();
    QTest::mouseClick(form_->CompareBtn, Qt::LeftButton);
    QTest::mouseClick(form_->TreeBtn, Qt::LeftButton);
    EXPECT_EQ(form_->Views->TreeForm, tree) << "one window for the whole run";
    EXPECT_EQ(form_->Views->CompareForm, compare);
    EXPECT_TRUE(tree->isVisible());
    EXPECT_TRUE(compare->isVisible());
    EXPECT_TRUE(tree->Message().contains(QStringLiteral("LZW")));
    EXPECT_EQ(compare->Cell(TCompareForm::kRowLZWOneWidth, TCompareForm::kColumnDataBits),
              Numbers(form_->ResLabel->text()).at(0));
    EXPECT_EQ(form_->State.LZW.Dictionary.Items(), dictionary);

    // Closing the main window closes the views.
    form_->close();
    EXPECT_FALSE(tree->isVisible());
    EXPECT_FALSE(compare->isVisible());
}

} // namespace

// The workshop opens on F9: a table typed in it is checked at once, its tree shows the free
// places, and a task solved puts its answer in the answer line.
TEST_F(HuffmanViewsTest, TheWorkshopChecksDrawsAndSolves)
{
    // At the window's least size every view button shows whole, none covering another control.
    form_->resize(form_->minimumSize());
    QApplication::processEvents();
    EXPECT_EQ(LayoutFaults(form_.get()).join('\n').toStdString(), "");

    key(Qt::Key_F9);
    TFanoForm* fano = form_->Views->FanoForm;
    ASSERT_NE(fano, nullptr);
    EXPECT_TRUE(fano->isVisible());
    fano->SetTable({{U'S', "00"}, {U'P', "01"}, {U'O', "11"}});
    EXPECT_TRUE(fano->CheckLabel->text().contains(QStringLiteral("Условие Фано выполнено"))) << fano->CheckLabel->text().toStdString();
    EXPECT_TRUE(fano->CheckLabel->text().contains(QStringLiteral("= 3/4")));
    // The one free place, 10, is drawn as such.
    int freePlaces = 0;
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(fano->TreeView->forest().Nodes.size()); ++i)
        freePlaces += fano->TreeView->mark(i) == TTreeView::NodeMark::Free ? 1 : 0;
    EXPECT_EQ(freePlaces, 1);

    // A word typed in place that begins another is named, both rows marked.
    fano->CodesTable->item(1, TFanoForm::kColumnWord)->setText(QStringLiteral("0"));
    EXPECT_TRUE(fano->CheckLabel->text().contains(QStringLiteral("код 0 буквы P — начало кода 00 буквы S")));
    fano->CodesTable->item(1, TFanoForm::kColumnWord)->setText(QStringLiteral("01"));

    const struct {
        int task;
        QString letters;
        QString data;
        QString answer;
    } tasks[] = {
        {TFanoForm::kTaskCheck, "", "", "Ответ: да"},
        {TFanoForm::kTaskShortest, "RT", "R", "Ответ: 100"},
        {TFanoForm::kTaskShortest, "R", "R", "Ответ: 10"},
        {TFanoForm::kTaskMessage, "", "SOS", "Ответ: 6 битов"},
        {TFanoForm::kTaskSum, "RT", "", "Ответ: 12"},
        {TFanoForm::kTaskDecode, "", "0011", "Ответ: 1 — SO"},
    };
    for (const auto& t : tasks) {
        fano->TaskCB->setCurrentIndex(t.task);
        fano->LettersEdit->setText(t.letters);
        fano->DataEdit->setText(t.data);
        QTest::mouseClick(fano->SolveBtn, Qt::LeftButton);
        EXPECT_EQ(fano->AnswerLabel->text(), t.answer);
        EXPECT_TRUE(fano->SolutionMemo->toPlainText().endsWith(t.answer));
    }
    // On request the chosen code goes into the table, and the tree lights its path.
    fano->TaskCB->setCurrentIndex(TFanoForm::kTaskShortest);
    fano->LettersEdit->setText(QStringLiteral("T"));
    fano->DataEdit->setText(QStringLiteral("R"));
    fano->FillCB->setChecked(true);
    QTest::mouseClick(fano->SolveBtn, Qt::LeftButton);
    EXPECT_EQ(fano->Table().back(), (FanoEntry{U'R', "100"}));
    EXPECT_EQ(fano->CodesTable->item(fano->CodesTable->rowCount() - 1, TFanoForm::kColumnCount)->text(), QString())
        << "a letter the solver added has no count";
    EXPECT_FALSE(fano->TreeView->highlighted().empty());
}
