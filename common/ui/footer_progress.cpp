/*
 * Fits a progress bar and its cancel button between two footer texts, and shows them from a
 * runner's job start to its finish. Geometry is recomputed by place() at construction, at each job
 * start, and when the event filter sees a watched widget move or resize. place() and leastWidth()
 * share the same gaps, so a footer at least that wide leaves the bar its least width.
 */
#include "common/ui/footer_progress.h"

#include "common/ui/command_runner.h"
#include "common/ui/zoom.h"

#include <QEvent>
#include <QProgressBar>
#include <QToolButton>
#include <QWidget>

#include <algorithm>

namespace {

// At 100 %; the zoom scales them with the footer.
constexpr int kGap = 8;           // between the bar or the button and the footer's texts
constexpr int kButtonGap = 4;     // between the bar and the button
constexpr int kButtonSize = 20;

int Z(int designed) { return Zoom::Scaled(designed); }

} // namespace

FooterProgress::FooterProgress(CommandRunner* runner, QWidget* footer, const QWidget* credit, const QWidget* link,
                               QProgressBar* bar, QToolButton* cancel, const QRect& designedBar)
    : QObject(footer), footer_(footer), credit_(credit), link_(link), bar_(bar), cancel_(cancel),
      designedBar_(designedBar)
{
    bar_->hide();
    cancel_->hide();
    connect(cancel_, &QToolButton::clicked, runner, &CommandRunner::cancel);
    // Placing again here picks up a shift of the link inside its panel, which no filter reports;
    // the value is reset before showing so the last job's progress doesn't flash up.
    connect(runner, &CommandRunner::jobStarted, this, [this] {
        place();
        bar_->setValue(0);
        bar_->show();
        cancel_->show();
    });
    connect(runner, &CommandRunner::progress, bar_, &QProgressBar::setValue);
    connect(runner, &CommandRunner::jobFinished, this, [this] {
        bar_->hide();
        cancel_->hide();
    });
    footer_->installEventFilter(this);
    const_cast<QWidget*>(credit_)->installEventFilter(this);
    // linkStart() depends on the position of each widget between link and footer, so all of them
    // are watched. The bar and button are not, so place() can't trigger itself.
    for (QWidget* w = link_->parentWidget(); w != nullptr && w != footer_; w = w->parentWidget())
        w->installEventFilter(this);
    place();
}

int FooterProgress::creditEnd() const { return credit_->geometry().right() + 1; }

int FooterProgress::linkStart() const { return link_->mapTo(footer_, QPoint(0, 0)).x(); }

int FooterProgress::leastWidth() const
{
    // The link's panel stands at the footer's right edge: the link keeps its distance from it,
    // also before the footer is laid out.
    const QWidget* panel = link_;
    // The link must be a descendant of the footer, or this climb runs past the top-level widget.
    while (panel->parentWidget() != footer_)
        panel = panel->parentWidget();
    const int linkRoom = panel->width() - link_->mapTo(panel, QPoint(0, 0)).x();
    return creditEnd() + Z(kGap + kLeastBarWidth + kButtonGap + kButtonSize + kGap) + linkRoom;
}

void FooterProgress::place()
{
    const QRect designed = Zoom::Scaled(designedBar_);
    const int start = std::max(designed.left(), creditEnd() + Z(kGap));
    // With a designed bar at 200 to 500, the credit ending at 250 and the link at 480, start is
    // 258 and end min(500, 448) = 448; the button takes 452 to 472. The outer max keeps the width
    // from going negative in a narrow footer.
    const int end = std::max(start, std::min(designed.left() + designed.width(),
                                             linkStart() - Z(kGap + kButtonSize + kButtonGap)));
    bar_->setGeometry(start, designed.top(), end - start, designed.height());
    cancel_->setGeometry(end + Z(kButtonGap), (footer_->height() - Z(kButtonSize)) / 2, Z(kButtonSize), Z(kButtonSize));
}

bool FooterProgress::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize || event->type() == QEvent::Move)
        place();
    return QObject::eventFilter(watched, event);
}
