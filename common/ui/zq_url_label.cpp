/*
 * Opens the address formed from a label's protocol and caption on a left click. A press is
 * remembered until the release, which calls click(); that hands the address to one opener shared
 * by all labels, or to the desktop service when none is set.
 */
#include "common/ui/zq_url_label.h"

#include <QDesktopServices>
#include <QMouseEvent>
#include <QUrl>
#include <array>

namespace {

TzqURLLabel::Opener& CurrentOpener()
{
    static TzqURLLabel::Opener opener;
    return opener;
}

void OpenWithSystem(const QString& address)
{
    QDesktopServices::openUrl(QUrl(address, QUrl::TolerantMode));  // the result is not looked at
}

}  // namespace

QString ProtocolPrefix(TInternetProtocol protocol)
{
    static const std::array<const char*, 4> prefixes = {"mailto:", "http://", "ftp://", "file:"};
    const auto index = static_cast<std::size_t>(protocol);
    // A value outside the table gives an empty prefix, which every caption starts with, so
    // LabelAddress then returns the caption unchanged.
    return index < prefixes.size() ? QString::fromLatin1(prefixes[index]) : QString();
}

QString LabelAddress(TInternetProtocol protocol, const QString& caption)
{
    const QString prefix = ProtocolPrefix(protocol);
    if (caption.startsWith(prefix, Qt::CaseSensitive))
        return caption;
    return prefix + caption;
}

TzqURLLabel::TzqURLLabel(QWidget* parent) : TzqURLLabel(QString(), parent) {}

TzqURLLabel::TzqURLLabel(const QString& caption, QWidget* parent) : QLabel(parent)
{
    // The caption is an address, never markup, and the label opens it itself.
    setTextFormat(Qt::PlainText);
    setText(caption);
    setCursor(Qt::PointingHandCursor);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, Qt::blue);
    setPalette(pal);
    QFont underlined = font();
    underlined.setUnderline(true);
    underlined.setBold(false);
    underlined.setItalic(false);
    underlined.setStrikeOut(false);
    setFont(underlined);
}

void TzqURLLabel::setOpener(Opener opener)
{
    CurrentOpener() = std::move(opener);
}

void TzqURLLabel::click()
{
    if (!isEnabled())
        return;
    // Comes before the address is built, so a directly connected slot can still change the
    // protocol or text for this click.
    emit clicked();
    const QString address = LabelAddress(protocol_, text());
    if (CurrentOpener())
        CurrentOpener()(address);
    else
        OpenWithSystem(address);
}

void TzqURLLabel::mousePressEvent(QMouseEvent* event)
{
    // Pressing another button while the left one is held clears the flag, so the left release no
    // longer clicks.
    pressed_ = event->button() == Qt::LeftButton;
    QLabel::mousePressEvent(event);
}

void TzqURLLabel::mouseReleaseEvent(QMouseEvent* event)
{
    // A click is a left press and release both on the label, as with a button.
    const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    // Any button's release ends the press, and click() runs with the flag already cleared.
    pressed_ = false;
    QLabel::mouseReleaseEvent(event);
    if (click)
        this->click();
}
