#include "engine/ui/KeyShortcut.h"

#include <set>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/runtime/Console.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TouchField.h"
#include "engine/ui/UIInput.h"

WM_REGISTER_COMPONENT(engine::KeyShortcut, "KeyShortcut");

namespace engine {

namespace {
// One press of a key presses one widget: a shortcut that opens a screen must not
// also press the button that screen shows under the same key in the same frame.
struct Used {
    int frame = -1;
    std::set<std::string> keys;
};
Used& UsedKeys() {
    static Used u;
    if (u.frame != Time::frameCount) {
        u.frame = Time::frameCount;
        u.keys.clear();
    }
    return u;
}

bool Fresh(const std::string& name) {
    if (name.empty() || !Input::GetKeyDown(name) || UsedKeys().keys.count(name)) return false;
    // A mouse button that went down on a widget belongs to that widget.
    if (name.rfind("Mouse", 0) == 0) {
        Component* hit = UIInput::HitTest(Input::mousePosition());
        if (hit && !dynamic_cast<TouchField*>(hit)) return false;
    }
    return true;
}
}  // namespace

bool KeyShortcut::TakeKeyDown(const std::string& name) {
    if (!Fresh(name)) return false;
    UsedKeys().keys.insert(name);
    return true;
}

void KeyShortcut::Update() {
    const bool byKey = Fresh(key), byPad = !byKey && Fresh(gamepadButton);
    if (!byKey && !byPad) return;
    auto* s = GetComponent<Selectable>();
    auto* p = dynamic_cast<IPressable*>(s);
    if (!p || !s->IsInteractable()) return;
    // Only what a finger could reach: a screen drawn over the widget takes its keys too.
    const Rect r = UIInput::ScreenRectOf(s, Rect());
    if (r.width > 0 && r.height > 0 && UIInput::HitTest(r.center()) != s) return;
    UsedKeys().keys.insert(byKey ? key : gamepadButton);
    std::string why;
    p->Press(why);
}

void KeyShortcut::Describe(Fields& f) {
    f.Field("key", key);
    f.Field("gamepadButton", gamepadButton);
}

}  // namespace engine
