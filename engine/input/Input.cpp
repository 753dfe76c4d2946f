/*
 * Collects what devices report and hands it to the game one frame at a time. Key edges, look and
 * scroll gather in pending fields until BeginFrame moves them into the fields that the getters
 * read, while held keys, the stick and the pointer change at once. Finger reports are kept per id,
 * and UpdateTouches compares them with the previous frame to derive phases and deltas. BeginFrame
 * must run once per frame, because a second call would replace the edges before the game saw them.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>
#include <vector>

#include "engine/runtime/Console.h"

#include "engine/runtime/Runtime.h"
#include "engine/runtime/Subsystem.h"

namespace engine {
namespace {
struct State {
    std::set<std::string> down, pressedPending, releasedPending, pressed, released;
    Vector2 joystick;
    Vector2 lookPending, look;
    Vector2 scrollPending, scroll;
    Vector2 mouse;
    struct Finger {
        Vector2 position;
        bool down = false;
        bool releasePending = false;
    };
    std::map<int, Finger> fingers;           // as reported by devices
    std::map<int, Vector2> trackedPrevious;  // position last frame of fingers still down
    std::vector<Touch> touches;
};
// Declared early because BeginFrame calls it and its definition comes further down.
void UpdateTouches(State& s);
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
std::vector<std::string> Input::KeysDown() { return {S().pressed.begin(), S().pressed.end()}; }
// Reports that repeat the current state are ignored, so key auto-repeat makes no new press. A
// press and release between two frames leaves both edges: GetKeyDown and GetKeyUp are then true
// while GetKey is false.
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
void Input::SetJoystick(const Vector2& v) {
    // A device or script that sends nonsense must not reach the player's movement.
    auto axis = [](float a) { return std::isfinite(a) ? std::clamp(a, -1.0f, 1.0f) : 0.0f; };
    S().joystick = {axis(v.x), axis(v.y)};
}
Vector2 Input::lookDelta() { return S().look; }
void Input::AddLook(const Vector2& d) {
    // A NaN would stay in the running sum, so the whole delta is dropped if either axis is not
    // finite.
    if (!std::isfinite(d.x) || !std::isfinite(d.y)) return;
    auto& p = S().lookPending;
    // The running total is clamped, not each delta: 9000 + 3000 is held at 10000, and a following
    // -500 gives 9500.
    p = {std::clamp(p.x + d.x, -kMaxLookDelta, kMaxLookDelta),
         std::clamp(p.y + d.y, -kMaxLookDelta, kMaxLookDelta)};
}
void Input::BeginFrame() {
    auto& s = S();
    // After the swap the pending set holds last frame's edges, which the clear removes; each edge
    // is thus visible for one frame.
    s.pressed.swap(s.pressedPending);
    s.pressedPending.clear();
    s.released.swap(s.releasedPending);
    s.releasedPending.clear();
    s.look = s.lookPending;
    s.lookPending = {};
    s.scroll = s.scrollPending;
    s.scrollPending = {};
    UpdateTouches(s);
}
void Input::Reset() { S() = State{}; }
void Input::ReleaseAll() {
    auto& s = S();
    // Held keys get a normal release edge in the next frame. Presses not yet shown are cancelled,
    // and fingers end through UpdateTouches.
    for (const std::string& k : s.down) s.releasedPending.insert(k);
    s.down.clear();
    s.pressedPending.clear();
    for (auto& [id, f] : s.fingers)
        if (f.down) f.releasePending = true;
    s.joystick = {};
    s.lookPending = {};
}

Vector2 Input::mousePosition() { return S().mouse; }
void Input::SetMousePosition(const Vector2& p) { S().mouse = p; }
Vector2 Input::mouseScrollDelta() { return S().scroll; }
void Input::AddScroll(const Vector2& notches) { S().scrollPending += notches; }
int Input::touchCount() { return static_cast<int>(S().touches.size()); }
Touch Input::GetTouch(int index) {
    auto& t = S().touches;
    // An index out of range gives a default Touch, whose phase is Began, so callers should bound
    // the index by touchCount.
    if (index < 0 || index >= static_cast<int>(t.size())) return Touch{};
    return t[index];
}
void Input::SetTouch(int fingerId, const Vector2& position, bool down) {
    auto& f = S().fingers[fingerId];
    f.position = position;
    if (down) {
        f.down = true;
        // A finger put down again before the frame starts cancels its release and continues as the
        // same touch.
        f.releasePending = false;
    } else if (f.down) {
        f.releasePending = true;
    }
}

namespace {
// Works out this frame's touches from what the devices reported since the last one.
void UpdateTouches(State& s) {
    s.touches.clear();
    for (auto it = s.fingers.begin(); it != s.fingers.end();) {
        auto& [id, f] = *it;
        Touch t;
        t.fingerId = id;
        t.position = f.position;
        auto prev = s.trackedPrevious.find(id);
        if (prev == s.trackedPrevious.end()) {
            // SetTouch creates an entry even for a release of an unknown finger; it is dropped
            // here without becoming a touch.
            if (!f.down) {
                it = s.fingers.erase(it);
                continue;
            }
            t.phase = TouchPhase::Began;
        } else {
            // A finger that went from x = 100 to x = 130 gets a delta of 30 and the phase Moved.
            t.deltaPosition = f.position - prev->second;
            t.phase = (t.deltaPosition.x != 0 || t.deltaPosition.y != 0) ? TouchPhase::Moved : TouchPhase::Stationary;
        }
        if (f.releasePending) {
            t.phase = TouchPhase::Ended;
            // id refers to the key inside the fingers entry, so it must be used before that entry
            // is erased.
            s.trackedPrevious.erase(id);
            s.touches.push_back(t);
            it = s.fingers.erase(it);
            continue;
        }
        s.trackedPrevious[id] = f.position;
        s.touches.push_back(t);
        ++it;
    }
}

// input touch ID X Y down|up: a finger as a touch screen would report it.
const bool kTouchCommand = (Console::Register("touch", [](Console&, const std::vector<std::string>& a) -> Value {
    if (a.size() < 4 || (a[3] != "down" && a[3] != "up")) throw ConsoleError("touch ID X Y down|up");
    try {
        Input::SetTouch(std::stoi(a[0]), {std::stof(a[1]), std::stof(a[2])}, a[3] == "down");
    } catch (const std::logic_error&) {
        throw ConsoleError("touch ID X Y down|up: numbers expected");
    }
    return Value::MakeObject();
}), true);
}  // namespace

}  // namespace engine
