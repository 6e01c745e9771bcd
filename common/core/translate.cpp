/*
 * Passes texts through one process-wide hook, or returns them as written while none is installed.
 * Templates are filled separately by ZqArg, which handles one marker number per call. A template
 * with %1 and %2 therefore takes two calls, with the values in that order.
 */
#include "common/core/translate.h"

#include <atomic>

namespace {

std::atomic<TranslateHook> gHook{nullptr};

}  // namespace

void SetTranslateHook(TranslateHook hook) { gHook.store(hook); }

std::string ZqTr(const char* context, const char* text) { return ZqTrN(context, text, nullptr, -1); }

std::string ZqTrN(const char* context, const char* text, const char* disambiguation, int n)
{
    // Loaded once, so the null test and the call see the same pointer.
    const TranslateHook hook = gHook.load();
    return hook != nullptr ? hook(context, text, disambiguation, n) : std::string(text);
}

std::string ZqArg(std::string text, std::string_view value)
{
    // The lowest marker present wins, wherever it stands, so "%2 ... %1" fills %1 first.
    for (char digit = '1'; digit <= '9'; ++digit) {
        const char marker[3] = {'%', digit, '\0'};
        std::string::size_type at = text.find(marker);
        if (at == std::string::npos)
            continue;
        while (at != std::string::npos) {
            text.replace(at, 2, value);
            // Continues behind the inserted value, so a value that itself contains the marker is
            // not expanded again and the loop ends.
            at = text.find(marker, at + value.size());
        }
        return text;
    }
    return text;
}
