#pragma once
// FooterProgress: the progress bar of a window's file jobs and the button that stops them,
// in the window's footer between the credit line at its left and the link at its right. The
// bar keeps its designed place and width where the footer has room; where it has not, it
// starts clear of the credit line and ends clear of the link with the button after it, so
// that neither covers a letter of the footer nor takes a click meant for the link. Both show
// while a job of the runner runs; the button stops the job, as Esc does.

#include <QObject>
#include <QRect>

class CommandRunner;
class QProgressBar;
class QToolButton;
class QWidget;

class FooterProgress : public QObject {
    Q_OBJECT
public:
    // The least width of the bar beside the button, where the footer has no room for more (at
    // 100 %; the zoom scales it with the footer).
    static constexpr int kLeastBarWidth = 60;

    // footer holds credit, bar and button (as children) and link, inside a panel at the
    // footer's right edge.
    // designedBar: the bar's place in the footer where there is room (at 100 %). Places them
    // now and again whenever the footer or the credit line changes.
    FooterProgress(CommandRunner* runner, QWidget* footer, const QWidget* credit, const QWidget* link,
                   QProgressBar* bar, QToolButton* cancel, const QRect& designedBar);

    // The least footer width at which the credit line, a bar of kLeastBarWidth, the button
    // and the link stand apart.
    int leastWidth() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();
    int creditEnd() const;
    int linkStart() const;

    QWidget* footer_;
    const QWidget* credit_;
    const QWidget* link_;
    QProgressBar* bar_;
    QToolButton* cancel_;
    QRect designedBar_;
};
