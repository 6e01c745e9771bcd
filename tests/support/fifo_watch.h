#pragma once
// A FIFO that a command under test must refuse without opening it. Should the command wait on
// it all the same, the watch gives up waiting after a while and plays the writer, sending
// bytes whenever a reader has it open, until it is released: the command then ends, the test
// fails on rescued() instead of hanging until its time limit.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <cerrno>
#include <csignal>
#include <pthread.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

class FifoWatch {
public:
    // Makes the FIFO at path (false from made() when it could not) and watches it.
    FifoWatch(const QString& path, QByteArray feed, std::chrono::seconds patience = std::chrono::seconds(15))
        : path_(QFile::encodeName(path)), feed_(std::move(feed))
    {
        made_ = ::mkfifo(path_.constData(), 0600) == 0;
        if (made_)
            thread_ = std::thread([this, patience] { watch(patience); });
    }
    ~FifoWatch() { release(); }
    FifoWatch(const FifoWatch&) = delete;
    FifoWatch& operator=(const FifoWatch&) = delete;

    bool made() const { return made_; }
    // Whether a command opened the FIFO and had to be fed to go on.
    bool rescued() const { return rescued_.load(); }
    // Stops watching (the command has ended).
    void release()
    {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            released_ = true;
        }
        changed_.notify_all();
        if (thread_.joinable())
            thread_.join();
    }

private:
    void watch(std::chrono::seconds patience)
    {
        // A reader that goes away mid-write gives EPIPE here, not a signal that ends the test.
        sigset_t pipeSignal;
        sigemptyset(&pipeSignal);
        sigaddset(&pipeSignal, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
        std::unique_lock<std::mutex> lock(mutex_);
        if (changed_.wait_for(lock, patience, [this] { return released_; }))
            return;
        while (!released_) {
            lock.unlock();
            // Only a reader that is there lets a writer open without waiting.
            const int fd = ::open(path_.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                rescued_ = true;
                ::fcntl(fd, F_SETFL, 0);
                (void)!::write(fd, feed_.constData(), static_cast<std::size_t>(feed_.size()));
                ::close(fd);
            }
            lock.lock();
            changed_.wait_for(lock, std::chrono::milliseconds(20), [this] { return released_; });
        }
    }

    QByteArray path_;
    QByteArray feed_;
    bool made_ = false;
    std::atomic<bool> rescued_{false};
    std::mutex mutex_;
    std::condition_variable changed_;
    bool released_ = false;
    std::thread thread_;
};
