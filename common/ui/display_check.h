#pragma once
// A window needs a screen. Started without one (no X or Wayland display, no platform chosen),
// Qt would abort; the programs say in Russian what is missing and how to start them anyway.

#include <QString>

// Whether a window can be tried: DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM is set.
bool HasScreenForWindow();

// The message for a start without a screen: how to start the window under a virtual screen
// (xvfb-run -a PROGRAM) and where the commands without a window are (NAME --help).
// program is the executable as it was started (argv[0]), name its bare name.
QString NoScreenText(const QString& program, const QString& name);
