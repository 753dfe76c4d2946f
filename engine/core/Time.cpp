/*
 * Measures real time on a steady clock, which system clock changes do not move, and returns the
 * frame clock to its starting values; Reset leaves the real-time origin alone.
 */
#include "engine/core/Time.h"

#include <chrono>

namespace engine {
namespace {
const auto g_start = std::chrono::steady_clock::now();
}
double Time::RealtimeAsDouble() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - g_start).count();
}
float Time::realtimeSinceStartup() { return static_cast<float>(RealtimeAsDouble()); }
void Time::Reset() {
    time = deltaTime = unscaledTime = unscaledDeltaTime = fixedTime = 0;
    fixedDeltaTime = 0.02f;
    timeScale = 1;
    frameCount = 0;
    timeAsDouble = 0;
    inFixedTimeStep = false;
}
}  // namespace engine
