#pragma once
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "game/core/SingletonSingle.h"

namespace engine {
class Joystick;
class TouchField;
}  // namespace engine

namespace Assets::Scripts {

// The play scene's HUD owner. For now: the movement stick and the look area.
class UIManager : public SingletonSingle<UIManager> {
public:
    engine::Ref<engine::Joystick> joystick;
    engine::Ref<engine::TouchField> touchField;

    // Stick deflection, -1..1 per axis; (0, 0) without a stick.
    engine::Vector2 GetJoystickValue();
    // Look drag of this frame; (0, 0) and a logged error when the look area is missing.
    engine::Vector2 GetTouchFieldValue();

    void Awake() override;
    void Describe(engine::Fields& f) override;

private:
    bool reportedMissingTouchField_ = false;
};

}  // namespace Assets::Scripts
