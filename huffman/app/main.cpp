// huffman: a teaching program for Huffman, Shannon-Fano and LZW coding. It starts with its
// window; with a command on its command line it runs headless for scripts (see batch.h).
// --lang en|ru chooses the language of either; without it the user's interface language
// decides (Russian unless that is English).
#include "huffman/app/batch.h"
#include "huffman/ui/main_form.h"

#include "common/files/batch_usage.h"
#include "common/text/interface_language.h"
#include "common/text/local_name.h"
#include "common/ui/display_check.h"
#include "common/ui/help_form.h"
#include "common/ui/qt_translations.h"
#include "common/version.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QTextStream>

#include <cstdio>

namespace {

int RunBatch(int argc, char** argv)
{
    QCoreApplication app(argc, argv);  // no display needed
    QCoreApplication::setApplicationName(QStringLiteral("huffman"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    // The arguments as the shell gave their bytes: a name that is not UTF-8 stays openable.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << DecodeLocalName(argv[i]);
    return RunHuffmanBatch(arguments, out, err, SystemLanguage(QLocale().uiLanguages()));
}

} // namespace

int main(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << DecodeLocalName(argv[i]);
    if (WantsBatchMode(arguments))
        return RunBatch(argc, argv);
    const LanguageRequest request = TakeLanguageOption(arguments, SystemLanguage(QLocale().uiLanguages()));
    if (!HasScreenForWindow()) {
        QCoreApplication app(argc, argv);
        UseInterfaceLanguage(request.language);
        std::fputs(NoScreenText(QFile::decodeName(argv[0]), QStringLiteral("huffman")).toLocal8Bit().constData(),
                   stderr);
        return 1;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("huffman"));
    QApplication::setApplicationVersion(QStringLiteral(ZQ_VERSION));
    UseInterfaceLanguage(request.language);
    if (request.language == InterfaceLanguage::Russian)
        InstallQtTranslations(app);

    TMainForm MainForm;
    // The help text is loaded once, at start; the window shows modally over the main window.
    MainForm.HelpForm = new THelpForm(kHuffmanHelpCaption, &MainForm);
    MainForm.show();
    return app.exec();
}
