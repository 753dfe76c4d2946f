#include "engine/ui/KeyShortcut.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/runtime/Console.h"
#include "engine/ui/Selectable.h"

WM_REGISTER_COMPONENT(engine::KeyShortcut, "KeyShortcut");

namespace engine {

void KeyShortcut::Update() {
    const bool down = (!key.empty() && Input::GetKeyDown(key)) || (!gamepadButton.empty() && Input::GetKeyDown(gamepadButton));
    if (!down) return;
    auto* s = GetComponent<Selectable>();
    auto* p = dynamic_cast<IPressable*>(s);
    if (!p || !s->IsInteractable()) return;
    std::string why;
    p->Press(why);
}

void KeyShortcut::Describe(Fields& f) {
    f.Field("key", key);
    f.Field("gamepadButton", gamepadButton);
}

}  // namespace engine
