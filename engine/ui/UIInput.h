#pragma once
#include <functional>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

class Component;
class GameObject;

// Routes touches (and the mouse, which the window reports as a touch) to the widgets:
// a finger belongs to the topmost widget it went down on for as long as it stays
// down. Buttons and toggles are pressed when the finger lifts inside them, sliders
// follow it, and the joystick and the look area read only the fingers they own.
// Works headless: the console's `touch` command drives it the same way.
class UIInput {
public:
    // Walks every active widget object under the root canvases, back to front
    // (canvases by sorting order, then parents before children).
    static void VisitInDrawOrder(const std::function<void(GameObject*)>& fn);
    // The widget that takes a touch at a screen point (pixels, origin bottom-left):
    // a button, toggle, slider, joystick or look area, or a graphic that catches
    // touches without acting on them (returned as itself). nullptr: nothing there.
    static Component* HitTest(Vector2 screenPoint);
    // True when the finger went down on something other than `widget` (it must leave it alone).
    static bool ClaimedByOther(int fingerId, const Component* widget);
    // Hands a finger to `by` for the rest of its touch (a scroll view that starts
    // dragging): the widget it went down on is not pressed when it lifts.
    static void TakeOver(int fingerId, const Component* by);
    // True while a finger that went down on the widget is still down.
    static bool IsHeld(const Component* widget);
    // The screen rectangle of a widget object: its RectTransform's, or `fallback`.
    static Rect ScreenRectOf(const Component* widget, const Rect& fallback);
    // True when a touch at the point can reach the widget: it is shown (no canvas above
    // switched off), inside its rectangle and inside every mask above it. Widgets
    // outside canvases test `fallback`.
    static bool Reachable(const Component* widget, Vector2 screenPoint, const Rect& fallback);

    // Once per frame, after the input of the frame is in place.
    static void Process();
    static void Reset();
};

}  // namespace engine
