#include "game/ui/UIManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/TouchField.h"

namespace Assets::Scripts {

void UIManager::Awake() {
    SingletonSingle<UIManager>::Awake();
    // Widgets below the HUD object are found when the scene does not bind them.
    if (!joystick) joystick.Reset(gameObject()->GetComponentInChildren<engine::Joystick>(true));
    if (!touchField) touchField.Reset(gameObject()->GetComponentInChildren<engine::TouchField>(true));
}

engine::Vector2 UIManager::GetJoystickValue() {
    engine::Joystick* j = joystick.Get();
    return j ? j->value() : engine::Vector2();
}

engine::Vector2 UIManager::GetTouchFieldValue() {
    engine::TouchField* t = touchField.Get();
    if (!t) {
        if (!reportedMissingTouchField_) engine::Debug::LogError("UIManager: no touch field to read the look drag from");
        reportedMissingTouchField_ = true;
        return {};
    }
    reportedMissingTouchField_ = false;
    return t->TouchDist();
}

void UIManager::Describe(engine::Fields& f) {
    f.Field("joystick", joystick);
    f.Field("touchField", touchField);
    f.Operation("GetJoystickValue", [this] { return GetJoystickValue(); });
    f.Operation("GetTouchFieldValue", [this] { return GetTouchFieldValue(); });
}

}  // namespace Assets::Scripts

WM_REGISTER_COMPONENT(Assets::Scripts::UIManager, "UIManager");
