#pragma once
// Icons drawn from SVG pictures: crisp at every size a button, a menu or a high-density
// screen asks for, without Qt's image plugins.

#include <QIcon>
#include <QString>

// The icon of an SVG file or resource (":/icons/help.svg"). A picture that cannot be read
// gives an icon that draws nothing.
QIcon SvgIcon(const QString& path);
