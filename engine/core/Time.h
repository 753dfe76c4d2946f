#pragma once
#include <cstdint>

namespace engine {

// Frame clock, advanced by the runtime. The game's pause is a flag of the game; time keeps running.
struct Time {
    static inline float time = 0;
    static inline float deltaTime = 0;
    static inline float unscaledTime = 0;
    static inline float unscaledDeltaTime = 0;
    static inline float fixedDeltaTime = 0.02f;
    static inline float fixedTime = 0;
    static inline float maximumDeltaTime = 1.0f / 3.0f;
    static inline float timeScale = 1;
    static inline int64_t frameCount = 0;
    static inline double timeAsDouble = 0;
    static inline bool inFixedTimeStep = false;
    // Wall-clock seconds since the process started.
    static float realtimeSinceStartup();
    static double RealtimeAsDouble();
    static void Reset();
};

}  // namespace engine
