/*
 * Holds an on/off state and settles it with an optional group. Set writes the new state first,
 * lets the group switch the others off, and calls its own listeners last. group_ is the group
 * chosen, while registeredWith_ is the one whose list holds this toggle; the second is empty while
 * the toggle is disabled.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/ToggleGroup.h"

WM_REGISTER_COMPONENT(engine::Toggle, "Toggle");

namespace engine {

void Toggle::Set(bool on, bool notify) {
    if (!CanNotify()) {  // still being built: plain value
        isOn_ = on;
        return;
    }
    bool was = isOn_;
    isOn_ = on;
    ToggleGroup* g = group_.Get();
    if (g && g->isActiveAndEnabled() && isActiveAndEnabled()) {
        // isOn_ has to be written already, as AnyTogglesOn reads it. Switching off the only toggle
        // that is on, in a group that forbids this, puts it back to true; it then equals `was`, so
        // its own event stays silent.
        if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
            isOn_ = true;
            g->NotifyToggleOn(this, notify);
        }
    }
    if (notify && isOn_ != was) onValueChanged.Invoke(isOn_);
}

void Toggle::SetGroup(ToggleGroup* g) {
    if (ToggleGroup* old = registeredWith_.Get()) old->UnregisterToggle(this);
    registeredWith_.Reset();
    group_.Reset(g);
    if (g && isActiveAndEnabled()) {
        g->RegisterToggle(this);
        registeredWith_.Reset(g);
        if (isOn_ && g->isActiveAndEnabled()) g->NotifyToggleOn(this, false);
    }
}

// Joins the chosen group again, since OnDisable left its list but kept group_.
void Toggle::OnEnable() { SetGroup(group_.Get()); }

void Toggle::OnDisable() {
    if (ToggleGroup* old = registeredWith_.Get()) old->UnregisterToggle(this);
    registeredWith_.Reset();
}

bool Toggle::Press(std::string& why) {
    if (!CanPress(why)) return false;
    SetIsOn(!isOn_);
    return true;
}

void Toggle::Describe(Fields& f) {
    Selectable::Describe(f);
    f.Property("isOn", [this] { return isOn_; }, [this](bool on) { SetIsOn(on); });
    f.Field("group", group_);
    f.Field("drawCheckBox", drawCheckBox);
    f.Field("onValueChanged", onValueChanged.bound);
    f.Operation("SetIsOn", [this](bool on) { SetIsOn(on); });
}

}  // namespace engine
