/*
 * Packs one text by the method of each table row and shows the sizes as a table, a chart and a
 * line on the entropy limit. ShowText only stores the text and marks a row; the packing is done in
 * Compute, at once if the window is visible and otherwise when it is next shown. stale_ says that
 * a text is waiting, and computedText_ lets an unchanged text pass without being packed again.
 * After new figures, and at a change of zoom, FitLeastSize works out the smallest window that
 * still shows everything.
 */
#include "compare_form.h"

#include "common/core/core_error.h"
#include "common/core/plural.h"
#include "common/text/ratio.h"
#include "common/ui/svg_icon.h"
#include "common/ui/zoom.h"
#include "huffman/core/analysis.h"
#include "huffman/core/prefix_codes.h"
#include "huffman/core/text_pack.h"
#include "huffman/ui/compare_chart.h"
#include "rle/core/rle_coder.h"

#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace {

// One method's figures, as its presentation writes them.
struct MethodFigures {
    // For RLE this is the whole packed size, and ServiceBits stays 0.
    std::int64_t DataBits = 0;
    std::int64_t ServiceBits = 0;
    QStringList Labels;
    QString Error;  // set when the method failed on the text; the other fields are unset
};

// Translated where shown (TCompareForm::tr).
const std::array<const char*, TCompareForm::kRowCount> kRowNames = {
    "RLE*",
    QT_TRANSLATE_NOOP("TCompareForm", "Хаффмана"),
    QT_TRANSLATE_NOOP("TCompareForm", "Шеннона-Фано"),
    QT_TRANSLATE_NOOP("TCompareForm", "LZW, растущие коды"),
    QT_TRANSLATE_NOOP("TCompareForm", "LZW, коды одной длины"),
    QT_TRANSLATE_NOOP("TCompareForm", "LZW, 256 символов, растущие коды"),
};

// Indexed by the kColumn constants, so the order here must follow them. The line breaks make
// two-line headers, which keeps columns sized to their contents narrow.
const std::array<const char*, TCompareForm::kColumnCount> kColumnNames = {
    QT_TRANSLATE_NOOP("TCompareForm", "Метод"),
    QT_TRANSLATE_NOOP("TCompareForm", "Данные,\nбит"),
    QT_TRANSLATE_NOOP("TCompareForm", "Служебная\nчасть, бит"),
    QT_TRANSLATE_NOOP("TCompareForm", "Всего,\nбит"),
    QT_TRANSLATE_NOOP("TCompareForm", "Коэффициент\nсжатия"),
    QT_TRANSLATE_NOOP("TCompareForm", "С учётом\nслужебной части"),
    QT_TRANSLATE_NOOP("TCompareForm", "Бит\nна символ"),
};

// The height a word-wrapped label needs for its text at width (its margins and frame included).
int WrappedHeight(const QLabel* label, const QString& text, int width)
{
    // The wrapping width is what remains inside margin and frame, and the same amount is added
    // back to the height. With a margin of 20 and no frame, a width of 600 wraps at 560, and 48 px
    // of lines give 88. The rectangle's huge height leaves the number of lines free.
    const int chrome = 2 * label->margin() + 2 * label->frameWidth();
    const QRect lines = label->fontMetrics().boundingRect(QRect(0, 0, std::max(1, width - chrome), 1 << 20),
                                                          Qt::TextWordWrap | label->alignment(), text);
    return lines.height() + chrome;
}

QStringList Utf8Lines(std::span<const std::string> lines)
{
    QStringList list;
    for (const std::string& line : lines)
        list << QString::fromStdString(line);
    return list;
}

} // namespace

// Qt::Window makes this a window of its own even when it has a parent. The message is added to
// Pages first and the table page second; Compute selects the latter by its index, 1, so that order
// must stay.
TCompareForm::TCompareForm(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("CompareForm"));
    setWindowTitle(tr("Сравнение методов"));
    setWindowIcon(SvgIcon(QStringLiteral(":/icons/compare.svg")));
    resize(820, 560);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Pages = new QStackedWidget(this);
    Pages->setObjectName(QStringLiteral("Pages"));
    layout->addWidget(Pages);

    MessageLabel = new QLabel(Pages);
    MessageLabel->setObjectName(QStringLiteral("MessageLabel"));
    MessageLabel->setTextFormat(Qt::PlainText);
    MessageLabel->setAlignment(Qt::AlignCenter);
    MessageLabel->setWordWrap(true);
    MessageLabel->setMargin(20);
    MessageLabel->setText(tr("Сравнивать пока нечего: наберите текст в главном окне и упакуйте его (F4)."));
    Pages->addWidget(MessageLabel);

    auto* page = new QWidget(Pages);
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(8, 8, 8, 8);
    CaptionLabel = new QLabel(page);
    CaptionLabel->setObjectName(QStringLiteral("CaptionLabel"));
    CaptionLabel->setTextFormat(Qt::PlainText);
    pageLayout->addWidget(CaptionLabel);

    Table = new QTableWidget(kRowCount, kColumnCount, page);
    Table->setObjectName(QStringLiteral("Table"));
    Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Table->setSelectionMode(QAbstractItemView::NoSelection);
    Table->verticalHeader()->hide();
    Table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (int column = 0; column < kColumnCount; ++column)
        Table->setHorizontalHeaderItem(column, new QTableWidgetItem(tr(kColumnNames[column])));
    // Every cell gets its item here, once. MarkPackedRow, Compute and Cell use the items without a
    // null check, so none may be left out or taken away later.
    for (int row = 0; row < kRowCount; ++row) {
        for (int column = 0; column < kColumnCount; ++column) {
            auto* item = new QTableWidgetItem;
            item->setTextAlignment(column == kColumnMethod ? Qt::AlignLeft | Qt::AlignVCenter
                                                           : Qt::AlignRight | Qt::AlignVCenter);
            Table->setItem(row, column, item);
        }
        Table->item(row, kColumnMethod)->setText(tr(kRowNames[row]));
    }
    Table->setFocusPolicy(Qt::NoFocus);
    Table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // This must come after the call for all sections, which would otherwise overwrite the
    // stretching of the method column.
    Table->horizontalHeader()->setSectionResizeMode(kColumnMethod, QHeaderView::Stretch);
    Table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    pageLayout->addWidget(Table);

    EntropyLabel = new QLabel(page);
    EntropyLabel->setObjectName(QStringLiteral("EntropyLabel"));
    EntropyLabel->setTextFormat(Qt::PlainText);
    // A long line, longer still in translation: it wraps rather than being cut off.
    EntropyLabel->setWordWrap(true);
    pageLayout->addWidget(EntropyLabel);
    FootnoteLabel = new QLabel(page);
    FootnoteLabel->setObjectName(QStringLiteral("FootnoteLabel"));
    FootnoteLabel->setTextFormat(Qt::PlainText);
    FootnoteLabel->setWordWrap(true);
    FootnoteLabel->setText(tr(
        "* RLE — так, как упаковывает программа rle, но без заголовка файла .rle (подписи «RLE1.0» "
        "и имени файла); служебной части у RLE нет. Служебная часть у методов Хаффмана и Шеннона-Фано — "
        "упакованное дерево кодов, у LZW — таблица символов текста (по 8 битов на символ; с 256 символами "
        "она не нужна). Коэффициент сжатия показывает, во сколько раз текст без сжатия (8 битов на символ) "
        "длиннее упакованного."));
    pageLayout->addWidget(FootnoteLabel);
    Chart = new TCompareChart(page);
    pageLayout->addWidget(Chart, 1);
    Pages->addWidget(page);
    Pages->setCurrentWidget(MessageLabel);
    // As designed: the zoom scales it from there.
    FitLeastSize(1);
    Zoom::Instance().AddWindow(this, [this](double) { FitLeastSize(Zoom::Instance().factor()); });
}

// Serves both the line shown and the longest line that FitLeastSize measures, so the height
// reserved follows the real wording. Both numbers go in by one arg call, so neither is searched
// for place markers.
QString TCompareForm::EntropyText(double entropy, double limitBits) const
{
    // A number with decimals takes the noun's genitive singular: "2,04 бита".
    return tr("Теоретический предел (энтропия текста): %1 бита на символ, на весь текст "
              "%2 бита (энтропия × длина текста).")
        .arg(TwoDecimalsText(entropy), TwoDecimalsText(limitBits));
}

// The steps depend on each other: row height gives the table's height, the columns and the caption
// give the width, the width decides how the labels wrap, and only then can the page's least size
// be summed. A font of 15 px gives rows of 21 px at factor 1 and, if it grows to 22 px, of 31 px
// at 1.5.
void TCompareForm::FitLeastSize(double factor)
{
    // Every row in sight at the current font, no scrolling.
    Table->verticalHeader()->setDefaultSectionSize(Table->fontMetrics().height() + static_cast<int>(std::lround(6 * factor)));
    Table->setFixedHeight(Table->horizontalHeader()->sizeHint().height() +
                          kRowCount * Table->verticalHeader()->defaultSectionSize() + 2 * Table->frameWidth());
    // The columns as wide as their headers and figures: narrower, the table would scroll and
    // its scroll bar would hide the last row.
    int tableWidth = 2 * Table->frameWidth();
    // QTableView makes sizeHintForColumn protected, while in the base class it is public, hence
    // the call through a base pointer.
    const QAbstractItemView* view = Table;
    for (int column = 0; column < kColumnCount; ++column)
        tableWidth += std::max(Table->horizontalHeader()->sectionSizeHint(column), view->sizeHintForColumn(column));
    QLayout* pageLayout = Table->parentWidget()->layout();
    const QMargins margins = pageLayout->contentsMargins();
    // The caption does not wrap, so its full length counts towards the width; the labels that wrap
    // are fitted to the result.
    const int width = std::max(tableWidth + margins.left() + margins.right(), CaptionLabel->sizeHint().width());
    const int textWidth = width - margins.left() - margins.right();
    // The longest entropy line: 8 bits a symbol over the longest text there can be.
    const double longest = std::numeric_limits<std::int32_t>::max();
    // That is 8 * 2147483647 = 17179869176 bits. Measuring this fixed case, not the current text,
    // keeps the reserved height from changing with each text.
    EntropyLabel->setMinimumHeight(WrappedHeight(EntropyLabel, EntropyText(8, 8 * longest), textWidth));
    FootnoteLabel->setMinimumHeight(WrappedHeight(FootnoteLabel, FootnoteLabel->text(), textWidth));
    // The message is a page by itself, outside the table page's margins, so it wraps at the full
    // width.
    MessageLabel->setMinimumHeight(WrappedHeight(MessageLabel, MessageLabel->text(), width));
    CaptionLabel->setMinimumHeight(CaptionLabel->fontMetrics().height());
    // Every bar there can be: the text without compression, each row's method, the limit.
    Chart->setScale(factor);
    Chart->setMinimumHeight(Chart->heightFor(kRowCount + 2));
    // Summed here: the layouts above the page learn of the new least heights only when they
    // next come to lay out.
    const QMargins outer = layout()->contentsMargins();
    // The two pages share one area, so the larger of their needs counts in each direction.
    const QSize pageLeast = QSize(width, MessageLabel->minimumHeight()).expandedTo(pageLayout->totalMinimumSize());
    setMinimumSize(pageLeast + QSize(outer.left() + outer.right(), outer.top() + outer.bottom()));
}

// A method that is neither Huffman nor Shannon-Fano is taken as LZW; for those two the options are
// ignored. LZW with 256 symbols and codes of one width has no row and gives -1.
int TCompareForm::RowOf(int method, bool varLength, bool sym256)
{
    if (method == kMethodHuffman)
        return kRowHuffman;
    if (method == kMethodShannonFano)
        return kRowShannonFano;
    if (sym256)
        return varLength ? kRowLZW256 : -1;
    return varLength ? kRowLZWGrowing : kRowLZWOneWidth;
}

// Goes over all cells, since the row marked before must lose its bold face. A packedRow_ of -1
// matches no row and leaves none bold.
void TCompareForm::MarkPackedRow()
{
    for (int row = 0; row < kRowCount; ++row) {
        for (int column = 0; column < kColumnCount; ++column) {
            QTableWidgetItem* item = Table->item(row, column);
            QFont face = item->font();
            face.setBold(row == packedRow_);
            item->setFont(face);
        }
    }
}

// The row is marked even when the text is the same as before, because the text may have been
// packed again by another method. The text is copied, as the computing may wait until long after
// the caller's span is gone.
void TCompareForm::ShowText(std::span<const std::uint8_t> text, int packedRow)
{
    packedRow_ = packedRow;
    MarkPackedRow();
    text_.assign(text.begin(), text.end());
    stale_ = true;
    if (isVisible())
        Compute();
}

void TCompareForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (stale_)
        Compute();
}

void TCompareForm::Compute()
{
    stale_ = false;
    // Before the first run two empty texts would compare equal; computedOnce_ keeps that from
    // passing for a finished computation.
    if (computedOnce_ && text_ == computedText_)
        return;
    computedOnce_ = true;
    computedText_ = text_;
    // Leaving here also keeps the divisions by length below from meeting zero.
    if (text_.empty()) {
        Pages->setCurrentWidget(MessageLabel);
        return;
    }
    const std::string separator = DecimalSeparator().toStdString();
    const std::int64_t length = static_cast<std::int64_t>(text_.size());
    const double sourceBits = 8 * static_cast<double>(length);
    std::array<MethodFigures, kRowCount> figures;
    double entropy = 0;

    // A CoreError stays with the method that raised it: its row shows the message and the others
    // are still computed. Other exceptions pass through.
    auto guarded = [](MethodFigures& into, const auto& compute) {
        try {
            compute();
        } catch (const CoreError& error) {
            into.Error = QString::fromStdString(error.what());
        }
    };
    // The coder works on packed in place, so it gets a copy and text_ stays whole for the methods
    // that follow.
    guarded(figures[kRowRLE], [&] {
        RleBytes packed(text_);
        RLEEncode({}, packed);
        figures[kRowRLE].DataBits = 8 * static_cast<std::int64_t>(packed.size());
    });
    for (const int row : {kRowHuffman, kRowShannonFano}) {
        // prefix_ is shared by both methods, so each must build its codes just before packing.
        // Either one supplies the entropy, so the limit is still known if the other fails.
        guarded(figures[row], [&] {
            BuildCodes(prefix_, text_, row == kRowHuffman ? kMethodHuffman : kMethodShannonFano);
            const PrefixTextPack pack = PackTextByCodes(prefix_, text_);
            figures[row].DataBits = pack.DataBits;
            figures[row].ServiceBits = pack.TreeBits;
            figures[row].Labels = Utf8Lines(PrefixPackLabels(pack, separator));
            entropy = pack.Entropy;
        });
    }
    struct LZWOptions {
        int row;
        bool varLength;
        bool sym256;
    };
    for (const LZWOptions options : {LZWOptions{kRowLZWGrowing, true, false}, LZWOptions{kRowLZWOneWidth, false, false},
                                     LZWOptions{kRowLZW256, true, true}}) {
        guarded(figures[options.row], [&] {
            const LZWTextPack pack = PackTextByLZW(lzw_, text_, options.varLength, options.sym256);
            figures[options.row].DataBits = pack.DataBits;
            // The symbol count decides, not the option: 30 symbols cost 8 * 30 = 240 bits, while
            // with 256 no table is counted.
            figures[options.row].ServiceBits = pack.SymbolCount >= 256 ? 0 : 8 * std::int64_t{pack.SymbolCount};
            figures[options.row].Labels = Utf8Lines(LZWPackLabels(pack, separator));
        });
    }

    CaptionLabel->setText(tr("Текст: %1 = %2 без сжатия.")
                              .arg(QString::fromStdString(PluralCount(length, PluralUnit::Byte)),
                                   QString::fromStdString(PluralCount(8 * length, PluralUnit::Bit))));
    // At 2.04 bits a symbol, 100 symbols have a limit of 204 bits, against 800 uncompressed.
    const double limitBits = entropy * static_cast<double>(length);
    EntropyLabel->setText(EntropyText(entropy, limitBits));

    std::vector<TCompareChart::Bar> bars;
    bars.push_back({tr("Без сжатия"), sourceBits, 0, QString::number(8 * length),
                    TCompareChart::Kind::Reference});
    for (int row = 0; row < kRowCount; ++row) {
        const MethodFigures& f = figures[static_cast<std::size_t>(row)];
        auto set = [&](int column, const QString& text) { Table->item(row, column)->setText(text); };
        // Set before the error check, so a row that fails does not keep the tooltip of an earlier
        // text. The copy under UserRole is what PresentedLabels reads back.
        Table->item(row, kColumnMethod)->setToolTip(f.Labels.join(QLatin1Char('\n')));
        Table->item(row, kColumnMethod)->setData(Qt::UserRole, f.Labels);
        if (!f.Error.isEmpty()) {
            set(kColumnDataBits, f.Error);
            // Clears the figures of an earlier text; the failed method then gets no bar either.
            for (int column = kColumnServiceBits; column < kColumnCount; ++column)
                set(column, QString());
            continue;
        }
        // For 100 symbols, 400 data bits and 100 service bits the source is 800 bits: the ratios
        // are 800 / 400 = 2 and 800 / 500 = 1.6, and a symbol takes 4 bits, the service part left
        // out.
        const std::int64_t total = f.DataBits + f.ServiceBits;
        set(kColumnDataBits, QString::number(f.DataBits));
        set(kColumnServiceBits, QString::number(f.ServiceBits));
        set(kColumnTotalBits, QString::number(total));
        set(kColumnRatio, TwoDecimalsText(sourceBits / static_cast<double>(f.DataBits)));
        set(kColumnRatioWithService, TwoDecimalsText(sourceBits / static_cast<double>(total)));
        set(kColumnBitsPerSymbol, TwoDecimalsText(static_cast<double>(f.DataBits) / static_cast<double>(length)));
        // The figure beside the bar is the total, matching the length of both parts together.
        bars.push_back({tr(kRowNames[static_cast<std::size_t>(row)]), static_cast<double>(f.DataBits),
                        static_cast<double>(f.ServiceBits), QString::number(total), TCompareChart::Kind::Method});
    }
    bars.push_back({tr("Предел по энтропии"), limitBits, 0, TwoDecimalsText(limitBits), TCompareChart::Kind::Limit});
    Chart->setBars(std::move(bars));
    Pages->setCurrentIndex(1);
    // The figures and the caption may need wider columns than the window had.
    FitLeastSize(Zoom::Instance().factor());
}

// Row and column must be within the table; outside it there is no item to read.
QString TCompareForm::Cell(int row, int column) const
{
    return Table->item(row, column)->text();
}

// Empty until Compute has stored labels for the row, and for a method that gives none, such as
// RLE.
QStringList TCompareForm::PresentedLabels(int row) const
{
    return Table->item(row, kColumnMethod)->data(Qt::UserRole).toStringList();
}

// An empty string means that the table page is in front.
QString TCompareForm::Message() const
{
    return Pages->currentWidget() == MessageLabel ? MessageLabel->text() : QString();
}
