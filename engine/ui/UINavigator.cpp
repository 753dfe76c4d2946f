/*
 * Keeps a stack of enabled navigators, shared by the whole process, and lets only the top one turn
 * key presses into focus moves, slider steps, presses and a cancel. Enabling pushes a navigator
 * and disabling removes it. Update first checks that it is the current one, drops a focus that can
 * no longer be reached, and then reads the keys. Moves choose among widgets that pass the same hit
 * test as touches, so a widget whose centre is covered by something else is left out.
 */
#include "engine/ui/UINavigator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/runtime/Console.h"
#include "engine/ui/KeyShortcut.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UIInput.h"

WM_REGISTER_COMPONENT(engine::UINavigator, "UINavigator");

namespace engine {

namespace {
std::vector<Ref<UINavigator>>& Stack() {
    static std::vector<Ref<UINavigator>> s;
    return s;
}

// A widget a finger could reach now: interactable, laid out, not under another screen.
bool Reachable(Selectable* s) {
    if (!s || !s->IsInteractable()) return false;
    const Rect r = UIInput::ScreenRectOf(s, Rect());
    if (r.width <= 0 || r.height <= 0) return false;
    // Only the centre is tested. A hit on a child of the widget counts as well, such as a graphic
    // lying on a button.
    Component* hit = UIInput::HitTest(r.center());
    return hit == s || (hit && hit->gameObject()->transform()->IsChildOf(s->gameObject()->transform()));
}

bool Down(const char* a, const char* b) { return KeyShortcut::TakeKeyDown(a) || KeyShortcut::TakeKeyDown(b); }
}  // namespace

UINavigator* UINavigator::Current() {
    // Empty refs are popped only from the top; deeper ones go when they surface or when a
    // navigator is enabled or disabled.
    auto& s = Stack();
    while (!s.empty() && !s.back()) s.pop_back();
    return s.empty() ? nullptr : s.back().Get();
}

Selectable* UINavigator::Focused() {
    UINavigator* n = Current();
    Selectable* f = n ? n->focused() : nullptr;
    return f && f->IsInteractable() ? f : nullptr;
}

void UINavigator::Focus(Selectable* s) { focused_ = s; }

std::vector<Selectable*> UINavigator::Candidates() const {
    std::vector<Selectable*> out;
    for (Selectable* s : GetComponentsInChildren<Selectable>(false))
        if (Reachable(s)) out.push_back(s);
    std::stable_sort(out.begin(), out.end(), [](Selectable* a, Selectable* b) {
        // Two centres share a row when they differ by at most half the smaller height: with
        // heights 40 and 30, up to 15 pixels.
        const Rect ra = UIInput::ScreenRectOf(a, Rect()), rb = UIInput::ScreenRectOf(b, Rect());
        // Rows first (screen y grows upwards), then left to right.
        if (std::abs(ra.center().y - rb.center().y) > 0.5f * std::min(ra.height, rb.height))
            return ra.center().y > rb.center().y;
        return ra.center().x < rb.center().x;
    });
    return out;
}

bool UINavigator::Move(int dx, int dy) {
    const std::vector<Selectable*> all = Candidates();
    if (all.empty()) return false;
    Selectable* from = focused_.Get();
    // Without a usable focus the first key press only places it, whatever the direction.
    if (!from || std::find(all.begin(), all.end(), from) == all.end()) {
        Focus(firstSelected && Reachable(firstSelected.Get()) ? firstSelected.Get() : all.front());
        return true;
    }
    const Vector2 c = UIInput::ScreenRectOf(from, Rect()).center();
    Selectable* best = nullptr;
    float bestScore = 0;
    for (Selectable* s : all) {
        if (s == from) continue;
        const Vector2 d = UIInput::ScreenRectOf(s, Rect()).center() - c;
        const float along = d.x * static_cast<float>(dx) + d.y * static_cast<float>(dy);
        // Widgets behind, or no more than a pixel ahead, are no candidates for this direction.
        if (along <= 1.0f) continue;
        const float across = std::abs(d.x * static_cast<float>(dy)) + std::abs(d.y * static_cast<float>(dx));
        // Straight ahead beats diagonal: sideways distance counts double.
        const float score = along + 2.0f * across;
        // The lowest score wins. Moving right, a widget at (100, 0) scores 100 and one at (60, 30)
        // scores 60 + 2 * 30 = 120, so the first is taken.
        if (!best || score < bestScore) best = s, bestScore = score;
    }
    if (!best) {
        // Up and down wrap around the screen's list, as menus do.
        if (dy == 0) return false;
        // Down from the bottom goes to the first widget, up from the top to the last; a lone
        // widget has nowhere to go.
        best = dy < 0 ? all.front() : all.back();
        if (best == from) return false;
    }
    Focus(best);
    return true;
}

void UINavigator::Sideways(int dx) {
    // A focused slider takes left and right as its value, a tenth of its range a step.
    if (auto* slider = dynamic_cast<Slider*>(focused_.Get())) {
        const float step = slider->wholeNumbers ? 1.0f : (slider->maxValue - slider->minValue) * 0.1f;
        slider->SetValue(slider->value() + step * static_cast<float>(dx));
        return;
    }
    Move(dx, 0);
}

void UINavigator::OnEnable() {
    auto& s = Stack();
    // Removing the old entry first keeps one entry per navigator and moves a re-enabled one to the
    // top.
    s.erase(std::remove_if(s.begin(), s.end(),
                           [this](const Ref<UINavigator>& r) { return !r || r.Get() == this; }),
            s.end());
    s.emplace_back(this);
    enabledFrame_ = Time::frameCount;
}

void UINavigator::OnDisable() {
    auto& s = Stack();
    s.erase(std::remove_if(s.begin(), s.end(),
                           [this](const Ref<UINavigator>& r) { return !r || r.Get() == this; }),
            s.end());
}

void UINavigator::Update() {
    // The key that opened this screen must not also act inside it.
    if (Current() != this || enabledFrame_ == Time::frameCount) return;
    if (focused_ && !Reachable(focused_.Get())) focused_ = nullptr;
    // One direction at most is handled per frame, and a press in the same frame acts on the new
    // focus.
    if (Down("UpArrow", "GamepadDpadUp"))
        Move(0, 1);
    else if (Down("DownArrow", "GamepadDpadDown"))
        Move(0, -1);
    else if (Down("LeftArrow", "GamepadDpadLeft"))
        Sideways(-1);
    else if (Down("RightArrow", "GamepadDpadRight"))
        Sideways(1);
    if (focused_ && (Down("Return", "GamepadA") || KeyShortcut::TakeKeyDown("Space"))) {
        if (auto* p = dynamic_cast<IPressable*>(focused_.Get())) {
            std::string why;
            p->Press(why);
        }
    }
    // Comes last, so nothing here still depends on the screen after a handler has closed it.
    if (Down("Escape", "GamepadB")) onCancel.Invoke();
}

void UINavigator::Describe(Fields& f) {
    f.Field("firstSelected", firstSelected);
    f.Field("onCancel", onCancel.bound);
}

}  // namespace engine
