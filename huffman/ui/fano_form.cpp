/*
 * Builds a window where a table of letters, binary words and counts is checked against the Fano
 * condition, drawn as a code tree and used to solve tasks. The table widget is the store: Table()
 * and Counts() read it anew on each call and skip the same rows, so their results share indices.
 * An edit, a new condition or a refill leads to UpdateCheck, which writes the findings, colours
 * the rows and ends in ShowTree. SolveBtnClick hands the rows to the core and redraws the tree
 * with the chosen words lit. Code that fills or colours rows holds filling_ meanwhile, which keeps
 * cellChanged from starting a check midway.
 */
#include "huffman/ui/fano_form.h"

#include "common/text/cp1251.h"
#include "common/ui/form_parts.h"
#include "common/ui/svg_icon.h"
#include "common/ui/viewer_support.h"
#include "huffman/core/prefix_codes.h"
#include "huffman/core/prefix_state.h"
#include "huffman/ui/tree_view.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>

namespace {

QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

// Goes through UCS-4, so a character that takes two UTF-16 units in the QString still becomes one
// element; LetterOfCell relies on this when it tests for exactly one letter.
std::u32string Letters(const QString& text)
{
    const QList<uint> points = text.toUcs4();
    return std::u32string(points.begin(), points.end());
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

// Plain text is forced because these labels show letters and words typed by the user: a "<" in the
// table must appear as itself and not be taken for rich text markup.
QLabel* MakeWrappedLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

// Qt::Window gives the form its own frame even when it has a parent. All controls are built before
// any signal is connected, so filling the combo boxes here cannot call a handler that reaches for
// a control not yet created.
TFanoForm::TFanoForm(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("FanoForm"));
    setWindowTitle(tr("Практикум по префиксным кодам"));
    setWindowIcon(SvgIcon(QStringLiteral(":/icons/fano.svg")));
    resize(1000, 640);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("FanoSplitter"));
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    outer->addWidget(splitter);

    auto* left = new QWidget(splitter);
    left->setObjectName(QStringLiteral("TablePanel"));
    auto* column = new QVBoxLayout(left);
    column->setContentsMargins(0, 0, 0, 0);

    auto* conditionRow = new QHBoxLayout;
    auto* conditionLabel = new QLabel(tr("Условие:"), left);
    conditionLabel->setObjectName(QStringLiteral("ConditionLabel"));
    ConditionCB = new QComboBox(left);
    ConditionCB->setObjectName(QStringLiteral("ConditionCB"));
    // The order of the items is a contract with Condition(), which reads index 1 as the reverse
    // condition.
    ConditionCB->addItems({tr("прямое: ни одно слово не начало другого"), tr("обратное: ни одно слово не конец другого")});
    conditionRow->addWidget(conditionLabel);
    conditionRow->addWidget(ConditionCB, 1);
    column->addLayout(conditionRow);

    CodesTable = new QTableWidget(0, 3, left);
    CodesTable->setObjectName(QStringLiteral("CodesTable"));
    CodesTable->setHorizontalHeaderLabels({tr("Буква"), tr("Код"), tr("Сколько раз")});
    CodesTable->horizontalHeader()->setSectionResizeMode(kColumnWord, QHeaderView::Stretch);
    CodesTable->verticalHeader()->setDefaultSectionSize(22);
    CodesTable->setFont(CodeFont());
    // Puts eventFilter ahead of the table's own key handling, so that select all, copy, paste and
    // Delete work on cells as this form defines them.
    CodesTable->installEventFilter(this);
    column->addWidget(CodesTable, 1);

    auto* tableButtons = new QGridLayout;
    AddBtn = MakeButton(left, "AddBtn", tr("Добавить"));
    RemoveBtn = MakeButton(left, "RemoveBtn", tr("Удалить"));
    FromTextBtn = MakeButton(left, "FromTextBtn", tr("Из текста"));
    HuffmanBtn = MakeButton(left, "HuffmanBtn", tr("Коды Хаффмана"));
    ShannonFanoBtn = MakeButton(left, "ShannonFanoBtn", tr("Коды Шеннона-Фано"));
    FromTextBtn->setToolTip(tr("Буквы текста главного окна и сколько раз каждая встречается"));
    HuffmanBtn->setToolTip(tr("Коды, которые метод Хаффмана даёт тексту главного окна"));
    ShannonFanoBtn->setToolTip(tr("Коды, которые метод Шеннона-Фано даёт тексту главного окна"));
    tableButtons->addWidget(AddBtn, 0, 0);
    tableButtons->addWidget(RemoveBtn, 0, 1);
    tableButtons->addWidget(FromTextBtn, 0, 2);
    tableButtons->addWidget(HuffmanBtn, 1, 0, 1, 2);
    tableButtons->addWidget(ShannonFanoBtn, 1, 2);
    column->addLayout(tableButtons);

    CheckLabel = MakeWrappedLabel(left, "CheckLabel");
    column->addWidget(CheckLabel);

    auto* tasks = new QGridLayout;
    auto* taskLabel = new QLabel(tr("Задача:"), left);
    taskLabel->setObjectName(QStringLiteral("TaskLabel"));
    TaskCB = new QComboBox(left);
    TaskCB->setObjectName(QStringLiteral("TaskCB"));
    // The items must stand in the order of enum Task, since TaskCBChange and SolveBtnClick compare
    // the current index with its values.
    TaskCB->addItems({tr("Проверить условие"), tr("Самый короткий код буквы"), tr("Наименьшее число битов сообщения"),
                      tr("Наименьшая сумма длин кодов"), tr("Раскодировать строку битов")});
    LettersLabel = new QLabel(tr("Ещё буквы:"), left);
    LettersLabel->setObjectName(QStringLiteral("LettersLabel"));
    LettersEdit = new QLineEdit(left);
    LettersEdit->setObjectName(QStringLiteral("LettersEdit"));
    LettersEdit->setToolTip(tr("Другие буквы алфавита, которым тоже нужны коды"));
    DataLabel = new QLabel(left);
    DataLabel->setObjectName(QStringLiteral("DataLabel"));
    DataEdit = new QLineEdit(left);
    DataEdit->setObjectName(QStringLiteral("DataEdit"));
    FillCB = new QCheckBox(tr("Вписать найденные коды в таблицу"), left);
    FillCB->setObjectName(QStringLiteral("FillCB"));
    SolveBtn = MakeButton(left, "SolveBtn", tr("Решить"));
    tasks->addWidget(taskLabel, 0, 0);
    tasks->addWidget(TaskCB, 0, 1, 1, 2);
    tasks->addWidget(LettersLabel, 1, 0);
    tasks->addWidget(LettersEdit, 1, 1, 1, 2);
    tasks->addWidget(DataLabel, 2, 0);
    tasks->addWidget(DataEdit, 2, 1, 1, 2);
    tasks->addWidget(FillCB, 3, 0, 1, 2);
    tasks->addWidget(SolveBtn, 3, 2);
    tasks->setColumnStretch(1, 1);
    column->addLayout(tasks);

    AnswerLabel = MakeWrappedLabel(left, "AnswerLabel");
    QFont bold = AnswerLabel->font();
    bold.setBold(true);
    AnswerLabel->setFont(bold);
    column->addWidget(AnswerLabel);
    SolutionMemo = new QPlainTextEdit(left);
    SolutionMemo->setObjectName(QStringLiteral("SolutionMemo"));
    SolutionMemo->setReadOnly(true);
    column->addWidget(SolutionMemo, 1);

    auto* right = new QWidget(splitter);
    right->setObjectName(QStringLiteral("TreePanel"));
    auto* treeColumn = new QVBoxLayout(right);
    treeColumn->setContentsMargins(0, 0, 0, 0);
    TreeCaption = MakeWrappedLabel(right, "TreeCaption");
    treeColumn->addWidget(TreeCaption);
    TreeView = new TTreeView(right);
    TreeView->setObjectName(QStringLiteral("TreeView"));
    treeColumn->addWidget(TreeView, 1);
    // With stretch 0 against 1, extra width goes to the tree when the window grows, while the
    // table side keeps its size.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({430, 560});
    // Taken once the layouts are filled, so the hint reflects the controls; 640 by 480 is the
    // floor in each direction and a larger hint wins.
    setMinimumSize(minimumSizeHint().expandedTo(QSize(640, 480)));

    connect(ConditionCB, &QComboBox::currentIndexChanged, this, &TFanoForm::UpdateCheck);
    // Setting an item or its background from code emits cellChanged just as typing does. The flag
    // separates the two, so that only changes made outside a fill start a check.
    connect(CodesTable, &QTableWidget::cellChanged, this, [this] {
        if (!filling_)
            UpdateCheck();
    });
    connect(AddBtn, &QPushButton::clicked, this, &TFanoForm::AddBtnClick);
    connect(RemoveBtn, &QPushButton::clicked, this, &TFanoForm::RemoveBtnClick);
    connect(FromTextBtn, &QPushButton::clicked, this, &TFanoForm::FromTextBtnClick);
    connect(HuffmanBtn, &QPushButton::clicked, this, [this] { FillCodesOf(kMethodHuffman); });
    connect(ShannonFanoBtn, &QPushButton::clicked, this, [this] { FillCodesOf(kMethodShannonFano); });
    connect(TaskCB, &QComboBox::currentIndexChanged, this, &TFanoForm::TaskCBChange);
    connect(SolveBtn, &QPushButton::clicked, this, &TFanoForm::SolveBtnClick);
    connect(DataEdit, &QLineEdit::returnPressed, this, &TFanoForm::SolveBtnClick);
    // The connections above have not fired yet, so both handlers are run by hand: one shows the
    // fields of the first task, the other writes the check and the tree for the empty table.
    TaskCBChange();
    UpdateCheck();
}

// Characters below 32 have no visible form and could break the cell's line, so their code is
// written between angle quotes: a line feed becomes "‹10›". LetterOfCell reads this form back.
QString TFanoForm::LetterCell(char32_t letter)
{
    if (letter < 32 || letter == 127)
        return QStringLiteral("\u2039%1\u203a").arg(static_cast<unsigned>(letter));
    return QString::fromUcs4(&letter, 1);
}

// Tries the quoted number first, then a single character. "‹13›" has four characters, the middle
// two give 13, and 13 is returned; "‹99›" fails the range test, falls through as four letters and
// gives -1. The text is not trimmed, because a lone space is a letter in its own right.
std::int64_t TFanoForm::LetterOfCell(const QString& text)
{
    if (text.size() > 2 && text.startsWith(QChar(0x2039)) && text.endsWith(QChar(0x203a))) {
        bool ok = false;
        const uint value = text.mid(1, text.size() - 2).toUInt(&ok);
        if (ok && value < 32)
            return value;
    }
    // A lone "‹" also arrives here, as the size test above lets it through, and is read as the
    // letter itself. Empty text gives -1.
    const std::u32string letters = Letters(text);
    return letters.size() == 1 ? static_cast<std::int64_t>(letters[0]) : -1;
}

FanoCondition TFanoForm::Condition() const
{
    return ConditionCB->currentIndex() == 1 ? FanoCondition::Reverse : FanoCondition::Direct;
}

// Skips rows without a valid letter, so an index in the result is the number of the row among
// those read, not the row of the widget. Repeated letters and words of other characters are kept
// as typed; UpdateCheck and SolveBtnClick sort them out themselves.
FanoTable TFanoForm::Table() const
{
    FanoTable table;
    for (int row = 0; row < CodesTable->rowCount(); ++row) {
        const QTableWidgetItem* letterItem = CodesTable->item(row, kColumnLetter);
        const QTableWidgetItem* wordItem = CodesTable->item(row, kColumnWord);
        const std::int64_t letter = letterItem != nullptr ? LetterOfCell(letterItem->text()) : -1;
        if (letter < 0)
            continue;
        const std::string word = wordItem != nullptr ? wordItem->text().trimmed().toStdString() : std::string();
        table.push_back({static_cast<char32_t>(letter), word});
    }
    return table;
}

// Must skip exactly the rows that Table() skips: callers pair counts[i] with table[i]. An empty
// cell, or one that is not a whole number, gives 0, which the check treats as no count.
std::vector<std::int64_t> TFanoForm::Counts() const
{
    std::vector<std::int64_t> counts;
    for (int row = 0; row < CodesTable->rowCount(); ++row) {
        const QTableWidgetItem* letterItem = CodesTable->item(row, kColumnLetter);
        if (letterItem == nullptr || LetterOfCell(letterItem->text()) < 0)
            continue;
        const QTableWidgetItem* countItem = CodesTable->item(row, kColumnCount);
        counts.push_back(countItem != nullptr ? countItem->text().trimmed().toLongLong() : 0);
    }
    return counts;
}

// Runs one check at the end instead of one per cell. The table widget owns the items it is given
// and deletes those they replace. Counts may be shorter than the table; entries past its end get
// an empty cell.
void TFanoForm::SetTable(const FanoTable& table, const std::vector<std::int64_t>& counts)
{
    filling_ = true;
    CodesTable->setRowCount(static_cast<int>(table.size()));
    for (std::size_t i = 0; i < table.size(); ++i) {
        const int row = static_cast<int>(i);
        CodesTable->setItem(row, kColumnLetter, new QTableWidgetItem(LetterCell(table[i].Letter)));
        CodesTable->setItem(row, kColumnWord, new QTableWidgetItem(QString::fromStdString(table[i].Word)));
        CodesTable->setItem(row, kColumnCount,
                            new QTableWidgetItem(i < counts.size() && counts[i] > 0 ? QString::number(counts[i]) : QString()));
    }
    // Must be reset before UpdateCheck, which raises and lowers the flag for its own colouring.
    filling_ = false;
    UpdateCheck();
}

// Copies the bytes, so the span need not outlive the call. The table stays as it is until one of
// the fill buttons is pressed.
void TFanoForm::SetSourceText(std::span<const std::uint8_t> text)
{
    source_.assign(text.begin(), text.end());
}

// Works in four steps: sort the typed rows into counted and the slips, check counted, compare the
// counts with the entropy, then colour the rows and redraw the tree. It changes no cell text, so
// it can run after any edit.
void TFanoForm::UpdateCheck()
{
    const FanoTable typed = Table();
    const FanoCondition condition = Condition();
    QStringList lines;
    // Words of other characters and repeated letters are the pupil's slips, named first; the
    // rest is checked without them.
    FanoTable counted;
    std::set<char32_t> seen;
    std::set<std::size_t> marked;  // rows of the table (as read) to mark
    for (std::size_t i = 0; i < typed.size(); ++i) {
        const FanoEntry& entry = typed[i];
        // insert() reports false in .second when the letter is already there, so the first row of
        // a letter enters counted and later ones are only marked.
        if (!seen.insert(entry.Letter).second) {
            lines << tr("Буква %1 стоит в таблице дважды: считается первая строка.").arg(Text(LetterText(entry.Letter)));
            marked.insert(i);
        } else if (!entry.Word.empty() && !IsCodeWord(entry.Word)) {
            lines << tr("Код «%1» буквы %2 — не из цифр 0 и 1: он не учитывается.")
                         .arg(QString::fromStdString(entry.Word), Text(LetterText(entry.Letter)));
            marked.insert(i);
            // The letter itself stays in counted with an empty word, so the unusable word takes no
            // part in the checks below.
            counted.push_back({entry.Letter, std::string()});
        } else {
            counted.push_back(entry);
        }
    }
    const std::vector<FanoBreach> breaches = FanoBreaches(counted, condition);
    // Breaches hold indices into counted, which lacks the repeated rows, so they cannot serve as
    // row numbers: with rows A, A, B the letter B is 1 in counted but 2 as read. The letters are
    // collected instead and matched row by row when colouring.
    std::set<char32_t> breaking;
    for (const FanoBreach& breach : breaches) {
        lines << tr("Нарушение: %1.").arg(Text(BreachText(counted, breach, condition)));
        breaking.insert(counted[breach.Short].Letter);
        breaking.insert(counted[breach.Long].Letter);
    }
    if (breaches.empty() && !counted.empty())
        lines << (condition == FanoCondition::Direct ? tr("Условие Фано выполнено: ни одно слово не является началом другого.")
                                                     : tr("Обратное условие Фано выполнено: ни одно слово не является концом другого."));
    // Each word of length n adds 2^-n: the words 0, 10, 11 give 1/2 + 1/4 + 1/4 = 1, a full tree,
    // while 0 and 10 alone give 3/4 and leave the place 11 free.
    const KraftSum sum = KraftSumOf(counted);
    lines << tr("Сумма 2^(−длина) = %1. Для любого префиксного кода она не больше 1 и равна 1, когда свободных вершин не осталось.")
                 .arg(Text(sum.Text()));
    // The bits of the counted letters and their mean code length against the entropy limit.
    const std::vector<std::int64_t> counts = Counts();
    std::int64_t total = 0;
    std::int64_t bits = 0;
    bool allCoded = true;
    // Letters without a positive count are left out of the message. One counted letter without a
    // usable word clears allCoded, since the number of bits would then be too small to compare
    // with the limit.
    for (std::size_t i = 0; i < typed.size() && i < counts.size(); ++i) {
        if (counts[i] <= 0)
            continue;
        total += counts[i];
        if (IsCodeWord(typed[i].Word))
            bits += counts[i] * static_cast<std::int64_t>(typed[i].Word.size());
        else
            allCoded = false;
    }
    // For counts 2, 1, 1 and words 0, 10, 11 the total is 4 letters and the bits are 2·1 + 1·2 +
    // 1·2 = 6, a mean of 1.50; the entropy is 0.5 + 0.5 + 0.5 = 1.50 as well, so this code reaches
    // the limit. The test on total also keeps the divisions from a zero divisor.
    if (total > 0 && allCoded) {
        double entropy = 0;
        for (std::size_t i = 0; i < typed.size() && i < counts.size(); ++i)
            if (counts[i] > 0) {
                // Zero counts are skipped above because log2(0) is minus infinity and would spoil
                // the sum.
                const double p = static_cast<double>(counts[i]) / static_cast<double>(total);
                entropy -= p * std::log2(p);
            }
        lines << tr("Сообщение из %1 букв займёт %2 бит: в среднем %3 бита на букву, теоретический предел (энтропия) %4.")
                     .arg(total)
                     .arg(bits)
                     .arg(QLocale().toString(static_cast<double>(bits) / static_cast<double>(total), 'f', 2),
                          QLocale().toString(entropy, 'f', 2));
    }
    CheckLabel->setText(lines.join(QLatin1Char('\n')));
    // Both letters of a breach, and every slip, are marked in the table.
    filling_ = true;
    // Advances only on rows with a letter, as Table() does, so that it matches the indices stored
    // in marked.
    int readRow = 0;
    for (int row = 0; row < CodesTable->rowCount(); ++row) {
        const QTableWidgetItem* letterItem = CodesTable->item(row, kColumnLetter);
        const std::int64_t letter = letterItem != nullptr ? LetterOfCell(letterItem->text()) : -1;
        bool bad = false;
        if (letter >= 0) {
            bad = marked.count(static_cast<std::size_t>(readRow)) != 0 || breaking.count(static_cast<char32_t>(letter)) != 0;
            ++readRow;
        }
        // Rows that are in order get an empty brush, which takes away the colour left by an
        // earlier check.
        for (int column = 0; column < CodesTable->columnCount(); ++column)
            if (QTableWidgetItem* item = CodesTable->item(row, column))
                item->setBackground(bad ? QBrush(QColor(0xff, 0xd0, 0xd0)) : QBrush());
    }
    filling_ = false;
    // Passing no lit words also clears the highlight of the last answer, so a solved path does not
    // outlive an edit of the table.
    ShowTree(counted);
}

// One index serves nodes, forest.Nodes, lines and marks alike, and the child links in Zero and One
// are indices into the same list, negative where there is no child. Node 0 is the root.
void TFanoForm::ShowTree(const FanoTable& table, const FanoTable& lit)
{
    const FanoCondition condition = Condition();
    const std::vector<FanoTreeNode> nodes = FanoTreeOf(table, condition);
    ShownForest forest;
    std::vector<std::vector<QString>> lines(nodes.size());
    std::vector<TTreeView::NodeMark> marks(nodes.size(), TTreeView::NodeMark::Plain);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const FanoTreeNode& node = nodes[i];
        ShownNode shown;
        shown.Left = node.Zero;
        shown.Right = node.One;
        forest.Nodes.push_back(shown);
        // A node's path runs from the root, while the pupil's word may run the other way. Under
        // the reverse condition the word 110 is reached by 0, 1, 1 from the root, yet its node is
        // labelled 110.
        const QString written = QString::fromStdString(OrientedWord(node.Path, condition));
        if (node.Free) {
            lines[i] = {tr("свободно"), written};
            marks[i] = TTreeView::NodeMark::Free;
        } else if (!node.Entries.empty()) {
            QStringList letters;
            for (const std::size_t entry : node.Entries)
                letters << Text(LetterText(table[entry].Letter));
            lines[i] = {letters.join(QLatin1Char(' ')), written};
            if (node.Breach())
                marks[i] = TTreeView::NodeMark::Breach;
        } else {
            lines[i] = {QStringLiteral(" ")};
        }
    }
    forest.Roots = {0};
    TreeView->setForest(std::move(forest), {});
    TreeView->setNodeTexts(std::move(lines), std::move(marks));
    TreeCaption->setText(condition == FanoCondition::Direct
                             ? tr("Дерево кодов: слово — путь от корня (0 — влево, 1 — вправо); пунктиром — свободные места для новых слов.")
                             : tr("Дерево перевёрнутых слов (обратное условие): каждое слово читается справа налево; под узлом — слово, как оно записано."));
    // The answer's words: the path of each from the root.
    std::vector<std::int32_t> highlighted;
    // Walks each word down from the root and collects every node passed: for 10 under the direct
    // condition these are the root, its One child and that node's Zero child. If the tree lacks a
    // step the walk stops there and the part found so far stays lit.
    for (const FanoEntry& entry : lit) {
        const std::string path = OrientedWord(entry.Word, condition);
        std::int32_t at = 0;
        highlighted.push_back(at);
        for (const char bit : path) {
            at = bit == '0' ? nodes[static_cast<std::size_t>(at)].Zero : nodes[static_cast<std::size_t>(at)].One;
            if (at < 0)
                break;
            highlighted.push_back(at);
        }
    }
    TreeView->setHighlighted(lit.empty() ? std::vector<std::int32_t>{} : highlighted);
}

// Items are created for every cell at once, since editItem below needs one to open. No check is
// run: a row without a letter is not read, and the pupil's typing will start one through
// cellChanged.
void TFanoForm::AddBtnClick()
{
    const int row = CodesTable->rowCount();
    filling_ = true;
    CodesTable->insertRow(row);
    for (int column = 0; column < CodesTable->columnCount(); ++column)
        CodesTable->setItem(row, column, new QTableWidgetItem);
    filling_ = false;
    CodesTable->setCurrentCell(row, kColumnLetter);
    CodesTable->editItem(CodesTable->item(row, kColumnLetter));
}

void TFanoForm::RemoveBtnClick()
{
    // A set, because several selected cells may lie in one row, and each row must be removed once.
    std::set<int> rows;
    for (const QTableWidgetItem* item : CodesTable->selectedItems())
        rows.insert(item->row());
    // With no cell selected, the row of the cursor is taken; if there is none either, nothing is
    // removed.
    if (rows.empty() && CodesTable->currentRow() >= 0)
        rows.insert(CodesTable->currentRow());
    // Goes from the bottom up, as each removal shifts the rows below it. To remove 1 and 3, row 3
    // goes first; the other way round it would by then have moved to 2.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        CodesTable->removeRow(*row);
    UpdateCheck();
}

// Lists the letters in the order they first occur, with their counts and empty words: "abac" gives
// a, b, c with 2, 1, 1. An empty source therefore empties the table, and the message tells why.
void TFanoForm::FromTextBtnClick()
{
    std::array<std::int64_t, 256> counts{};
    std::vector<std::uint8_t> order;
    for (const std::uint8_t byte : source_)
        if (counts[byte]++ == 0)
            order.push_back(byte);
    FanoTable table;
    std::vector<std::int64_t> shownCounts;
    for (const std::uint8_t byte : order) {
        table.push_back({static_cast<char32_t>(Cp1251ToChar(byte).unicode()), std::string()});
        shownCounts.push_back(counts[byte]);
    }
    SetTable(table, shownCounts);
    if (source_.empty())
        AnswerLabel->setText(tr("В главном окне нет текста: наберите его и упакуйте (F4)."));
}

// Unlike FromTextBtnClick it returns before touching the table when there is no text. The chosen
// condition is left alone, so codes such as 0, 10, 11, which keep the direct condition, are
// reported as breaches under the reverse one, where 0 ends 10.
void TFanoForm::FillCodesOf(int method)
{
    if (source_.empty()) {
        AnswerLabel->setText(tr("В главном окне нет текста: наберите его и упакуйте (F4)."));
        return;
    }
    // A local state, so nothing from an earlier fill can remain; its code and count tables are
    // indexed by the Windows-1251 byte, whereas the shown table holds the Unicode letter.
    PrefixCoderState state;
    BuildCodes(state, std::span<const std::uint8_t>(source_), method);
    FanoTable table;
    std::vector<std::int64_t> counts;
    std::vector<std::uint8_t> order;
    std::array<bool, 256> seen{};
    for (const std::uint8_t byte : source_)
        if (!seen[byte]) {
            seen[byte] = true;
            order.push_back(byte);
        }
    for (const std::uint8_t byte : order) {
        table.push_back({static_cast<char32_t>(Cp1251ToChar(byte).unicode()), state.CodeTable[byte]});
        counts.push_back(state.SymbolCounts[byte]);
    }
    SetTable(table, counts);
}

// Fits the input fields to the task. Fields are hidden, not cleared, so their text is still there
// when the pupil returns to a task; SolveBtnClick picks by task which of them matter.
void TFanoForm::TaskCBChange()
{
    const int task = TaskCB->currentIndex();
    const bool withData = task == kTaskShortest || task == kTaskMessage || task == kTaskDecode;
    DataLabel->setText(task == kTaskShortest ? tr("Буква:") : task == kTaskMessage ? tr("Сообщение:") : tr("Биты:"));
    DataLabel->setVisible(withData);
    DataEdit->setVisible(withData);
    const bool letters = task != kTaskDecode;
    LettersLabel->setVisible(letters);
    LettersEdit->setVisible(letters);
    FillCB->setVisible(task == kTaskShortest || task == kTaskMessage || task == kTaskSum);
}

// Builds a cleaned task from the table, lets the core solve the chosen kind, then shows either the
// refusal or the answer with its explanation and tree. Bad input is turned into a refusal here, so
// both kinds of failure leave through the same branch.
void TFanoForm::SolveBtnClick()
{
    // The check's slips (repeated letters, words of other characters) are left out here too.
    FanoTask task;
    task.Condition = Condition();
    std::set<char32_t> seen;
    for (const FanoEntry& entry : Table())
        if (seen.insert(entry.Letter).second)
            task.Table.push_back({entry.Letter, IsCodeWord(entry.Word) ? entry.Word : std::string()});
    task.Letters = Letters(LettersEdit->text());
    const QString typed = DataEdit->text();
    FanoAnswer answer;
    switch (TaskCB->currentIndex()) {
    case kTaskCheck:
        answer = CheckFanoTable(task);
        break;
    case kTaskShortest: {
        // Input that is all blanks is kept untrimmed, so that a single space can be asked for as a
        // letter; otherwise blanks around the letter are dropped.
        const std::int64_t letter = LetterOfCell(typed.trimmed().isEmpty() ? typed : typed.trimmed());
        if (letter < 0) {
            answer.Refusal = tr("Впишите одну букву, для которой нужен код.").toStdString();
            break;
        }
        // A letter listed with an empty word passes, as it has no code yet; only one with a usable
        // word is refused.
        const auto coded = std::find_if(task.Table.begin(), task.Table.end(), [&](const FanoEntry& entry) {
            return entry.Letter == static_cast<char32_t>(letter) && !entry.Word.empty();
        });
        if (coded != task.Table.end()) {
            answer.Refusal = tr("У буквы %1 уже есть код %2: задача ищет код для буквы без кода.")
                                 .arg(Text(LetterText(coded->Letter)), QString::fromStdString(coded->Word))
                                 .toStdString();
            break;
        }
        answer = ShortestWord(task, static_cast<char32_t>(letter));
        break;
    }
    case kTaskMessage:
        // The message is not trimmed, because the spaces in it are letters that need codes too.
        if (typed.isEmpty()) {
            answer.Refusal = tr("Впишите сообщение.").toStdString();
            break;
        }
        answer = FewestMessageBits(task, Letters(typed));
        break;
    case kTaskSum:
        answer = LeastLengthSum(task);
        break;
    default:
        // Blanks at the ends are dropped but one between the digits is refused. An empty string
        // passes this test and is left to DecodeBits.
        if (typed.trimmed().toStdString().find_first_not_of("01") != std::string::npos) {
            answer.Refusal = tr("Строка битов должна состоять из цифр 0 и 1.").toStdString();
            break;
        }
        answer = DecodeBits(task.Table, typed.trimmed().toStdString());
        break;
    }
    // The refusals above set only the text and rely on Solved being false in a fresh FanoAnswer.
    // The tree keeps what it showed.
    if (!answer.Solved) {
        AnswerLabel->setText(Text(answer.Refusal));
        SolutionMemo->clear();
        return;
    }
    AnswerLabel->setText(Text(AnswerLine(answer)));
    QStringList lines;
    for (const std::string& line : answer.Explanation)
        lines << Text(line);
    lines << Text(AnswerLine(answer));
    SolutionMemo->setPlainText(lines.join(QLatin1Char('\n')));
    // Without chosen words there is nothing to fill in or light, so the table and the tree stay as
    // they are.
    if (answer.Chosen.empty())
        return;
    if (FillCB->isChecked()) {
        // The chosen words go into the rows of their letters, new rows for new letters.
        FanoTable table = Table();
        // Read before new letters are appended, while it still matches the table entry for entry;
        // the resize below then pads the new letters with 0, which SetTable shows as an empty
        // cell.
        std::vector<std::int64_t> counts = Counts();
        for (const FanoEntry& chosen : answer.Chosen) {
            // Takes the first row of the letter, the same one the check counts when a letter is
            // repeated.
            const auto row = std::find_if(table.begin(), table.end(),
                                          [&](const FanoEntry& entry) { return entry.Letter == chosen.Letter; });
            if (row != table.end())
                row->Word = chosen.Word;
            else
                table.push_back(chosen);
        }
        counts.resize(table.size(), 0);
        // SetTable must come first: its check redraws the tree without highlights, so a ShowTree
        // before it would lose the lit answer. Since the rows are rebuilt from Table(), those
        // without a letter disappear here.
        SetTable(table, counts);
        ShowTree(FanoTable(table.begin(), table.end()), answer.Chosen);
    } else {
        // Draws the answer on a copy and leaves the cells untouched; the next check brings back
        // the tree of the typed table.
        FanoTable with = task.Table;
        with.insert(with.end(), answer.Chosen.begin(), answer.Chosen.end());
        // A letter that stood in the table without a word now appears twice, once blank and once
        // with its chosen word; dropping the blanks leaves the chosen one.
        with.erase(std::remove_if(with.begin(), with.end(), [](const FanoEntry& entry) { return entry.Word.empty(); }),
                   with.end());
        ShowTree(with, answer.Chosen);
    }
}

bool TFanoForm::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true stops the event, so the table does not act on the same key as well.
    // Everything else goes on to the base class.
    if (watched == CodesTable && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (IsCtrlA(key)) {
            CodesTable->selectAll();
            return true;
        }
        if (IsCopyKey(key)) {
            CopyCells();
            return true;
        }
        if (IsPasteKey(key)) {
            PasteCells();
            return true;
        }
        // filling_ is not raised here, so each cell whose text really changes starts a check of
        // its own. That check alters only the background of items, so the list being walked stays
        // valid.
        if (key->key() == Qt::Key_Delete) {
            for (QTableWidgetItem* item : CodesTable->selectedItems())
                item->setText(QString());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TFanoForm::CopyCells() const
{
    // The selected rows as lines, their cells separated by tabs (as spreadsheets take them).
    std::set<int> rows;
    // The set puts the rows in ascending order, whatever order the cells were selected in.
    for (const QTableWidgetItem* item : CodesTable->selectedItems())
        rows.insert(item->row());
    QStringList lines;
    for (const int row : rows) {
        QStringList cells;
        for (int column = 0; column < CodesTable->columnCount(); ++column) {
            const QTableWidgetItem* item = CodesTable->item(row, column);
            // An unselected cell in a copied row becomes an empty one, which keeps the columns in
            // place: with only the code 10 selected the line is a tab and then 10, so PasteCells
            // puts it back in the code column.
            cells << (item != nullptr && item->isSelected() ? item->text() : QString());
        }
        while (!cells.isEmpty() && cells.last().isEmpty())
            cells.removeLast();
        lines << cells.join(QLatin1Char('\t'));
    }
    QApplication::clipboard()->setText(lines.join(QLatin1Char('\n')));
}

void TFanoForm::PasteCells()
{
    // Lines of "letter<TAB>code<TAB>count" (or "letter=code", "letter code") from the current
    // row on, adding rows as needed.
    const QStringList lines = QApplication::clipboard()->text().split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts);
    // Without a current cell currentRow() is -1, and pasting starts at the top.
    int row = std::max(CodesTable->currentRow(), 0);
    filling_ = true;
    for (const QString& line : lines) {
        QStringList cells = line.split(QLatin1Char('\t'));
        // The other forms are tried only on a line without tabs, so a "=" or a space inside a
        // tabbed cell stays as it is.
        if (cells.size() == 1) {
            // The last "=" divides the line, so that "=" can itself be the letter: "==01" gives
            // "=" and 01. A line that has its only "=" at the start is not divided here.
            const qsizetype equals = line.lastIndexOf(QLatin1Char('='));
            if (equals > 0)
                cells = {line.left(equals).trimmed(), line.mid(equals + 1).trimmed()};
            else if (line.trimmed().contains(QLatin1Char(' ')))
                cells = line.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        }
        // One insertion is enough, as row grows by one per line and so never passes the end by
        // more than that.
        if (row >= CodesTable->rowCount())
            CodesTable->insertRow(row);
        // Rewrites the whole row: columns the line does not supply become empty, so pasting "A=01"
        // over a row also clears its count, and cells beyond the third are ignored.
        for (int column = 0; column < CodesTable->columnCount(); ++column)
            CodesTable->setItem(row, column, new QTableWidgetItem(column < cells.size() ? cells[column] : QString()));
        ++row;
    }
    filling_ = false;
    UpdateCheck();
}
