#pragma once
#include <string>
#include <vector>

#include "engine/math/Vector2.h"

namespace engine {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

// One finger on the screen as seen in the current frame (positions in pixels).
struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;  // since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

// Input state for one frame. Devices (window events, the console's `input`
// commands, tests) write into it; the game reads it.
class Input {
public:
    // Keys by name ("Space", "W", "LeftShift", "Escape", "F11"...).
    static bool GetKey(const std::string& name);
    static bool GetKeyDown(const std::string& name);  // went down this frame
    static bool GetKeyUp(const std::string& name);    // went up this frame
    static void SetKey(const std::string& name, bool down);
    // Every key (and pad button) that went down this frame, by name (for remapping screens).
    static std::vector<std::string> KeysDown();

    // The virtual movement stick (-1..1 per axis) as fed by a device; the on-screen
    // joystick widget combines it with touch.
    static Vector2 joystick();
    static void SetJoystick(const Vector2& v);
    // Look delta accumulated for the current frame (pixels): non-finite deltas are
    // dropped and each axis is held within kMaxLookDelta.
    static constexpr float kMaxLookDelta = 10000.0f;
    static Vector2 lookDelta();
    static void AddLook(const Vector2& d);

    // Mouse motion goes to the look delta (AddLook); the pointer position is kept for hit tests.
    static Vector2 mousePosition();
    static void SetMousePosition(const Vector2& p);
    // Mouse wheel notches turned this frame (y > 0: away from the player, scrolling up).
    static Vector2 mouseScrollDelta();
    static void AddScroll(const Vector2& notches);

    // Touches of the current frame. Devices report a finger's position while it is down
    // and its release; phases and deltas are worked out at the start of each frame.
    static int touchCount();
    static Touch GetTouch(int index);
    static void SetTouch(int fingerId, const Vector2& position, bool down);

    // Called once per frame by the runtime before anything reads input:
    // moves this frame's edges and look delta into place.
    static void BeginFrame();
    static void Reset();
    // Lets go of everything held (keys, fingers, the device stick) as a device would
    // on release, so a game that loses focus does not keep walking.
    static void ReleaseAll();
};

}  // namespace engine
