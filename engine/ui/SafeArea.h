#pragma once
#include "engine/core/Component.h"
#include "engine/math/Rect.h"

namespace engine {

// Fits its RectTransform's anchors to the device's safe area (notches, rounded corners),
// again whenever the screen or the safe area changes.
class SafeArea : public Component {
public:
    void Awake() override;
    void Update() override;
    void Describe(Fields& f) override;

    // Anchors (min, max) of a safe rectangle on a screen of the given size.
    static void AnchorsFor(const Rect& safe, int screenW, int screenH, float out[4]);

private:
    void Apply();
    Rect applied_{-1, -1, -1, -1};
    int appliedW_ = -1, appliedH_ = -1;
};

}  // namespace engine
