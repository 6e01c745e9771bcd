/*
 * Runs a consumer on its own thread behind a bounded queue. Deliver copies pieces in and Run takes
 * them out in order; one mutex guards the queue, flags and stored exception, and one condition
 * variable announces every change.
 */
#include "common/core/overlapped_consumer.h"

#include <utility>

// A depth of 0 becomes 1, since Deliver would otherwise wait forever for room.
OverlappedConsumer::OverlappedConsumer(Consumer consume, std::size_t depth)
    : consume_(std::move(consume)), depth_(depth < 1 ? 1 : depth), thread_([this] { Run(); })
{
}

OverlappedConsumer::~OverlappedConsumer()
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    // Finish may have joined the thread already.
    if (thread_.joinable())
        thread_.join();
}

void OverlappedConsumer::Deliver(std::span<const std::uint8_t> bytes)
{
    if (bytes.empty())
        return;
    std::vector<std::uint8_t> piece;
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return failure_ || waiting_.size() < depth_; });
        if (failure_)
            std::rethrow_exception(failure_);
        // Reuses the storage of a consumed piece, sparing an allocation when its capacity
        // suffices.
        if (!spare_.empty()) {
            piece = std::move(spare_.back());
            spare_.pop_back();
        }
    }
    // Copied outside the lock, so that the consumer is never kept waiting for it.
    piece.assign(bytes.begin(), bytes.end());
    {
        const std::lock_guard lock(mutex_);
        waiting_.push_back(std::move(piece));
    }
    changed_.notify_all();
}

void OverlappedConsumer::Finish()
{
    {
        const std::lock_guard lock(mutex_);
        finishing_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable())
        thread_.join();
    ThrowIfFailed();
}

void OverlappedConsumer::ThrowIfFailed()
{
    const std::lock_guard lock(mutex_);
    if (failure_)
        std::rethrow_exception(failure_);
}

void OverlappedConsumer::Run()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return stopping_ || finishing_ || !waiting_.empty(); });
        // Stopping abandons waiting pieces, while finishing ends the loop only once the queue is
        // empty.
        if (stopping_ || waiting_.empty())
            return;
        std::vector<std::uint8_t> piece = std::move(waiting_.front());
        waiting_.pop_front();
        // Unlocked so that Deliver can queue more during a slow consumer call.
        lock.unlock();
        std::exception_ptr failed;
        try {
            consume_(piece);
        } catch (...) {
            failed = std::current_exception();
        }
        lock.lock();
        spare_.push_back(std::move(piece));
        if (failed) {
            // Stored before the wake-up, so a Deliver blocked on a full queue rethrows it instead
            // of waiting on.
            failure_ = failed;
            waiting_.clear();
            changed_.notify_all();
            return;
        }
        changed_.notify_all();
    }
}
