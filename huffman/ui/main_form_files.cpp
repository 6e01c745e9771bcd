// The three file commands of TMainForm: compressing a file by the chosen method, decompressing
// a packed file under the name it stores, and analysing a file. The reading, coding, naming
// and saving are huffman_files'; here are the dialogs and the order in which the user sees
// them. The name of the output is settled (and a taken one asked about) before the coding
// starts, so that the coding streams straight into the chosen file and nobody waits for a
// long job only to be asked a question; the job itself runs on a worker thread.
#include "main_form.h"

#include "common/core/core_error.h"
#include "common/files/whole_file.h"
#include "common/text/stored_name.h"
#include "common/ui/command_runner.h"
#include "huffman/core/file_names.h"
#include "huffman/core/prefix_codes.h"
#include "huffman/files/huffman_file_commands.h"
#include "huffman/files/huffman_file_jobs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QCoreApplication>

namespace {

// The name the user picked in a save dialog, which asks before anything that stands there is
// picked: what stands there then is replaced with the user's consent, unless it is a folder
// or a device. A name taken only while the work runs is kept.
ExistingTarget ConsentFor(const QString& picked)
{
    RequireFileTarget(picked);
    return IsTaken(picked) ? ExistingTarget::Replace : ExistingTarget::Keep;
}

// The method's extension without its dot, as the dialogs' default extension.
QString DefaultSuffix(std::uint8_t method)
{
    return QString::fromLatin1(MethodExtension(method).substr(1));
}

// What can be known about a chosen source without the work is refused first: a file that
// cannot be read (or not twice: a pipe, a device), a name that no header can hold.
void RequireCompressible(const QString& path)
{
    RequireRegularSource(path);
    FileReader reader(path);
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
        const QString chosen = dialogs_.openFileName(this, OpenDialog1);
        if (chosen.isEmpty())
            return;
        RequireCompressible(chosen);

        QString target = PackedHuffmanName(chosen, method);
        ExistingTarget existing = ExistingTarget::Keep;
        if (IsTaken(target)) {
            dialogs_.warning(this, CompressedNameTakenText(target));
            SaveDialog1.fileName.clear();
            SaveDialog1.defaultSuffix = DefaultSuffix(method);
            SaveDialog1.selectedFilter = method;
            // The dialog has asked before an existing file is picked.
            target = dialogs_.saveFileName(this, SaveDialog1);
            if (target.isEmpty())
                return;
            existing = ConsentFor(target);
        }
        CompressedSizes sizes;
        try {
            Runner->runJob([&](const FileProgress& progress) {
                sizes = CompressFile(State, chosen, target, method, allBytes, progress, existing);
            });
        } catch (const TargetTakenError&) {
            dialogs_.warning(this, CompressedNameTakenText(target));
            return;
        }
        dialogs_.information(this, PackedSavedText(target, sizes.sourceSize, sizes.packedSize));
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
        const QString chosen = dialogs_.openFileName(this, OpenDialog2);
        if (chosen.isEmpty())
            return;

        // A file of another format, or whose stored name leaves nothing to write under, ends
        // here with its message; nothing is written.
        const PackedHead head = ReadPackedHead(chosen);
        QString target = RestoredPath(head);
        const bool otherName = IsTaken(target);
        ExistingTarget existing = ExistingTarget::Keep;
        if (otherName) {
            dialogs_.warning(this, UnpackedNameTakenText(head.storedName));
            SaveDialog2.fileName.clear();
            target = dialogs_.saveFileName(this, SaveDialog2);
            if (target.isEmpty())
                return;
            existing = ConsentFor(target);
        }
        DecompressedFile restored;
        try {
            Runner->runJob([&](const FileProgress& progress) {
                restored = DecompressFile(State, chosen, target, progress, existing);
            });
        } catch (const TargetTakenError&) {
            dialogs_.warning(this, UnpackedNameTakenText(otherName ? QFileInfo(target).fileName() : head.storedName));
            return;
        }
        // The data ended inside a code: the bytes restored up to there are saved all the same.
        if (restored.stoppedInsideCode)
            dialogs_.plainMessage(this, QCoreApplication::translate("CoreError", kDecodeErrorMessage));
        // Saved under the user's own name: nothing more to say.
        if (!otherName)
            dialogs_.information(this, UnpackedSavedText(head.storedName));
    });
}

void TMainForm::AnalyzeBtnClick()
{
    Runner->run([this] {
        const int method = MethodCB->currentIndex();
        OpenDialog1.fileName.clear();
        const QString chosen = dialogs_.openFileName(this, OpenDialog1);
        if (chosen.isEmpty())
            return;
        QStringList report;
        Runner->runJob([&](const FileProgress& progress) {
            report = AnalyseFileWithProgress(State, chosen, method, progress);
        });
        dialogs_.information(this, report.join(QStringLiteral("\r\n")));
    });
}
