#pragma once
// Zoom: one size for every window of a program, for showing it on a projector, where the
// designed 13-pixel font cannot be read from the back of the room. The steps are 100, 125, 150
// and 200 % of the designed sizes; Ctrl+plus (Ctrl+=, Ctrl++ or the keypad's +), Ctrl+minus and
// Ctrl+0 choose them anywhere in the program, and so does the submenu "Масштаб" that AddZoomMenu
// puts into a context menu (the memos' menus, and the lists', which this object gives them).
//
// A window takes part by registering once with AddWindow, normally at the end of its
// constructor (the help window does) or where it is first shown (huffman's views register in
// TViewWindows' ShowView, so a new view gets the zoom by being shown there). What it holds
// then counts as its designed state, and every step scales it together: the fonts of the window
// and of every control with a font of its own, the places and sizes of controls at a fixed
// place, the extents docked in a DockLayout, the sizes a control is held to (its least, most or
// fixed size), the margins and spacing of box layouts, the pictures of buttons, the sizes of a
// QSplitter's parts, and the window itself (its size keeps what the user made of it). Whatever
// the program changed since the last step (a splitter drag, a panel's new height) is taken as it
// stands. Code that places controls by numbers of its own afterwards multiplies them by Scaled();
// the window's refit function (given to AddWindow) runs after each step for that, with the ratio
// of the new factor to the old one (for sizes the window keeps in numbers of its own).
//
// A control that zooms a picture of its own with the same keys (the code tree) keeps them while
// it has the focus: it says so with the property kOwnZoomKeys set to true.
//
// A step is offered only while every shown window that takes part, at its least size scaled to
// it, fits the available area of its screen; the others stay disabled. A window shown at a step
// too large for it takes the zoom down to the largest step it fits at. The chosen step is
// remembered between runs (QSettings under the program's name), the one setting a teacher would
// otherwise have to choose again in every lesson.

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>

#include <array>
#include <functional>
#include <vector>

class QKeyEvent;
class QMenu;
class QWidget;

inline constexpr std::array<int, 4> kZoomSteps{100, 125, 150, 200};
inline constexpr char kOwnZoomKeys[] = "zqOwnZoomKeys";

// Whether a window whose least size at 100 % is designedLeast fits available at percent.
bool ZoomFits(QSize designedLeast, int percent, QSize available);

// What a key press asks of the zoom: 1 a step larger, -1 a step smaller, 0 back to 100 %, or
// kNoZoomKey for any other key. Ctrl is held, Shift may be (Ctrl++ is Ctrl+Shift+= on most
// keyboards); recognised by the key and, on X11, by its keysym and key code, whatever the layout.
inline constexpr int kNoZoomKey = 2;
int ZoomKeyOf(const QKeyEvent* event);
// The same, with the event's native codes taken as X11's keysym and key code when x11Codes
// (they are then what tells the key under a layout that gives it another symbol), and not
// looked at otherwise (other platforms number their keys in ways of their own).
int ZoomKeyOf(const QKeyEvent* event, bool x11Codes);

class Zoom : public QObject {
    Q_OBJECT
public:
    // The program's zoom, created on first use with the remembered step (100 % when none is, or
    // when the remembered one is not a step).
    static Zoom& Instance();

    int percent() const { return percent_; }
    double factor() const { return percent_ / 100.0; }

    // designed pixels at the current zoom, rounded to the nearest pixel.
    static int Scaled(int designed);
    static QSize Scaled(QSize designed);
    static QRect Scaled(const QRect& designed);

    // Takes part window in the zoom (again: nothing happens) and brings it to the current step
    // at once. refit runs after every step, once the window has been scaled.
    void AddWindow(QWidget* window, std::function<void(double ratio)> refit = {});

    // Whether percent is a step that every shown registered window fits at.
    bool Offered(int percent) const;
    // Goes to percent when it is offered, in every registered window, and remembers it.
    void SetPercent(int percent);
    void ZoomIn();
    void ZoomOut();
    void Reset() { SetPercent(100); }

    // Whether widget stands in a window that takes part in the zoom.
    bool Covers(const QWidget* widget) const;

    // Appends the submenu "Масштаб" with the steps (the current one checked, the ones not
    // offered disabled) to menu.
    void AddZoomMenu(QMenu* menu);

signals:
    void changed(int percent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit Zoom(QObject* parent);
    struct Window {
        QPointer<QWidget> widget;
        std::function<void(double ratio)> refit;
    };
    void Apply(QWidget* window, double from, double to);
    // Down to the largest step that every shown window fits at, when the current one is not
    // (a window shown at a step too large for it, a remembered step on a smaller screen).
    void FitShownWindows();
    bool ShowListMenu(QObject* watched, QEvent* event);

    int percent_ = 100;
    std::vector<Window> windows_;
};
