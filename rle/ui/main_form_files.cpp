// The two file commands of TMainForm: packing any file into a packed file beside it, and
// unpacking a packed file under the name its header stores. The reading, packing, naming
// and saving are rle_files'; here are the dialogs and the order in which the user sees them.
#include "main_form.h"

#include "common/ui/command_runner.h"
#include "common/ui/form_parts.h"
#include "common/ui/run_command.h"
#include "rle/files/rle_file_commands.h"
#include "rle/files/rle_file_streams.h"
#include "common/files/whole_file.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

// The name the user picked in a save dialog, which asks before anything that stands there is
// picked: what stands there then is replaced with the user's consent, unless it is a folder
// or a device. A name taken only while the work runs is kept.
ExistingTarget ConsentFor(const QString& picked)
{
    RequireFileTarget(picked);
    return IsTaken(picked) ? ExistingTarget::Replace : ExistingTarget::Keep;
}

}  // namespace

void TMainForm::CreateFileDialogs()
{
    const FileDialogFilter kAllFiles{tr("Все файлы (*.*)"), QStringLiteral("*.*")};
    const FileDialogFilter kRleFiles{tr("RLE-файлы (*.rle)"), QStringLiteral("*.rle")};

    OpenDialog1.title = tr("Открыть файл для упаковки");
    OpenDialog1.filters = {kAllFiles};
    OpenDialog1.fileMustExist = true;

    OpenDialog2.title = tr("Открыть файл для распаковки");
    OpenDialog2.filters = {kRleFiles, kAllFiles};
    OpenDialog2.defaultSuffix = QStringLiteral("rle");
    OpenDialog2.fileMustExist = true;

    SaveDialog1.title = tr("Сохранить упакованный файл");
    SaveDialog1.filters = {kRleFiles, kAllFiles};
    SaveDialog1.defaultSuffix = QStringLiteral("rle");
    SaveDialog1.overwritePrompt = true;
    SaveDialog1.refuseReadOnly = true;

    SaveDialog2.title = tr("Сохранить распакованный файл");
    SaveDialog2.filters = {kAllFiles};
    SaveDialog2.overwritePrompt = true;
    SaveDialog2.refuseReadOnly = true;
}

void TMainForm::OpenBtn1Click()
{
    Runner->run([this] {
        const QString chosen = dialogs_.openFileName(this, OpenDialog1);
        if (chosen.isEmpty())
            return;
        // What can be known without the work is refused first: a file that cannot be read,
        // a name no header can hold.
        RequireReadableFile(chosen);
        RequireStorableName(chosen);

        // The name is settled before the packing, so that the file is packed straight into
        // it and nobody waits for a long job only to be asked a question.
        QString target = PackedRleName(chosen);
        ExistingTarget existing = ExistingTarget::Keep;
        if (IsTaken(target)) {
            dialogs_.warning(this, PackedNameTakenText(target));
            SaveDialog1.fileName.clear();
            // The dialog has asked before an existing file is picked.
            target = dialogs_.saveFileName(this, SaveDialog1);
            if (target.isEmpty())
                return;
            existing = ConsentFor(target);
        }
        RleFileSizes sizes;
        try {
            Runner->runJob(
                [&](const FileProgress& progress) { sizes = PackFileInPieces(chosen, target, progress, existing); });
        } catch (const TargetTakenError&) {
            dialogs_.warning(this, PackedNameTakenText(target));
            return;
        } catch (const CommandCancelled&) {
            // Said on the side of the command, under the text.
            ShowBriefly(StatusBar1, QCoreApplication::translate("CommandRunner", kCancelledStatus));
            return;
        }
        dialogs_.information(this, PackedSavedText(target, sizes.sourceSize, sizes.packedSize));
    });
}

void TMainForm::OpenBtn2Click()
{
    Runner->run([this] {
        const QString chosen = dialogs_.openFileName(this, OpenDialog2);
        if (chosen.isEmpty())
            return;

        // A file without the header, or whose stored name leaves nothing to write under
        // (empty, "." or ".."), ends here with its message; nothing is written.
        const RlePackedNames names = ReadPackedNames(chosen);
        // The output goes beside the packed file, under the stored name's last component.
        QString target = names.outputPath;
        const bool ownName = IsTaken(target);
        ExistingTarget existing = ExistingTarget::Keep;
        if (ownName) {
            dialogs_.warning(this, UnpackedNameTakenText(names.outputName));
            target = dialogs_.saveFileName(this, SaveDialog2);
            if (target.isEmpty())
                return;
            SaveDialog2.fileName = QFileInfo(target).fileName();
            existing = ConsentFor(target);
        }
        try {
            Runner->runJob([&](const FileProgress& progress) { UnpackFileInPieces(chosen, target, progress, existing); });
        } catch (const TargetTakenError&) {
            dialogs_.warning(this, UnpackedNameTakenText(ownName ? QFileInfo(target).fileName() : names.outputName));
            return;
        } catch (const CommandCancelled&) {
            // Said on the side of the command, under the packed bytes.
            ShowBriefly(StatusBar2, QCoreApplication::translate("CommandRunner", kCancelledStatus));
            return;
        }
        // Saved under the user's own name: nothing more to say.
        if (!ownName)
            dialogs_.information(this, UnpackedSavedText(names.outputName));
    });
}
