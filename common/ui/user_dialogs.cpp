#include "common/ui/user_dialogs.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLayout>
#include <QListView>
#include <QLocale>
#include <QMimeDatabase>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QTreeView>

#include <algorithm>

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

// A title constant of user_dialogs.h in the interface's language.
QString Translated(const QString& title) { return QCoreApplication::translate("UserDialogs", title.toUtf8().constData()); }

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
    QPushButton* yes = box.addButton(QCoreApplication::translate("UserDialogs", "Да"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QCoreApplication::translate("UserDialogs", "Нет"), QMessageBox::NoRole);
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

// Qt measures its file list for short English texts ("128.88 GB", "10/29/81 02:02PM"), so
// sizes in KiB, dates in the system's format and Russian places came out cut. Size, type
// and date get room for their longest usual text (or the width the user gave them last
// time, when wider), the places room for their names, and the dialog room for all of them
// beside a comfortable name column. On a small screen the name column gives way, so that
// the other columns still show whole.
void FitColumns(QFileDialog& dialog)
{
    auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    auto* places = dialog.findChild<QListView*>(QStringLiteral("sidebar"));
    auto* splitter = dialog.findChild<QSplitter*>(QStringLiteral("splitter"));
    QHeaderView* header = list ? list->header() : nullptr;
    if (!header || header->count() < 4 || !places || !splitter)
        return;  // another Qt's dialog: it keeps its own sizes

    const QFontMetrics metrics(list->font());
    const int charWidth = metrics.averageCharWidth();
    const QLocale locale = QLocale::system();
    const int padding = 3 * charWidth;
    const QString longestSize = locale.formattedDataSize(1023 * 1024 + 1000);  // "1023.98 KiB"
    const QString longestDate = locale.toString(QDateTime(QDate(2000, 12, 28), QTime(23, 58, 58)), QLocale::ShortFormat);
    // The type is the MIME database's comment in the user's language: on a Russian desktop
    // the programs' own files read "Растровое изображение RLE", longer than Qt allows for.
    int typeWidth = 24 * charWidth;  // "файл сборки Makefile"
    const QMimeDatabase mimes;
    for (const char* name : {"x.rle", "x.huf", "x.shf", "x.lzw", "x.txt", "x.bin", "x"}) {
        const QString comment = mimes.mimeTypeForFile(QString::fromLatin1(name), QMimeDatabase::MatchExtension).comment();
        typeWidth = std::max(typeWidth, metrics.horizontalAdvance(comment) + padding);
    }
    const int wanted[] = {
        32 * charWidth,                                      // name
        metrics.horizontalAdvance(longestSize) + padding,    // size
        typeWidth,                                           // type
        metrics.horizontalAdvance(longestDate) + padding,    // date modified
    };
    int others = 2 * list->frameWidth() + list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
    for (int column = 1; column < 4; ++column) {
        // The caption ("Дата изменения") shows whole too.
        const int needed = std::max(wanted[column], header->sectionSizeHint(column));
        header->resizeSection(column, std::max(header->sectionSize(column), needed));
        others += header->sectionSize(column);
    }

    // The places are the home folder, the computer and the folders visited: the widest name
    // shows whole, up to a limit that keeps a long home folder name from taking the list's room.
    const int placesWidth = std::clamp(places->sizeHintForColumn(0) + 2 * places->frameWidth() + padding,
                                       splitter->sizes().value(0), 24 * charWidth);
    const QMargins margins = dialog.layout() ? dialog.layout()->contentsMargins() : QMargins();
    const int aroundList = margins.left() + placesWidth + splitter->handleWidth() + margins.right();

    const int nameWidth = std::max(header->sectionSize(0), wanted[0]);
    QSize size(aroundList + nameWidth + others, std::max(dialog.sizeHint().height(), 32 * metrics.height()));
    if (const QScreen* screen = dialog.screen())
        size = size.boundedTo(screen->availableGeometry().size() * 9 / 10);
    dialog.resize(size.expandedTo(dialog.sizeHint()));

    const int listWidth = dialog.width() - aroundList;
    header->resizeSection(0, std::clamp(listWidth - others, 12 * charWidth, nameWidth));
    splitter->setSizes({placesWidth, listWidth});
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
    dialog.setLabelText(QFileDialog::LookIn, QCoreApplication::translate("UserDialogs", "Папка:"));
    dialog.setLabelText(QFileDialog::FileName, QCoreApplication::translate("UserDialogs", "Имя файла:"));
    dialog.setLabelText(QFileDialog::FileType, QCoreApplication::translate("UserDialogs", "Тип файлов:"));
    dialog.setLabelText(QFileDialog::Accept, save ? QCoreApplication::translate("UserDialogs", "Сохранить")
                                                         : QCoreApplication::translate("UserDialogs", "Открыть"));
    dialog.setLabelText(QFileDialog::Reject, QCoreApplication::translate("UserDialogs", "Отмена"));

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
    FitColumns(dialog);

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
    return DefaultDialogFolder(QCoreApplication::applicationDirPath());
}

QString DefaultDialogFolder(const QString& programFolder)
{
    const QFileInfo own(programFolder);
    if (own.isDir() && own.isWritable())
        return own.absoluteFilePath();
    return QDir::homePath();
}

QString UserDialogs::startFolder() const
{
    if (lastFolder_.isEmpty())
        return DefaultDialogFolder();
    // The folder may have been removed or renamed since: the dialog opens as near to it as
    // it can, not in a place of its own choosing.
    QString folder = lastFolder_;
    while (!QFileInfo(folder).isDir()) {
        const QString up = QFileInfo(folder).absolutePath();
        if (up == folder)
            return DefaultDialogFolder();
        folder = up;
    }
    return folder;
}

QString UserDialogs::chosenIn(const QString& chosen)
{
    if (!chosen.isEmpty())
        lastFolder_ = QFileInfo(chosen).absolutePath();
    return chosen;
}

QString UserDialogs::openFileName(QWidget* parent, const FileDialogOptions& options)
{
    FileDialogOptions shown = options;
    if (shown.folder.isEmpty())
        shown.folder = startFolder();
    return chosenIn(askOpenFileName(parent, shown));
}

QString UserDialogs::saveFileName(QWidget* parent, const FileDialogOptions& options)
{
    FileDialogOptions shown = options;
    if (shown.folder.isEmpty())
        shown.folder = startFolder();
    return chosenIn(askSaveFileName(parent, shown));
}

QString QtUserDialogs::askOpenFileName(QWidget* parent, const FileDialogOptions& options)
{
    return RunFileDialog(parent, options, false);
}

ExistingTarget UserDialogs::consentFor(const QString& picked)
{
    RequireFileTarget(picked);
    return IsTaken(picked) && agreedToReplace(picked) ? ExistingTarget::Replace : ExistingTarget::Keep;
}

QString QtUserDialogs::askSaveFileName(QWidget* parent, const FileDialogOptions& options)
{
    FileDialogOptions next = options;
    agreed_.clear();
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
                    QCoreApplication::translate("UserDialogs", "Файл %1 доступен только для чтения.\nВыберите другое имя.").arg(quoted));
            continue;
        }
        // Nothing is ever written into a folder, a device or a FIFO: no question that the answer
        // could not keep.
        try {
            RequireFileTarget(name);
        } catch (const CoreError& refused) {
            ShowBox(parent, QMessageBox::Warning, options.title, QString::fromUtf8(refused.what()));
            continue;
        }
        // A symbolic link is asked about too, even one that points nowhere: it is what gets replaced.
        if (IsTaken(name) && options.overwritePrompt) {
            if (!AskYesNo(parent, options.title, QCoreApplication::translate("UserDialogs", "Файл %1 уже существует.\nЗаменить его?").arg(quoted)))
                continue;
            agreed_ = name;
        }
        return name;
    }
}

void QtUserDialogs::warning(QWidget* parent, const QString& text)
{
    ShowBox(parent, QMessageBox::Warning, Translated(kWarningTitle), text);
}

void QtUserDialogs::information(QWidget* parent, const QString& text)
{
    ShowBox(parent, QMessageBox::Information, Translated(kInformationTitle), text);
}

void QtUserDialogs::error(QWidget* parent, const QString& text)
{
    ShowBox(parent, QMessageBox::Critical, Translated(kErrorTitle), text);
}

void QtUserDialogs::plainMessage(QWidget* parent, const QString& text)
{
    ShowBox(parent, QMessageBox::NoIcon, QGuiApplication::applicationDisplayName(), text);
}
