// rle: a teaching program for run-length coding. It starts with its window.
#include "rle/ui/main_form.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("rle"));
    QApplication::setApplicationVersion(QStringLiteral(ZQ_VERSION));

    TMainForm MainForm;
    MainForm.show();
    return app.exec();
}
