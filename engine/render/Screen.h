#pragma once
#include "engine/math/Rect.h"

namespace engine {

// The drawable size of the window (or of the offscreen surface) and its safe area,
// in pixels with the origin at the bottom left.
struct Screen {
    static inline int width = 1280;
    static inline int height = 720;
    static inline bool fullScreen = false;
    static inline float dpi = 96.0f;
    // Desktop windows have no notch: the safe area is the whole screen unless set.
    static Rect safeArea() {
        if (safeArea_.width > 0 && safeArea_.height > 0) return safeArea_;
        return Rect(0, 0, static_cast<float>(width), static_cast<float>(height));
    }
    static void SetSafeArea(const Rect& r) { safeArea_ = r; }

private:
    static inline Rect safeArea_{};
};

}  // namespace engine
