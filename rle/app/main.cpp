// rle: a teaching program for run-length coding. It starts with its window; with
// arguments it packs or unpacks files without one (rle --help). --lang en|ru chooses the
// language of either; without it the user's interface language decides (Russian unless
// that is English).
#include "rle/app/rle_batch.h"
#include "rle/ui/main_form.h"

#include "common/files/batch_usage.h"
#include "common/text/interface_language.h"
#include "common/text/local_name.h"
#include "common/ui/display_check.h"
#include "common/ui/help_form.h"
#include "common/ui/qt_translations.h"
#include "common/version.h"

#include <QApplication>
#include <QFile>
#include <QLocale>

#include <cstdio>

int main(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << DecodeLocalName(argv[i]);
    const LanguageRequest request = TakeLanguageOption(arguments, SystemLanguage(QLocale().uiLanguages()));
    if (request.rest.size() > 1 || !request.ok())
        return RunRleBatch(argc, argv);  // QCoreApplication only: no display needed
    if (!HasScreenForWindow()) {
        QCoreApplication app(argc, argv);
        UseInterfaceLanguage(request.language);
        std::fputs(NoScreenText(QFile::decodeName(argv[0]), QStringLiteral("rle")).toLocal8Bit().constData(), stderr);
        return 1;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("rle"));
    QApplication::setApplicationVersion(QStringLiteral(ZQ_VERSION));
    UseInterfaceLanguage(request.language);
    if (request.language == InterfaceLanguage::Russian)
        InstallQtTranslations(app);

    TMainForm MainForm;
    // The help text is loaded once, at start; the window shows modally over the main window.
    MainForm.HelpForm = new THelpForm(kRleHelpCaption, &MainForm);
    MainForm.show();
    return app.exec();
}
