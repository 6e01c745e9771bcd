// rle: a teaching program for run-length coding. It starts with its window; with
// arguments it packs or unpacks files without one (rle --help).
#include "rle/app/rle_batch.h"
#include "rle/ui/main_form.h"

#include "common/ui/display_check.h"
#include "common/ui/help_form.h"
#include "common/ui/qt_translations.h"
#include "common/version.h"

#include <QApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc > 1)
        return RunRleBatch(argc, argv);  // QCoreApplication only: no display needed
    if (!HasScreenForWindow()) {
        std::fputs(NoScreenText(QFile::decodeName(argv[0]), QStringLiteral("rle")).toLocal8Bit().constData(), stderr);
        return 1;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("rle"));
    QApplication::setApplicationVersion(QStringLiteral(ZQ_VERSION));
    InstallQtTranslations(app);

    TMainForm MainForm;
    // The help text is loaded once, at start; the window shows modally over the main window.
    MainForm.HelpForm = new THelpForm(kRleHelpCaption, &MainForm);
    MainForm.show();
    return app.exec();
}
