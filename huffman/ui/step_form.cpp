/*
 * Records a run of the coder as steps and lets the user walk through them. Follow packs the text
 * again on the window's own tables, hands the recording to model_, chooses current_ and calls
 * ShowCurrent. The buttons, the slider and the table's selection lead to SetCurrentStep, which
 * limits the step and calls ShowCurrent when it has changed. ShowCurrent brings the controls in
 * line with current_ and emits the signal that fits method_, so both must be set before it runs.
 */
#include "huffman/ui/step_form.h"

#include "common/text/counted_text.h"
#include "huffman/core/build_steps.h"
#include "huffman/core/lzw_trace.h"
#include "huffman/core/prefix_codes.h"
#include "huffman/core/text_pack.h"
#include "huffman/ui/step_model.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

// Kept untranslated, since static initialisation comes before a translator is installed; the
// constructor passes it through tr().
const QString TStepForm::kCaption = QString::fromUtf8(QT_TRANSLATE_NOOP("TStepForm", "Шаг за шагом"));

namespace {

QPushButton* NavigationButton(QWidget* parent, const char* name, const QString& caption, const QString& tip)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(tip);
    button->setAutoDefault(false);
    return button;
}

// The counts of the title, in the forms that agree with them.
const CountForms kCodes = {QT_TRANSLATE_N_NOOP("TStepForm", "%1 код"), QT_TRANSLATE_N_NOOP("TStepForm", "%1 кода"),
                           QT_TRANSLATE_N_NOOP("TStepForm", "%1 кодов")};
// After «из» the noun stands in the genitive, so 2 and 5 share one form and the last two entries
// are equal.
const CountForms kAlphabet = {QT_TRANSLATE_N_NOOP("TStepForm", "алфавит из %1 символа текста"),
                              QT_TRANSLATE_N_NOOP("TStepForm", "алфавит из %1 символов текста"),
                              QT_TRANSLATE_N_NOOP("TStepForm", "алфавит из %1 символов текста")};
const CountForms kMerges = {QT_TRANSLATE_N_NOOP("TStepForm", "%1 объединение узлов"),
                            QT_TRANSLATE_N_NOOP("TStepForm", "%1 объединения узлов"),
                            QT_TRANSLATE_N_NOOP("TStepForm", "%1 объединений узлов")};
const CountForms kSplits = {QT_TRANSLATE_N_NOOP("TStepForm", "%1 деление на части"),
                            QT_TRANSLATE_N_NOOP("TStepForm", "%1 деления на части"),
                            QT_TRANSLATE_N_NOOP("TStepForm", "%1 делений на части")};

QString Counted(const CountForms& forms, std::int64_t n)
{
    return CountedText("TStepForm", forms, n);
}

} // namespace

// Qt::Window makes this a top-level window even with a parent, which still owns and deletes it.
TStepForm::TStepForm(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("StepForm"));
    setWindowTitle(tr(kCaption.toUtf8().constData()));
    resize(780, 480);

    model_ = new TStepModel(this);

    TitleLabel = new QLabel(this);
    TitleLabel->setObjectName(QStringLiteral("TitleLabel"));

    StepsView = new QTableView(this);
    StepsView->setObjectName(QStringLiteral("StepsView"));
    StepsView->setModel(model_);
    // Set before the row height below is measured; Follow measures the column widths by this font
    // too.
    StepsView->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    StepsView->setSelectionBehavior(QAbstractItemView::SelectRows);
    StepsView->setSelectionMode(QAbstractItemView::SingleSelection);
    StepsView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StepsView->setWordWrap(false);
    StepsView->setAlternatingRowColors(true);
    // Half a million rows of the LZW trace of a megabyte: every row as high as the others,
    // so that the view never measures a row.
    QHeaderView* rows = StepsView->verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(StepsView->fontMetrics().height() + 4);
    StepsView->horizontalHeader()->setStretchLastSection(true);
    StepsView->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);

    FirstBtn = NavigationButton(this, "FirstBtn", tr("« Первый"), tr("К первому шагу"));
    PrevBtn = NavigationButton(this, "PrevBtn", tr("‹ Назад"), tr("К предыдущему шагу"));
    NextBtn = NavigationButton(this, "NextBtn", tr("Вперёд ›"), tr("К следующему шагу"));
    LastBtn = NavigationButton(this, "LastBtn", tr("Последний »"), tr("К последнему шагу"));
    StepSlider = new QSlider(Qt::Horizontal, this);
    StepSlider->setObjectName(QStringLiteral("StepSlider"));
    StepSlider->setToolTip(tr("Шаги по порядку"));

    ExplainLabel = new QLabel(this);
    ExplainLabel->setObjectName(QStringLiteral("ExplainLabel"));
    ExplainLabel->setWordWrap(true);
    ExplainLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Room for three lines, so that moving between shorter and longer explanations up to that
    // length doesn't resize the table.
    ExplainLabel->setMinimumHeight(3 * ExplainLabel->fontMetrics().lineSpacing());
    ExplainLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto* navigation = new QHBoxLayout;
    navigation->addWidget(FirstBtn);
    navigation->addWidget(PrevBtn);
    navigation->addWidget(StepSlider, 1);
    navigation->addWidget(NextBtn);
    navigation->addWidget(LastBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(TitleLabel);
    layout->addWidget(StepsView, 1);
    layout->addLayout(navigation);
    layout->addWidget(ExplainLabel);

    connect(FirstBtn, &QPushButton::clicked, this, [this] { SetCurrentStep(0); });
    // Stepping past either end needs no check here: SetCurrentStep limits the number.
    connect(PrevBtn, &QPushButton::clicked, this, [this] { SetCurrentStep(current_ - 1); });
    connect(NextBtn, &QPushButton::clicked, this, [this] { SetCurrentStep(current_ + 1); });
    connect(LastBtn, &QPushButton::clicked, this, [this] { SetCurrentStep(StepCount() - 1); });
    connect(StepSlider, &QSlider::valueChanged, this, &TStepForm::SetCurrentStep);
    // setModel() gives the view its selection model, so this connection has to come after it. An
    // invalid index has row -1, which SetCurrentStep would turn into the first step; the check
    // keeps the current step instead.
    connect(StepsView->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& index) {
                if (index.isValid())
                    SetCurrentStep(index.row());
            });

    // Shows the empty state at once: current_ is still -1, so no step is selected and the labels
    // ask for a text.
    model_->Clear();
    ShowCurrent();
}

TStepForm::~TStepForm() = default;

// The count follows the model as soon as it is refilled, while current_ may still belong to the
// old steps; Follow chooses it anew before calling ShowCurrent.
int TStepForm::StepCount() const
{
    return model_->rowCount();
}

// Both branches record into a local object first, so when a coder throws, the model, method_, the
// options and current_ still describe the previous pack.
void TStepForm::Follow(std::span<const std::uint8_t> text, std::uint8_t method, bool varLength, bool sym256)
{
    // Compared before method_ is overwritten below; the choice of the current step depends on it.
    const bool sameMethod = method == method_;
    if (method == kMethodLZW) {
        if (text.empty()) {
            model_->Clear();
        } else {
            // Recorded first: a failure leaves the table as it was.
            LZWTrace trace;
            PackTextByLZW(lzw_, text, varLength, sym256, &trace);
            model_->ShowTrace(std::vector<std::uint8_t>(text.begin(), text.end()), std::move(trace));
        }
    } else {
        BuildSteps steps;
        // The selector is 0 for Huffman and 1 for Shannon-Fano.
        BuildCodes(prefix_, text, method == kMethodHuffman ? 0 : 1, &steps);
        model_->ShowBuild(std::move(steps));
    }
    method_ = method;
    varLength_ = varLength;
    sym256_ = sym256;

    // Widths in characters of the table's fixed-pitch font, the last column taking the rest; a
    // column of numbers as wide as its largest number, which a megabyte of text makes 7 digits
    // long.
    const int unit = StepsView->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    // A cell draws its text within these margins, and its grid line takes a pixel.
    const int cellMargins = 2 * (StepsView->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, StepsView) + 1) + 1;
    // For 1000000 in a font 8 pixels wide with cell margins of 7: 7 digits take 56, plus 7, plus
    // one spare character of 8, gives 71 pixels.
    const auto numbers = [&](std::int64_t largest) {
        return StepsView->fontMetrics().horizontalAdvance(QString::number(largest)) + cellMargins + unit;
    };
    const auto widths = [&](std::initializer_list<int> pixels) {
        // Styles draw the captions bold, within margins of their own.
        QHeaderView* const captions = StepsView->horizontalHeader();
        QFont bold = captions->font();
        bold.setBold(true);
        const QFontMetrics captionMetrics(bold);
        const int margins = 2 * captions->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, captions);
        int column = 0;
        for (const int width : pixels) {
            // An empty text leaves the model without the columns of its method.
            if (column >= model_->columnCount())
                break;
            const int header = captionMetrics.horizontalAdvance(model_->headerData(column, Qt::Horizontal).toString());
            // The caption can be wider than the data, so the larger of the two wins: a width of 72
            // against a caption of 80 with margins of 8 and a unit of 8 gives 96.
            StepsView->setColumnWidth(column++, std::max(width, header + margins + unit));
        }
    };
    if (method == kMethodLZW)
        widths({numbers(StepCount()), numbers(static_cast<std::int64_t>(text.size())), 14 * unit, 5 * unit, 17 * unit,
                4 * unit, 18 * unit});
    else if (method == kMethodHuffman)
        widths({9 * unit, 26 * unit, 38 * unit});
    else
        widths({9 * unit, 22 * unit, 16 * unit, 16 * unit});

    const int count = StepCount();
    // With step 12 current and the same method, 20 new steps keep 12 and 10 new steps go back to
    // 0. Another method starts at 0 as well, and no steps give -1.
    current_ = count == 0 ? -1 : sameMethod && current_ >= 0 && current_ < count ? current_ : 0;
    // Called directly, since SetCurrentStep would return early when the number is unchanged
    // although the steps behind it are new.
    ShowCurrent();
}

void TStepForm::SetCurrentStep(int step)
{
    const int count = StepCount();
    // With 5 steps, 7 becomes 4 and -1 becomes 0. Zero steps are handled apart because std::clamp
    // requires its upper bound not to be below the lower one.
    step = count == 0 ? -1 : std::clamp(step, 0, count - 1);
    // Also ends the feedback: ShowCurrent selects the table row, whose signal comes back here with
    // the step already in current_.
    if (step == current_)
        return;
    current_ = step;
    ShowCurrent();
}

void TStepForm::ShowCurrent()
{
    const int count = StepCount();
    {
        // Shrinking the range can move the slider's value by itself: from 12 to 4 when the range
        // becomes 0 to 4. Unblocked, that would reach SetCurrentStep and change current_ in the
        // middle of this update.
        const QSignalBlocker quiet(StepSlider);
        StepSlider->setRange(0, std::max(count - 1, 0));
        StepSlider->setValue(std::max(current_, 0));
        // A page is a twentieth of the steps: 25 of 500, but 1 of 7, where the division gives 0.
        StepSlider->setPageStep(std::max(count / 20, 1));
    }
    StepSlider->setEnabled(count > 1);
    FirstBtn->setEnabled(current_ > 0);
    PrevBtn->setEnabled(current_ > 0);
    NextBtn->setEnabled(current_ >= 0 && current_ < count - 1);
    LastBtn->setEnabled(current_ >= 0 && current_ < count - 1);

    const bool lzw = model_->IsTrace();
    if (count == 0) {
        TitleLabel->setText(tr("Шагов нет: текст пуст."));
        ExplainLabel->setText(tr("Введите текст и упакуйте его: здесь появятся шаги кодирования."));
    } else if (lzw) {
        TitleLabel->setText(tr("LZW, %1: %2, %3.")
                                .arg(varLength_ ? tr("коды растущей длины") : tr("коды одной длины"),
                                     Counted(kCodes, count),
                                     sym256_ ? tr("алфавит из всех 256 байтов")
                                             : Counted(kAlphabet, model_->Trace().AlphabetSize)));
    } else if (method_ == kMethodHuffman) {
        // The first row is the start, before any merge, so 5 rows stand for 4 merges; the splits
        // below are counted likewise.
        TitleLabel->setText(tr("Метод Хаффмана: %1.").arg(Counted(kMerges, count - 1)));
    } else {
        TitleLabel->setText(tr("Метод Шеннона-Фано: %1.").arg(Counted(kSplits, count - 1)));
    }
    if (current_ >= 0) {
        const QModelIndex index = model_->index(current_, 0);
        // The selection model is not blocked, as the view needs its signals to repaint; current_
        // is already set, so the call coming back changes nothing.
        StepsView->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                                QItemSelectionModel::Rows);
        StepsView->scrollTo(index);
        ExplainLabel->setText(model_->Explanation(current_));
    }

    // Chosen by method_, so that LZW without steps still sends 0, 0 and listeners can drop the
    // previous code.
    if (method_ == kMethodLZW) {
        if (current_ < 0) {
            emit stepCodeChanged(0, 0);
        } else {
            const auto row = static_cast<std::size_t>(current_);
            emit stepCodeChanged(static_cast<qsizetype>(model_->Trace().DottedStart(row)),
                                 model_->Trace().Rows[row].Width);
        }
    } else {
        emit stepForestChanged(CurrentForest());
    }
}

ShownForest TStepForm::CurrentForest() const
{
    if (model_->IsTrace())
        return {};
    // Without steps current_ is -1; it is raised to 0 so that no negative step is passed on.
    return ForestAfterStep(model_->Steps(), std::max(current_, 0));
}
