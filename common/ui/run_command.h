#pragma once
// Every command of a window runs inside RunCommand: an error that ends the command is shown
// in an error box and the window stays usable, as after any finished command.

#include "common/core/translate.h"
#include <functional>

class QWidget;
class UserDialogs;

// Thrown when the user stopped a command's work: the command ends without a message.
struct CommandCancelled {};

// The message shown when memory runs out during a command.
inline constexpr const char* kOutOfMemoryMessage = ZQ_TRANSLATE_NOOP("CommandRunner", "Недостаточно памяти для выполнения команды.");

// Runs command(). CommandCancelled ends it silently. A CoreError's message is shown as it stands (it is the user's Russian
// message); running out of memory shows kOutOfMemoryMessage; any other exception shows
// "Внутренняя ошибка программы: " and its text. Returns true when the command ran to its
// end, false when an exception ended it. Never throws.
bool RunCommand(QWidget* window, UserDialogs& dialogs, const std::function<void()>& command);
