#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace engine {

// One background thread running jobs in the order they were posted. Services keep
// their files and sockets on it so the frame never waits for a disk or a network;
// results go back through MainThread::Post.
class Worker {
public:
    explicit Worker(const char* name);
    ~Worker();  // finishes the jobs already posted, then joins
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    void Post(std::function<void()> job);
    // Blocks until every job posted so far has run (tests, quitting).
    void WaitIdle();
    size_t Pending() const;

private:
    void Run();
    const char* name_;
    mutable std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<std::function<void()>> jobs_;
    bool busy_ = false;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace engine
