#pragma once
// The one exception type of the codec cores.
//
// Bad data (a wrong signature, a damaged tree, a file cut short) is reported by throwing
// CoreError with the Russian message that the user is shown, UTF-8 encoded. Callers in the
// windows and the batch modes catch it in one place and show what() as it stands.

#include <stdexcept>
#include <string>

class CoreError : public std::runtime_error {
public:
    explicit CoreError(const std::string& russianMessage) : std::runtime_error(russianMessage) {}
};
