#include "common/ui/run_command.h"

#include "common/core/core_error.h"
#include "common/ui/user_dialogs.h"

#include <QString>
#include <exception>
#include <new>
#include <QCoreApplication>

bool RunCommand(QWidget* window, UserDialogs& dialogs, const std::function<void()>& command)
{
    QString message;
    try {
        command();
        return true;
    } catch (const CommandCancelled&) {
        return false;
    } catch (const CoreError& e) {
        message = QString::fromUtf8(e.what());
    } catch (const std::bad_alloc&) {
        message = QCoreApplication::translate("CommandRunner", kOutOfMemoryMessage);
    } catch (const std::exception& e) {
        message = QCoreApplication::translate("CommandRunner", "Внутренняя ошибка программы: %1").arg(QString::fromUtf8(e.what()));
    } catch (...) {
        message = QCoreApplication::translate("CommandRunner", "Внутренняя ошибка программы.");
    }
    // Shown outside the handler, so that the exception's memory is released first.
    try {
        dialogs.error(window, message);
    } catch (...) {
        // Nothing more can be reported; the window goes on.
    }
    return false;
}
