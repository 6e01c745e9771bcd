// The hex editor's painting: only the lines between the scroll bar's value and the
// viewport's bottom are drawn, so the amount of data does not matter.
#include "hex_editor.h"

#include "common/text/cp1251.h"
#include "common/ui/link_mark.h"
#include "hex_byte_model.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

namespace {

const QColor kMaroon(128, 0, 0);
const QColor kNavy(0, 0, 128);
const QColor kBlue(0, 0, 255);
const QColor kChangedBack(255, 255, 168);

// Byte columns alternate: the first, third... (odd, counting from one) blue, the others navy.
QColor ColumnColor(int byteInLine)
{
    return byteInLine % 2 == 0 ? kBlue : kNavy;
}

QChar HexDigit(int v)
{
    return QLatin1Char("0123456789ABCDEF"[v & 0x0F]);
}

// What the character column shows for a byte: its Windows-1251 character, or "." for
// control characters and others that would print nothing.
QChar ShownChar(std::uint8_t b)
{
    const QChar c = Cp1251ToChar(b);
    return b < 0x20 || !c.isPrint() ? QLatin1Char('.') : c;
}

QString OffsetText(std::int64_t offset, int digits)
{
    return QStringLiteral("%1:").arg(offset, digits, 16, QLatin1Char('0')).toUpper();
}

}  // namespace

void HexEditor::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    painter.fillRect(event->rect(), palette().color(QPalette::Base));
    painter.setFont(font());

    const int lineHeight = layout_->lineHeight();
    const std::int64_t first = verticalScrollBar()->value();
    const std::int64_t last = std::min(lineCount() - 1, first + viewport()->height() / lineHeight);
    painter.save();
    painter.translate(-horizontalScrollBar()->value(), 0);
    for (std::int64_t line = first; line <= last; ++line)
        paintLine(painter, line, static_cast<int>(line - first) * lineHeight);
    const std::int64_t caretLine = caret_ / kHexBytesPerLine;
    if (caretLine >= first && caretLine <= last)
        paintCaret(painter, static_cast<int>(caretLine - first) * lineHeight);
    painter.restore();

    if (hasFocus()) {
        QPen pen(palette().color(QPalette::WindowText), 1, Qt::DotLine);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(viewport()->rect().adjusted(0, 0, -1, -1));
    }
}

void HexEditor::paintLine(QPainter& painter, std::int64_t line, int y) const
{
    const HexLayout& l = *layout_;
    const std::int64_t start = line * kHexBytesPerLine;
    painter.setPen(Qt::black);
    painter.drawText(l.offsetX(), y + l.ascent(), OffsetText(start, l.offsetDigits()));

    const std::int64_t selStart = selectionStart();
    const std::int64_t selEnd = selStart + selectionLength();
    const QColor highlight = palette().color(QPalette::Highlight);
    const QColor highlightText = palette().color(QPalette::HighlightedText);
    for (int i = 0; i < kHexBytesPerLine; ++i) {
        const std::int64_t pos = start + i;
        if (pos >= model_->size())
            break;
        const std::uint8_t b = model_->at(pos);
        QColor fore = ColumnColor(i);
        QColor back;  // invalid: no fill
        if (pos == caret_) {
            fore = Qt::white;
            back = kMaroon;
        } else if (pos >= selStart && pos < selEnd) {
            fore = highlightText;
            back = highlight;
        } else if (pos >= markFrom_ && pos < markTo_) {
            back = kLinkMarkColour;
        } else if (model_->isChanged(pos)) {
            fore = kMaroon;
            back = kChangedBack;
        }
        const QRect hex = l.hexCell(i).translated(0, y);
        const QRect text = l.textCell(i).translated(0, y);
        if (back.isValid()) {
            painter.fillRect(hex, back);
            painter.fillRect(text, back);
        }
        painter.setPen(fore);
        const QChar digits[] = {HexDigit(b >> 4), HexDigit(b)};
        painter.drawText(hex.x(), y + l.ascent(), QString(digits, 2));
        // Each character in its own cell: a fallback font for a letter may be wider.
        painter.drawText(text, Qt::AlignCenter, QString(ShownChar(b)));
    }
}

// The caret frame is navy around the caret's cell in the column being typed in (past the last
// byte, around the empty cell where typing appends). In insert mode it is a bar before the
// cell, as new bytes go in there. After the first digit of a byte, the second digit is
// underlined.
void HexEditor::paintCaret(QPainter& painter, int y) const
{
    const HexLayout& l = *layout_;
    const int i = static_cast<int>(caret_ % kHexBytesPerLine);
    const QRect cell = (column_ == HexColumn::Hex ? l.hexCell(i) : l.textCell(i)).translated(0, y);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(kNavy, 2));
    if (insertMode_)
        painter.fillRect(QRect(cell.left() - 2, cell.top(), 2, cell.height()), kNavy);
    else
        painter.drawRect(cell.adjusted(-1, 0, 0, -1));
    if (lowNibble_ && column_ == HexColumn::Hex) {
        const QRect digit = l.hexDigit(i, 1).translated(0, y);
        painter.fillRect(QRect(digit.left(), digit.bottom() - 2, digit.width(), 2), Qt::white);
    }
}
