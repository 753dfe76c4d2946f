#pragma once
#include <string>
#include "engine/core/Component.h"

namespace engine {

// Base of the widgets a player can operate.
class Selectable : public Component {
public:
    bool interactable = true;

    // Interactable, enabled and in an active hierarchy.
    bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
    // Whether a press can reach it now; why says what stops it.
    bool CanPress(std::string& why) const;
    void Describe(Fields& f) override;

protected:
    // Deserialisation sets values without telling anyone: events fire only once the widget is awake.
    bool CanNotify() const { return Life().awoken; }
};

}  // namespace engine
