/*
 * Queues functions from any thread under a mutex and runs them in posting order when Drain is
 * called.
 */
#include "engine/core/MainThread.h"

#include <mutex>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {
std::mutex g_mutex;
std::vector<std::function<void()>> g_queue;
}  // namespace

void MainThread::Post(std::function<void()> fn) {
    std::lock_guard lock(g_mutex);
    g_queue.push_back(std::move(fn));
}

size_t MainThread::Pending() {
    std::lock_guard lock(g_mutex);
    return g_queue.size();
}

int MainThread::Drain() {
    std::vector<std::function<void()>> work;
    {
        std::lock_guard lock(g_mutex);
        // Swapping empties the queue and frees the lock before anything runs, so work may call
        // Post without deadlock. What it posts waits for the next Drain.
        work.swap(g_queue);
    }
    for (auto& fn : work) {
        try {
            fn();
        } catch (const std::exception& e) {
            Debug::LogError(std::string("Exception in main-thread work: ") + e.what());
        }
    }
    return static_cast<int>(work.size());
}

}  // namespace engine
