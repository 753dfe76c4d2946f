#pragma once
#include "engine/core/Component.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

// Layout of a widget inside its parent's rectangle: anchors (fractions of the
// parent), a pivot (fraction of itself), an offset of the pivot from the anchors
// and a size added to the anchors' span. Canvas units, Y up.
class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0};
    Vector2 sizeDelta{100, 100};

    // This widget's rectangle given its parent's.
    Rect RectIn(const Rect& parent) const;
    // The rectangle in canvas units, walking up through the parents' RectTransforms
    // (the canvas itself covers the screen divided by its scale factor).
    Rect WorldRect() const;
    // The same in screen pixels (origin bottom-left), scaled by the canvas.
    Rect ScreenRect() const;

    void Describe(Fields& f) override;
};

}  // namespace engine
