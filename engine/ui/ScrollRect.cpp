/*
 * Turns finger drags, the wheel, keys and leftover speed into one offset of the content inside its
 * viewport. Update starts from where the content is now, adds the movement of each source to a
 * local offset and writes it back through Apply, which clamps it; the content's anchoredPosition
 * is thus the only store of the scroll position. UIInput decides whether a press belongs to this
 * view, and is told when a drag takes the finger from the widget it started on. Listeners are
 * called last, when the clamped result differs from the one last reported.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIInput.h"

WM_REGISTER_COMPONENT(engine::ScrollRect, "ScrollRect");

namespace engine {

namespace {
bool Within(const GameObject* go, const GameObject* root) {
    for (; go; go = go->parent())
        if (go == root) return true;
    return false;
}
}  // namespace

RectTransform* ScrollRect::ViewportRect() const {
    if (RectTransform* v = viewport.Get()) return v;
    return GetComponent<RectTransform>();
}

// A viewport 400 units wide that covers 800 pixels gives 2, so a finger moving 10 pixels scrolls 5
// units. An axis without local size uses 1 instead of dividing by zero.
Vector2 ScrollRect::PixelsPerUnit() const {
    RectTransform* v = ViewportRect();
    if (!v) return {1, 1};
    const Rect local = v->LocalRect(), screen = v->ScreenRect();
    return {local.width > 0 ? screen.width / local.width : 1.0f, local.height > 0 ? screen.height / local.height : 1.0f};
}

// The content hangs from the viewport's top-left corner: moving it up by y shows rows
// further down; moving it left by x shows columns further right.
Vector2 ScrollRect::scrollOffset() const {
    RectTransform* c = content.Get();
    if (!c) return {};
    return {-c->anchoredPosition.x, c->anchoredPosition.y};
}

// Content 1000 high in a viewport 600 high can move 400. Content 300 high gives 0 and not -300,
// which also keeps the bounds that Apply hands to std::clamp in order.
Vector2 ScrollRect::maxScrollOffset() const {
    RectTransform* c = content.Get();
    RectTransform* v = ViewportRect();
    if (!c || !v) return {};
    const Rect cr = c->LocalRect(), vr = v->LocalRect();
    return {std::max(0.0f, cr.width - vr.width), std::max(0.0f, cr.height - vr.height)};
}

// An axis that is switched off keeps its present offset, whatever the caller asks for. The x sign
// flips because content moves left to show what lies further right.
void ScrollRect::Apply(Vector2 offset) {
    RectTransform* c = content.Get();
    if (!c) return;
    const Vector2 most = maxScrollOffset();
    offset.x = horizontal ? std::clamp(offset.x, 0.0f, most.x) : scrollOffset().x;
    offset.y = vertical ? std::clamp(offset.y, 0.0f, most.y) : scrollOffset().y;
    c->anchoredPosition = {-offset.x, offset.y};
}

void ScrollRect::SetScrollOffset(Vector2 offset) {
    Apply(offset);
    // Without this a coast still running would carry the content away from the place just set.
    velocity_ = {};
}

float ScrollRect::verticalNormalizedPosition() const {
    const float most = maxScrollOffset().y;
    // An offset of 100 out of 400 gives 1 - 0.25 = 0.75. Content that fits counts as being at the
    // top, which also avoids dividing by zero.
    return most > 0 ? 1.0f - scrollOffset().y / most : 1.0f;
}

void ScrollRect::SetVerticalNormalizedPosition(float v) {
    SetScrollOffset({scrollOffset().x, (1.0f - std::clamp(v, 0.0f, 1.0f)) * maxScrollOffset().y});
}

void ScrollRect::Update() {
    RectTransform* view = ViewportRect();
    if (!content.Get() || !view) return;
    // Unscaled time keeps the view moving while the game's time is slowed or stopped.
    const float dt = Time::unscaledDeltaTime > 0 ? Time::unscaledDeltaTime : Time::deltaTime;
    const Vector2 ppu = PixelsPerUnit();
    Vector2 offset = scrollOffset();

    // A finger: it becomes ours once it went down on this view or something in it.
    bool held = false;
    for (int i = 0; i < Input::touchCount(); ++i) {
        const Touch t = Input::GetTouch(i);
        // One finger is followed at a time; others are passed over until finger_ is -1 again.
        if (finger_ < 0 && t.phase == TouchPhase::Began && UIInput::Reachable(view, t.position, {})) {
            // Lying inside the viewport is not enough: something drawn over the view would be the
            // hit, and its touches are not ours.
            Component* hit = UIInput::HitTest(t.position);
            if (hit && Within(hit->gameObject(), gameObject())) {
                finger_ = t.fingerId;
                pressAt_ = lastAt_ = t.position;
                dragging_ = false;
                velocity_ = {};
            }
        }
        if (t.fingerId != finger_) continue;
        held = true;
        const Vector2 moved = t.position - pressAt_;
        // Only axes that can scroll count. In a vertical view with a threshold of 10, a move of 30
        // across and 8 up adds up to 8 and is not yet a drag.
        const float along = (horizontal ? std::abs(moved.x) : 0.0f) + (vertical ? std::abs(moved.y) : 0.0f);
        if (!dragging_ && along > dragThreshold) {
            dragging_ = true;
            UIInput::TakeOver(finger_, this);  // no tap on the row it started on
            // The first step is measured from the press point, so the distance spent reaching the
            // threshold is scrolled too.
            lastAt_ = pressAt_;
        }
        if (dragging_) {
            const Vector2 d = t.position - lastAt_;
            // The content follows the finger: up the screen shows later rows.
            const Vector2 step{horizontal ? -d.x / ppu.x : 0.0f, vertical ? d.y / ppu.y : 0.0f};
            offset += step;
            // Averages the old speed with this frame's: from rest, 10 units in 0.02 s is 500 per
            // second, and velocity_ becomes 250. A finger held still halves it each frame, so
            // pausing before release leaves little to coast on.
            if (dt > 0) velocity_ = velocity_ * 0.5f + (step / dt) * 0.5f;
            lastAt_ = t.position;
        }
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            finger_ = -1;
            dragging_ = false;
            // With inertia the speed is kept, and the coasting step below picks it up in this same
            // frame.
            if (!inertia) velocity_ = {};
        }
    }
    if (finger_ >= 0 && !held) {  // gone without an end (input reset)
        finger_ = -1;
        dragging_ = false;
    }

    // Coasting after a flick.
    if (!dragging_ && inertia && (velocity_.x != 0 || velocity_.y != 0)) {
        offset += velocity_ * dt;
        // Raising the rate to dt makes the slowdown independent of the frame rate: at 0.135, half
        // a second leaves about 0.37 of the speed however many frames it took. The cut-off below
        // is needed because this product alone only creeps towards zero.
        velocity_ = velocity_ * std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
        if (velocity_.magnitude() < 1.0f) velocity_ = {};
    }

    // The wheel over the view, then keys and pad buttons.
    const Vector2 wheel = Input::mouseScrollDelta();
    if ((wheel.x != 0 || wheel.y != 0) && UIInput::Reachable(view, Input::mousePosition(), {})) {
        offset.y -= wheel.y * scrollSensitivity;
        // A view that scrolls only sideways takes the ordinary vertical wheel as its movement,
        // with the sign that would lead to later rows in a vertical one.
        offset.x += (horizontal && !vertical ? -wheel.y : wheel.x) * scrollSensitivity;
        velocity_ = {};
    }
    float keys = 0;
    if (!upKey.empty() && Input::GetKey(upKey)) keys -= 1;
    if (!downKey.empty() && Input::GetKey(downKey)) keys += 1;
    if (keys != 0) {
        const float d = keys * keySpeed * dt;
        if (vertical) offset.y += d;
        else offset.x += d;
        velocity_ = {};
    }
    // A tenth of the old view stays in sight after a page step, so the reader keeps their place.
    const float page = view->LocalRect().height * 0.9f;
    if (!pageUpKey.empty() && Input::GetKeyDown(pageUpKey)) offset.y -= page;
    if (!pageDownKey.empty() && Input::GetKeyDown(pageDownKey)) offset.y += page;

    Apply(offset);
    // Against an end a coast stops rather than pressing on.
    const Vector2 now = scrollOffset(), most = maxScrollOffset();
    if (now.y <= 0 || now.y >= most.y) velocity_.y = 0;
    if (now.x <= 0 || now.x >= most.x) velocity_.x = 0;
    // lastOffset_ starts far outside any real offset, so the first Update reports the starting
    // position. Moves made through SetScrollOffset between frames are reported here as well.
    if (now != lastOffset_) {
        lastOffset_ = now;
        onValueChanged.Invoke({most.x > 0 ? now.x / most.x : 0.0f, verticalNormalizedPosition()});
    }
}

// Drops the finger too, so a view enabled again neither resumes an old drag nor coasts; a finger
// still down has to begin a new touch.
void ScrollRect::OnDisable() {
    finger_ = -1;
    dragging_ = false;
    velocity_ = {};
}

void ScrollRect::Describe(Fields& f) {
    f.Field("content", content);
    f.Field("viewport", viewport);
    f.Field("horizontal", horizontal);
    f.Field("vertical", vertical);
    f.Field("inertia", inertia);
    f.Field("decelerationRate", decelerationRate);
    f.Field("scrollSensitivity", scrollSensitivity);
    f.Field("dragThreshold", dragThreshold);
    f.Field("keySpeed", keySpeed);
    f.Field("upKey", upKey);
    f.Field("downKey", downKey);
    f.Field("pageUpKey", pageUpKey);
    f.Field("pageDownKey", pageDownKey);
    f.Field("onValueChanged", onValueChanged);
    f.Property("verticalNormalizedPosition", [this] { return verticalNormalizedPosition(); },
               [this](float v) { SetVerticalNormalizedPosition(v); });
    f.Property("scrollOffset", [this] { return scrollOffset(); }, [this](Vector2 v) { SetScrollOffset(v); });
}

}  // namespace engine
