/*
 * Fits a RectTransform to the part of the screen the device reports as usable by writing its
 * anchors as fractions of the screen. Once on waking and then each frame, Apply reads the safe
 * rectangle and screen size and compares them with the values it last used, so an unchanged screen
 * costs only that comparison. On a difference FitAnchors works out the new anchors, and the inputs
 * are remembered last.
 */
#include "engine/ui/SafeArea.h"

#include <algorithm>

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

// The tighter of the safe edge and the band edge wins on each side. On a screen 1000 wide with a
// safe x range of 50 to 950 and a band of 0.1 to 1, x0 is max(50, 100) = 100 and x1 is min(950,
// 1000) = 950, giving anchors 0.1 and 0.95.
void SafeArea::FitAnchors(const Rect& safe, int w, int h, float out[4]) const {
    if (w <= 0 || h <= 0) {
        AnchorsFor(safe, w, h, out);
        return;
    }
    const float W = static_cast<float>(w), H = static_cast<float>(h);
    float x0 = safe.x, x1 = safe.x + safe.width, y0 = safe.y, y1 = safe.y + safe.height;
    if (isHorizontal) {
        x0 = std::max(x0, horizontalDimension.x * W);
        x1 = std::min(x1, horizontalDimension.y * W);
    } else {
        x0 = 0, x1 = W;
    }
    if (isVertical) {
        y0 = std::max(y0, verticalDimension.x * H);
        y1 = std::min(y1, verticalDimension.y * H);
    } else {
        y0 = 0, y1 = H;
    }
    out[0] = x0 / W;
    out[1] = y0 / H;
    out[2] = x1 / W;
    out[3] = y1 / H;
}

void SafeArea::Awake() { Apply(); }
void SafeArea::Update() { Apply(); }

void SafeArea::Apply() {
    Rect safe = Device::SafeArea();
    int w = Device::ScreenWidth(), h = Device::ScreenHeight();
    if (safe == applied_ && w == appliedW_ && h == appliedH_) return;
    RectTransform* rt = GetComponent<RectTransform>();
    // Returns before the inputs are remembered, so a RectTransform that turns up later is still
    // fitted.
    if (!rt) return;
    float a[4];
    FitAnchors(safe, w, h, a);
    rt->anchorMin = {a[0], a[1]};
    rt->anchorMax = {a[2], a[3]};
    rt->anchoredPosition = {0, 0};
    rt->sizeDelta = {0, 0};
    applied_ = safe;
    appliedW_ = w;
    appliedH_ = h;
}

// Each setter puts -1 in appliedW_, which no real screen width equals, so Apply does not return
// early next time.
void SafeArea::Describe(Fields& f) {
    // A changed setting applies on the next frame.
    f.Property("isHorizontal", [this] { return isHorizontal; }, [this](bool v) { isHorizontal = v, appliedW_ = -1; });
    f.Property("horizontalDimension", [this] { return horizontalDimension; },
               [this](Vector2 v) { horizontalDimension = v, appliedW_ = -1; });
    f.Property("isVertical", [this] { return isVertical; }, [this](bool v) { isVertical = v, appliedW_ = -1; });
    f.Property("verticalDimension", [this] { return verticalDimension; },
               [this](Vector2 v) { verticalDimension = v, appliedW_ = -1; });
}

}  // namespace engine
