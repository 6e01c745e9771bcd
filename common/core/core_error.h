#pragma once
// The one exception type of the codec cores.
//
// Bad data (a wrong signature, a damaged tree, a file cut short) is reported by throwing
// CoreError with the message that the user is shown, UTF-8 encoded, in the user's language
// (Russian unless a translation hook is installed, see translate.h). Callers in the
// windows and the batch modes catch it in one place and show what() as it stands; code that
// must tell failures apart (read more of a file cut short, stay quiet on a cancel) branches
// on kind(), never on the message.

#include "common/core/translate.h"
#include <stdexcept>
#include <string>

// What went wrong, for code that reacts to it; the message says it to the user.
enum class CoreErrorKind {
    Damaged,       // data that no coder writes: a wrong signature, a broken tree, a bad code
    CutShort,      // data that ends before the fields it announces
    TooLarge,      // data past the 32-bit sizes and counts of the formats
    UnsafeName,    // a file name that cannot be stored, or a stored one that leads nowhere safe
    Io,            // a file that cannot be opened, read or written
    SourceChanged, // a file that changed between two passes over it
    Cancelled,     // the user stopped the work (a progress report answered false)
    Other,
};

// Said when the user stops a long piece of work.
inline constexpr const char* kCancelledMessage = ZQ_TRANSLATE_NOOP("CoreError", "Операция прервана пользователем.");

class CoreError : public std::runtime_error {
public:
    // message is shown as it stands: a text already translated (ZqTr) and filled in.
    CoreError(CoreErrorKind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
    explicit CoreError(const std::string& message) : CoreError(CoreErrorKind::Other, message) {}
    // markedMessage is a constant marked ZQ_TRANSLATE_NOOP("CoreError", ...): it is translated here.
    CoreError(CoreErrorKind kind, const char* markedMessage)
        : CoreError(kind, ZqTr("CoreError", markedMessage))
    {
    }
    explicit CoreError(const char* markedMessage) : CoreError(CoreErrorKind::Other, markedMessage) {}

    CoreErrorKind kind() const { return kind_; }

private:
    CoreErrorKind kind_;
};
