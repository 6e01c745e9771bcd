#pragma once
// Progress reports of long coding work, and the way to stop it.

#include "common/core/core_error.h"

#include <cstdint>
#include <functional>
#include <utility>

// Called with the work done so far and the whole work, in the routine's own units (bytes
// read, bits decoded); returns true to go on, false to stop.
//   - The coders call it in coarse steps, about every 1/256 of the work and never per byte,
//     on the thread that does the work, so a caller may repaint or look at a cancel flag on
//     every call. done never decreases during one call of a coder; when the work completes,
//     the last report has done == total.
//   - When it returns false, the coder stops at once and throws
//     CoreError(CoreErrorKind::Cancelled, kCancelledMessage). What the coder leaves is what
//     any failure of it leaves (see its header): bytes it handed on before are the caller's
//     to discard. A false answer to the last report throws as well, so a caller never has to
//     tell a late cancel from an early one.
//   - An empty function reports nothing and never stops the work.
//   - Work that passes over its input twice (counting, then coding) says in its header how
//     the passes are reported; most report each pass as a half of the whole (HalfOf).
using ProgressCallback = std::function<bool(std::int64_t done, std::int64_t total)>;

// Throws the error of work stopped by its progress callback.
[[noreturn]] inline void ThrowCancelled()
{
    throw CoreError(CoreErrorKind::Cancelled, kCancelledMessage);
}

// Reports (done, total) to report, if any; throws the cancel error when it answers false.
inline void ReportProgress(const ProgressCallback& report, std::int64_t done, std::int64_t total)
{
    if (report && !report(done, total))
        ThrowCancelled();
}

// The progress of one of two passes over the same data, reported as a half of the whole:
// pass 0's (done, total) as (done, 2 * total), pass 1's as (total + done, 2 * total). The
// answer of whole is passed back, so a cancel stops either pass. Empty for an empty whole.
inline ProgressCallback HalfOf(const ProgressCallback& whole, int pass)
{
    if (!whole)
        return {};
    return [whole, pass](std::int64_t done, std::int64_t total) {
        return whole(pass == 0 ? done : total + done, 2 * total);
    };
}

// Calls a ProgressCallback about every 1/256 of the work: Advance(done) is cheap enough for
// an inner loop that checks it once per block of work. Both calls throw the cancel error
// when the callback answers false. The stepper keeps its own copy of the callback, so a
// temporary one may be passed.
class ProgressStepper {
public:
    ProgressStepper(ProgressCallback report, std::int64_t total)
        : report_(std::move(report)), total_(total), step_(total / 256 > 0 ? total / 256 : 1), next_(step_)
    {
    }
    ProgressStepper(const ProgressStepper&) = delete;
    ProgressStepper& operator=(const ProgressStepper&) = delete;

    void Advance(std::int64_t done)
    {
        if (done >= next_) {
            next_ = done + step_;
            ReportProgress(report_, done, total_);
        }
    }

    // Reports the whole work as done (once, at the end).
    void Finish() { ReportProgress(report_, total_, total_); }

private:
    ProgressCallback report_;
    std::int64_t total_;
    std::int64_t step_;
    std::int64_t next_;
};
