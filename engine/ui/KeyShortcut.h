#pragma once
#include <string>

#include "engine/core/Component.h"

namespace engine {

// Presses the button or toggle on its object when a key or a gamepad button goes
// down ("C", "Space", "GamepadB"...), so keyboards and pads reach the on-screen
// controls. Does nothing while the widget is hidden, not interactable or covered by
// something drawn over it that catches touches (a modal screen); one key press
// presses one widget.
class KeyShortcut : public Component {
public:
    std::string key;
    std::string gamepadButton;

    // A key (or pad button) that went down this frame and no widget has used yet;
    // true takes it, so one press acts once.
    static bool TakeKeyDown(const std::string& name);

    void Update() override;
    void Describe(Fields& f) override;
};

}  // namespace engine
