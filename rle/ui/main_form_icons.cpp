#include "main_form_icons.h"

#include "common/ui/svg_icon.h"

#include <QString>

namespace {

QString PictureFile(TButtonPicture picture)
{
    switch (picture) {
    case TButtonPicture::PackText:
        return QStringLiteral("pack_text");
    case TButtonPicture::UnpackText:
        return QStringLiteral("unpack_text");
    case TButtonPicture::Help:
        return QStringLiteral("help");
    case TButtonPicture::PackFile:
        return QStringLiteral("pack_file");
    case TButtonPicture::UnpackFile:
        return QStringLiteral("unpack_file");
    case TButtonPicture::Binary:
        return QStringLiteral("binary");
    case TButtonPicture::Hex:
        return QStringLiteral("hex");
    case TButtonPicture::Program:
        return QStringLiteral("rle");
    }
    return {};
}

} // namespace

QIcon DrawnIcon(TButtonPicture picture)
{
    // The resource lives in this static library; naming its initialiser here links it into
    // every program that shows rle's window (the executable, its tests and benchmarks).
    static const bool resourcesLoaded = [] {
        Q_INIT_RESOURCE(rle_icons);
        return true;
    }();
    (void)resourcesLoaded;
    return SvgIcon(QStringLiteral(":/rle/icons/%1.svg").arg(PictureFile(picture)));
}
