/*
 * Exposes the widget's on/off setting and refuses presses with a readable reason.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"

#include "engine/core/Fields.h"

namespace engine {

void Selectable::Describe(Fields& f) { f.Field("interactable", interactable); }

bool Selectable::CanPress(std::string& why) const {
    // Tested first because IsInteractable is also false for an inactive object and would give the
    // less exact reason.
    if (!gameObject()->activeInHierarchy()) {
        why = "'" + gameObject()->Path() + "' is inactive";
        return false;
    }
    if (!IsInteractable()) {
        why = "'" + gameObject()->Path() + "' is not interactable";
        return false;
    }
    return true;
}

}  // namespace engine
