#pragma once
// Progress reports of long coding work.

#include <cstdint>
#include <functional>

// Called with the work done so far and the whole work, in the routine's own units (bytes
// read, bits decoded). done may equal total at the end; an empty function reports nothing.
// The coders call it in coarse steps, never per byte, so a caller may repaint on every call.
using ProgressCallback = std::function<void(std::int64_t done, std::int64_t total)>;

// Calls a ProgressCallback about every 1/256 of the work: Advance(done) is cheap enough for
// an inner loop that checks it once per block of work.
class ProgressStepper {
public:
    ProgressStepper(const ProgressCallback& report, std::int64_t total)
        : report_(report), total_(total), step_(total / 256 > 0 ? total / 256 : 1), next_(step_)
    {
    }

    void Advance(std::int64_t done)
    {
        if (done >= next_) {
            next_ = done + step_;
            if (report_)
                report_(done, total_);
        }
    }

    // Reports the whole work as done (once, at the end).
    void Finish()
    {
        if (report_)
            report_(total_, total_);
    }

private:
    const ProgressCallback& report_;
    std::int64_t total_;
    std::int64_t step_;
    std::int64_t next_;
};
