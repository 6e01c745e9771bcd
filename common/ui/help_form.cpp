/*
 * Builds a dialog filled by one rich-text viewer, loads its text from a resource and registers the
 * window for zooming. The constructor does everything in order: viewer, layout, size, position,
 * text, zoom.
 */
#include "common/ui/help_form.h"

#include "common/ui/designed_size.h"
#include "common/ui/zoom.h"
#include "common/ui/zq_hide_rich_edit.h"

#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <QCoreApplication>

namespace {

constexpr QSize kClientSize = DesignedClientSize(772, 496);

}  // namespace

QString HelpResource()
{
    //: The resource path of the help text in this language: the English text is ":/RHELP_EN".
    return QCoreApplication::translate("THelpForm", ":/RHELP");
}

THelpForm::THelpForm(const QString& caption, QWidget* parent, const QString& resource)
    : QDialog(parent), zqHideRichEdit1(new TzqHideRichEdit(this))
{
    setObjectName(QStringLiteral("HelpForm"));
    // The caption itself is the lookup key: it must match a marked source text exactly, otherwise
    // it is shown untranslated.
    setWindowTitle(QCoreApplication::translate("THelpForm", caption.toUtf8().constData()));
    zqHideRichEdit1->setObjectName(QStringLiteral("zqHideRichEdit1"));
    zqHideRichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    zqHideRichEdit1->setSingleLine(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(zqHideRichEdit1);

    resize(kClientSize);
    // Centred on the screen once; after that the window stays where the user leaves it.
    QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    // With no screen, the position is left to the window system.
    if (screen) {
        QRect area = screen->availableGeometry();
        move(area.center() - QPoint(kClientSize.width() / 2, kClientSize.height() / 2));
    }

    FormCreate(resource);
    Zoom::Instance().AddWindow(this);
}

void THelpForm::FormCreate(const QString& resource)
{
    // Clearing first means a failed open leaves an empty viewer rather than earlier text.
    zqHideRichEdit1->clear();
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        return;
    zqHideRichEdit1->setHtml(QString::fromUtf8(file.readAll()));
}
