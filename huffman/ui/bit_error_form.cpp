/*
 * Lets the user flip bits of a packed text and see what the decoder then makes of them. Follow
 * replaces the experiment, and a click, the random button or the reset button changes it; each
 * path ends in ShowResult, which decodes afresh into result_ and redraws the bits, the text and
 * the figures from it. The bit pane works in bit numbers outside and document positions inside,
 * and positions_, rebuilt by ShowBits, ties the two together. A bit number is therefore good only
 * for the string shown last.
 */
#include "huffman/ui/bit_error_form.h"

#include "common/text/cp1251.h"
#include "common/text/ratio.h"
#include "common/ui/form_parts.h"
#include "common/ui/svg_icon.h"
#include "common/ui/text_marks.h"
#include "common/ui/zoom.h"
#include "huffman/core/prefix_state.h"
#include "huffman/ui/shown_byte.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>

namespace {

// Indexed by the experiment's method number, so the order must follow those numbers. The strings
// are only marked for translation here; ShowResult translates the one it needs.
const char* const kMethodNames[] = {
    QT_TRANSLATE_NOOP("TBitErrorForm", "Метод Хаффмана"),
    QT_TRANSLATE_NOOP("TBitErrorForm", "Метод Шеннона-Фано"),
    QT_TRANSLATE_NOOP("TBitErrorForm", "LZW"),
};

} // namespace

// ShowBits takes the colours from here for the selection and the weight for the document, so a
// change here reaches both.
QTextCharFormat TBitStringView::FlippedFormat()
{
    QTextCharFormat format;
    format.setForeground(QColor(Qt::white));
    format.setBackground(QColor(150, 0, 0));
    format.setFontWeight(QFont::Bold);
    format.setFontUnderline(true);
    return format;
}

TBitStringView::TBitStringView(QWidget* parent) : QPlainTextEdit(parent)
{
    setReadOnly(true);
    // A dotted bit string has no spaces: it wraps where the pane ends.
    setWordWrapMode(QTextOption::WrapAnywhere);
    setFont(CodeFont());
    // With no selecting or caret, a press and release in the pane can mean only a click on a bit.
    setTextInteractionFlags(Qt::NoTextInteraction);
    // The weight of flipped bits is set in the document (below); no history of it is kept.
    document()->setUndoRedoEnabled(false);
    viewport()->setCursor(Qt::PointingHandCursor);
}

// Builds the dotted text and positions_, where entry i is the document position of bit i.
// codeStarts must ascend. Example: bits "01101" with starts {0, 2} give "01.101" and positions_
// {0, 1, 3, 4, 5}; position 2 is the dot and belongs to no bit.
void TBitStringView::ShowBits(const std::string& bits, std::span<const std::int64_t> codeStarts,
                              std::span<const std::pair<std::int64_t, std::int64_t>> markedBits,
                              std::span<const std::int64_t> flipped)
{
    // setPlainText takes the pane back to the top; the value is kept so that a flip far down the
    // string leaves the user where they were.
    const int scrolled = verticalScrollBar()->value();
    QString text;
    text.reserve(static_cast<qsizetype>(bits.size() + codeStarts.size()));
    positions_.assign(bits.size(), 0);
    std::size_t next = 0;
    for (std::size_t i = 0; i < bits.size(); ++i) {
        // Passes starts already behind bit i. Several codes starting at one bit thus give a single
        // dot, and a start at the end of the string gives none, as the loop never reaches it.
        while (next < codeStarts.size() && codeStarts[next] < static_cast<std::int64_t>(i))
            ++next;
        if (i > 0 && next < codeStarts.size() && codeStarts[next] == static_cast<std::int64_t>(i))
            text += QLatin1Char('.');
        positions_[i] = text.size();
        text += QLatin1Char(bits[i]);
    }
    if (text != toPlainText())
        setPlainText(text);

    QList<QTextEdit::ExtraSelection> selections;
    QTextCharFormat marked;
    marked.setBackground(ChangedTextColor());
    // Both ends are bits and both are included, hence the + 1. Dots between them fall inside the
    // selection: in "01.101" bits 1 to 2 cover positions 1 to 3.
    auto selection = [&](std::int64_t first, std::int64_t last, const QTextCharFormat& format) {
        QTextCursor cursor(document());
        cursor.setPosition(static_cast<int>(PositionOfBit(first)));
        cursor.setPosition(static_cast<int>(PositionOfBit(last) + 1), QTextCursor::KeepAnchor);
        selections.append({cursor, format});
    };
    for (const auto& [first, count] : markedBits)
        if (count > 0)
            selection(first, first + count - 1, marked);
    // The flipped bits come last: their box covers the mark of their code. Qt draws a
    // selection in the font of the characters under it, so their weight goes into the
    // document itself.
    const QTextCharFormat flippedFormat = FlippedFormat();
    // The whole document goes back to normal weight first: when the text was unchanged it was not
    // set again, and bits flipped earlier would stay bold.
    QTextCharFormat weight;
    weight.setFontWeight(QFont::Normal);
    QTextCursor all(document());
    all.select(QTextCursor::Document);
    all.mergeCharFormat(weight);
    weight.setFontWeight(flippedFormat.fontWeight());
    for (const std::int64_t bit : flipped) {
        selection(bit, bit, flippedFormat);
        // back() is the selection just appended, so its cursor spans exactly this bit.
        selections.back().cursor.mergeCharFormat(weight);
    }
    setExtraSelections(selections);
    verticalScrollBar()->setValue(scrolled);
}

// Throws std::out_of_range for a bit outside the string shown; a negative one becomes a huge index
// and throws as well.
qsizetype TBitStringView::PositionOfBit(std::int64_t bit) const
{
    return positions_.at(static_cast<std::size_t>(bit));
}

// The inverse of PositionOfBit, by binary search, which works because positions_ strictly ascends.
// A dot gives -1: in "01.101" position 2 finds the entry 3, which is not equal.
std::int64_t TBitStringView::BitAt(qsizetype position) const
{
    const auto found = std::lower_bound(positions_.begin(), positions_.end(), position);
    return found != positions_.end() && *found == position ? found - positions_.begin() : -1;
}

// Gives the middle of the bit's character in viewport coordinates. It is not const because it
// moves the text cursor and scrolls the bit into view; the rectangle is taken after that, since
// scrolling changes it.
QPoint TBitStringView::BitPoint(std::int64_t bit)
{
    QTextCursor cursor(document());
    cursor.setPosition(static_cast<int>(PositionOfBit(bit)));
    setTextCursor(cursor);
    ensureCursorVisible();
    const QRect before = cursorRect(cursor);
    return QPoint(before.left() + fontMetrics().horizontalAdvance(QLatin1Char('0')) / 2, before.center().y());
}

void TBitStringView::mouseReleaseEvent(QMouseEvent* event)
{
    QPlainTextEdit::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    // The cursor nearest the click stands before or after the character clicked; only a
    // click on the character itself counts, not one beside the end of a line.
    const int nearest = cursorForPosition(at).position();
    for (const int position : {nearest - 1, nearest}) {
        // The document counts a closing paragraph separator as a character, so the last real one
        // stands at characterCount() - 2.
        if (position < 0 || position >= document()->characterCount() - 1)
            continue;
        QTextCursor cursor(document());
        cursor.setPosition(position);
        const QRect place = cursorRect(cursor);
        const int width = fontMetrics().horizontalAdvance(document()->characterAt(position));
        // The right edge is left out, so a point on the border of two characters belongs to the
        // second alone. QRect::bottom() is the last row inside the rectangle, so that one still
        // counts.
        if (at.x() < place.left() || at.x() >= place.left() + width || at.y() < place.top() || at.y() > place.bottom())
            continue;
        // A click on a dot yields -1 and emits nothing.
        if (const std::int64_t bit = BitAt(position); bit >= 0)
            emit bitClicked(bit);
        return;
    }
}

// Qt::Window makes this a window of its own even with a parent, which still owns it. The generator
// is seeded from the clock, so the random flips differ from one opening to the next.
TBitErrorForm::TBitErrorForm(QWidget* parent)
    : QWidget(parent, Qt::Window),
      Random(static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()))
{
    setObjectName(QStringLiteral("BitErrorForm"));
    setWindowTitle(tr("Ошибка в бите"));
    setWindowIcon(SvgIcon(QStringLiteral(":/icons/bit_error.svg")));
    resize(640, 520);

    auto* layout = new QVBoxLayout(this);
    HintLabel = new QLabel(tr("Щёлкните по биту, чтобы заменить его противоположным: 0 на 1, 1 на 0. "
                              "Точки стоят между кодами так, как их читает декодер."),
                           this);
    HintLabel->setObjectName(QStringLiteral("HintLabel"));
    HintLabel->setWordWrap(true);
    layout->addWidget(HintLabel);

    PackLabel = new QLabel(this);
    PackLabel->setObjectName(QStringLiteral("PackLabel"));
    PackLabel->setWordWrap(true);
    layout->addWidget(PackLabel);

    BitsMemo = new TBitStringView(this);
    BitsMemo->setObjectName(QStringLiteral("BitsMemo"));
    // The bits and the decoded text have the same stretch, 2, and so share the spare height
    // equally.
    layout->addWidget(BitsMemo, 2);

    auto* buttons = new QHBoxLayout;
    RandomBtn = new QPushButton(tr("Случайная ошибка"), this);
    RandomBtn->setObjectName(QStringLiteral("RandomBtn"));
    RandomBtn->setToolTip(tr("Заменить противоположным случайно выбранный бит"));
    ResetBtn = new QPushButton(tr("Сбросить"), this);
    ResetBtn->setObjectName(QStringLiteral("ResetBtn"));
    ResetBtn->setToolTip(tr("Вернуть все биты, какими их записал кодер"));
    buttons->addWidget(RandomBtn);
    buttons->addWidget(ResetBtn);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    TextCaption = new QLabel(tr("Текст, который декодер получает из этих битов (отличия отмечены):"), this);
    TextCaption->setObjectName(QStringLiteral("TextCaption"));
    TextCaption->setWordWrap(true);
    layout->addWidget(TextCaption);

    TextMemo = new QPlainTextEdit(this);
    TextMemo->setObjectName(QStringLiteral("TextMemo"));
    TextMemo->setReadOnly(true);
    TextMemo->setFont(CodeFont());
    TextMemo->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout->addWidget(TextMemo, 2);

    FiguresLabel = new QLabel(this);
    FiguresLabel->setObjectName(QStringLiteral("FiguresLabel"));
    FiguresLabel->setWordWrap(true);
    // The figures quote the decoder's message; as plain text, nothing in it can be taken for
    // markup.
    FiguresLabel->setTextFormat(Qt::PlainText);
    FiguresLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(FiguresLabel);

    connect(BitsMemo, &TBitStringView::bitClicked, this, &TBitErrorForm::BitsMemoClick);
    connect(RandomBtn, &QPushButton::clicked, this, &TBitErrorForm::RandomBtnClick);
    connect(ResetBtn, &QPushButton::clicked, this, &TBitErrorForm::ResetBtnClick);
    // Needs every widget and the layout in place. Before the first Follow it shows the empty
    // state, with the hint to pack a text.
    ShowResult();
    // The least width depends on the zoom, so it is fitted again from this callback as well as
    // after each result.
    Zoom::Instance().AddWindow(this, [this](double) { FitLeastSize(); });
}

void TBitErrorForm::FitLeastSize()
{
    // A wrapped label needs more lines the narrower the window, which the layout's own least
    // size leaves out: the least height is the one at the least width, where the lines are
    // most, so that every line shows at any size the window can take.
    QLayout* const lines = layout();
    const int width = std::max(lines->minimumSize().width(), Zoom::Scaled(400));
    // Without a child whose height depends on its width, the layout has no height for a width to
    // give, and its plain minimum serves.
    const int height = lines->hasHeightForWidth() ? lines->totalMinimumHeightForWidth(width) : lines->minimumSize().height();
    setMinimumSize(width, height);
}

// The experiment is replaced whole, so flips made in the previous text do not carry over.
void TBitErrorForm::Follow(std::span<const std::uint8_t> text, int method, bool varLength, bool sym256)
{
    // The text was just packed by the same coders: they cannot fail on it now.
    experiment_ = BitErrorExperiment::OfText(text, method, varLength, sym256);
    ShowResult();
}

void TBitErrorForm::BitsMemoClick(std::int64_t bit)
{
    // Guards the index given to Flip: the valid bits are 0 to size - 1, and with no packed text
    // there are none.
    if (bit < 0 || bit >= static_cast<std::int64_t>(experiment_.Bits().size()))
        return;
    experiment_.Flip(bit);
    ShowResult();
}

void TBitErrorForm::RandomBtnClick()
{
    // A negative result means that no bit was flipped, so there is nothing to redraw.
    if (experiment_.FlipRandom(Random) >= 0)
        ShowResult();
}

void TBitErrorForm::ResetBtnClick()
{
    experiment_.Reset();
    ShowResult();
}

// The one place that sets result_. It runs after every change of the experiment, and the decoding
// comes first because the dots, the marks and FiguresText all read it.
void TBitErrorForm::ShowResult()
{
    result_ = experiment_.Result();
    const bool hasBits = !experiment_.Bits().empty();
    RandomBtn->setEnabled(hasBits);
    ResetBtn->setEnabled(!experiment_.Flipped().empty());

    if (!hasBits) {
        PackLabel->setText(tr("Нет упакованного текста: наберите текст в главном окне и упакуйте его (F4)."));
    } else {
        // The clamp keeps the index within the three entries of kMethodNames whatever the
        // experiment reports.
        const int method = std::clamp(experiment_.Method(), 0, 2);
        QString pack = tr("%1: %2, %3 текста.")
                           .arg(tr(kMethodNames[method]), PluralCountText(static_cast<std::int64_t>(experiment_.SoundBits().size()), true),
                                PluralCountText(static_cast<std::int64_t>(experiment_.Sound().Text.size())));
        // More bits packed than the experiment holds means it works on the beginning only, and the
        // label says so, giving the full count.
        if (experiment_.PackBits() > static_cast<std::int64_t>(experiment_.SoundBits().size()))
            pack += QLatin1Char(' ') + tr("Текст длинный: опыт ведётся над началом строки битов, до конца целого кода "
                                          "(из %1 упакованного текста).")
                                           .arg(PluralCountText(experiment_.PackBits(), true));
        PackLabel->setText(pack);
    }

    // The bits, with dots where the damaged decoding's codes start.
    const std::vector<DecodedCode>& codes = result_.Damaged.Codes;
    std::vector<std::int64_t> starts;
    std::vector<std::pair<std::int64_t, std::int64_t>> markedBits;
    starts.reserve(codes.size());
    for (std::size_t k = 0; k < codes.size(); ++k) {
        starts.push_back(codes[k].BitStart);
        // Marked runs parallel to Codes, one flag a code. A code without bits keeps its start but
        // has nothing to mark.
        if (!result_.Marked[k] || codes[k].BitLength <= 0)
            continue;
        // Marked codes that touch are joined, so the dot between them is coloured too. Example:
        // codes at 2 of length 3 and at 5 of length 2 become the run (2, 5); one at 8 would open a
        // new run.
        if (!markedBits.empty() && markedBits.back().first + markedBits.back().second == codes[k].BitStart)
            markedBits.back().second += codes[k].BitLength;
        else
            markedBits.emplace_back(codes[k].BitStart, codes[k].BitLength);
    }
    const std::vector<std::int64_t> flipped = experiment_.Flipped();
    BitsMemo->ShowBits(experiment_.Bits(), starts, markedBits, flipped);

    // The text, one shown piece a byte; a line feed also breaks the line.
    const std::vector<std::uint8_t>& bytes = result_.Damaged.Text;
    QString text;
    // at[i] is where byte i begins in the shown text, as a byte may take several characters. The
    // extra last entry lets a span reach the end of the text. Were a line feed shown in four
    // characters, the bytes "a", 10, "b" would give {0, 1, 6, 7}, the line break being counted
    // with its byte.
    std::vector<qsizetype> at(bytes.size() + 1, 0);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        at[i] = text.size();
        const std::uint8_t b = bytes[i];
        text += HasNoPicture(b) ? ByteNumberText(b) : QString(Cp1251ToChar(b));
        if (b == 10)
            text += QLatin1Char('\n');
    }
    at[bytes.size()] = text.size();
    TextMemo->setPlainText(text);
    std::vector<TextMark> marks;
    // Spans count bytes and marks count characters, so the length is the difference of two entries
    // of at, not span.Length.
    for (const TextSpan& span : result_.Marks)
        marks.emplace_back(at[static_cast<std::size_t>(span.Start)],
                           at[static_cast<std::size_t>(span.Start + span.Length)] - at[static_cast<std::size_t>(span.Start)]);
    ShowTextMarks(TextMemo, marks);
    // The new figures may wrap into more lines than the old ones, so the least size is fitted
    // after them.
    FiguresLabel->setText(FiguresText());
    FitLeastSize();
}

// Reads the result_ that ShowResult has just set. Without bits it is empty; without flips it is
// one sentence; otherwise three lines follow: the marks, the text sizes and how the decoding
// ended.
QString TBitErrorForm::FiguresText() const
{
    if (experiment_.Bits().empty())
        return QString();
    const auto flips = static_cast<std::int64_t>(experiment_.Flipped().size());
    if (flips == 0)
        return tr("Все биты такие, какими их записал кодер: текст декодируется без отличий.");
    QStringList lines;
    // The count of marked codes is worded by method: for LZW, codes whose text changed; for the
    // prefix methods, codes read out of step, with a separate wording when the decoder never got
    // back in step before the end.
    const bool lzw = experiment_.Method() == kMethodLZW;
    QString marked = tr("Изменено битов: %1. Отмечено символов: %2.").arg(flips).arg(result_.MarkedCharacters);
    if (lzw)
        marked += QLatin1Char(' ') + tr("Кодов, чей текст стал другим: %1.").arg(result_.MarkedCodes);
    else if (result_.BackInStep)
        marked += QLatin1Char(' ') + tr("Кодов до возврата в такт: %1.").arg(result_.MarkedCodes);
    else
        marked += QLatin1Char(' ') + tr("Кодов не в такт: %1; до конца строки декодер в такт не вернулся.").arg(result_.MarkedCodes);
    lines << marked;
    lines << tr("Символов в тексте: было %1, стало %2.")
                 .arg(experiment_.Sound().Text.size())
                 .arg(result_.Damaged.Text.size());
    const QString message = QString::fromStdString(result_.Damaged.Message);
    switch (result_.Damaged.End) {
    case DecodingEnd::Normal:
        lines << tr("Декодирование закончилось как обычно: последний код целый.");
        break;
    case DecodingEnd::Unfinished:
        // Only the prefix methods quote the decoder's message here; for LZW the leftover bits are
        // read as a smaller number.
        lines << (lzw ? tr("Последние биты не составили целого кода: декодер прочёл их как меньшее число.")
                      : tr("Последние биты не составили целого кода, и декодер сообщает: «%1»").arg(message));
        break;
    case DecodingEnd::Stopped:
        lines << tr("Декодер остановился на коде, которого в словаре ещё нет, и сообщает: «%1»").arg(message);
        break;
    }
    return lines.join(QLatin1Char('\n'));
}
