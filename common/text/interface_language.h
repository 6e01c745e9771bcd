#pragma once
// The language of the programs' texts. Russian is the source language of every text and the
// default; English is a translation (the catalogue built from translations/zq_en.ts, carried
// inside the programs as the resource ":/i18n/zq_en.qm").

#include <QStringList>

enum class InterfaceLanguage { Russian, English };

// The language the user's interface asks for: the first entry of uiLanguages (most preferred
// first, as QLocale().uiLanguages() lists them) whose language is English or Russian decides;
// with none of them, Russian.
InterfaceLanguage SystemLanguage(const QStringList& uiLanguages);

// Switches every later text of the application to language: English installs the catalogue
// as a translator of the application and the codec cores' translation hook (translate.h);
// Russian removes both. Qt's own Russian texts (qt_translations.h) are not touched.
// REQUIRES: a QCoreApplication exists; called on its thread while no file work runs.
// FAILS: never; an English catalogue that cannot be loaded leaves the texts Russian.
void UseInterfaceLanguage(InterfaceLanguage language);

// The language last set by UseInterfaceLanguage (Russian before any).
InterfaceLanguage CurrentInterfaceLanguage();

// Uses a language for its own lifetime, then restores the one before: a batch run in a test
// process leaves the next test the language it found.
class ScopedInterfaceLanguage {
public:
    explicit ScopedInterfaceLanguage(InterfaceLanguage language);
    ~ScopedInterfaceLanguage();
    ScopedInterfaceLanguage(const ScopedInterfaceLanguage&) = delete;
    ScopedInterfaceLanguage& operator=(const ScopedInterfaceLanguage&) = delete;

private:
    InterfaceLanguage previous_;
};
