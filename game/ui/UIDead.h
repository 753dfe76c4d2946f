#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace Assets::Scripts {

// The death screen's buttons: give up (asks first), back, and quit into the game-over film.
class UIDead : public engine::Component {
public:
    engine::Ref<engine::Button> CancleBtn, BackToDeadUIBtn, QuitToMainMenu;
    engine::Ref<engine::GameObject> ConfirmObj, DeadUI;

    void OnCancle();
    void OnBack();
    void OnQuit();

    void Awake() override;
    void Describe(engine::Fields& f) override;

private:
    engine::Subscription cancel_, back_, quit_;
};

}  // namespace Assets::Scripts
