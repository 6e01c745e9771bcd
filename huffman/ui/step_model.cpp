#include "huffman/ui/step_model.h"

#include "common/text/cp1251.h"
#include "huffman/core/bits.h"
#include "huffman/core/prefix_state.h"

#include <QCoreApplication>

#include <utility>

namespace {

QString Number(std::int64_t n)
{
    return QString::number(n);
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

QString Weights(const std::vector<std::int64_t>& weights, bool markLastTwo)
{
    QString text;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        if (i != 0)
            text += QLatin1Char(' ');
        const bool taken = markLastTwo && i + 2 >= weights.size();
        if (taken && i + 2 == weights.size())
            text += QLatin1Char('[');
        text += Number(weights[i]);
        if (taken && i + 1 == weights.size())
            text += QLatin1Char(']');
    }
    return text;
}

enum BuildColumn { kStepColumn, kHuffmanList, kHuffmanTaken, kHuffmanNew, kHuffmanColumns };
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

QString ShownByte(std::uint8_t b)
{
    if (b == ' ')
        return QStringLiteral("\u2423");
    const QChar c = Cp1251ToChar(b);
    // Control bytes by number: the fixed-pitch fonts at hand have no control pictures.
    if (b < 32 || !c.isPrint())
        return QStringLiteral("\u2039") + QString::number(b) + QStringLiteral("\u203A");
    return QString(c);
}

QString ShownBytes(std::string_view bytes)
{
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (const char c : bytes)
        text += ShownByte(static_cast<std::uint8_t>(c));
    return text;
}

TStepModel::TStepModel(QObject* parent) : QAbstractTableModel(parent) {}

void TStepModel::ShowBuild(BuildSteps steps)
{
    beginResetModel();
    isTrace_ = false;
    steps_ = std::move(steps);
    text_.clear();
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
            QString joined = list[list.size() - 2] + list.back();
            list.pop_back();
            list.pop_back();
            list.insert(merge.MovedTo, std::move(joined));
            groups_.push_back(list);
        }
    }
    endResetModel();
}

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
    if (parent.isValid())
        return 0;
    if (isTrace_)
        return static_cast<int>(trace_.Rows.size());
    return steps_.Symbols.empty() ? 0 : steps_.StepCount() + 1;
}

int TStepModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    if (isTrace_)
        return kTraceColumns;
    return steps_.Method == kMethodHuffman ? int{kHuffmanColumns} : int{kSplitColumns};
}

QVariant TStepModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columnCount())
        return {};
    if (isTrace_) {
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
    if (role == Qt::ToolTipRole)
        return Explanation(index.row());
    return {};
}

QString TStepModel::BuildCell(int row, int column) const
{
    if (column == kStepColumn)
        return row == 0 ? tr("начало") : Number(row);
    const auto at = [](const auto& v, std::int64_t i) -> decltype(auto) { return v[static_cast<std::size_t>(i)]; };
    if (steps_.Method == kMethodHuffman) {
        if (row == 0)
            return column == kHuffmanList ? Weights(steps_.Counts, false) : QString();
        const HuffmanMerge& merge = at(steps_.Merges, row - 1);
        const QStringList& before = at(groups_, row - 1);
        const auto n = static_cast<qsizetype>(merge.Weights.size());
        switch (column) {
        case kHuffmanList:
            return Weights(merge.Weights, true);
        case kHuffmanTaken:
            return tr("%1 (%2) и %3 (%4), места %5 и %6")
                .arg(Number(merge.Weights[static_cast<std::size_t>(n - 2)]), before[n - 2],
                     Number(merge.Weights[static_cast<std::size_t>(n - 1)]), before[n - 1], Number(n - 1), Number(n));
        default:
            return tr("%1 (%2) → место %3")
                .arg(Number(merge.NewWeight), at(groups_, row)[merge.MovedTo], Number(merge.MovedTo + 1));
        }
    }
    // Shannon-Fano: a group of positions lo..hi and its sum.
    const auto group = [&](std::int32_t lo, std::int32_t hi) {
        QString symbols;
        std::int64_t sum = 0;
        for (std::int32_t i = lo; i <= hi; ++i) {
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
        const int next = LZWTrace::NextByteOf(text_, r);
        return reset ? QString() : next < 0 ? QStringLiteral("—") : ShownByte(static_cast<std::uint8_t>(next));
    }
    case kTraceCode:
        return Binary(r) + QStringLiteral(" = ") + Number(r.Code);
    case kTraceWidth:
        return Number(r.Width);
    case kTraceEntry:
        return r.HasEntry() ? Number(r.Entry) + QStringLiteral(": ") + ShownBytes(LZWTrace::EntryOf(text_, r)) : QString();
    default:
        break;
    }
    QString note;
    if (reset)
        note = tr("сброс: удалены %1–%2").arg(Number(trace_.AlphabetSize), Number(trace_.FullSize - 1));
    else if (!r.HasEntry())
        note = static_cast<std::size_t>(row) + 1 == trace_.Rows.size() ? tr("конец текста") : tr("словарь полон");
    if (r.Widens()) {
        if (!note.isEmpty())
            note += QStringLiteral("; ");
        note += tr("дальше коды по %n бит", nullptr, r.Width + 1);
    }
    return note;
}

QString TStepModel::Explanation(int row) const
{
    if (row < 0 || row >= rowCount())
        return {};
    return isTrace_ ? TraceExplanation(row) : BuildExplanation(row);
}

QString TStepModel::BuildExplanation(int row) const
{
    const int steps = steps_.StepCount();
    if (row == 0) {
        const auto leaves = static_cast<qsizetype>(steps_.Symbols.size());
        QString start = steps_.Method == kMethodHuffman
                            ? tr("Начало: листьев %n, веса %1.", nullptr, static_cast<int>(leaves))
                                  .arg(Weights(steps_.Counts, false))
                            : tr("Начало: одна группа из всех символов, %1.").arg(BuildCell(0, kSplitGroup));
        if (steps == 0)
            return start + tr(" Символ один: его код — 0, шагов нет.");
        return start + tr(" Шагов: %1.").arg(steps);
    }
    const QString head = tr("Шаг %1 из %2: ").arg(row).arg(steps);
    if (steps_.Method == kMethodHuffman) {
        const HuffmanMerge& merge = steps_.Merges[static_cast<std::size_t>(row - 1)];
        const std::size_t n = merge.Weights.size();
        return head + tr("объединяются два последних узла, с весами %1 и %2 → новый узел %3 встает на место %4.")
                          .arg(Number(merge.Weights[n - 2]), Number(merge.Weights[n - 1]), Number(merge.NewWeight),
                               Number(merge.MovedTo + 1));
    }
    const ShannonFanoSplit& split = steps_.Splits[static_cast<std::size_t>(row - 1)];
    return head + tr("группа %1 делится на %2 и %3: разность сумм %4 — наименьшая.")
                      .arg(BuildCell(row, kSplitGroup), BuildCell(row, kSplitLeft), BuildCell(row, kSplitRight),
                           Number(split.Difference()));
}

QString TStepModel::TraceExplanation(int row) const
{
    const LZWTraceRow& r = trace_.Rows[static_cast<std::size_t>(row)];
    QString text = tr("Код %1 из %2: ").arg(row + 1).arg(trace_.Rows.size());
    const QString code = tr("%1 (%n бит)", nullptr, r.Width).arg(Binary(r));
    if (r.IsReset()) {
        text += tr("словарь полон (%1 записей) — пишется код сброса %2; записи %3–%4 удаляются, и в словарь, "
                   "снова начатый с алфавита, добавляется запись %5 %6.")
                    .arg(Number(trace_.FullSize), code, Number(trace_.AlphabetSize), Number(trace_.FullSize - 1),
                         Number(r.Entry), Quoted(LZWTrace::EntryOf(text_, r)));
    } else {
        const int next = LZWTrace::NextByteOf(text_, r);
        const QString found = Quoted(LZWTrace::StringOf(text_, r));
        if (next < 0) {
            text += tr("строка %1 с позиции %2 доходит до конца текста — пишется ее код %3.")
                        .arg(found, Number(std::int64_t{r.Position} + 1), code);
        } else {
            text += tr("самая длинная известная строка с позиции %1 — %2, за ней %3; пишется ее код %4")
                        .arg(Number(std::int64_t{r.Position} + 1), found,
                             Quoted(std::string_view(reinterpret_cast<const char*>(text_.data()) + r.Position + r.Length, 1)),
                             code);
            if (r.HasEntry())
                text += tr(", в словарь добавляется запись %1 %2.")
                            .arg(Number(r.Entry), Quoted(LZWTrace::EntryOf(text_, r)));
            else
                text += tr("; словарь полон — следом код сброса.");
        }
    }
    if (r.Widens())
        text += tr(" Записей стало больше, чем умещается в %1 бит: дальше коды по %n бит.", nullptr, r.Width + 1)
                    .arg(r.Width);
    return text;
}
