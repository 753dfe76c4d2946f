/*
 * Decides which widget each finger belongs to and sends it presses and slider moves. Process
 * hit-tests a finger when it goes down and records a claim under its id; the claim lasts until the
 * finger ends, so a finger that slides away still belongs to the widget it started on. HitTest
 * walks the canvases in draw order and keeps the last match, which is the topmost. Other widgets
 * share the claims by asking whether a finger or widget is taken, or by taking a finger over.
 */
#include "engine/ui/UIInput.h"

#include <algorithm>
#include <map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Lookup.h"
#include "engine/input/Input.h"
#include "engine/runtime/Console.h"
#include "engine/runtime/Subsystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/TouchField.h"

namespace engine {

namespace {
// An entry is kept even for a finger that hit nothing. Without it, the end of that finger would
// look like a tap too short to show its beginning and would press whatever lies under it.
struct Claim {
    Ref<Component> widget;  // empty: nothing there, or something that only blocks
    bool blocks = false;    // the finger went down on a widget or a graphic
};
std::map<int, Claim>& Claims() {
    static std::map<int, Claim> c;
    return c;
}

// The part of an object that acts on touches, if any.
Component* HandlerOf(GameObject* go) {
    // The order of these checks settles which part answers when an object has several. A
    // Selectable that cannot be operated does not end the search.
    if (auto* s = go->GetComponent<Selectable>())
        if (s->IsInteractable()) return s;
    if (auto* j = go->GetComponent<Joystick>())
        if (j->isActiveAndEnabled()) return j;
    if (auto* t = go->GetComponent<TouchField>())
        if (t->isActiveAndEnabled()) return t;
    // A scroll view takes touches on the gaps between its rows.
    if (auto* sr = go->GetComponent<ScrollRect>())
        if (sr->isActiveAndEnabled()) return sr;
    return nullptr;
}

void Walk(GameObject* go, const std::function<void(GameObject*)>& fn, bool root) {
    if (!go->activeSelf()) return;
    // A canvas switched off hides everything below it, also inside another canvas.
    if (!root)
        if (auto* c = go->GetComponent<Canvas>(); c && !c->enabled()) return;
    fn(go);
    for (size_t i = 0; i < go->childCount(); ++i) Walk(go->GetChild(i), fn, false);
}

class UIInputSubsystem : public Subsystem {
public:
    void OnStart(Runtime&) override { UIInput::Reset(); }
    void OnInput(float) override { UIInput::Process(); }
};
}  // namespace
WM_REGISTER_SUBSYSTEM(UIInputSubsystem, "ui-input", -90);

void UIInput::VisitInDrawOrder(const std::function<void(GameObject*)>& fn) {
    std::vector<Canvas*> roots;
    for (Canvas* c : FindObjectsOfType<Canvas>()) {
        if (!c->isActiveAndEnabled()) continue;
        GameObject* p = c->gameObject()->parent();
        if (p && p->GetComponentInParent<Canvas>()) continue;  // nested: drawn with its root
        roots.push_back(c);
    }
    // A stable sort leaves canvases with equal sortingOrder in the order they were found.
    std::stable_sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    for (Canvas* c : roots) Walk(c->gameObject(), fn, true);
}

Rect UIInput::ScreenRectOf(const Component* widget, const Rect& fallback) {
    if (!widget) return fallback;
    auto* rt = widget->GetComponent<RectTransform>();
    if (!rt || !rt->NearestCanvas()) return fallback;
    return rt->ScreenRect();
}

bool UIInput::Reachable(const Component* widget, Vector2 screenPoint, const Rect& fallback) {
    if (!widget) return false;
    auto* rt = widget->GetComponent<RectTransform>();
    if (!rt || !rt->NearestCanvas()) return fallback.Contains(screenPoint);
    if (!rt->Shown() || !rt->ScreenRect().Contains(screenPoint)) return false;
    Rect clip;
    // A false result from ClipRect lets the point through; the rectangle is looked at only after a
    // true one.
    return !rt->ClipRect(clip) || clip.Contains(screenPoint);
}

Component* UIInput::HitTest(Vector2 p) {
    // Overwritten by each later match, so what remains at the end was drawn last.
    Component* hit = nullptr;
    VisitInDrawOrder([&](GameObject* go) {
        auto* rt = go->GetComponent<RectTransform>();
        if (!rt || go->GetComponent<Canvas>()) return;
        Component* handler = HandlerOf(go);
        Graphic* g = go->GetComponent<Graphic>();
        // A Selectable that is not interactable still catches, so a touch on a greyed button does
        // not fall through to what is drawn beneath it. The climb below may still give that touch
        // to a handler among its parents, such as the scroll view around it.
        const bool catches = handler || (g && g->isActiveAndEnabled() && g->raycastTarget) || go->GetComponent<Selectable>();
        if (!catches || !Reachable(rt, p, {})) return;
        // A label or icon inside a button hands the touch to the button.
        for (GameObject* up = go; !handler && up; up = up->parent()) {
            if (up->GetComponent<Canvas>()) break;
            handler = HandlerOf(up);
        }
        // A graphic without a handler is returned itself, so it blocks the touch although nothing
        // will act on it.
        hit = handler ? handler : (g ? static_cast<Component*>(g) : static_cast<Component*>(rt));
    });
    return hit;
}

bool UIInput::ClaimedByOther(int fingerId, const Component* widget) {
    auto it = Claims().find(fingerId);
    // A finger that went down on a plain graphic has a blocking claim with no widget, and so
    // counts as taken for any real widget that asks.
    return it != Claims().end() && it->second.blocks && it->second.widget.Get() != widget;
}

void UIInput::TakeOver(int fingerId, const Component* by) {
    // Replacing the claim is what cancels the tap: when the finger ends, Process finds the new
    // owner here instead of the button, and a ScrollRect is not an IPressable. A slider under the
    // finger stops following it for the same reason.
    Claims().insert_or_assign(fingerId, Claim{Ref<Component>(const_cast<Component*>(by)), true});
}

bool UIInput::IsHeld(const Component* widget) {
    if (!widget) return false;
    for (auto& [id, c] : Claims())
        if (c.widget.Get() == widget) return true;
    return false;
}

void UIInput::Process() {
    auto& claims = Claims();
    const int n = Input::touchCount();
    // Fingers gone without an end phase (input reset) let go of their widgets.
    for (auto it = claims.begin(); it != claims.end();) {
        bool present = false;
        for (int i = 0; i < n && !present; ++i) present = Input::GetTouch(i).fingerId == it->first;
        it = present ? std::next(it) : claims.erase(it);
    }
    for (int i = 0; i < n; ++i) {
        const Touch t = Input::GetTouch(i);
        auto it = claims.find(t.fingerId);
        // A tap shorter than a frame arrives as an end without a beginning.
        if (t.phase == TouchPhase::Began || (it == claims.end() && t.phase == TouchPhase::Ended)) {
            Component* hit = HitTest(t.position);
            // HitTest may return a bare graphic. Only a component that handles touches for its own
            // object becomes the owner; anything else leaves the widget empty but still blocks.
            Component* handler = hit && HandlerOf(hit->gameObject()) == hit ? hit : nullptr;
            it = claims.insert_or_assign(t.fingerId, Claim{Ref<Component>(handler), hit != nullptr}).first;
        }
        if (it == claims.end()) continue;
        Component* w = it->second.widget.Get();
        if (auto* s = dynamic_cast<Slider*>(w)) {
            const Rect r = ScreenRectOf(s, {});
            // Runs for each frame of the touch, the first and last included. A track starting at x
            // 100 and 200 wide puts a finger at 150 on 0.25; a finger beyond either end holds the
            // slider at that end.
            if (r.width > 0 && s->IsInteractable()) s->SetNormalizedValue(Mathf::Clamp01((t.position.x - r.x) / r.width));
        }
        if (t.phase == TouchPhase::Ended) {
            auto* p = dynamic_cast<IPressable*>(w);
            // The release must still be over the widget, so sliding off before lifting the finger
            // calls the press off.
            if (p && Reachable(w, t.position, {})) {
                std::string why;
                if (!p->Press(why)) Debug::Log("ui: " + why);
            }
            claims.erase(it);
        } else if (t.phase == TouchPhase::Canceled) {
            // A cancelled touch lets go without pressing.
            claims.erase(it);
        }
    }
}

// Called when the subsystem starts, so no claim carries over from before.
void UIInput::Reset() { Claims().clear(); }

}  // namespace engine
