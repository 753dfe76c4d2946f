#pragma once
#include "engine/core/Component.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

// Fits its RectTransform's anchors to the device's safe area (notches, rounded corners),
// again whenever the screen or the safe area changes.
class SafeArea : public Component {
public:
    // Per axis: keep to the safe area and to a band of the screen (fractions), or span the
    // whole screen on that axis.
    bool isHorizontal = true;
    Vector2 horizontalDimension{0, 1};
    bool isVertical = true;
    Vector2 verticalDimension{0, 1};

    void Awake() override;
    void Update() override;
    void Describe(Fields& f) override;

    // Anchors (min, max) of a safe rectangle on a screen of the given size.
    static void AnchorsFor(const Rect& safe, int screenW, int screenH, float out[4]);
    // The same with this fitter's axis settings applied.
    void FitAnchors(const Rect& safe, int screenW, int screenH, float out[4]) const;

private:
    void Apply();
    Rect applied_{-1, -1, -1, -1};
    int appliedW_ = -1, appliedH_ = -1;
};

}  // namespace engine
