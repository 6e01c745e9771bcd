/*
 * Keeps the current interface language and switches translation for Qt texts and the codec cores
 * together. Switching to English loads the catalogue if none is held, installs it in the
 * application and points the cores' hook at a function that asks the application for the
 * translation; switching to Russian undoes both. The scoped class remembers the language it found
 * and goes back to it through the same switch.
 */
#include "common/text/interface_language.h"

#include "common/core/translate.h"

#include <QCoreApplication>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

namespace {

InterfaceLanguage gCurrent = InterfaceLanguage::Russian;
// Becomes null when the application deletes the translator, so a later switch loads a new one
// instead of using a dangling pointer.
QPointer<QTranslator> gEnglish;  // owned by the application

std::string TranslateForCores(const char* context, const char* text, const char* disambiguation, int n)
{
    return QCoreApplication::translate(context, text, disambiguation, n).toStdString();
}

}  // namespace

InterfaceLanguage SystemLanguage(const QStringList& uiLanguages)
{
    // Other languages are passed over: de, en, ru gives English.
    for (const QString& name : uiLanguages) {
        const QLocale::Language language = QLocale(name).language();
        if (language == QLocale::English)
            return InterfaceLanguage::English;
        if (language == QLocale::Russian)
            return InterfaceLanguage::Russian;
    }
    return InterfaceLanguage::Russian;
}

void UseInterfaceLanguage(InterfaceLanguage language)
{
    gCurrent = language;
    if (language == InterfaceLanguage::English) {
        if (gEnglish.isNull()) {
            auto* translator = new QTranslator(QCoreApplication::instance());
            if (!translator->load(QStringLiteral(":/i18n/zq_en.qm")) || !QCoreApplication::installTranslator(translator)) {
                delete translator;
                gCurrent = InterfaceLanguage::Russian;
                return;
            }
            gEnglish = translator;
        }
        SetTranslateHook(TranslateForCores);
        return;
    }
    SetTranslateHook(nullptr);
    if (!gEnglish.isNull()) {
        // Deleting the translator also clears gEnglish, so the next switch to English loads the
        // catalogue again.
        QCoreApplication::removeTranslator(gEnglish);
        delete gEnglish.data();
    }
}

InterfaceLanguage CurrentInterfaceLanguage() { return gCurrent; }

ScopedInterfaceLanguage::ScopedInterfaceLanguage(InterfaceLanguage language) : previous_(gCurrent)
{
    UseInterfaceLanguage(language);
}

ScopedInterfaceLanguage::~ScopedInterfaceLanguage() { UseInterfaceLanguage(previous_); }
