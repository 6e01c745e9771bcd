/*
 * Turns the recorded steps of a prefix-code build, or the trace of an LZW pack, into table cells
 * and spoken sentences. ShowBuild, ShowTrace and Clear replace the whole state inside a model
 * reset, and isTrace_ then decides which half of the code answers. Calls from the view come in
 * through data(), which checks the row and passes it to BuildCell, TraceCell or Explanation; the
 * text is made at that moment and not kept. Only the node names of a Huffman build are worked out
 * beforehand, in groups_, because a merge record says where an entry goes but not which bytes lie
 * under it.
 */
#include "huffman/ui/step_model.h"

#include "common/core/plural.h"
#include "common/text/counted_text.h"
#include "huffman/core/bits.h"
#include "huffman/core/prefix_state.h"

#include <QCoreApplication>

#include <utility>

namespace {

QString Number(std::int64_t n)
{
    return QString::number(n);
}

QString Bits(std::int64_t n)
{
    return QString::fromStdString(PluralCount(n, PluralUnit::Bit));
}

// The counts the sentences speak of, in the forms that agree with them.
const CountForms kLeaves = {QT_TRANSLATE_N_NOOP("TStepModel", "%1 лист"), QT_TRANSLATE_N_NOOP("TStepModel", "%1 листа"),
                            QT_TRANSLATE_N_NOOP("TStepModel", "%1 листьев")};
const CountForms kSteps = {QT_TRANSLATE_N_NOOP("TStepModel", "%1 шаг"), QT_TRANSLATE_N_NOOP("TStepModel", "%1 шага"),
                           QT_TRANSLATE_N_NOOP("TStepModel", "%1 шагов")};
const CountForms kEntries = {QT_TRANSLATE_N_NOOP("TStepModel", "%1 запись"),
                             QT_TRANSLATE_N_NOOP("TStepModel", "%1 записи"),
                             QT_TRANSLATE_N_NOOP("TStepModel", "%1 записей")};

// The context string must stay the one used in the QT_TRANSLATE_N_NOOP marks above, or the
// translated forms are not found.
QString Counted(const CountForms& forms, std::int64_t n)
{
    return CountedText("TStepModel", forms, n);
}

// The bytes under a node, for a sentence: a long group is cut after a score of characters,
// never inside a byte's number.
QString Named(const QString& bytes)
{
    constexpr qsizetype kLongest = 24;
    if (bytes.size() <= kLongest)
        return bytes;
    // The cut starts at index 20. If a ‹ stands at 18 and its › at 22, the cut moves back to 18
    // and the whole number is dropped; with the › at 19 the number fits and the cut stays at 20. A
    // › exactly at 20 also moves it, since left(20) would leave that character out.
    qsizetype cut = kLongest - 4;
    const qsizetype open = bytes.lastIndexOf(QChar(0x2039), cut);
    if (open >= 0 && bytes.indexOf(QChar(0x203A), open) >= cut)
        cut = open;
    return bytes.left(cut) + QChar(0x2026);
}

QString Binary(const LZWTraceRow& row)
{
    return QString::fromStdString(IntToBin(row.Code, row.Width));
}

// "«AB»": a string of the text as the pupil reads it, in the quotes of the language.
QString Quoted(std::string_view bytes)
{
    return QCoreApplication::translate("TStepModel", "«%1»").arg(ShownBytes(bytes));
}

// Joins the weights with spaces and, when asked, brackets the two that a merge takes: 5 3 2 1
// becomes "5 3 [2 1]". Marking needs at least two weights, otherwise the opening bracket is never
// written.
QString Weights(const std::vector<std::int64_t>& weights, bool markLastTwo)
{
    QString text;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        if (i != 0)
            text += QLatin1Char(' ');
        // Written as a sum because size() is unsigned: size() - 2 would wrap round for a list
        // shorter than two.
        const bool taken = markLastTwo && i + 2 >= weights.size();
        if (taken && i + 2 == weights.size())
            text += QLatin1Char('[');
        text += Number(weights[i]);
        if (taken && i + 1 == weights.size())
            text += QLatin1Char(']');
    }
    return text;
}

// The last name in each of these enums is the number of columns. It sizes the header arrays and is
// what columnCount returns, so a new column goes before it and needs a header in the same place.
enum BuildColumn { kStepColumn, kHuffmanList, kHuffmanTaken, kHuffmanNew, kHuffmanColumns };
// Starts at 1 because column 0 is kStepColumn, which both prefix methods share.
enum SplitColumn { kSplitGroup = 1, kSplitLeft, kSplitRight, kSplitDifference, kSplitColumns };
enum TraceColumn {
    kTraceNumber,
    kTracePosition,
    kTraceString,
    kTraceNext,
    kTraceCode,
    kTraceWidth,
    kTraceEntry,
    kTraceNote,
    kTraceColumns
};

} // namespace

TStepModel::TStepModel(QObject* parent) : QAbstractTableModel(parent) {}

// Replays the merges on a list of byte names. Afterwards groups_ holds one list more than there
// are merges: for table row r, groups_[r - 1] is the list before its merge and groups_[r] the list
// after it.
void TStepModel::ShowBuild(BuildSteps steps)
{
    beginResetModel();
    isTrace_ = false;
    steps_ = std::move(steps);
    text_.clear();
    // The other kind of data is emptied too, so Trace() does not go on returning the previous
    // pack.
    trace_ = LZWTrace{};
    groups_.clear();
    if (steps_.Method == kMethodHuffman) {
        // The bytes under each entry of the working list, after each merge, as the records
        // move the entries.
        QStringList list;
        for (const std::uint8_t b : steps_.Symbols)
            list.push_back(ShownByte(b));
        groups_.push_back(list);
        for (const HuffmanMerge& merge : steps_.Merges) {
            // The joined name is built before the two entries are popped, and the left one comes
            // first, as it is the one that gets bit 0.
            QString joined = list[list.size() - 2] + list.back();
            list.pop_back();
            list.pop_back();
            // MovedTo is a zero-based place in the list after both entries have gone. From A B C D
            // with MovedTo 1 the list becomes A CD B.
            list.insert(merge.MovedTo, std::move(joined));
            groups_.push_back(list);
        }
    }
    endResetModel();
}

// Text and trace are replaced together because the rows hold no characters: their strings and
// entries are looked up in text_ by position. A trace shown with another text would give wrong
// strings.
void TStepModel::ShowTrace(std::vector<std::uint8_t> text, LZWTrace trace)
{
    beginResetModel();
    isTrace_ = true;
    steps_ = BuildSteps{};
    groups_.clear();
    text_ = std::move(text);
    trace_ = std::move(trace);
    endResetModel();
}

void TStepModel::Clear()
{
    beginResetModel();
    isTrace_ = false;
    steps_ = BuildSteps{};
    groups_.clear();
    text_.clear();
    trace_ = LZWTrace{};
    endResetModel();
}

int TStepModel::rowCount(const QModelIndex& parent) const
{
    // A table's cells have no children, so a valid parent has no rows; columnCount answers the
    // same way.
    if (parent.isValid())
        return 0;
    if (isTrace_)
        return static_cast<int>(trace_.Rows.size());
    // One row is added for the start: four symbols joined by three merges give four rows. A single
    // symbol still gives the start row, while an empty build gives no rows.
    return steps_.Symbols.empty() ? 0 : steps_.StepCount() + 1;
}

int TStepModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    if (isTrace_)
        return kTraceColumns;
    // The two counts belong to different enums; int{} gives both branches one type.
    return steps_.Method == kMethodHuffman ? int{kHuffmanColumns} : int{kSplitColumns};
}

QVariant TStepModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The bound on section also protects the name arrays below, which are indexed without another
    // check.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columnCount())
        return {};
    if (isTrace_) {
        // QT_TR_NOOP only marks the words for translation. tr() looks them up on each call, so the
        // static array does not fix the language.
        static const char* const names[kTraceColumns] = {
            QT_TR_NOOP("№"),   QT_TR_NOOP("Позиция"),      QT_TR_NOOP("Строка"),    QT_TR_NOOP("Далее"),
            QT_TR_NOOP("Код"), QT_TR_NOOP("Бит"),          QT_TR_NOOP("Новая запись"), QT_TR_NOOP("Примечание")};
        return tr(names[section]);
    }
    if (steps_.Method == kMethodHuffman) {
        static const char* const names[kHuffmanColumns] = {QT_TR_NOOP("Шаг"), QT_TR_NOOP("Веса узлов перед шагом"),
                                                           QT_TR_NOOP("Берутся узлы (0 и 1)"), QT_TR_NOOP("Новый узел")};
        return tr(names[section]);
    }
    static const char* const names[kSplitColumns] = {QT_TR_NOOP("Шаг"), QT_TR_NOOP("Группа"), QT_TR_NOOP("Часть 0"),
                                                     QT_TR_NOOP("Часть 1"), QT_TR_NOOP("Разность сумм")};
    return tr(names[section]);
}

QVariant TStepModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    if (role == Qt::DisplayRole)
        return isTrace_ ? TraceCell(index.row(), index.column()) : BuildCell(index.row(), index.column());
    // The column plays no part here: every cell of a row gives the same sentence as its tooltip.
    if (role == Qt::ToolTipRole)
        return Explanation(index.row());
    return {};
}

// Makes one cell of a prefix build. The row must already be checked, as the records are indexed
// directly. BuildExplanation also calls it, so a change in how a group is written shows in the
// sentences as well.
QString TStepModel::BuildCell(int row, int column) const
{
    if (column == kStepColumn)
        return row == 0 ? tr("начало") : Number(row);
    // decltype(auto) keeps the result a reference; plain auto would copy a whole merge record or
    // name list for each cell.
    const auto at = [](const auto& v, std::int64_t i) -> decltype(auto) { return v[static_cast<std::size_t>(i)]; };
    if (steps_.Method == kMethodHuffman) {
        if (row == 0)
            return column == kHuffmanList ? Weights(steps_.Counts, false) : QString();
        // Row 0 has no merge, so row k reads record k - 1.
        const HuffmanMerge& merge = at(steps_.Merges, row - 1);
        const QStringList& before = at(groups_, row - 1);
        const auto n = static_cast<qsizetype>(merge.Weights.size());
        switch (column) {
        case kHuffmanList:
            return Weights(merge.Weights, true);
        case kHuffmanTaken:
            // All the values go into one arg() call, which fills the places in a single pass. With
            // chained calls, a percent sign among the shown bytes could be taken for a place
            // marker. The places are counted from 1: in a list of four the nodes taken are 3 and
            // 4.
            return tr("%1 (%2) и %3 (%4), места %5 и %6")
                .arg(Number(merge.Weights[static_cast<std::size_t>(n - 2)]), before[n - 2],
                     Number(merge.Weights[static_cast<std::size_t>(n - 1)]), before[n - 1], Number(n - 1), Number(n));
        default:
            // The name comes from the list after the merge, since MovedTo is an index into that
            // one.
            return tr("%1 (%2) → место %3")
                .arg(Number(merge.NewWeight), at(groups_, row)[merge.MovedTo], Number(merge.MovedTo + 1));
        }
    }
    // Shannon-Fano: a group of positions lo..hi and its sum.
    const auto group = [&](std::int32_t lo, std::int32_t hi) {
        QString symbols;
        std::int64_t sum = 0;
        for (std::int32_t i = lo; i <= hi; ++i) {
            // Split records count positions from steps_.First, the vectors from 0. With First
            // equal to 1, the group 2..3 reads elements 1 and 2. Both ends of a group are
            // included.
            symbols += ShownByte(at(steps_.Symbols, i - steps_.First));
            sum += at(steps_.Counts, i - steps_.First);
        }
        return symbols + QStringLiteral(" (") + Number(sum) + QLatin1Char(')');
    };
    const auto last = static_cast<std::int32_t>(steps_.Symbols.size()) - 1 + steps_.First;
    if (row == 0)
        return column == kSplitGroup ? group(steps_.First, last) : QString();
    const ShannonFanoSplit& split = at(steps_.Splits, row - 1);
    switch (column) {
    case kSplitGroup:
        return group(split.Lo, split.Hi);
    case kSplitLeft:
        // K is the last position of the left part, so the right part begins at K + 1.
        return group(split.Lo, split.K);
    case kSplitRight:
        return group(split.K + 1, split.Hi);
    default:
        return QStringLiteral("|%1 − %2| = %3").arg(Number(split.LeftSum), Number(split.RightSum), Number(split.Difference()));
    }
}

QString TStepModel::TraceCell(int row, int column) const
{
    const LZWTraceRow& r = trace_.Rows[static_cast<std::size_t>(row)];
    const bool reset = r.IsReset();
    switch (column) {
    case kTraceNumber:
        return Number(row + 1);
    case kTracePosition:
        return reset ? QString() : Number(std::int64_t{r.Position} + 1);
    case kTraceString:
        return reset ? QString() : ShownBytes(LZWTrace::StringOf(text_, r));
    case kTraceNext: {
        // A negative result means that the text has ended. It has to be tested before the cast,
        // which would turn -1 into the ordinary byte 255.
        const int next = LZWTrace::NextByteOf(text_, r);
        return reset ? QString() : next < 0 ? QStringLiteral("—") : ShownByte(static_cast<std::uint8_t>(next));
    }
    case kTraceCode:
        return Binary(r) + QStringLiteral(" = ") + Number(r.Code);
    case kTraceWidth:
        return Number(r.Width);
    case kTraceEntry:
        return r.HasEntry() ? Number(r.Entry) + QStringLiteral(": ") + ShownBytes(LZWTrace::EntryOf(text_, r)) : QString();
    // Only the note column gets past the switch; its text is put together below from up to two
    // parts.
    default:
        break;
    }
    QString note;
    // The deleted entries run from the end of the alphabet to the last one: sizes 4 and 8 give
    // "4–7". A row that adds no entry is explained by its place: the last row has met the end of
    // the text, an earlier one a full dictionary.
    if (reset)
        note = tr("сброс: удалены %1–%2").arg(Number(trace_.AlphabetSize), Number(trace_.FullSize - 1));
    else if (!r.HasEntry())
        note = static_cast<std::size_t>(row) + 1 == trace_.Rows.size() ? tr("конец текста") : tr("словарь полон");
    // Widening is independent of the reasons above, so it may stand alone or follow one of them
    // after a semicolon. A row of width 9 announces codes of 10 bits.
    if (r.Widens()) {
        if (!note.isEmpty())
            note += QStringLiteral("; ");
        note += tr("дальше коды по %1").arg(Bits(r.Width + 1));
    }
    return note;
}

// Has its own range check because it is public and may be called with a row that did not come
// through data(), such as -1.
QString TStepModel::Explanation(int row) const
{
    if (row < 0 || row >= rowCount())
        return {};
    return isTrace_ ? TraceExplanation(row) : BuildExplanation(row);
}

QString TStepModel::BuildExplanation(int row) const
{
    const int steps = steps_.StepCount();
    const bool huffman = steps_.Method == kMethodHuffman;
    if (row == 0) {
        QString start = huffman ? tr("Начало: %1, веса %2. Листья стоят по убыванию веса, листья с равным весом — "
                                     "по возрастанию кода символа.")
                                      .arg(Counted(kLeaves, static_cast<std::int64_t>(steps_.Symbols.size())),
                                           Weights(steps_.Counts, false))
                                : tr("Начало: одна группа из всех символов, %1. Символы стоят по убыванию числа "
                                     "повторений, символы с равным числом — по возрастанию кода.")
                                      .arg(BuildCell(0, kSplitGroup));
        // With no steps the rule for choosing nodes or boundaries would describe nothing, so the
        // sentence ends here.
        if (steps == 0)
            return start + tr(" Символ один: его код — 0, шагов нет.");
        start += huffman ? tr(" На каждом шаге объединяются два последних узла списка; из узлов с равным весом "
                              "берутся последние, а новый узел встаёт после всех узлов, которые тяжелее его или весят "
                              "столько же.")
                         : tr(" Каждая группа делится на две части подряд с наименьшей разностью сумм; если две "
                              "границы дают одну разность, берётся первая.");
        return start + tr(" Всего %1.").arg(Counted(kSteps, steps));
    }
    // Chained arg() calls do no harm here, as both values are numbers and cannot contain a place
    // marker.
    const QString head = tr("Шаг %1 из %2: ").arg(row).arg(steps);
    if (huffman) {
        const HuffmanMerge& merge = steps_.Merges[static_cast<std::size_t>(row - 1)];
        const QStringList& before = groups_[static_cast<std::size_t>(row - 1)];
        const std::size_t n = merge.Weights.size();
        QString text = head + tr("объединяются два последних узла списка: %1 с весом %2 получает бит 0, "
                                 "%3 с весом %4 — бит 1.")
                                  .arg(Named(before[static_cast<qsizetype>(n - 2)]), Number(merge.Weights[n - 2]),
                                       Named(before[static_cast<qsizetype>(n - 1)]), Number(merge.Weights[n - 1]));
        // The tie that decides which nodes are taken: an equal one earlier in the list waits.
        if (n >= 3 && merge.Weights[n - 3] == merge.Weights[n - 2])
            text += tr(" Узел %1 тоже весит %2, но стоит в списке раньше: из узлов с равным весом берутся "
                       "последние.")
                        .arg(Named(before[static_cast<qsizetype>(n - 3)]), Number(merge.Weights[n - 3]));
        // Two nodes before the merge leave one after it, the root. There is then no place in the
        // list to speak of, so the next sentence is skipped.
        if (n == 2)
            return text + tr(" Получается корень дерева с весом %1.").arg(Number(merge.NewWeight));
        const QStringList& after = groups_[static_cast<std::size_t>(row)];
        text += tr(" Новый узел %1 с весом %2 встаёт на место %3 — после всех узлов, которые тяжелее его или "
                       "весят столько же.")
                    .arg(Named(after[merge.MovedTo]), Number(merge.NewWeight), Number(merge.MovedTo + 1));
        return text;
    }
    const ShannonFanoSplit& split = steps_.Splits[static_cast<std::size_t>(row - 1)];
    QString text = head + tr("группа %1 делится на %2 и %3: разность сумм %4 — наименьшая.")
                              .arg(BuildCell(row, kSplitGroup), BuildCell(row, kSplitLeft), BuildCell(row, kSplitRight),
                                   Number(split.Difference()));
    // The tie: the next boundary gives the same difference (only the next one can, as the
    // difference of the sums grows by every symbol moved across).
    if (split.K + 1 < split.Hi) {
        // Tries the boundary one symbol further on. Counts 2, 2, 2 split after the first give sums
        // 2 and 4; moving the next 2 across gives 4 and 2, the same difference of 2, and the tie
        // is mentioned. The condition above keeps at least one symbol in the right part.
        const std::int64_t moved = steps_.Counts[static_cast<std::size_t>(split.K + 1 - steps_.First)];
        const std::int64_t left = split.LeftSum + moved;
        const std::int64_t right = split.RightSum - moved;
        if ((left > right ? left - right : right - left) == split.Difference())
            text += tr(" Граница после %1 даёт ту же разность %2; из двух границ берётся первая.")
                        .arg(ShownByte(steps_.Symbols[static_cast<std::size_t>(split.K + 1 - steps_.First)]),
                             Number(split.Difference()));
    }
    return text;
}

// Tells one code as a sentence with three openings: a reset, a string that runs to the end of the
// text, or a string followed by another byte. The remark on wider codes can follow any of them.
QString TStepModel::TraceExplanation(int row) const
{
    const LZWTraceRow& r = trace_.Rows[static_cast<std::size_t>(row)];
    QString text = tr("Код %1 из %2: ").arg(row + 1).arg(trace_.Rows.size());
    const QString code = QStringLiteral("%1 (%2)").arg(Binary(r), Bits(r.Width));
    // A reset row carries an entry of its own, the one added to the restarted dictionary, so Entry
    // is read here without asking HasEntry().
    if (r.IsReset()) {
        text += tr("словарь полон (%1) — пишется код сброса %2; записи %3–%4 удаляются, и в словарь, "
                   "снова начатый с алфавита, добавляется запись %5 %6.")
                    .arg(Counted(kEntries, trace_.FullSize), code, Number(trace_.AlphabetSize), Number(trace_.FullSize - 1),
                         Number(r.Entry), Quoted(LZWTrace::EntryOf(text_, r)));
    } else {
        const int next = LZWTrace::NextByteOf(text_, r);
        const QString found = Quoted(LZWTrace::StringOf(text_, r));
        if (next < 0) {
            text += tr("строка %1 с позиции %2 доходит до конца текста — пишется её код %3.")
                        .arg(found, Number(std::int64_t{r.Position} + 1), code);
        } else {
            // The following byte is taken from text_ again as a view of length 1, because Quoted
            // wants a string. Position + Length lies inside the text here, since next is not
            // negative.
            text += tr("самая длинная известная строка с позиции %1 — %2, за ней %3; пишется её код %4")
                        .arg(Number(std::int64_t{r.Position} + 1), found,
                             Quoted(std::string_view(reinterpret_cast<const char*>(text_.data()) + r.Position + r.Length, 1)),
                             code);
            // The sentence has been left open after the code; each branch must bring its own
            // ending and full stop.
            if (r.HasEntry())
                text += tr(", в словарь добавляется запись %1 %2.")
                            .arg(Number(r.Entry), Quoted(LZWTrace::EntryOf(text_, r)));
            else
                text += tr("; словарь полон — следом код сброса.");
        }
    }
    if (r.Widens())
        text += tr(" Записей стало больше, чем умещается в %1: дальше коды по %2.").arg(Bits(r.Width), Bits(r.Width + 1));
    return text;
}
