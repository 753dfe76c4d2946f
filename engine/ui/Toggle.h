#pragma once
#include <string>

#include "engine/runtime/Console.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class ToggleGroup;

// An on/off switch, optionally one of a ToggleGroup. Its value change runs the
// calls bound in the scene ("onValueChanged", dynamic calls get the new bool)
// and the code listeners.
class Toggle : public Selectable, public IPressable {
public:
    UIEvent<bool> onValueChanged;
    // False for a toggle shown by its own pictures (a tab, a list row): no check box is drawn.
    bool drawCheckBox = true;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }
    ToggleGroup* group() const { return group_.Get(); }
    void SetGroup(ToggleGroup* g);

    // A click flips it (inside a group that may not switch off, the on toggle stays on).
    bool Press(std::string& why) override;

    void Describe(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    bool isOn_ = false;
    Ref<ToggleGroup> group_;
    Ref<ToggleGroup> registeredWith_;
};

}  // namespace engine
