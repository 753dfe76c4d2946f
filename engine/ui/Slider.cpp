/*
 * Holds a number inside a range. Writes go through Set, which clamps before comparing with the
 * stored value, so a request beyond the end the slider already rests on notifies nobody.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/math/Mathf.h"

WM_REGISTER_COMPONENT(engine::Slider, "Slider");

namespace engine {

float Slider::ClampValue(float v) const {
    // NaN would pass through the clamp and, being unequal even to itself, count as a change each
    // time.
    if (std::isnan(v)) v = minValue;
    // The ends may be given in reverse, so they are put in order first.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = Mathf::Clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::Set(float v, bool notify) {
    float nv = ClampValue(v);
    if (nv == value_) return;
    value_ = nv;
    if (notify && CanNotify()) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0;
    return Mathf::InverseLerp(minValue, maxValue, value_);
}

// With a range of 0 to 10 and whole numbers, 0.25 becomes 2.5 and is stored as 3.
void Slider::SetNormalizedValue(float t) { SetValue(Mathf::Lerp(minValue, maxValue, t)); }

void Slider::Describe(Fields& f) {
    Selectable::Describe(f);
    f.Field("minValue", minValue);
    f.Field("maxValue", maxValue);
    f.Field("wholeNumbers", wholeNumbers);
    // After the range, so a scene file's value is clamped against its own range.
    f.Property("value", [this] { return value_; }, [this](float v) { SetValue(v); });
    f.Field("onValueChanged", onValueChanged.bound);
}

}  // namespace engine
