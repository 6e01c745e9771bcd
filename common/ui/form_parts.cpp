/*
 * Builds fonts and labels, shows temporary status texts and filters key events for a window. The
 * two key tests differ only in event type and share IsWindowKey.
 */
#include "common/ui/form_parts.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QTimer>
#include <QWidget>

QFont CodeFont()
{
    QFont font(QStringLiteral("Courier New"));
    // The hint and the fixed pitch steer font substitution when the named family is absent.
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPixelSize(16);
    return font;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption, QPoint at)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QLatin1String(name));
    // Set before adjustSize(), which measures the text in this format; markup characters in a
    // caption stay literal.
    label->setTextFormat(Qt::PlainText);
    label->move(at);
    label->adjustSize();
    return label;
}

void ShowBriefly(QLabel* statusLine, const QString& message, int milliseconds)
{
    const QString before = statusLine->text();
    statusLine->setText(message);
    // The line is the timer's context: a line deleted meanwhile stops it.
    QTimer::singleShot(milliseconds, statusLine, [statusLine, message, before] {
        if (statusLine->text() == message)
            statusLine->setText(before);
    });
}

namespace {

bool IsWindowKey(QEvent::Type type, const QWidget* window, const QObject* watched, const QEvent* event)
{
    // Cheap tests come first, as an application-wide filter sees every event; the widget test also
    // makes the cast below valid.
    if (event->type() != type || !watched->isWidgetType())
        return false;
    // focusWidget() still names a child while the window is inactive, hence the separate
    // isActiveWindow() test.
    const QWidget* const target = window->focusWidget() != nullptr ? window->focusWidget() : window;
    return watched == target && static_cast<const QWidget*>(watched)->window() == window && window->isActiveWindow()
           && QApplication::activeModalWidget() == nullptr;
}

} // namespace

bool IsWindowKeyRelease(const QWidget* window, const QObject* watched, const QEvent* event)
{
    return IsWindowKey(QEvent::KeyRelease, window, watched, event);
}

bool IsWindowKeyPress(const QWidget* window, const QObject* watched, const QEvent* event)
{
    return IsWindowKey(QEvent::KeyPress, window, watched, event);
}
