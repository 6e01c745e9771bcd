// The two file commands of TMainForm: packing any file into a packed file beside it, and
// unpacking a packed file under the name its header stores. The reading, packing, naming
// and saving are rle_files'; here are the dialogs and the order in which the user sees them.
#include "main_form.h"

#include "common/ui/run_command.h"
#include "rle/files/rle_file_commands.h"
#include "common/files/whole_file.h"

#include <QApplication>
#include <QFileInfo>
#include <QScopeGuard>

namespace {

const FileDialogFilter kAllFiles{QStringLiteral("Все файлы (*.*)"), QStringLiteral("*.*")};
const FileDialogFilter kRleFiles{QStringLiteral("RLE-файлы (*.rle)"), QStringLiteral("*.rle")};

// A name is taken by anything there, a folder or a broken symbolic link too: saving through
// the link would create its target.
bool IsTaken(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

QString FolderOf(const QString& path) { return QFileInfo(path).absolutePath(); }

// The wait cursor while a file is read and coded or written: hundreds of megabytes take a
// moment. Restored when the work ends, also by an error, before any message is shown.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

void TMainForm::CreateFileDialogs()
{
    OpenDialog1.title = QStringLiteral("Открыть файл для упаковки");
    OpenDialog1.filters = {kAllFiles};
    OpenDialog1.fileMustExist = true;

    OpenDialog2.title = QStringLiteral("Открыть файл для распаковки");
    OpenDialog2.filters = {kRleFiles, kAllFiles};
    OpenDialog2.defaultSuffix = QStringLiteral("rle");
    OpenDialog2.fileMustExist = true;

    SaveDialog1.title = QStringLiteral("Сохранить упакованный файл");
    SaveDialog1.filters = {kRleFiles, kAllFiles};
    SaveDialog1.defaultSuffix = QStringLiteral("rle");
    SaveDialog1.overwritePrompt = true;
    SaveDialog1.refuseReadOnly = true;

    SaveDialog2.title = QStringLiteral("Сохранить распакованный файл");
    SaveDialog2.filters = {kAllFiles};
    SaveDialog2.overwritePrompt = true;
    SaveDialog2.refuseReadOnly = true;
}

void TMainForm::OpenBtn1Click()
{
    if (busy_)
        return;
    busy_ = true;
    const auto done = qScopeGuard([this] { busy_ = false; });
    RunCommand(this, dialogs_, [this] {
        const QString chosen = dialogs_.openFileName(this, OpenDialog1);
        if (chosen.isEmpty())
            return;
        OpenDialog1.folder = FolderOf(chosen);

        // Packed before the name is checked, as the user may still give up afterwards.
        RlePackJob job;
        {
            WaitCursor wait;
            job = PackFileForSaving(chosen);
        }
        QString target = job.packedPath;
        // One check, on the final name: a taken name is the user's to replace or avoid.
        if (IsTaken(target)) {
            dialogs_.warning(this, PackedNameTakenText(target));
            SaveDialog1.folder = FolderOf(target);
            SaveDialog1.fileName.clear();
            // The dialog has asked before an existing file is picked.
            target = dialogs_.saveFileName(this, SaveDialog1);
            if (target.isEmpty())
                return;
        }
        {
            WaitCursor wait;
            SaveWholeFile(target, job.packed);
        }
        const auto packedSize = static_cast<std::int64_t>(job.packed.size());
        RleBytes().swap(job.packed);  // not held while the message is read
        dialogs_.information(this, PackedSavedText(target, job.sourceSize, packedSize));
    });
}

void TMainForm::OpenBtn2Click()
{
    if (busy_)
        return;
    busy_ = true;
    const auto done = qScopeGuard([this] { busy_ = false; });
    RunCommand(this, dialogs_, [this] {
        const QString chosen = dialogs_.openFileName(this, OpenDialog2);
        if (chosen.isEmpty())
            return;
        OpenDialog2.folder = FolderOf(chosen);

        // A file without the header, or whose stored name leaves nothing to write under
        // (empty, "." or ".."), ends here with its message; nothing is written.
        RleUnpackJob job;
        {
            WaitCursor wait;
            job = UnpackFileForSaving(chosen);
        }
        // The output goes beside the packed file, under the stored name's last component.
        if (IsTaken(job.outputPath)) {
            dialogs_.warning(this, UnpackedNameTakenText(job.outputName));
            SaveDialog2.folder = FolderOf(job.outputPath);
            const QString target = dialogs_.saveFileName(this, SaveDialog2);
            if (target.isEmpty())
                return;
            SaveDialog2.fileName = QFileInfo(target).fileName();
            WaitCursor wait;
            SaveWholeFile(target, job.bytes);
            return;  // saved under the user's own name: nothing more to say
        }
        {
            WaitCursor wait;
            SaveWholeFile(job.outputPath, job.bytes);
        }
        RleBytes().swap(job.bytes);
        dialogs_.information(this, UnpackedSavedText(job.outputName));
    });
}
