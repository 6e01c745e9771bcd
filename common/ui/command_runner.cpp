#include "common/ui/command_runner.h"

#include "common/ui/run_command.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <cmath>
#include <exception>
#include <memory>

CommandRunner::CommandRunner(QWidget* window, UserDialogs& dialogs)
    : QObject(window), window_(window), dialogs_(dialogs)
{
    // For good, not per job: a filter added or removed while a key event is being filtered
    // (a job started by a function key) would make Qt hand that event on twice.
    qApp->installEventFilter(this);
}

CommandRunner::~CommandRunner()
{
    // Destroyed from inside a job's wait (the window deleted by an event the wait handled):
    // the job is stopped and its worker joined here, and runJob, finding its runner gone,
    // touches nothing of it.
    cancel();
    if (worker_ != nullptr)
        worker_->wait();
}

bool CommandRunner::run(const std::function<void()>& command)
{
    if (busy_)
        return false;
    busy_ = true;
    emit busyChanged(true);
    const QPointer<CommandRunner> self(this);
    const bool ran = RunCommand(window_, dialogs_, command);
    if (!self)
        return ran;  // destroyed meanwhile: nothing of it is left to touch
    busy_ = false;
    emit busyChanged(false);
    if (closeWhenDone_) {
        closeWhenDone_ = false;
        // After the handler that ran the command has returned.
        QTimer::singleShot(0, window_, [window = QPointer<QWidget>(window_)] {
            if (window)
                window->close();
        });
    }
    return ran;
}

void CommandRunner::runJob(const std::function<void(const FileProgress& progress)>& job)
{
    std::atomic<bool> stop{false};
    std::atomic<int> shown{-1};
    std::exception_ptr error;
    const QPointer<CommandRunner> self(this);
    const FileProgress report = [&stop, &shown, self](std::int64_t done, std::int64_t total) {
        const int percent = Percent(done, total);
        if (shown.exchange(percent) != percent) {
            QMetaObject::invokeMethod(
                self.data(), [self, percent] {
                    if (self)
                        emit self->progress(percent);
                },
                Qt::QueuedConnection);
        }
        return !stop.load();
    };
    std::unique_ptr<QThread> worker(QThread::create([&] {
        try {
            job(report);
        } catch (...) {
            error = std::current_exception();
        }
    }));
    QEventLoop wait;
    connect(worker.get(), &QThread::finished, &wait, &QEventLoop::quit);
    stop_ = &stop;
    worker_ = worker.get();
    emit jobStarted();
    emit progress(0);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // On every way out, an exception out of the wait's event handlers too, the job is stopped
    // and its worker joined before the thread object and the job's captures go away.
    struct JobEnd {
        std::atomic<bool>& stop;
        QThread& worker;
        const QPointer<CommandRunner>& runner;
        ~JobEnd()
        {
            if (std::uncaught_exceptions() > 0)
                stop.store(true);
            worker.wait();
            QApplication::restoreOverrideCursor();
            if (runner) {
                runner->stop_ = nullptr;
                runner->worker_ = nullptr;
                emit runner->jobFinished();
            }
        }
    };
    {
        const JobEnd end{stop, *worker, self};
        worker->start();
        wait.exec();
    }
    if (!self)
        throw CommandCancelled{};
    // A job stopped by the user ends with the routine's own error, whatever it says: that is
    // the cancel, not a failure. A job that ended before it saw the stop did its work whole.
    if (error && stop.load()) {
        emit jobCancelled();
        throw CommandCancelled{};
    }
    if (error)
        std::rethrow_exception(error);
}

bool CommandRunner::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && jobRunning() && watched->isWidgetType()
        && static_cast<QWidget*>(watched)->window() == window_
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        cancel();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void CommandRunner::cancel()
{
    if (stop_ != nullptr)
        stop_->store(true);
}

bool CommandRunner::interceptClose(QCloseEvent* event)
{
    if (!busy_)
        return false;
    if (jobRunning()) {
        cancel();
        closeWhenDone_ = true;
    }
    // A command waiting on a dialog of its own ends with that dialog; the window stays.
    event->ignore();
    return true;
}

int CommandRunner::Percent(std::int64_t done, std::int64_t total)
{
    if (total <= 0)
        return 0;
    const double percent = std::nearbyint(static_cast<double>(done) / static_cast<double>(total) * 100.0);
    return percent > 100 ? 100 : percent < 0 ? 0 : static_cast<int>(percent);
}
