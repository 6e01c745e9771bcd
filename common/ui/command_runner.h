#pragma once
// CommandRunner: how a window runs its commands. One command at a time: a command started
// while another runs (a button, a key, a method switch) is refused without a sound. A command
// runs on the GUI thread inside RunCommand (an error ends it with its message in the error
// box); its long file work runs on a worker thread through runJob, while the window keeps
// repainting, the wait cursor shows over it and a progress bar moves. Esc, a cancel button or
// closing the window stops the work; a stopped job leaves nothing written and says nothing.
//
//   runner.run([&] {
//       const QString source = dialogs.openFileName(...);     // GUI thread: dialogs
//       ...settle the target...
//       Sizes sizes;
//       runner.runJob([&](const FileProgress& progress) {     // worker thread: the work
//           sizes = PackFileInPieces(source, target, progress);
//       });
//       dialogs.information(...);                              // GUI thread again
//   });

#include "common/core/file_progress.h"
#include "common/core/translate.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>

class QCloseEvent;
class QThread;
class QWidget;
class UserDialogs;

// What a window's status line says for a while after the user has stopped a job.
inline constexpr const char* kCancelledStatus = ZQ_TRANSLATE_NOOP("CommandRunner", "Команда отменена");

class CommandRunner : public QObject {
    Q_OBJECT
public:
    CommandRunner(QWidget* window, UserDialogs& dialogs);
    // Stops a job that still runs and waits for its worker to end.
    ~CommandRunner() override;

    // Runs command unless another one runs (then returns false at once, doing nothing).
    // Returns whether it ran to its end; an error is shown as RunCommand shows it, a stopped
    // job is not.
    bool run(const std::function<void()>& command);
    bool busy() const { return busy_; }
    bool jobRunning() const { return stop_ != nullptr; }

    // Inside run(): runs job on a worker thread and returns when it has ended, the window
    // staying live meanwhile. job gets the progress hook to pass to the file routines; each
    // report moves the bar and tells the routine whether to go on. Rethrows the job's
    // exception on the GUI thread; a job stopped by cancel() throws CommandCancelled (one that
    // had ended before the stop reached it counts as done). The cursor and the
    // bar are restored before this returns or throws, so no message shows over them.
    // REQUIRES: called inside run(), not inside another runJob.
    void runJob(const std::function<void(const FileProgress& progress)>& job);

    // Asks a running job to stop (it stops within its next report); nothing when none runs.
    void cancel();

    // For the window's closeEvent: while a command runs, stops its job, keeps the window open
    // until the command has ended and closes it then. Returns true when it took the event.
    bool interceptClose(QCloseEvent* event);

    // The bar's position for done of total: done ÷ total × 100 rounded to the nearest whole
    // percent (halves to even), 0 for a total of 0 or less, at most 100.
    static int Percent(std::int64_t done, std::int64_t total);

protected:
    // While a job runs: Esc pressed anywhere in the window stops it.
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void busyChanged(bool busy);
    void jobStarted();
    void progress(int percent);  // whole percent, only when it changes
    void jobFinished();
    // After jobFinished, when the job was stopped before its end.
    void jobCancelled();

private:
    QWidget* window_;
    UserDialogs& dialogs_;
    bool busy_ = false;
    bool closeWhenDone_ = false;
    std::atomic<bool>* stop_ = nullptr;  // the running job's stop flag
    QThread* worker_ = nullptr;          // the running job's thread
};
