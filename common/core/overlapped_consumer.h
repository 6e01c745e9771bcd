#pragma once
// Bytes handed on to a consumer that runs on a thread of its own, so that making the bytes
// (decoding) and taking them (writing a file) overlap instead of taking turns. The maker
// calls Deliver with each piece as it would call the consumer; a copy of the piece waits in a
// queue of at most `depth` pieces, so memory stays bounded by depth times the largest piece
// however far the maker runs ahead: Deliver waits while the queue is full.
//
// Failures come back to the maker's thread: once the consumer throws, it is called no more,
// and the next Deliver or Finish throws that same exception. Destroyed without Finish (the
// maker failed, or the user cancelled), it stops the consumer after the piece it is taking
// and drops the rest unseen.
//
//   OverlappedConsumer out([&](std::span<const std::uint8_t> b) { file.Write(b); });
//   Decode(..., [&](std::span<const std::uint8_t> b) { out.Deliver(b); });
//   out.Finish();   // every piece taken by now; then file.Commit()

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

class OverlappedConsumer {
public:
    using Consumer = std::function<void(std::span<const std::uint8_t>)>;

    // consume runs on the new thread, one piece at a time, in the order delivered.
    explicit OverlappedConsumer(Consumer consume, std::size_t depth = 3);
    ~OverlappedConsumer();
    OverlappedConsumer(const OverlappedConsumer&) = delete;
    OverlappedConsumer& operator=(const OverlappedConsumer&) = delete;

    // Queues a copy of bytes (an empty span is ignored). Throws the consumer's exception.
    // REQUIRES Finish not called yet.
    void Deliver(std::span<const std::uint8_t> bytes);
    // Waits until every piece delivered is taken; throws the consumer's exception.
    void Finish();
    // Throws the consumer's exception if it threw, else nothing: lets a maker that failed
    // too report the failure that came first, the consumer's being about earlier bytes.
    void ThrowIfFailed();

private:
    void Run();

    Consumer consume_;
    std::size_t depth_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::vector<std::uint8_t>> waiting_;
    std::vector<std::vector<std::uint8_t>> spare_;
    bool finishing_ = false; // no more pieces come: take those waiting, then end
    bool stopping_ = false;  // end after the piece being taken
    std::exception_ptr failure_;
    std::thread thread_; // last: started once everything above is made
};
