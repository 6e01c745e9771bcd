#include "common/ui/user_dialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>

namespace {

// Qt's file model reads "*.*" literally (a name must contain a point), while the dialogs
// mean every file by it, names without an extension included.
QString QtPattern(const QString& pattern)
{
    QStringList parts = pattern.split(QRegularExpression(QStringLiteral("[;\\s]+")), Qt::SkipEmptyParts);
    for (QString& part : parts)
        if (part == QLatin1String("*.*"))
            part = QStringLiteral("*");
    parts.removeDuplicates();
    return parts.join(QLatin1Char(' '));
}

// Message texts arrive with CR LF between lines, as the programs build them; a label wants "\n".
QString ShownText(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

void ShowBox(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text)
{
    QMessageBox box(icon, title, ShownText(text), QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

bool AskYesNo(QWidget* parent, const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);
    QPushButton* yes = box.addButton(QStringLiteral("Да"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("Нет"), QMessageBox::NoRole);
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

// Runs Qt's dialog once; returns the chosen path or an empty string.
QString RunFileDialog(QWidget* parent, const FileDialogOptions& options, bool save)
{
    QFileDialog dialog(parent, options.title, options.folder);
    // The widget-based dialog behaves the same everywhere and takes Russian labels; the
    // overwrite question is asked by saveFileName, in Russian.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(!save && options.fileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("Папка:"));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("Имя файла:"));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("Тип файлов:"));
    dialog.setLabelText(QFileDialog::Accept, save ? QStringLiteral("Сохранить") : QStringLiteral("Открыть"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Отмена"));

    QStringList nameFilters;
    for (const FileDialogFilter& filter : options.filters)
        nameFilters << QtNameFilter(filter);
    if (!nameFilters.isEmpty()) {
        dialog.setNameFilters(nameFilters);
        dialog.selectNameFilter(nameFilters.value(options.selectedFilter, nameFilters.first()));
    }
    if (!options.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(options.defaultSuffix);
    if (!options.fileName.isEmpty())
        dialog.selectFile(options.fileName);

    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return QFileInfo(dialog.selectedFiles().first()).absoluteFilePath();
}

}  // namespace

QString QtNameFilter(const FileDialogFilter& filter)
{
    const QString pattern = QtPattern(filter.pattern);
    if (pattern.isEmpty())
        return filter.description;
    // The description usually ends with its patterns in parentheses, which is where Qt reads
    // them from; where they differ from the real ones, the real ones take their place.
    static const QRegularExpression trailingPatterns(QStringLiteral("\\s*\\(([^()]*)\\)\\s*$"));
    const QRegularExpressionMatch match = trailingPatterns.match(filter.description);
    if (match.hasMatch()) {
        if (match.captured(1) == pattern)
            return filter.description;
        return filter.description.left(match.capturedStart()) + QStringLiteral(" (") + pattern + QLatin1Char(')');
    }
    return filter.description + QStringLiteral(" (") + pattern + QLatin1Char(')');
}

QString DefaultDialogFolder()
{
    const QFileInfo own(QCoreApplication::applicationDirPath());
    if (own.isDir() && own.isWritable())
        return own.absoluteFilePath();
    return QDir::homePath();
}

QString QtUserDialogs::openFileName(QWidget* parent, const FileDialogOptions& options)
{
    return RunFileDialog(parent, options, false);
}

QString QtUserDialogs::saveFileName(QWidget* parent, const FileDialogOptions& options)
{
    FileDialogOptions next = options;
    for (;;) {
        const QString name = RunFileDialog(parent, next, true);
        if (name.isEmpty())
            return {};
        const QFileInfo info(name);
        const QString quoted = QLatin1Char('"') + QDir::toNativeSeparators(name) + QLatin1Char('"');
        // A refused choice opens the dialog again where the user left it.
        next.folder = info.absolutePath();
        next.fileName = info.fileName();
        if (info.exists() && options.refuseReadOnly && !info.isWritable()) {
            ShowBox(parent, QMessageBox::Warning, options.title,
                    QStringLiteral("Файл %1 доступен только для чтения.\nВыберите другое имя.").arg(quoted));
            continue;
        }
        if (info.exists() && options.overwritePrompt
            && !AskYesNo(parent, options.title, QStringLiteral("Файл %1 уже существует.\nЗаменить его?").arg(quoted)))
            continue;
        return name;
    }
}

void QtUserDialogs::warning(QWidget* parent, const QString& text)
{
    ShowBox(parent, QMessageBox::Warning, kWarningTitle, text);
}

void QtUserDialogs::information(QWidget* parent, const QString& text)
{
    ShowBox(parent, QMessageBox::Information, kInformationTitle, text);
}

void QtUserDialogs::error(QWidget* parent, const QString& text)
{
    ShowBox(parent, QMessageBox::Critical, kErrorTitle, text);
}

void QtUserDialogs::plainMessage(QWidget* parent, const QString& text)
{
    ShowBox(parent, QMessageBox::NoIcon, QGuiApplication::applicationDisplayName(), text);
}
