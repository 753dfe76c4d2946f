/*
 * Keeps a fixed table of actions with their default key and pad button, and lays the player's
 * stored choices over it. Key and Pad take the stored value first and fall back to the table; Set
 * stores a choice only after checking it against the other actions' current bindings. Storing
 * doesn't touch a HUD: ApplyTo has to run afterwards to copy the bindings onto its shortcuts.
 */
#include "game/ui/ControlBindings.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/KeyShortcut.h"
#include "game/core/Prefs.h"

namespace Assets::Scripts {

namespace {
// The pointer leads into the static table, so it stays valid after the call; null means an unknown
// action.
const ControlBindings::Action* Find(const std::string& action) {
    for (const auto& a : ControlBindings::Actions())
        if (action == a.name) return &a;
    return nullptr;
}
std::string StoredKey(const std::string& action, bool pad) { return (pad ? "Pad_" : "Key_") + action; }
}  // namespace

const std::vector<ControlBindings::Action>& ControlBindings::Actions() {
    static const std::vector<Action> actions = {
        {"Use", {"SafeArea/GamePlayUI/Use", "GuestUsePepperSpray/SafeArea/Use"}, "E", "GamepadA"},
        {"Crouch", {"SafeArea/GamePlayUI/Crouch", "SafeArea/GamePlayUI/Stand"}, "C", "GamepadB"},
        {"Hint", {"SafeArea/GamePlayUI/Hint"}, "Tab", "GamepadBack"},
        {"Drop", {"SafeArea/GamePlayUI/Drop"}, "G", "GamepadX"},
        {"Hide", {"SafeArea/GamePlayUI/Hide", "SafeArea/GamePlayUI/GetOut"}, "H", "GamepadY"},
        {"Attack",
         {"SafeArea/GamePlayUI/AttackNormal", "SafeArea/GamePlayUI/AttackSpecial"},
         "MouseLeft",
         "GamepadRightTrigger"},
        {"Pause", {"SafeArea/GamePlayUI/Pause"}, "Escape", "GamepadStart"},
    };
    return actions;
}

std::string ControlBindings::Key(const std::string& action) {
    const Action* a = Find(action);
    if (!a) return {};
    const std::string k = StoredKey(action, false);
    return Prefs::Exist(k) ? Prefs::GetString(k) : a->key;
}

std::string ControlBindings::Pad(const std::string& action) {
    const Action* a = Find(action);
    if (!a) return {};
    const std::string k = StoredKey(action, true);
    return Prefs::Exist(k) ? Prefs::GetString(k) : a->pad;
}

bool ControlBindings::Set(const std::string& action, bool pad, const std::string& name,
                          std::string* conflict) {
    if (!Find(action) || name.empty()) return false;
    for (const auto& other : Actions()) {
        // Skipping the action itself lets it be set again to the name it already has.
        if (action == other.name) continue;
        // Keys are compared with keys and pad buttons with pad buttons: while Use keeps its
        // default, setting Crouch to "E" is refused and *conflict becomes "Use".
        if ((pad ? Pad(other.name) : Key(other.name)) == name) {
            if (conflict) *conflict = other.name;
            return false;
        }
    }
    Prefs::SetString(StoredKey(action, pad), name);
    return true;
}

void ControlBindings::ResetDefaults() {
    // Stores the defaults directly, because Set could refuse one that another action, not yet
    // reset, still holds.
    for (const auto& a : Actions())
        for (bool pad : {false, true}) Prefs::SetString(StoredKey(a.name, pad), pad ? a.pad : a.key);
}

void ControlBindings::ApplyTo(engine::GameObject* hud) {
    if (!hud) return;
    for (const auto& a : Actions()) {
        const std::string key = Key(a.name), pad = Pad(a.name);
        // Paths not found below this HUD, and objects without a KeyShortcut, are passed over.
        for (const char* path : a.buttons)
            if (engine::Transform* t = hud->transform()->Find(path))
                if (auto* s = t->gameObject()->GetComponent<engine::KeyShortcut>()) {
                    s->key = key;
                    s->gamepadButton = pad;
                }
    }
}

}  // namespace Assets::Scripts
