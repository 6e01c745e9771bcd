#pragma once
// The dialogs a window's commands talk to the user through: file choosers and message boxes
// with one OK button. Windows hold a UserDialogs& and never call QFileDialog or QMessageBox
// themselves, so window tests can answer every dialog from a script (scripted_dialogs.h).

#include "common/files/whole_file.h"

#include <QList>
#include <QString>

class QWidget;

// One entry of a file dialog's type list: the text shown, and the wildcard patterns it
// selects, separated by ";" or spaces ("*.huf*").
struct FileDialogFilter {
    QString description;  // shown as it stands, e.g. "RLE-файлы (*.rle)"
    QString pattern;      // e.g. "*.rle"
};

// Everything a file dialog shows and enforces.
struct FileDialogOptions {
    QString title;
    QList<FileDialogFilter> filters;  // empty: every file is shown
    int selectedFilter = 0;           // index into filters of the entry selected at start
    QString defaultSuffix;            // without the point ("rle"); added to a name typed without one
    QString folder;                   // start folder; empty: the dialog's own choice
    QString fileName;                 // name proposed at start; empty: the name field is clear
    bool fileMustExist = false;       // open dialogs: only an existing file can be chosen
    bool overwritePrompt = false;     // save dialogs: ask before an existing file is chosen
    bool refuseReadOnly = false;      // save dialogs: a read-only existing file is refused
};

// A program holds one UserDialogs for all its windows, so that its file dialogs share where
// they start: in the folder of the file last chosen in any of them during this run (open or
// save, whichever command or window asked), the first time in DefaultDialogFolder(). The
// pupil who has just packed a file in a folder finds the next dialog there.
class UserDialogs {
public:
    virtual ~UserDialogs() = default;

    // The chosen file's absolute path, or an empty string when the user cancels. The dialog
    // starts in options.folder when that is set, else in startFolder().
    QString openFileName(QWidget* parent, const FileDialogOptions& options);
    // As openFileName. With overwritePrompt set, the dialog asks before an existing file is
    // chosen; consentFor tells what the user agreed to.
    QString saveFileName(QWidget* parent, const FileDialogOptions& options);
    // What a writer may do with what stands at picked, the name saveFileName last returned:
    // Replace only when the user agreed to replace it when asked; Keep for a name that was free
    // then, so that a file appearing there later is kept. FAILS with CoreError (as
    // RequireFileTarget) when a folder, a device, a FIFO or a socket stands there.
    ExistingTarget consentFor(const QString& picked);
    // Where the next file dialog starts: the folder of the file last chosen (or, should that
    // folder be gone, the nearest folder above it that is still there); DefaultDialogFolder()
    // before any file was chosen.
    QString startFolder() const;

    // Message boxes with one OK button; they return when the user has closed them. Lines of a
    // longer text may be joined by "\n" or by "\r\n".
    virtual void warning(QWidget* parent, const QString& text) = 0;      // a name is taken
    virtual void information(QWidget* parent, const QString& text) = 0;  // a result
    virtual void error(QWidget* parent, const QString& text) = 0;        // a command failed
    // A box with no icon, titled with the application's name (the decoder's "Ошибка!").
    virtual void plainMessage(QWidget* parent, const QString& text) = 0;

protected:
    // Shows the file dialog itself, in options.folder (always set); results as above.
    virtual QString askOpenFileName(QWidget* parent, const FileDialogOptions& options) = 0;
    virtual QString askSaveFileName(QWidget* parent, const FileDialogOptions& options) = 0;
    // Whether the user agreed to replace what stands at picked. By default whether something
    // stands there now: a dialog that asks before an existing file is picked has asked.
    virtual bool agreedToReplace(const QString& picked) { return IsTaken(picked); }

private:
    QString chosenIn(const QString& chosen);

    QString lastFolder_;  // the folder of the file last chosen; empty until one is
};

// The real dialogs: Qt's own (non-native) file dialog with Russian labels and a Russian
// overwrite question, and QMessageBox. Texts are shown as plain text, never as markup. A save
// dialog refuses a folder, a device or a FIFO before any question (such a name is never
// written) and comes back; only what the user answered "Да" about counts as agreed.
class QtUserDialogs final : public UserDialogs {
public:
    void warning(QWidget* parent, const QString& text) override;
    void information(QWidget* parent, const QString& text) override;
    void error(QWidget* parent, const QString& text) override;
    void plainMessage(QWidget* parent, const QString& text) override;

protected:
    QString askOpenFileName(QWidget* parent, const FileDialogOptions& options) override;
    QString askSaveFileName(QWidget* parent, const FileDialogOptions& options) override;
    bool agreedToReplace(const QString& picked) override { return !agreed_.isEmpty() && picked == agreed_; }

private:
    QString agreed_;  // the name last agreed to be replaced
};

// Titles of the message boxes, in Russian; the boxes show them translated (context "UserDialogs").
inline const QString kWarningTitle = QString::fromUtf8(QT_TRANSLATE_NOOP("UserDialogs", "Предупреждение"));
inline const QString kInformationTitle = QString::fromUtf8(QT_TRANSLATE_NOOP("UserDialogs", "Информация"));
inline const QString kErrorTitle = QString::fromUtf8(QT_TRANSLATE_NOOP("UserDialogs", "Ошибка"));

// Where a program's file dialogs start the first time: its own folder when the user can
// write there, else (an installed program's /usr/bin) the user's home folder.
QString DefaultDialogFolder();
// The same rule for a program whose executable lies in programFolder.
QString DefaultDialogFolder(const QString& programFolder);

// The name-filter line Qt's dialog takes for one entry: the description, followed by the
// pattern in parentheses when the description does not already end with exactly it.
QString QtNameFilter(const FileDialogFilter& filter);
