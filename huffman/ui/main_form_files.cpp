// The three file commands of TMainForm: compressing a file by the chosen method, decompressing
// a packed file under the name it stores, and analysing a file. The reading, coding, naming
// and saving are huffman_files'; the order in which the user sees the dialogs is
// FileCommandFlow's; here are the dialogs, the texts and the jobs.
#include "main_form.h"

#include "common/core/core_error.h"
#include "common/files/whole_file.h"
#include "common/text/stored_name.h"
#include "common/ui/command_runner.h"
#include "common/ui/file_command_flow.h"
#include "huffman/core/file_names.h"
#include "huffman/core/prefix_codes.h"
#include "huffman/files/huffman_file_commands.h"
#include "huffman/files/huffman_file_jobs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QCoreApplication>

namespace {

// The method's extension without its dot, as the dialogs' default extension.
QString DefaultSuffix(std::uint8_t method)
{
    return QString::fromLatin1(MethodExtension(method).substr(1));
}

// A name that no header can hold is refused before any work.
void RequireStorableName(const QString& path)
{
    if (!IsStorableName(StoredNameBytes(QFileInfo(path).fileName())))
        throw CoreError(kNameNotStorableMessage);
}

} // namespace

std::uint8_t TMainForm::ChosenMethod() const
{
    const int index = MethodCB->currentIndex();
    return static_cast<std::uint8_t>(index == kMethodHuffman || index == kMethodShannonFano ? index : kMethodLZW);
}

void TMainForm::OpenBtn1Click()
{
    Runner->run([this] {
        const std::uint8_t method = ChosenMethod();
        const bool allBytes = Sym256CB->isChecked();
        State.Prefix.CurrentMethod = method;
        OpenDialog1.fileName.clear();
        SaveDialog1.defaultSuffix = DefaultSuffix(method);
        SaveDialog1.selectedFilter = method;
        MakeFileCommand command;
        command.openDialog = &OpenDialog1;
        command.checkName = RequireStorableName;
        command.propose = [method](const QString& source, const FileProgress&) { return PackedHuffmanName(source, method); };
        command.takenText = CompressedNameTakenText;
        command.saveDialog = &SaveDialog1;
        command.job = [this, method, allBytes](const QString& source, const WriteTarget& target, const FileProgress& progress) {
            const CompressedSizes sizes =
                CompressFile(State, source, target.path, method, allBytes, progress, target.existing);
            return FileReport{{}, PackedSavedText(target.path, sizes.sourceSize, sizes.packedSize)};
        };
        command.cancelledStatus = FromStatusBar;
        FileCommandFlow(this, dialogs_, Runner).make(command);
    });
}

void TMainForm::OpenBtn2Click()
{
    Runner->run([this] {
        // The method shown only chooses the dialog's first filter: the file's own magic says
        // how it is decoded.
        const std::uint8_t method = ChosenMethod();
        State.Prefix.CurrentMethod = method;
        OpenDialog2.fileName.clear();
        OpenDialog2.defaultSuffix = DefaultSuffix(method);
        OpenDialog2.selectedFilter = method;
        MakeFileCommand command;
        command.openDialog = &OpenDialog2;
        // A file of another format, or whose stored name leaves nothing to write under,
        // ends here with its message; nothing is written. The output goes beside the
        // packed file, under the stored name's last component.
        command.propose = [](const QString& packed, const FileProgress&) {
            return RestoredPath(ReadPackedHead(packed, SourceKinds::RegularOnly));
        };
        command.proposeReadsSource = true;
        // The file that is there, or that was written: never the folders of the stored name.
        command.takenText = [](const QString& target) { return UnpackedNameTakenText(QFileInfo(target).fileName()); };
        command.saveDialog = &SaveDialog2;
        command.job = [this](const QString& packed, const WriteTarget& target, const FileProgress& progress) {
            const DecompressedFile restored = DecompressFile(
                State, packed, [&](const PackedHead&) { return DecompressTarget{target.path, target.existing}; },
                progress, kMaxWholeFileSize, SourceKinds::RegularOnly);
            FileReport report{{}, UnpackedSavedText(QFileInfo(target.path).fileName())};
            // The data ended inside a code: the bytes restored up to there are saved all the same.
            if (restored.stoppedInsideCode)
                report.notice = QCoreApplication::translate("CoreError", kDecodeErrorMessage);
            return report;
        };
        // Saved under the user's own name: nothing more to say.
        command.reportUnderPickedName = false;
        command.cancelledStatus = FromStatusBar;
        FileCommandFlow(this, dialogs_, Runner).make(command);
    });
}

void TMainForm::AnalyzeBtnClick()
{
    Runner->run([this] {
        const int method = MethodCB->currentIndex();
        OpenDialog1.fileName.clear();
        ReadFileCommand command;
        command.openDialog = &OpenDialog1;
        command.job = [this, method](const QString& source, const FileProgress& progress) {
            const QStringList report = AnalyseFileWithProgress(State, source, method, progress, SourceKinds::RegularOnly);
            return FileReport{{}, report.join(QStringLiteral("\r\n"))};
        };
        command.cancelledStatus = FromStatusBar;
        FileCommandFlow(this, dialogs_, Runner).read(command);
    });
}
