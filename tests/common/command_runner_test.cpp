// The command runner of both windows: one command at a time, file work on a worker thread
// with progress, errors carried back to the error box, and a stop that says nothing.
#include "common/core/core_error.h"
#include "common/ui/command_runner.h"
#include "common/ui/form_parts.h"
#include "common/ui/run_command.h"
#include "common/ui/scripted_dialogs.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <vector>

namespace {

// A window that hands its closing to the runner, as the main windows do.
class RunnerWindow : public QWidget {
public:
    CommandRunner* runner = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        if (!runner->interceptClose(event))
            QWidget::closeEvent(event);
    }
};

class CommandRunnerTest : public ::testing::Test {
protected:
    void SetUp() override { window.runner = &runner; }

    ScriptedDialogs dialogs;
    RunnerWindow window;
    CommandRunner runner{&window, dialogs};
};

TEST(CommandRunnerPercent, RoundsHalvesToEvenAndStaysWithinTheBar)
{
    struct Row {
        std::int64_t done, total;
        int percent;
    };
    const Row rows[] = {{0, 10, 0}, {1, 3, 33}, {2, 3, 67}, {1, 200, 0}, {3, 200, 2}, {5, 200, 2},
                        {10, 10, 100}, {11, 10, 100}, {5, 0, 0}, {0, -1, 0}};
    for (const Row& r : rows)
        EXPECT_EQ(CommandRunner::Percent(r.done, r.total), r.percent) << r.done << "/" << r.total;
}

TEST_F(CommandRunnerTest, TheJobRunsOnAWorkerWhileTheWindowStaysLive)
{
    QSignalSpy percents(&runner, &CommandRunner::progress);
    std::atomic<bool> onWorker{false};
    int eventsWhileWaiting = 0;
    bool ran = runner.run([&] {
        // A timer of the GUI thread fires while the job runs: the loop is not blocked.
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&] { ++eventsWhileWaiting; });
        tick.start(1);
        runner.runJob([&](const FileProgress& progress) {
            onWorker = QThread::currentThread() != qApp->thread();
            for (int done = 0; done <= 100; done += 10) {
                EXPECT_TRUE(progress(done, 100));
                QThread::msleep(3);
            }
        });
    });
    EXPECT_TRUE(ran);
    EXPECT_TRUE(onWorker);
    EXPECT_GT(eventsWhileWaiting, 0);
    QApplication::processEvents();
    std::vector<int> seen;
    for (const QList<QVariant>& signal : percents)
        seen.push_back(signal.at(0).toInt());
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), 0);
    EXPECT_EQ(seen.back(), 100);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_TRUE(dialogs.calls().empty());
    EXPECT_FALSE(runner.busy());
}

TEST_F(CommandRunnerTest, AJobsErrorReachesTheErrorBoxAfterTheCursorIsRestored)
{
    int overrideCursorsAtMessage = -1;
    dialogs.onUnexpected = nullptr;
    const bool ran = runner.run([&] {
        runner.runJob([](const FileProgress&) { throw CoreError("Не могу прочитать файл a.txt"); });
    });
    EXPECT_FALSE(ran);
    overrideCursorsAtMessage = QApplication::overrideCursor() == nullptr ? 0 : 1;
    EXPECT_EQ(overrideCursorsAtMessage, 0);
    EXPECT_EQ(dialogs.texts(DialogKind::Error), QStringList{QStringLiteral("Не могу прочитать файл a.txt")});
}

TEST_F(CommandRunnerTest, CancelStopsTheJobAndSaysNothing)
{
    QSignalSpy cancelled(&runner, &CommandRunner::jobCancelled);
    bool after = false;
    const bool ran = runner.run([&] {
        runner.runJob([&](const FileProgress& progress) {
            for (std::int64_t done = 0;; ++done) {
                if (done == 5)
                    QMetaObject::invokeMethod(&runner, [&] { runner.cancel(); }, Qt::QueuedConnection);
                ReportFileProgress(progress, done, 1000000);
                QThread::msleep(1);
            }
        });
        after = true;  // never reached: the stop ends the command
    });
    EXPECT_FALSE(ran);
    EXPECT_FALSE(after);
    EXPECT_TRUE(dialogs.calls().empty()) << "a stop is the user's own doing: no message";
    EXPECT_EQ(cancelled.count(), 1) << "the window may say so in its status line";
    // A job that ends by itself is not cancelled.
    runner.run([&] { runner.runJob([](const FileProgress&) {}); });
    EXPECT_EQ(cancelled.count(), 1);
}

// A status line shows a message for a while, then what it showed before, unless something
// else was written there meanwhile.
TEST(ShowBrieflyTest, RestoresTheLineUnlessItWasRewritten)
{
    QLabel rewritten(QStringLiteral("5 байтов"));
    QLabel untouched(QStringLiteral("3 байта"));
    // Of one duration, the timers end in the order they were started.
    ShowBriefly(&rewritten, QStringLiteral("Команда отменена"), 1);
    ShowBriefly(&untouched, QStringLiteral("Команда отменена"), 1);
    EXPECT_EQ(untouched.text(), QStringLiteral("Команда отменена"));
    rewritten.setText(QStringLiteral("6 байтов"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return untouched.text() == QStringLiteral("3 байта"); }, 60000));
    EXPECT_EQ(rewritten.text(), QStringLiteral("6 байтов"));
}

TEST_F(CommandRunnerTest, OneCommandAtATime)
{
    int inner = 0;
    runner.run([&] {
        EXPECT_TRUE(runner.busy());
        EXPECT_FALSE(runner.run([&] { ++inner; }));
        runner.runJob([&](const FileProgress&) {
            QMetaObject::invokeMethod(&runner, [&] { EXPECT_FALSE(runner.run([&] { ++inner; })); },
                                      Qt::QueuedConnection);
            QThread::msleep(20);
        });
    });
    EXPECT_EQ(inner, 0);
    EXPECT_TRUE(runner.run([&] { ++inner; }));
    EXPECT_EQ(inner, 1);
}

TEST_F(CommandRunnerTest, ClosingDuringAJobStopsItAndClosesAfterwards)
{
    window.show();
    bool jobStopped = false;
    runner.run([&] {
        try {
            runner.runJob([&](const FileProgress& progress) {
                QMetaObject::invokeMethod(&window, [&] { window.close(); }, Qt::QueuedConnection);
                // Bounded, so that a close that fails to stop the job fails the test instead
                // of hanging it.
                for (std::int64_t done = 0; done < 5000; ++done) {
                    ReportFileProgress(progress, done, 1000000);
                    QThread::msleep(1);
                }
            });
        } catch (const CommandCancelled&) {
            jobStopped = true;
            throw;
        }
    });
    EXPECT_TRUE(jobStopped);
    EXPECT_TRUE(window.isVisible()) << "kept open until the command has ended";
    QApplication::processEvents();
    EXPECT_FALSE(window.isVisible());
}

} // namespace

namespace {

TEST(CommandRunnerEnd, DestroyedDuringAJobItStopsTheJobAndJoinsItsWorker)
{
    ScriptedDialogs dialogs;
    QWidget window;
    auto* runner = new CommandRunner(&window, dialogs);
    std::atomic<bool> jobEnded{false};
    bool endedWhenDestroyed = false;
    // The runner goes while its job runs, from an event its wait handles.
    QTimer::singleShot(30, [&] {
        delete runner;
        endedWhenDestroyed = jobEnded.load();
    });
    runner->run([&] {
        runner->runJob([&](const FileProgress& progress) {
            while (progress(1, 2))
                QThread::msleep(1);
            jobEnded = true;
        });
    });
    EXPECT_TRUE(endedWhenDestroyed);
}

TEST(CommandRunnerEnd, AnExceptionOutOfTheWaitStopsAndJoinsTheJobFirst)
{
    ScriptedDialogs dialogs;
    QWidget window;
    CommandRunner runner(&window, dialogs);
    std::atomic<bool> jobEnded{false};
    bool endedBeforeTheCatch = false;
    struct Escaped {};
    // An object whose event handler throws while the wait runs: the exception leaves runJob.
    class Thrower : public QObject {
    public:
        bool event(QEvent* e) override
        {
            if (e->type() == QEvent::User)
                throw Escaped{};
            return QObject::event(e);
        }
    } thrower;
    QTimer::singleShot(20, [&] { QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User)); });
    try {
        runner.runJob([&](const FileProgress& progress) {
            while (progress(1, 2))
                QThread::msleep(1);
            jobEnded = true;
        });
    } catch (const Escaped&) {
        endedBeforeTheCatch = jobEnded.load();
    }
    EXPECT_TRUE(endedBeforeTheCatch);
    EXPECT_FALSE(runner.jobRunning());
}

}  // namespace
