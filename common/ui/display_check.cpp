/*
 * Decides from the environment alone, before any window exists, whether opening one can be tried,
 * and builds the console text shown when it cannot.
 */
#include "common/ui/display_check.h"

#include <QtGlobal>
#include <QCoreApplication>

bool HasScreenForWindow()
{
    // One non-empty variable is enough; a variable set to an empty string counts as missing.
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        if (!qEnvironmentVariableIsEmpty(variable))
            return true;
    }
    return false;
}

QString NoScreenText(const QString& program, const QString& name)
{
    // Both arguments go in by one call, so a "%2" inside the program's path stays as it is.
    return QCoreApplication::translate("DisplayCheck",
                                       "Не найден экран для окна программы: не заданы переменные DISPLAY и WAYLAND_DISPLAY.\n"
                                       "Открыть окно на виртуальном экране: xvfb-run -a %1\n"
                                       "Работа без окна, из командной строки: %2 --help\n")
        .arg(program, name);
}
