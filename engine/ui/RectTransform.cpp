#include "engine/ui/RectTransform.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/platform/Device.h"
#include "engine/ui/Canvas.h"

WM_REGISTER_COMPONENT(engine::RectTransform, "RectTransform");

namespace engine {

Rect RectTransform::RectIn(const Rect& p) const {
    float minX = p.x + p.width * anchorMin.x, maxX = p.x + p.width * anchorMax.x;
    float minY = p.y + p.height * anchorMin.y, maxY = p.y + p.height * anchorMax.y;
    float w = (maxX - minX) + sizeDelta.x;
    float h = (maxY - minY) + sizeDelta.y;
    // The pivot sits at the anchors' reference point plus the offset.
    float refX = minX + (maxX - minX) * pivot.x + anchoredPosition.x;
    float refY = minY + (maxY - minY) * pivot.y + anchoredPosition.y;
    return {refX - w * pivot.x, refY - h * pivot.y, w, h};
}

Rect RectTransform::WorldRect() const {
    GameObject* parent = gameObject()->parent();
    Rect parentRect;
    RectTransform* parentRt = parent ? parent->GetComponent<RectTransform>() : nullptr;
    if (parentRt && !parent->GetComponent<Canvas>()) {
        parentRect = parentRt->WorldRect();
    } else {
        Canvas* c = parent ? Canvas::Of(parent->transform()) : nullptr;
        if (!c) c = GetComponent<Canvas>();
        float s = c ? c->ScaleFactor() : 1.0f;
        parentRect = {0, 0, Device::ScreenWidth() / s, Device::ScreenHeight() / s};
        if (GetComponent<Canvas>()) return parentRect;  // the canvas covers the screen
    }
    return RectIn(parentRect);
}

Rect RectTransform::ScreenRect() const {
    Rect r = WorldRect();
    Canvas* c = Canvas::Of(this);
    const float s = c ? c->ScaleFactor() : 1.0f;
    return {r.x * s, r.y * s, r.width * s, r.height * s};
}

void RectTransform::Describe(Fields& f) {
    f.Field("anchorMin", anchorMin);
    f.Field("anchorMax", anchorMax);
    f.Field("pivot", pivot);
    f.Field("anchoredPosition", anchoredPosition);
    f.Field("sizeDelta", sizeDelta);
}

}  // namespace engine
