#pragma once
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

// A value between minValue and maxValue. A change runs the calls bound in the
// scene ("onValueChanged", dynamic calls get the new value) and the code listeners.
class Slider : public Selectable {
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    UIEvent<float> onValueChanged;

    float value() const { return value_; }
    // Clamped (and rounded for whole numbers); listeners run only when it changed.
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    void Describe(Fields& f) override;

private:
    void Set(float v, bool notify);
    float ClampValue(float v) const;
    float value_ = 0;
};

}  // namespace engine
