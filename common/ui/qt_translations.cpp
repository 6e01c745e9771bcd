#include "common/ui/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <cstring>

namespace {

// Qt's Russian catalogue, with the few texts it lacks: the file dialog's type column names
// every folder "Folder" (and a root "Drive") from a context the catalogue does not hold.
class QtRussian final : public QTranslator {
public:
    using QTranslator::QTranslator;

    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int n) const override
    {
        const QString text = QTranslator::translate(context, sourceText, disambiguation, n);
        if (!text.isEmpty() || context == nullptr || sourceText == nullptr
            || std::strcmp(context, "QAbstractFileIconProvider") != 0)
            return text;
        if (std::strcmp(sourceText, "Folder") == 0)
            return QStringLiteral("Папка");
        if (std::strcmp(sourceText, "Drive") == 0)
            return QStringLiteral("Диск");
        if (std::strcmp(sourceText, "Unknown") == 0)
            return QStringLiteral("Неизвестный");
        return text;
    }
};

}  // namespace

QTranslator* InstallQtTranslations(QCoreApplication& app)
{
    auto* translator = new QtRussian(&app);
    if (!translator->load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return nullptr;
    }
    return translator;
}
