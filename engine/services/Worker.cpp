/*
 * Post queues jobs under mutex_ and Run takes them one at a time, running each with the lock
 * released so posting never waits for a job.
 */
#include "engine/services/Worker.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"

namespace engine {

// The name is kept as a pointer, not copied, so it must outlive the worker.
Worker::Worker(const char* name) : name_(name), thread_([this] { Run(); }) {}

Worker::~Worker() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock so Run can't miss the wake-up between testing its condition and going
        // to sleep.
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void Worker::Post(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void Worker::WaitIdle() {
    std::unique_lock lock(mutex_);
    // A job must not call this on its own worker: busy_ stays true while it runs, so the wait
    // would never end.
    idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

size_t Worker::Pending() const {
    std::lock_guard lock(mutex_);
    return jobs_.size() + (busy_ ? 1 : 0);
}

void Worker::Run() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
            if (jobs_.empty()) return;  // stopping and nothing left
            job = std::move(jobs_.front());
            jobs_.pop_front();
            // Set under the same lock as the pop, so WaitIdle can't see an empty queue while a job
            // is still in hand.
            busy_ = true;
        }
        try {
            job();
        } catch (const std::exception& e) {
            std::string what = std::string(name_) + ": " + e.what();
            MainThread::Post([what] { Debug::LogError(what); });
        } catch (...) {
            std::string what = std::string(name_) + ": unknown error";
            MainThread::Post([what] { Debug::LogError(what); });
        }
        {
            std::lock_guard lock(mutex_);
            busy_ = false;
            if (jobs_.empty()) idle_.notify_all();
        }
    }
}

}  // namespace engine
