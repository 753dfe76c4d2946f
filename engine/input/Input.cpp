#include "engine/input/Input.h"

#include <set>

#include "engine/runtime/Runtime.h"
#include "engine/runtime/Subsystem.h"

namespace engine {
namespace {
struct State {
    std::set<std::string> down, pressedPending, releasedPending, pressed, released;
    Vector2 joystick;
    Vector2 lookPending, look;
};
State& S() {
    static State s;
    return s;
}

// Makes the input of each frame visible before the frame's hooks run.
class InputSubsystem : public Subsystem {
public:
    void OnStart(Runtime&) override { Input::Reset(); }
    void OnInput(float) override { Input::BeginFrame(); }
};
}  // namespace
WM_REGISTER_SUBSYSTEM(InputSubsystem, "input", -100);

bool Input::GetKey(const std::string& n) { return S().down.count(n) > 0; }
bool Input::GetKeyDown(const std::string& n) { return S().pressed.count(n) > 0; }
bool Input::GetKeyUp(const std::string& n) { return S().released.count(n) > 0; }
void Input::SetKey(const std::string& n, bool d) {
    auto& s = S();
    bool was = s.down.count(n) > 0;
    if (d == was) return;
    if (d) {
        s.down.insert(n);
        s.pressedPending.insert(n);
    } else {
        s.down.erase(n);
        s.releasedPending.insert(n);
    }
}
Vector2 Input::joystick() { return S().joystick; }
void Input::SetJoystick(const Vector2& v) { S().joystick = v; }
Vector2 Input::lookDelta() { return S().look; }
void Input::AddLook(const Vector2& d) { S().lookPending += d; }
void Input::BeginFrame() {
    auto& s = S();
    s.pressed.swap(s.pressedPending);
    s.pressedPending.clear();
    s.released.swap(s.releasedPending);
    s.releasedPending.clear();
    s.look = s.lookPending;
    s.lookPending = {};
}
void Input::Reset() { S() = State{}; }

}  // namespace engine
