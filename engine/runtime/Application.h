#pragma once
#include <string>

namespace engine {

// Facts about the running application and a few requests to it.
struct Application {
    static inline int targetFrameRate = 90;
    static inline bool isFocused = true;
    static inline bool isPaused = false;
    static inline bool isHeadless = true;
    static inline bool quitRequested = false;
    static std::string version();
    static std::string productName();
    static std::string companyName();
    static std::string persistentDataPath();
    static void Quit() { quitRequested = true; }
};

}  // namespace engine
