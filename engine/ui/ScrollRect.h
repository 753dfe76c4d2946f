#pragma once
#include <string>

#include "engine/core/BindableEvent.h"
#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace engine {

class RectTransform;

// A scroll view: its content (a child of the viewport, normally this object, which
// should carry a RectMask) moves inside the viewport by a finger drag anywhere on
// it (also starting on a row's button: the button is then not pressed), by the
// mouse wheel over it, and by held keys or pad buttons. Positions are clamped to
// the content's extent; a released drag coasts to a stop.
class ScrollRect : public Component {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // empty: this object
    bool horizontal = false;
    bool vertical = true;
    bool inertia = true;
    float decelerationRate = 0.135f;  // share of the speed left after a second of coasting
    float scrollSensitivity = 60.0f;  // canvas units per wheel notch
    float dragThreshold = 10.0f;      // pixels a finger moves before it scrolls instead of tapping
    float keySpeed = 900.0f;          // canvas units per second while a key is held
    std::string upKey = "GamepadDpadUp", downKey = "GamepadDpadDown";
    std::string pageUpKey = "PageUp", pageDownKey = "PageDown";
    BindableEvent<Vector2> onValueChanged;  // the normalised position

    // How far the content has moved, in the viewport's units: y down from the top,
    // x right from the left edge; 0 at the start.
    Vector2 scrollOffset() const;
    void SetScrollOffset(Vector2 offset);
    // How far it can move (0 when the content fits).
    Vector2 maxScrollOffset() const;
    // 0..1 per axis; vertical 1 is the top, as lists start there.
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float v);
    Vector2 velocity() const { return velocity_; }
    bool dragging() const { return dragging_; }
    void StopMovement() { velocity_ = {}; }

    RectTransform* ViewportRect() const;
    // Screen pixels per viewport unit (the canvas scale and any transform scale).
    Vector2 PixelsPerUnit() const;

    void Update() override;
    void OnDisable() override;
    void Describe(Fields& f) override;

private:
    void Apply(Vector2 offset);
    int finger_ = -1;
    bool dragging_ = false;
    Vector2 pressAt_, lastAt_;
    Vector2 velocity_;  // viewport units per second
    Vector2 lastOffset_{-1e30f, -1e30f};
};

}  // namespace engine
