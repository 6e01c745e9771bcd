/*
 * Keeps a fixed table of temporary names that a signal handler can unlink, without locks or
 * allocation in the handler. Writers claim a slot through RemoveOnStop and give it back through
 * ForgetOnStop; atomic flags order their work against the handler. The rest reads test settings
 * from the environment once and keeps them for the life of the process.
 */
#include "common/files/stop_cleanup.h"

#include <array>
#include <atomic>
#include <charconv>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string_view>

#include <unistd.h>

namespace {

constexpr int kSlots = 16;
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGXFSZ};

// A slot is filled while its flag is false and published by setting the flag, so that a
// handler that runs meanwhile reads only whole names.
struct Slot {
    // live tells the handler that path is complete; taken reserves the slot among writers, and is
    // set before path is written.
    std::atomic<bool> live{false};
    std::atomic<bool> taken{false};
    char path[PATH_MAX] = {};
};
std::array<Slot, kSlots> slots;
// Parallel to kSignals: the same index belongs to the same signal.
std::array<struct sigaction, std::size(kSignals)> formerActions;

void OnStop(int signal)
{
    for (Slot& slot : slots) {
        if (slot.live.load())
            ::unlink(slot.path);  // async-signal-safe
    }
    // The former action must be back before the raise, or the signal would enter this handler
    // again.
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
        if (kSignals[i] == signal)
            ::sigaction(signal, &formerActions[i], nullptr);
    }
    ::raise(signal);  // delivered when this handler returns, by the former action
}

void InstallHandlers()
{
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
        struct sigaction action {};
        ::sigaction(kSignals[i], nullptr, &formerActions[i]);
        // A signal the process ignores (nohup) stays ignored.
        if (formerActions[i].sa_handler == SIG_IGN)
            continue;
        action.sa_handler = OnStop;
        // With other signals blocked, no second handler cuts in, and the raised signal waits until
        // this one returns.
        sigfillset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        ::sigaction(kSignals[i], &action, nullptr);
    }
}

} // namespace

int RemoveOnStop(const char* nativePath)
{
    static std::once_flag installed;
    std::call_once(installed, InstallHandlers);
    // A name that leaves no room for its closing zero is refused with -1 as well.
    if (std::strlen(nativePath) >= PATH_MAX)
        return -1;
    for (int i = 0; i < kSlots; ++i) {
        Slot& slot = slots[static_cast<std::size_t>(i)];
        bool expected = false;
        // The exchange lets just one of several competing threads claim a free slot.
        if (!slot.taken.compare_exchange_strong(expected, true))
            continue;
        std::strcpy(slot.path, nativePath);
        slot.live.store(true);
        return i;
    }
    return -1;
}

void ForgetOnStop(int slot)
{
    // Accepts the -1 of a failed registration, so callers need not test for it.
    if (slot < 0 || slot >= kSlots)
        return;
    Slot& s = slots[static_cast<std::size_t>(slot)];
    // live goes first: once taken is false, another thread may rewrite path, which the handler
    // must not be reading.
    s.live.store(false);
    s.taken.store(false);
}

namespace {

struct TestStop {
    std::string_view place;
    int signal = 0;
};

TestStop ReadTestStop()
{
    const char* value = std::getenv("ZQ_TEST_STOP_AT");
    if (value == nullptr)
        return {};
    const std::string_view text(value);
    // Splits at the last colon: "midway:15" gives the place "midway" and signal 15.
    const std::size_t colon = text.rfind(':');
    if (colon == std::string_view::npos)
        return {};
    TestStop stop{text.substr(0, colon)};
    const std::string_view number = text.substr(colon + 1);
    // Text that is no number leaves signal at 0, and StopHereForTests then raises nothing.
    std::from_chars(number.data(), number.data() + number.size(), stop.signal);
    return stop;
}

} // namespace

void StopHereForTests(const char* place)
{
    static const TestStop stop = ReadTestStop();
    if (stop.signal > 0 && stop.place == place)
        ::raise(stop.signal);
}

bool NamedTemporaryFilesForTests()
{
    static const bool named = [] {
        const char* value = std::getenv("ZQ_TEST_NO_TMPFILE");
        return value != nullptr && std::string_view(value) == "1";
    }();
    return named;
}
