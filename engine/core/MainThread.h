#pragma once
#include <functional>

namespace engine {

// The one way background work hands results to the game: posted functions run
// on the main thread at the end of the frame.
class MainThread {
public:
    static void Post(std::function<void()> fn);
    // Runs what was posted so far; returns how many ran. Called once per frame.
    static int Drain();
    static size_t Pending();
};

}  // namespace engine
