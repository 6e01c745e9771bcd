// The two file commands of TMainForm: packing any file into a packed file beside it, and
// unpacking a packed file under the name its header stores. The reading, packing, naming
// and saving are rle_files'; the order in which the user sees the dialogs is
// FileCommandFlow's; here are the dialogs, the texts and the jobs.
#include "main_form.h"

#include "common/files/whole_file.h"
#include "common/ui/command_runner.h"
#include "common/ui/file_command_flow.h"
#include "rle/files/rle_file_commands.h"
#include "rle/files/rle_file_streams.h"

#include <QFileInfo>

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
        MakeFileCommand command;
        command.openDialog = &OpenDialog1;
        command.checkName = RequireStorableName;
        command.propose = [](const QString& source, const FileProgress&) { return PackedRleName(source); };
        command.takenText = PackedNameTakenText;
        command.saveDialog = &SaveDialog1;
        command.job = [](const QString& source, const WriteTarget& target, const FileProgress& progress) {
            const RleFileSizes sizes = PackFileInPieces(source, target.path, progress, target.existing, SourceKinds::RegularOnly);
            return FileReport{{}, PackedSavedText(target.path, sizes.sourceSize, sizes.packedSize)};
        };
        // Said on the side of the command, under the text.
        command.cancelledStatus = StatusBar1;
        FileCommandFlow(this, dialogs_, Runner).make(command);
    });
}

void TMainForm::OpenBtn2Click()
{
    Runner->run([this] {
        MakeFileCommand command;
        command.openDialog = &OpenDialog2;
        // A file without the header, or whose stored name leaves nothing to write under
        // (empty, "." or ".."), ends here with its message; nothing is written. The output
        // goes beside the packed file, under the stored name's last component.
        command.propose = [](const QString& packed, const FileProgress&) {
            return ReadPackedNames(packed, SourceKinds::RegularOnly).outputPath;
        };
        command.proposeReadsSource = true;
        command.takenText = [](const QString& target) { return UnpackedNameTakenText(QFileInfo(target).fileName()); };
        command.saveDialog = &SaveDialog2;
        command.saveDialogName = ProposedName::LastChosen;
        command.job = [](const QString& packed, const WriteTarget& target, const FileProgress& progress) {
            UnpackFileInPieces(packed, [&](const RlePackedNames&) { return RleUnpackTarget{target.path, target.existing}; },
                               progress, SourceKinds::RegularOnly);
            return FileReport{{}, UnpackedSavedText(QFileInfo(target.path).fileName())};
        };
        // Saved under the user's own name: nothing more to say.
        command.reportUnderPickedName = false;
        // Said on the side of the command, under the packed bytes.
        command.cancelledStatus = StatusBar2;
        FileCommandFlow(this, dialogs_, Runner).make(command);
    });
}
