/*
 * Keeps the list of toggles that belong together and lets one that goes on switch the rest off.
 * Toggles enter and leave the list themselves as they are enabled and disabled, and each change of
 * state runs through Toggle::Set, which calls back into this group.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/ui/Toggle.h"

WM_REGISTER_COMPONENT(engine::ToggleGroup, "ToggleGroup");

namespace engine {

void ToggleGroup::RegisterToggle(Toggle* t) {
    for (auto& r : toggles_)
        if (r.Get() == t) return;
    toggles_.emplace_back(t);
}

void ToggleGroup::UnregisterToggle(Toggle* t) {
    // Also clears out references that have become empty.
    std::erase_if(toggles_, [t](const Ref<Toggle>& r) { return !r || r.Get() == t; });
}

void ToggleGroup::NotifyToggleOn(Toggle* t, bool sendCallback) {
    // Works on a copy because listeners run by Set may add or remove toggles during the loop.
    auto copy = toggles_;
    for (auto& r : copy)
        if (Toggle* other = r.Get(); other && other != t) other->Set(false, sendCallback);
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](const Ref<Toggle>& r) { return r && r->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (auto& r : toggles_)
        if (r && r->isOn()) out.push_back(r.Get());
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    bool old = allowSwitchOff;
    // Otherwise Toggle::Set would turn the last one back on.
    allowSwitchOff = true;
    auto copy = toggles_;
    for (auto& r : copy)
        if (r) r->Set(false, sendCallback);
    allowSwitchOff = old;
}

void ToggleGroup::OnDestroy() { toggles_.clear(); }

void ToggleGroup::Describe(Fields& f) { f.Field("allowSwitchOff", allowSwitchOff); }

}  // namespace engine
