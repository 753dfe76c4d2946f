#include "engine/ui/SafeArea.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/platform/Device.h"
#include "engine/ui/RectTransform.h"

WM_REGISTER_COMPONENT(engine::SafeArea, "SafeArea");

namespace engine {

void SafeArea::AnchorsFor(const Rect& safe, int w, int h, float out[4]) {
    if (w <= 0 || h <= 0) {
        out[0] = out[1] = 0;
        out[2] = out[3] = 1;
        return;
    }
    out[0] = safe.x / static_cast<float>(w);
    out[1] = safe.y / static_cast<float>(h);
    out[2] = (safe.x + safe.width) / static_cast<float>(w);
    out[3] = (safe.y + safe.height) / static_cast<float>(h);
}

void SafeArea::Awake() { Apply(); }
void SafeArea::Update() { Apply(); }

void SafeArea::Apply() {
    Rect safe = Device::SafeArea();
    int w = Device::ScreenWidth(), h = Device::ScreenHeight();
    if (safe == applied_ && w == appliedW_ && h == appliedH_) return;
    RectTransform* rt = GetComponent<RectTransform>();
    if (!rt) return;
    float a[4];
    AnchorsFor(safe, w, h, a);
    rt->anchorMin = {a[0], a[1]};
    rt->anchorMax = {a[2], a[3]};
    rt->anchoredPosition = {0, 0};
    rt->sizeDelta = {0, 0};
    applied_ = safe;
    appliedW_ = w;
    appliedH_ = h;
}

void SafeArea::Describe(Fields&) {}

}  // namespace engine
