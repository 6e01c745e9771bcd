#pragma once
// Pieces that both main windows build and handle alike.

#include <QFont>
#include <QPoint>
#include <QString>

class QEvent;
class QLabel;
class QObject;
class QWidget;

// The font of texts, codes and lists: Courier New 16 px where it is installed, otherwise the
// system's fixed-pitch font.
QFont CodeFont();

// A plain-text label named name at a fixed place in parent, as large as its caption.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption, QPoint at);

// Shows message in a status line for a few seconds, then what the line showed before, unless
// something else has been written there meanwhile.
void ShowBriefly(QLabel* statusLine, const QString& message, int milliseconds = 4000);

// Whether event, seen by an application-wide event filter, is a key release that window's
// function keys answer: released in the window's focused control (or in the window when
// nothing in it has the focus), while the window is active and no modal window is open. A
// release travels from the focused control up to the window while nobody accepts it, and the
// filter sees every step; only the first counts. Releases in other windows are theirs.
bool IsWindowKeyRelease(const QWidget* window, const QObject* watched, const QEvent* event);

// The same for a key press: the keys a window acts on as they go down (Esc, as dialogs do).
bool IsWindowKeyPress(const QWidget* window, const QObject* watched, const QEvent* event);
