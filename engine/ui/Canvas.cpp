/*
 * Computes the canvas scale from the screen and reference sizes, and finds the canvas a widget
 * belongs to.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/platform/Device.h"
#include "engine/ui/RectTransform.h"

WM_REGISTER_COMPONENT(engine::Canvas, "Canvas");

namespace engine {

// Returns 1 when either size is unusable, which also keeps zero out of log2. With a 1000 by 500
// reference on a 2000 by 500 screen, w is 2 and h is 1; a match of 0.5 gives 2 to the power 0.5,
// about 1.41.
float Canvas::ScaleFactor() const {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
    float w = static_cast<float>(Device::ScreenWidth()) / referenceResolution.x;
    float h = static_cast<float>(Device::ScreenHeight()) / referenceResolution.y;
    if (w <= 0 || h <= 0) return 1.0f;
    // Blend in log space so halfway between a wide and a tall screen is fair to both.
    return std::pow(2.0f, std::log2(w) * (1 - matchWidthOrHeight) + std::log2(h) * matchWidthOrHeight);
}

// Prefers the widget's RectTransform, whether it is one or sits beside one, and searches the
// parents only without it. Null gives null.
Canvas* Canvas::Of(const Component* widget) {
    if (!widget) return nullptr;
    if (auto* rt = dynamic_cast<const RectTransform*>(widget)) return rt->NearestCanvas();
    if (auto* rt = widget->GetComponent<RectTransform>()) return rt->NearestCanvas();
    return widget->GetComponentInParent<Canvas>();
}

void Canvas::Describe(Fields& f) {
    f.Field("sortingOrder", sortingOrder);
    f.Field("referenceResolution", referenceResolution);
    f.Field("matchWidthOrHeight", matchWidthOrHeight);
}

}  // namespace engine
