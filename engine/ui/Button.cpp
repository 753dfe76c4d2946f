/*
 * Click and Press share one path: CanPress decides, then onClick is invoked. Click drops the
 * refusal reason and keeps only the result.
 */
#include "engine/ui/Button.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"

WM_REGISTER_COMPONENT(engine::Button, "Button");

namespace engine {

bool Button::Press(std::string& why) {
    if (!CanPress(why)) return false;
    onClick.Invoke();
    return true;
}

bool Button::Click() {
    std::string why;
    return Press(why);
}

void Button::Describe(Fields& f) {
    Selectable::Describe(f);
    f.Field("onClick", onClick.bound);
    f.Operation("Click", [this] { return Click(); });
}

}  // namespace engine
