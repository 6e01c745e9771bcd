// The texts of the teaching views under Russian settings: counts agree with their nouns, and
// the bytes without a picture are written alike in the tree, the steps and the LZW dictionary.
#include "tests/huffman/views_fixture.h"

#include "huffman/core/prefix_state.h"
#include "huffman/ui/step_form.h"
#include "huffman/ui/tree_view.h"

#include <QStyledItemDelegate>
#include <QAbstractItemModel>
#include <QListWidget>
#include <QTableView>

namespace {

// n different letters, each once: n leaves, n - 1 merges or splits, n LZW codes.
QString Letters(int n)
{
    QString text;
    for (int i = 0; i < n; ++i)
        text += QChar(u'A' + i);
    return text;
}

TEST_F(HuffmanViewsTest, CountsAgreeWithTheirNouns)
{
    struct Forms {
        int n;
        const char* leaves;
        const char* trees;
        const char* merges;
        const char* splits;
        const char* steps;
        const char* codes;
        const char* alphabet;
    };
    const Forms rows[] = {
        // One tree after a step is the finished tree: "1 дерево" is never said.
        {1, "1 лист", nullptr, "1 объединение узлов", "1 деление на части", "1 шаг", "1 код",
         "алфавит из 1 символа текста"},
        {2, "2 листа", "2 дерева", "2 объединения узлов", "2 деления на части", "2 шага", "2 кода",
         "алфавит из 2 символов текста"},
        {5, "5 листьев", "5 деревьев", "5 объединений узлов", "5 делений на части", "5 шагов", "5 кодов",
         "алфавит из 5 символов текста"},
        {11, "11 листьев", "11 деревьев", "11 объединений узлов", "11 делений на части", "11 шагов", "11 кодов",
         "алфавит из 11 символов текста"},
        {21, "21 лист", "21 дерево", "21 объединение узлов", "21 деление на части", "21 шаг", "21 код",
         "алфавит из 21 символа текста"},
        {22, "22 листа", "22 дерева", "22 объединения узлов", "22 деления на части", "22 шага", "22 кода",
         "алфавит из 22 символов текста"},
        {25, "25 листьев", "25 деревьев", "25 объединений узлов", "25 делений на части", "25 шагов", "25 кодов",
         "алфавит из 25 символов текста"},
    };
    for (const Forms& row : rows) {
        SCOPED_TRACE(row.n);
        const auto text = [](const char* utf8) { return QString::fromUtf8(utf8); };
        // n leaves.
        pack(Letters(row.n), kMethodHuffman);
        TTreeForm* tree = openTree();
        ASSERT_NE(tree, nullptr);
        EXPECT_TRUE(tree->CaptionLabel->text().startsWith(QStringLiteral("Дерево кодов по методу Хаффмана, %1. ")
                                                               .arg(text(row.leaves))))
            << tree->CaptionLabel->text().toStdString();
        key(Qt::Key_F7);
        TStepForm* steps = form_->Views->StepForm;
        ASSERT_NE(steps, nullptr);
        steps->SetCurrentStep(0);
        EXPECT_TRUE(steps->ExplainLabel->text().startsWith(QStringLiteral("Начало: %1, веса ").arg(text(row.leaves))))
            << steps->ExplainLabel->text().toStdString();

        // n merges, n steps, and n trees after the first merge.
        pack(Letters(row.n + 1), kMethodHuffman);
        EXPECT_EQ(steps->TitleLabel->text(), QStringLiteral("Метод Хаффмана: %1.").arg(text(row.merges)));
        steps->SetCurrentStep(0);
        EXPECT_TRUE(steps->ExplainLabel->text().endsWith(QStringLiteral(" Всего %1.").arg(text(row.steps))))
            << steps->ExplainLabel->text().toStdString();
        if (row.trees != nullptr) {
            steps->SetCurrentStep(1);
            EXPECT_TRUE(tree->CaptionLabel->text().startsWith(
                QStringLiteral("Дерево в процессе построения: пока %1. ").arg(text(row.trees))))
                << tree->CaptionLabel->text().toStdString();
        }
        pack(Letters(row.n + 1), kMethodShannonFano);
        EXPECT_EQ(steps->TitleLabel->text(), QStringLiteral("Метод Шеннона-Фано: %1.").arg(text(row.splits)));

        // n codes of an alphabet of n symbols.
        pack(Letters(row.n), kMethodLZW, true, false);
        EXPECT_EQ(steps->TitleLabel->text(),
                  QStringLiteral("LZW, коды растущей длины: %1, %2.").arg(text(row.codes), text(row.alphabet)));
        steps->close();
    }
}

// The widths of LZW codes in the step window's sentences and notes, with the bit words.
TEST_F(HuffmanViewsTest, CodeWidthsAgreeWithTheirBits)
{
    struct Case {
        const char* what;
        bool varLength;
        bool sym256;
        int row;
        const char* explanation;  // a part of the row's sentence
        const char* note;         // the row's note
    };
    const Case cases[] = {
        {"growing codes, the first", true, false, 0, "пишется её код 000 (3 бита), в словарь", ""},
        {"growing codes, the one that widens", true, false, 3,
         " Записей стало больше, чем умещается в 3 бита: дальше коды по 4 бита.", "дальше коды по 4 бита"},
        {"growing codes, the last", false, false, 8, "пишется её код 0111 (4 бита).", "конец текста"},
        {"the full alphabet", true, true, 0, "пишется её код 001000001 (9 битов)", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pack(QStringLiteral("ABRACADABRA"), kMethodLZW, c.varLength, c.sym256);
        key(Qt::Key_F7);
        TStepForm* steps = form_->Views->StepForm;
        ASSERT_NE(steps, nullptr);
        steps->SetCurrentStep(c.row);
        EXPECT_TRUE(steps->ExplainLabel->text().contains(QString::fromUtf8(c.explanation)))
            << steps->ExplainLabel->text().toStdString();
        EXPECT_EQ(steps->StepsView->model()->index(c.row, 7).data().toString(), QString::fromUtf8(c.note));
    }
}

// The tie rules, as the step window states them for abracadabra: r joins cd while b waits,
// and b | r c d wins over b r | c d.
TEST_F(HuffmanViewsTest, TheStepsStateTheTieRules)
{
    struct Case {
        int method;
        int row;
        const char* explanation;
    };
    const Case cases[] = {
        {kMethodHuffman, 0,
         "Начало: 5 листьев, веса 5 2 2 1 1. Листья стоят по убыванию веса, листья с равным весом — по возрастанию "
         "кода символа. На каждом шаге объединяются два последних узла списка; из узлов с равным весом берутся "
         "последние, а новый узел встаёт после всех узлов, которые тяжелее его или весят столько же. Всего 4 шага."},
        {kMethodHuffman, 1,
         "Шаг 1 из 4: объединяются два последних узла списка: c с весом 1 получает бит 0, d с весом 1 — бит 1. "
         "Новый узел cd с весом 2 встаёт на место 4 — после всех узлов, которые тяжелее его или весят столько же."},
        {kMethodHuffman, 2,
         "Шаг 2 из 4: объединяются два последних узла списка: r с весом 2 получает бит 0, cd с весом 2 — бит 1. "
         "Узел b тоже весит 2, но стоит в списке раньше: из узлов с равным весом берутся последние. Новый узел rcd "
         "с весом 4 встаёт на место 2 — после всех узлов, которые тяжелее его или весят столько же."},
        {kMethodHuffman, 4,
         "Шаг 4 из 4: объединяются два последних узла списка: rcdb с весом 6 получает бит 0, a с весом 5 — бит 1. "
         "Получается корень дерева с весом 11."},
        {kMethodShannonFano, 2,
         "Шаг 2 из 4: группа brcd (6) делится на b (2) и rcd (4): разность сумм 2 — наименьшая. Граница после r "
         "даёт ту же разность 2; из двух границ берётся первая."},
        {kMethodShannonFano, 3, "Шаг 3 из 4: группа rcd (4) делится на r (2) и cd (2): разность сумм 0 — наименьшая."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        pack(QStringLiteral("abracadabra"), c.method);
        key(Qt::Key_F7);
        ASSERT_NE(form_->Views->StepForm, nullptr);
        form_->Views->StepForm->SetCurrentStep(c.row);
        EXPECT_EQ(form_->Views->StepForm->ExplainLabel->text(), QString::fromUtf8(c.explanation));
    }
}

// A byte below 32 has no picture: the tree, the steps and the LZW dictionary all write it by
// its number in angle quotes, a line break as two of them, and never break a line with it.
TEST_F(HuffmanViewsTest, BytesWithoutAPictureAreWrittenByTheirNumbers)
{
    struct Case {
        QString text;       // as typed: a line break stands for CR LF
        QString firstPair;  // its first two bytes as the views write them
    };
    const Case cases[] = {
        {QStringLiteral("a\tb"), QStringLiteral("a‹9›")},
        {QStringLiteral("a\nb"), QStringLiteral("a‹13›")},
        {QStringLiteral("x") + QChar(0x1F) + QChar(0x01), QStringLiteral("x‹31›")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firstPair.toStdString());
        form_->FromMemo->loadText(c.text);
        const std::vector<std::uint8_t> bytes = form_->FromMemoBytes();
        ASSERT_GE(bytes.size(), 3u);
        const auto number = [](std::uint8_t b) { return QStringLiteral("‹%1›").arg(b); };

        // The tree: the leaf of each byte below 32.
        for (const std::uint8_t b : bytes) {
            if (b < 32) {
                EXPECT_EQ(TTreeView::SymbolText(b), number(b));
            }
        }

        // The steps: the group of all symbols that Shannon-Fano's first split starts from.
        pack(c.text, kMethodShannonFano);
        key(Qt::Key_F7);
        ASSERT_NE(form_->Views->StepForm, nullptr);
        const QString group = form_->Views->StepForm->StepsView->model()->index(0, 1).data().toString();
        for (const std::uint8_t b : bytes)
            EXPECT_TRUE(group.contains(b < 32 ? number(b) : QString(QChar(b)))) << group.toStdString() << " " << int{b};

        // The dictionary, as its items are drawn: the alphabet, then the first pair.
        pack(c.text, kMethodLZW, true, false);
        QListWidget* list = form_->CodesLB;
        auto* delegate = qobject_cast<QStyledItemDelegate*>(list->itemDelegate());
        ASSERT_NE(delegate, nullptr);
        QStringList drawn;
        for (int row = 0; row < list->count(); ++row)
            drawn << delegate->displayText(list->item(row)->data(Qt::DisplayRole), QLocale());
        for (const QString& line : drawn) {
            EXPECT_FALSE(std::any_of(line.begin(), line.end(), [](QChar ch) { return ch.unicode() < 32; }))
                << line.toStdString();
            EXPECT_FALSE(line.contains(QChar::LineSeparator)) << line.toStdString();
        }
        const auto listed = [&](const QString& entry) {
            return std::any_of(drawn.begin(), drawn.end(),
                               [&](const QString& line) { return line.endsWith(QLatin1Char(' ') + entry); });
        };
        for (const std::uint8_t b : bytes) {
            if (b < 32) {
                EXPECT_TRUE(listed(number(b))) << int{b} << ": " << drawn.join(QLatin1Char('|')).toStdString();
            }
        }
        EXPECT_TRUE(listed(c.firstPair)) << drawn.join(QLatin1Char('|')).toStdString();
    }
}

} // namespace
