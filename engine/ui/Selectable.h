#pragma once
#include "engine/core/Component.h"

namespace engine {

// Base of the widgets a player can operate.
class Selectable : public Component {
public:
    bool interactable = true;

    // Interactable, enabled and in an active hierarchy.
    bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
    void Describe(Fields& f) override;

protected:
    // Deserialisation sets values without telling anyone: events fire only once the widget is awake.
    bool CanNotify() const { return Life().awoken; }
};

}  // namespace engine
