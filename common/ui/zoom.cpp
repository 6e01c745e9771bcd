#include "common/ui/zoom.h"

#include "common/ui/dock_layout.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QActionGroup>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QResizeEvent>
#include <QScreen>
#include <QSettings>
#include <QSplitter>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

const QString kSettingKey = QStringLiteral("zoom/percent");

QSettings ProgramSettings()
{
    const QString program = QCoreApplication::applicationName();
    return QSettings(program, program);
}

int Round(double value) { return static_cast<int>(std::lround(value)); }

// A value the zoom sets, in designed units and as last set: a value that differs from what the
// zoom last set was changed by the program or the user and is taken as it stands.
template <typename T>
struct Kept {
    T designed{};
    T applied{};
    bool known = false;
};

int ScaleInt(int value, double f) { return Round(value * f); }
QSize ScaleSize(QSize size, double f)
{
    // The unbounded most (QWIDGETSIZE_MAX) stays unbounded.
    const auto one = [f](int v) { return v >= QWIDGETSIZE_MAX ? v : ScaleInt(v, f); };
    return QSize(one(size.width()), one(size.height()));
}
QRect ScaleRect(const QRect& rect, double f)
{
    return QRect(ScaleInt(rect.x(), f), ScaleInt(rect.y(), f), ScaleInt(rect.width(), f), ScaleInt(rect.height(), f));
}
QMargins ScaleMargins(const QMargins& m, double f)
{
    return QMargins(ScaleInt(m.left(), f), ScaleInt(m.top(), f), ScaleInt(m.right(), f), ScaleInt(m.bottom(), f));
}
QFont ScaleFont(QFont font, double f)
{
    if (font.pixelSize() > 0)
        font.setPixelSize(std::max(1, ScaleInt(font.pixelSize(), f)));
    else if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * f);
    return font;
}

// The value to set at factor to: from what the zoom set last (at factor from) or, when the
// value has been changed since, from the value as it stands.
template <typename T, typename Scale>
T Next(Kept<T>& kept, const T& current, double from, double to, Scale scale)
{
    if (!kept.known || !(current == kept.applied))
        kept.designed = scale(current, 1.0 / from);
    kept.applied = scale(kept.designed, to);
    kept.known = true;
    return kept.applied;
}

struct WidgetRecord {
    Kept<QFont> font;
    Kept<QRect> geometry;
    Kept<QSize> least;
    Kept<QSize> most;
    Kept<QSize> icon;
    Kept<QSize> size;  // of a window
    bool fitsCaption = false;  // a label as large as its caption
};

struct LayoutRecord {
    Kept<QMargins> margins;
    Kept<int> spacing;
    QHash<const QWidget*, Kept<int>> extents;  // of a DockLayout
};

QHash<const QObject*, WidgetRecord>& WidgetRecords()
{
    static QHash<const QObject*, WidgetRecord> records;
    return records;
}

QHash<const QObject*, LayoutRecord>& LayoutRecords()
{
    static QHash<const QObject*, LayoutRecord> records;
    return records;
}

template <typename Map>
auto& RecordOf(Map& map, const QObject* object)
{
    if (!map.contains(object))
        QObject::connect(object, &QObject::destroyed, [&map, object] { map.remove(object); });
    return map[object];
}

bool IsInternal(const QWidget* w) { return w->objectName().startsWith(QLatin1String("qt_")); }

bool InLayout(const QLayout* layout, const QWidget* w)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == w)
            return true;
        if (item->layout() != nullptr && InLayout(item->layout(), w))
            return true;
    }
    return false;
}

// A control the window placed by hand: named, and not placed by a layout or a splitter.
bool IsPlaced(const QWidget* w)
{
    const QWidget* parent = w->parentWidget();
    if (w->isWindow() || parent == nullptr || w->objectName().isEmpty() || IsInternal(w))
        return false;
    if (qobject_cast<const QSplitter*>(parent) != nullptr)
        return false;
    return parent->layout() == nullptr || !InLayout(parent->layout(), w);
}

QRect AvailableArea(const QWidget* window)
{
    const QScreen* screen = window->screen() != nullptr ? window->screen() : QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->availableGeometry() : QRect();
}

// The window's frame and title bar: as the window manager draws them when the window shows,
// else as the designed frames were.
QSize FrameOf(const QWidget* window)
{
    const QSize frame = window->frameGeometry().size() - window->geometry().size();
    return window->isVisible() && !frame.isEmpty() ? frame : QSize(8, 27);
}

QSize LeastOf(const QWidget* window)
{
    return window->minimumSize().expandedTo(window->minimumSizeHint());
}

} // namespace

bool ZoomFits(QSize designedLeast, int percent, QSize available)
{
    const QSize least = ScaleSize(designedLeast, percent / 100.0);
    return least.width() <= available.width() && least.height() <= available.height();
}

int ZoomKeyOf(const QKeyEvent* event)
{
    return ZoomKeyOf(event, QGuiApplication::platformName() == QLatin1String("xcb"));
}

int ZoomKeyOf(const QKeyEvent* event, bool x11Codes)
{
    const Qt::KeyboardModifiers held =
        event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier | Qt::GroupSwitchModifier);
    if (held != Qt::ControlModifier)
        return kNoZoomKey;
    switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        return 1;
    case Qt::Key_Minus:
        return -1;
    case Qt::Key_0:
        return 0;
    default:
        break;
    }
    // X11 reports the keys by keysym and by key code, whatever the layout makes of them.
    if (!x11Codes)
        return kNoZoomKey;
    switch (event->nativeVirtualKey()) {
    case 0x2b:    // plus
    case 0x3d:    // equal
    case 0xffab:  // KP_Add
        return 1;
    case 0x2d:    // minus
    case 0xffad:  // KP_Subtract
        return -1;
    case 0x30:    // 0
    case 0xffb0:  // KP_0
        return 0;
    default:
        break;
    }
    switch (event->nativeScanCode()) {
    case 21:  // the = and + key
    case 86:  // the keypad's +
        return 1;
    case 20:  // the - key
    case 82:  // the keypad's -
        return -1;
    case 19:  // the 0 key
    case 90:  // the keypad's 0
        return 0;
    default:
        return kNoZoomKey;
    }
}

Zoom::Zoom(QObject* parent) : QObject(parent)
{
    const int remembered = ProgramSettings().value(kSettingKey, 100).toInt();
    if (std::find(kZoomSteps.begin(), kZoomSteps.end(), remembered) != kZoomSteps.end())
        percent_ = remembered;
    qApp->installEventFilter(this);
}

Zoom& Zoom::Instance()
{
    static QPointer<Zoom> zoom;
    if (zoom.isNull())
        zoom = new Zoom(qApp);
    return *zoom;
}

int Zoom::Scaled(int designed) { return ScaleInt(designed, Instance().factor()); }
QSize Zoom::Scaled(QSize designed) { return ScaleSize(designed, Instance().factor()); }
QRect Zoom::Scaled(const QRect& designed) { return ScaleRect(designed, Instance().factor()); }

void Zoom::AddWindow(QWidget* window, std::function<void(double ratio)> refit)
{
    for (const Window& known : windows_)
        if (known.widget == window)
            return;
    // A window that cannot show whole at the current step (a large view opened at 200 %) takes
    // the zoom down first, to the largest step it fits at with the others: it is scaled once, to
    // where it stays.
    const QSize least = LeastOf(window);
    const QSize available = AvailableArea(window).size() - FrameOf(window);
    int step = percent_;
    for (auto it = std::find(kZoomSteps.rbegin(), kZoomSteps.rend(), percent_); it != kZoomSteps.rend(); ++it) {
        step = *it;
        if (ZoomFits(least, step, available) && Offered(step))
            break;
    }
    if (step != percent_)
        SetPercent(step);
    windows_.push_back({window, std::move(refit)});
    // At 100 % the window stays exactly as designed; what it holds is taken at the first step.
    if (percent_ == 100)
        return;
    Apply(window, 1.0, factor());
    if (windows_.back().refit)
        windows_.back().refit(factor());
}

bool Zoom::Offered(int percent) const
{
    for (const Window& window : windows_) {
        // A window the user closed (a view is hidden, not deleted) holds no step back; shown
        // again, it brings the zoom down to a step it fits (FitShownWindows).
        if (window.widget.isNull() || !window.widget->isVisible())
            continue;
        // The least size at 100 %, as the window stands now.
        const QSize designedLeast = ScaleSize(LeastOf(window.widget), 1.0 / factor());
        const QSize available = AvailableArea(window.widget).size() - FrameOf(window.widget);
        if (!ZoomFits(designedLeast, percent, available))
            return false;
    }
    return true;
}

void Zoom::SetPercent(int percent)
{
    if (percent == percent_ || std::find(kZoomSteps.begin(), kZoomSteps.end(), percent) == kZoomSteps.end()
        || !Offered(percent))
        return;
    const double from = factor();
    percent_ = percent;
    ProgramSettings().setValue(kSettingKey, percent_);
    std::erase_if(windows_, [](const Window& w) { return w.widget.isNull(); });
    for (const Window& window : windows_) {
        Apply(window.widget, from, factor());
        if (window.refit)
            window.refit(factor() / from);
    }
    emit changed(percent_);
}

void Zoom::FitShownWindows()
{
    if (Offered(percent_))
        return;
    for (auto step = kZoomSteps.rbegin(); step != kZoomSteps.rend(); ++step) {
        if (*step < percent_ && Offered(*step)) {
            SetPercent(*step);
            return;
        }
    }
}

void Zoom::ZoomIn()
{
    const auto next = std::upper_bound(kZoomSteps.begin(), kZoomSteps.end(), percent_);
    if (next != kZoomSteps.end())
        SetPercent(*next);
}

void Zoom::ZoomOut()
{
    const auto at = std::lower_bound(kZoomSteps.begin(), kZoomSteps.end(), percent_);
    if (at != kZoomSteps.begin())
        SetPercent(*(at - 1));
}

bool Zoom::Covers(const QWidget* widget) const
{
    return std::any_of(windows_.begin(), windows_.end(),
                       [widget](const Window& w) { return !w.widget.isNull() && w.widget == widget->window(); });
}

void Zoom::AddZoomMenu(QMenu* menu)
{
    QMenu* steps = menu->addMenu(QCoreApplication::translate("Zoom", "Масштаб"));
    steps->setObjectName(QStringLiteral("ZoomMenu"));
    auto* group = new QActionGroup(steps);
    for (const int percent : kZoomSteps) {
        QAction* action = steps->addAction(QCoreApplication::translate("Zoom", "%1 %").arg(percent));
        action->setObjectName(QStringLiteral("Zoom%1").arg(percent));
        action->setCheckable(true);
        action->setChecked(percent == percent_);
        action->setEnabled(percent == percent_ || Offered(percent));
        action->setActionGroup(group);
        connect(action, &QAction::triggered, this, [this, percent] { SetPercent(percent); });
    }
    steps->addSeparator();
    QAction* larger = steps->addAction(QCoreApplication::translate("Zoom", "Крупнее"), this, &Zoom::ZoomIn);
    larger->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Plus));
    QAction* smaller = steps->addAction(QCoreApplication::translate("Zoom", "Мельче"), this, &Zoom::ZoomOut);
    smaller->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Minus));
    QAction* designed = steps->addAction(QCoreApplication::translate("Zoom", "Обычный размер"), this, &Zoom::Reset);
    designed->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
    // The menu only shows the keys: they work anywhere through this object's filter.
    for (QAction* action : {larger, smaller, designed})
        action->setShortcutContext(Qt::WidgetShortcut);
}

bool Zoom::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && !watched->property(kOwnZoomKeys).toBool()) {
        const int key = ZoomKeyOf(static_cast<QKeyEvent*>(event));
        if (key != kNoZoomKey) {
            if (key > 0)
                ZoomIn();
            else if (key < 0)
                ZoomOut();
            else
                Reset();
            return true;
        }
    } else if (event->type() == QEvent::ContextMenu && ShowListMenu(watched, event)) {
        return true;
    } else if (event->type() == QEvent::Show && watched->isWidgetType()) {
        const auto* widget = static_cast<QWidget*>(watched);
        if (widget->isWindow() && Covers(widget))
            FitShownWindows();
    }
    return QObject::eventFilter(watched, event);
}

bool Zoom::ShowListMenu(QObject* watched, QEvent* event)
{
    // The lists of the windows have no menu of their own: theirs holds the zoom.
    const auto* viewport = qobject_cast<QWidget*>(watched);
    auto* list = viewport != nullptr ? qobject_cast<QAbstractItemView*>(viewport->parentWidget()) : nullptr;
    if (list == nullptr || list->viewport() != viewport || list->contextMenuPolicy() != Qt::DefaultContextMenu)
        return false;
    if (!Covers(list))
        return false;
    QMenu menu(list);
    AddZoomMenu(&menu);
    menu.exec(static_cast<QContextMenuEvent*>(event)->globalPos());
    return true;
}

void Zoom::Apply(QWidget* window, double from, double to)
{
    if (window == nullptr)
        return;
    // The window's size as the user left it, taken before anything below can change it (a
    // larger least size set on the window enlarges it at once).
    const QSize userSize = window->size();
    QList<QWidget*> widgets{window};
    for (QWidget* w : window->findChildren<QWidget*>())
        if (w->window() == window && !IsInternal(w))
            widgets << w;

    // The splitters' parts keep their shares of the scaled window, from where they stand.
    if (QLayout* layout = window->layout())
        layout->activate();
    QHash<QSplitter*, QList<int>> splitterSizes;
    for (QWidget* w : widgets)
        if (auto* splitter = qobject_cast<QSplitter*>(w)) {
            // A splitter in a window not shown yet has not placed its parts: it places them
            // now, at the size the window's layout gives it, so that the designed shares are
            // what is scaled.
            if (splitter->testAttribute(Qt::WA_PendingResizeEvent)) {
                QResizeEvent resize(splitter->size(), splitter->size());
                QCoreApplication::sendEvent(splitter, &resize);
            }
            splitterSizes.insert(splitter, splitter->sizes());
        }

    const double ratio = to / from;
    // Fonts of their own before the window's: once set at its scaled size, a control's own font
    // keeps it when the window's font changes (a font that took its size from the window would
    // otherwise be scaled twice).
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it) {
        QWidget* w = *it;
        WidgetRecord& record = RecordOf(WidgetRecords(), w);
        if (w == window || w->testAttribute(Qt::WA_SetFont))
            w->setFont(Next(record.font, w->font(), from, to, ScaleFont));
    }
    for (QWidget* w : widgets) {
        WidgetRecord& record = RecordOf(WidgetRecords(), w);
        if (w != window) {
            const QSize least = Next(record.least, w->minimumSize(), from, to, ScaleSize);
            const QSize most = Next(record.most, w->maximumSize(), from, to, ScaleSize);
            // Never a least size above the most one, not even for a moment.
            if (to > from) {
                w->setMaximumSize(most);
                w->setMinimumSize(least);
            } else {
                w->setMinimumSize(least);
                w->setMaximumSize(most);
            }
        }
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            button->setIconSize(Next(record.icon, button->iconSize(), from, to, ScaleSize));
        if (IsPlaced(w)) {
            if (!record.geometry.known)
                record.fitsCaption = qobject_cast<QLabel*>(w) != nullptr && w->size() == w->sizeHint();
            QRect place = Next(record.geometry, w->geometry(), from, to, ScaleRect);
            // Text does not grow quite in step with its font: a label as large as its caption
            // stays so.
            if (record.fitsCaption)
                place.setSize(w->sizeHint());
            w->setGeometry(place);
            record.geometry.applied = place;
        }
    }

    QList<QLayout*> layouts = window->findChildren<QLayout*>();
    for (QLayout* layout : layouts) {
        if (layout->parentWidget() != nullptr && layout->parentWidget()->window() != window)
            continue;
        LayoutRecord& record = RecordOf(LayoutRecords(), layout);
        if (auto* dock = qobject_cast<DockLayout*>(layout)) {
            for (int i = 0; i < dock->count(); ++i) {
                const QWidget* w = dock->itemAt(i)->widget();
                if (w == nullptr || dock->dockOf(w) == DockLayout::Client)
                    continue;
                dock->setExtent(w, Next(record.extents[w], dock->extent(w), from, to, ScaleInt));
            }
            continue;
        }
        layout->setContentsMargins(Next(record.margins, layout->contentsMargins(), from, to, ScaleMargins));
        // A spacing the style gives (-1) is the style's.
        if (layout->spacing() >= 0)
            layout->setSpacing(Next(record.spacing, layout->spacing(), from, to, ScaleInt));
    }

    // The window: its least size first, then its size as the user left it, scaled from where
    // the zoom took it (so that every way to a step gives the same size, and a size cut down to
    // the screen at one step comes back whole at a smaller one), within the screen's available
    // area.
    WidgetRecord& record = WidgetRecords()[window];
    window->setMinimumSize(Next(record.least, window->minimumSize(), from, to, ScaleSize));
    const QRect area = AvailableArea(window);
    QSize size = Next(record.size, userSize, from, to, ScaleSize).expandedTo(LeastOf(window));
    if (!area.isEmpty())
        size = size.boundedTo(area.size() - FrameOf(window)).expandedTo(window->minimumSize());
    window->resize(size);
    record.size.applied = size;
    if (!window->isVisible() && !area.isEmpty() && !area.contains(QRect(window->pos(), window->size() + FrameOf(window)))) {
        // A window placed before it was scaled (centred, as the main windows place themselves)
        // is centred again at its new size.
        window->move(area.center() - window->rect().center());
    } else if (window->isVisible() && !area.isEmpty()) {
        // Kept inside the screen.
        QRect frame = window->frameGeometry();
        frame.moveRight(std::min(frame.right(), area.right()));
        frame.moveBottom(std::min(frame.bottom(), area.bottom()));
        frame.moveLeft(std::max(frame.left(), area.left()));
        frame.moveTop(std::max(frame.top(), area.top()));
        window->move(frame.topLeft());
    }
    if (QLayout* layout = window->layout())
        layout->activate();
    for (auto it = splitterSizes.begin(); it != splitterSizes.end(); ++it) {
        QList<int> sizes = it.value();
        for (int& s : sizes)
            s = ScaleInt(s, ratio);
        it.key()->setSizes(sizes);
    }
}
