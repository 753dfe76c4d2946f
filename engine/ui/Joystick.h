#pragma once
#include "engine/core/Component.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

// The on-screen movement stick. Its value (-1..1 per axis) comes from a touch that
// started inside its area, else from WASD or the arrow keys, else from the device
// stick (gamepad, console `input joystick`). State only; drawing is elsewhere.
class Joystick : public Component {
public:
    Rect rect{40, 40, 240, 240};  // screen area in pixels, origin bottom-left; a RectTransform under a canvas overrides it
    float handleRange = 1.0f;     // fraction of the radius that gives full deflection
    float deadZone = 0.0f;        // magnitudes below this read as zero
    float sizeScale = 1.0f;       // the player's joystick-size setting

    Vector2 value() const;
    float Horizontal() const { return value().x; }
    float Vertical() const { return value().y; }
    bool isTouched() const;

    // The area in screen pixels: the RectTransform's when there is one, else `rect`.
    Rect ScreenRect() const;

    // Lets go of the finger it follows, so the stick reads centred until a new touch.
    void ResetInput() { OnDisable(); }

    void Update() override { Refresh(); }
    void OnDisable() override;
    void Describe(Fields& f) override;

private:
    void Refresh() const;
    mutable int refreshedFrame_ = -1;
    mutable Vector2 value_;
    mutable int finger_ = -1;
};

}  // namespace engine
