#pragma once
// The one order in which the file commands of both windows meet the user, so that a fix lands
// in both programs at once. A window supplies only its dialogs, its texts and its job.
//
//   source  the open dialog; then a look at the chosen file that reads nothing and never
//           waits: a pipe, a device or a socket is refused at once (opening one waits for a
//           writer), and so is a name the window cannot use. Every read happens in a job.
//   target  the name proposed for the result: from the source's name, or from its head, read
//           by a job on the worker. When it is taken: the warning, then the save dialog, which
//           asks before an existing file is picked. Only what the user agreed to replace is
//           replaced: a folder or a device never, a file that appears meanwhile neither (the
//           same warning says so).
//   job     on the worker, with the progress bar, Esc and the cancel button (CommandRunner).
//   report  the window's texts, once the wait cursor is gone.
//
// Every call runs inside CommandRunner::run (the picture save: inside RunCommand); errors end
// the command with their message in the error box.

#include "common/core/file_progress.h"
#include "common/files/whole_file.h"

#include <QString>

#include <functional>

class CommandRunner;
class QLabel;
class QWidget;
class UserDialogs;
struct FileDialogOptions;

// Where a command writes, and whether what stands there may be replaced.
struct WriteTarget {
    QString path;
    ExistingTarget existing = ExistingTarget::Keep;
};

// What a finished job has to say.
struct FileReport {
    QString notice;       // shown first, in a box without an icon (the decoder's "Ошибка!"); empty: none
    QString information;  // the result; empty: nothing
};

// A save dialog's file name when it opens.
enum class ProposedName {
    Cleared,     // an empty name field
    LastChosen,  // the name last chosen in it, if any
};

// A command that makes a file from a chosen one (pack, unpack, compress, decompress).
struct MakeFileCommand {
    FileDialogOptions* openDialog = nullptr;
    // Refuses a chosen source by its name alone (a name no header can hold); may be empty.
    std::function<void(const QString& source)> checkName;
    // The full path proposed for the result. With proposeReadsSource it reads the source (the
    // packed file's head) and runs as a job; else it works from the name alone.
    std::function<QString(const QString& source, const FileProgress& progress)> propose;
    bool proposeReadsSource = false;
    // The warning for a taken name (the proposed one, or the one picked, taken meanwhile).
    std::function<QString(const QString& target)> takenText;
    FileDialogOptions* saveDialog = nullptr;
    ProposedName saveDialogName = ProposedName::Cleared;
    // The work, on the worker: writes the result to target and says what to report.
    std::function<FileReport(const QString& source, const WriteTarget& target, const FileProgress& progress)> job;
    // Whether the result is reported when the user picked the name (else only the notice).
    bool reportUnderPickedName = true;
    // Where a stopped job is said for a while; null: nowhere.
    QLabel* cancelledStatus = nullptr;
};

// A command that only reads a chosen file (the analysis).
struct ReadFileCommand {
    FileDialogOptions* openDialog = nullptr;
    std::function<FileReport(const QString& source, const FileProgress& progress)> job;
    QLabel* cancelledStatus = nullptr;
};

class FileCommandFlow {
public:
    // runner may be null for save() alone.
    FileCommandFlow(QWidget* window, UserDialogs& dialogs, CommandRunner* runner);

    // Runs the whole command; ends quietly when the user cancels a dialog or stops the job.
    void make(const MakeFileCommand& command);
    void read(const ReadFileCommand& command);

    // Saves what write(target) writes, on the GUI thread, under a name chosen in saveDialog
    // (which should ask before an existing file is picked): a name taken only after the
    // question is kept and said with takenText. Returns whether it was written.
    bool save(const FileDialogOptions& saveDialog, const std::function<QString(const QString& target)>& takenText,
              const std::function<void(const WriteTarget& target)>& write);

private:
    // The open dialog and the look at its choice; empty when cancelled.
    QString chooseSource(const FileDialogOptions& openDialog);
    // Runs job on the worker; a stopped job is said in cancelledStatus and ends the command.
    void runJob(const std::function<void(const FileProgress&)>& job, QLabel* cancelledStatus);

    QWidget* window_;
    UserDialogs& dialogs_;
    CommandRunner* runner_;
};
