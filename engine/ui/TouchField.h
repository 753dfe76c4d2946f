#pragma once
#include "engine/core/Component.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

// The touch-look area: the drag of a finger that went down inside it this frame,
// plus mouse motion (which also carries the console's `input look`). State only.
class TouchField : public Component {
public:
    Rect rect{640, 0, 640, 720};  // screen area in pixels, origin bottom-left; a RectTransform under a canvas overrides it
    float mouseScale = 1.0f;      // mouse motion only: a mouse and a finger want different speeds

    // Drag delta of the current frame, in pixels.
    Vector2 TouchDist() const;
    bool Pressed() const;

    // The area in screen pixels: the RectTransform's when there is one, else `rect`.
    Rect ScreenRect() const;

    void Update() override { Refresh(); }
    void OnDisable() override;
    void Describe(Fields& f) override;

private:
    void Refresh() const;
    mutable int refreshedFrame_ = -1;
    mutable Vector2 dist_;
    mutable int finger_ = -1;
};

}  // namespace engine
