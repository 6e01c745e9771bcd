#pragma once
// The one exception type of the codec cores.
//
// Bad data (a wrong signature, a damaged tree, a file cut short) is reported by throwing
// CoreError with the Russian message that the user is shown, UTF-8 encoded. Callers in the
// windows and the batch modes catch it in one place and show what() as it stands; code that
// must tell failures apart (read more of a file cut short, stay quiet on a cancel) branches
// on kind(), never on the message.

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
inline constexpr const char* kCancelledMessage = "Операция прервана пользователем.";

class CoreError : public std::runtime_error {
public:
    CoreError(CoreErrorKind kind, const std::string& russianMessage)
        : std::runtime_error(russianMessage), kind_(kind)
    {
    }
    explicit CoreError(const std::string& russianMessage) : CoreError(CoreErrorKind::Other, russianMessage) {}

    CoreErrorKind kind() const { return kind_; }

private:
    CoreErrorKind kind_;
};
