#include "common/ui/file_command_flow.h"

#include "common/ui/command_runner.h"
#include "common/ui/form_parts.h"
#include "common/ui/run_command.h"
#include "common/ui/user_dialogs.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>

FileCommandFlow::FileCommandFlow(QWidget* window, UserDialogs& dialogs, CommandRunner* runner)
    : window_(window), dialogs_(dialogs), runner_(runner)
{
}

QString FileCommandFlow::chooseSource(const FileDialogOptions& openDialog)
{
    const QString chosen = dialogs_.openFileName(window_, openDialog);
    // Only looked at here: a read on this thread could wait for ever (a FIFO without a writer)
    // with the window frozen and deaf to Esc.
    if (!chosen.isEmpty())
        RequireRegularFile(chosen);
    return chosen;
}

void FileCommandFlow::runJob(const std::function<void(const FileProgress&)>& job, QLabel* cancelledStatus)
{
    // The label goes with the window, which may go while the job is being stopped.
    const QPointer<QLabel> status(cancelledStatus);
    try {
        runner_->runJob(job);
    } catch (const CommandCancelled&) {
        if (status)
            ShowBriefly(status, QCoreApplication::translate("CommandRunner", kCancelledStatus));
        throw;
    }
}

void FileCommandFlow::make(const MakeFileCommand& command)
{
    const QString source = chooseSource(*command.openDialog);
    if (source.isEmpty())
        return;
    if (command.checkName)
        command.checkName(source);

    // The target is settled before the work, so that the result streams straight into it and
    // nobody waits for a long job only to be asked a question.
    WriteTarget target;
    if (command.proposeReadsSource)
        runJob([&](const FileProgress& progress) { target.path = command.propose(source, progress); },
               command.cancelledStatus);
    else
        target.path = command.propose(source, {});
    const bool picked = IsTaken(target.path);
    if (picked) {
        dialogs_.warning(window_, command.takenText(target.path));
        FileDialogOptions& saveDialog = *command.saveDialog;
        if (command.saveDialogName == ProposedName::Cleared)
            saveDialog.fileName.clear();
        target.path = dialogs_.saveFileName(window_, saveDialog);
        if (target.path.isEmpty())
            return;
        if (command.saveDialogName == ProposedName::LastChosen)
            saveDialog.fileName = QFileInfo(target.path).fileName();
        target.existing = dialogs_.consentFor(target.path);
    }

    FileReport report;
    try {
        runJob([&](const FileProgress& progress) { report = command.job(source, target, progress); },
               command.cancelledStatus);
    } catch (const TargetTakenError&) {
        // Taken while the work ran: kept, as nobody agreed to replace it.
        dialogs_.warning(window_, command.takenText(target.path));
        return;
    }
    if (!report.notice.isEmpty())
        dialogs_.plainMessage(window_, report.notice);
    if (!report.information.isEmpty() && (!picked || command.reportUnderPickedName))
        dialogs_.information(window_, report.information);
}

void FileCommandFlow::read(const ReadFileCommand& command)
{
    const QString source = chooseSource(*command.openDialog);
    if (source.isEmpty())
        return;
    FileReport report;
    runJob([&](const FileProgress& progress) { report = command.job(source, progress); }, command.cancelledStatus);
    if (!report.notice.isEmpty())
        dialogs_.plainMessage(window_, report.notice);
    if (!report.information.isEmpty())
        dialogs_.information(window_, report.information);
}

bool FileCommandFlow::save(const FileDialogOptions& saveDialog,
                           const std::function<QString(const QString& target)>& takenText,
                           const std::function<void(const WriteTarget& target)>& write)
{
    WriteTarget target;
    target.path = dialogs_.saveFileName(window_, saveDialog);
    if (target.path.isEmpty())
        return false;
    target.existing = dialogs_.consentFor(target.path);
    try {
        write(target);
    } catch (const TargetTakenError&) {
        dialogs_.warning(window_, takenText(target.path));
        return false;
    }
    return true;
}
