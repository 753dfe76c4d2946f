#pragma once
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace Assets::Scripts {

// The play controls' keyboard keys and pad buttons, remappable and kept in the
// stored settings ("Key_<action>", "Pad_<action>"). An action drives every HUD
// button listed for it (crouch and stand share one key, as they share one place).
class ControlBindings {
  public:
    struct Action {
        const char* name;                  // also the label's term
        std::vector<const char*> buttons;  // paths below the HUD
        const char* key;
        const char* pad;
    };
    static const std::vector<Action>& Actions();

    static std::string Key(const std::string& action);
    static std::string Pad(const std::string& action);
    // Binds a key (or pad button) to an action. Refused, with the action already using
    // it in *conflict, when another action has it; an unknown action is refused too.
    static bool Set(const std::string& action, bool pad, const std::string& name,
                    std::string* conflict = nullptr);
    static void ResetDefaults();
    // The stored bindings onto a HUD's key shortcuts.
    static void ApplyTo(engine::GameObject* hud);
};

}  // namespace Assets::Scripts
