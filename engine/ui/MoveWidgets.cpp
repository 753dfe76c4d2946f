/*
 * Turns touches, keys and the mouse into per-frame values for the movement stick and the look
 * field. The first read in a frame samples the input and stamps the frame number; later reads in
 * that frame return the same result. Both widgets follow a single finger through TrackFinger,
 * which keeps its id between frames. Disabling a widget drops the finger and the stamp.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/TouchField.h"
#include "engine/ui/UIInput.h"

namespace engine {

namespace {
// Follows one finger that went down inside area (and on no widget drawn over it); -1 when none.
bool TrackFinger(const Component* self, int& finger, const Rect& area, Touch& out) {
    const int n = Input::touchCount();
    if (finger >= 0) {
        for (int i = 0; i < n; ++i) {
            Touch t = Input::GetTouch(i);
            if (t.fingerId != finger) continue;
            out = t;
            // The finger is released at once, yet this last touch is still returned: the stick
            // skips it by its phase, the look field adds its final movement.
            if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) finger = -1;
            return true;
        }
        // The finger vanished without an end phase; a new one may be taken in this same frame.
        finger = -1;
    }
    for (int i = 0; i < n; ++i) {
        Touch t = Input::GetTouch(i);
        // Only a touch that begins here counts, so a finger sliding in from elsewhere is not
        // picked up.
        if (t.phase == TouchPhase::Began && UIInput::Reachable(self, t.position, area) &&
            !UIInput::ClaimedByOther(t.fingerId, self)) {
            finger = t.fingerId;
            out = t;
            return true;
        }
    }
    return false;
}

void DescribeRect(Fields& f, Rect& r) {
    f.Property(
        "rect", [&r] { return std::vector<float>{r.x, r.y, r.width, r.height}; },
        [&r](const std::vector<float>& v) {
            if (v.size() == 4) r = Rect(v[0], v[1], v[2], v[3]);
        });
}

float Axis(const char* plus, const char* plusAlt, const char* minus, const char* minusAlt) {
    // Opposite keys cancel out, and holding both names of one direction still counts as 1.
    float v = 0;
    if (Input::GetKey(plus) || Input::GetKey(plusAlt)) v += 1;
    if (Input::GetKey(minus) || Input::GetKey(minusAlt)) v -= 1;
    return v;
}
}  // namespace

void Joystick::Refresh() const {
    if (refreshedFrame_ == Time::frameCount) return;
    refreshedFrame_ = Time::frameCount;
    Touch t;
    const Rect area = ScreenRect();
    if (TrackFinger(this, finger_, area, t) && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) {
        // A 240 by 240 area with both factors at 1 gives a radius of 120, so a finger 60 pixels
        // right of centre reads 0.5. The floor keeps an empty area from dividing by zero.
        const float radius = std::max(1e-3f, 0.5f * std::min(area.width, area.height) * sizeScale * handleRange);
        Vector2 d = (t.position - area.center()) / radius;
        const float mag = d.magnitude();
        if (mag > 1) d = d / mag;
        // A finger resting in the dead zone reads zero and still keeps the keys and device stick
        // out.
        value_ = mag < deadZone ? Vector2() : d;
        return;
    }
    Vector2 keys{Axis("D", "RightArrow", "A", "LeftArrow"), Axis("W", "UpArrow", "S", "DownArrow")};
    if (keys.x != 0 || keys.y != 0) {
        // Diagonals are no faster than straight moves.
        value_ = keys / keys.magnitude();
        return;
    }
    Vector2 dev = Input::joystick();
    value_ = {std::clamp(dev.x, -1.0f, 1.0f), std::clamp(dev.y, -1.0f, 1.0f)};
}

Rect Joystick::ScreenRect() const { return UIInput::ScreenRectOf(this, rect); }
Rect TouchField::ScreenRect() const { return UIInput::ScreenRectOf(this, rect); }

Vector2 Joystick::value() const {
    if (!isActiveAndEnabled()) return {};
    Refresh();
    return value_;
}
bool Joystick::isTouched() const {
    Refresh();
    return finger_ >= 0;
}
void Joystick::OnDisable() {
    finger_ = -1;
    value_ = {};
    // Clearing the stamp lets a later read in the same frame sample again.
    refreshedFrame_ = -1;
}
void Joystick::Describe(Fields& f) {
    DescribeRect(f, rect);
    f.Field("handleRange", handleRange);
    f.Field("deadZone", deadZone);
    f.Field("sizeScale", sizeScale);
    // Reported for reading; the empty setter ignores writes.
    f.Property("value", [this] { return value(); }, [](Vector2) {});
}

void TouchField::Refresh() const {
    if (refreshedFrame_ == Time::frameCount) return;
    refreshedFrame_ = Time::frameCount;
    // mouseScale applies to the mouse part alone; finger movement is added in its own units.
    dist_ = Input::lookDelta() * mouseScale;
    Touch t;
    if (TrackFinger(this, finger_, ScreenRect(), t)) dist_ += t.deltaPosition;
}
Vector2 TouchField::TouchDist() const {
    if (!isActiveAndEnabled()) return {};
    Refresh();
    return dist_;
}
bool TouchField::Pressed() const {
    Refresh();
    return finger_ >= 0;
}
void TouchField::OnDisable() {
    finger_ = -1;
    dist_ = {};
    refreshedFrame_ = -1;
}
void TouchField::Describe(Fields& f) {
    DescribeRect(f, rect);
    f.Field("mouseScale", mouseScale);
    f.Property("touchDist", [this] { return TouchDist(); }, [](Vector2) {});
}

}  // namespace engine

WM_REGISTER_COMPONENT(engine::Joystick, "Joystick");
WM_REGISTER_COMPONENT(engine::TouchField, "TouchField");
