#pragma once
#include <string>

#include "engine/math/Vector2.h"

namespace engine {

// Input state for one frame. Devices (window events, the console's `input`
// commands, tests) write into it; the game reads it.
class Input {
public:
    // Keys by name ("Space", "W", "LeftShift", "Escape", "F11"...).
    static bool GetKey(const std::string& name);
    static bool GetKeyDown(const std::string& name);  // went down this frame
    static bool GetKeyUp(const std::string& name);    // went up this frame
    static void SetKey(const std::string& name, bool down);

    // The virtual movement stick (-1..1 per axis) as fed by a device; the on-screen
    // joystick widget combines it with touch.
    static Vector2 joystick();
    static void SetJoystick(const Vector2& v);
    // Look delta accumulated for the current frame (pixels).
    static Vector2 lookDelta();
    static void AddLook(const Vector2& d);

    // Called once per frame by the runtime before anything reads input:
    // moves this frame's edges and look delta into place.
    static void BeginFrame();
    static void Reset();
};

}  // namespace engine
