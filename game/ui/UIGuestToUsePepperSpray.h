#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class Text;
}

namespace Assets::Scripts {

// The pepper-spray prompt while the boss holds the player: a short countdown to
// spray her off, after which the attack goes on.
class UIGuestToUsePepperSpray : public engine::Component {
public:
    float countDown = 0;
    float timeToCountDown = 4.0f;
    bool isCountDown = false;
    engine::Ref<engine::Text> txtCountDown, sprayTxt;

    // The prompt ran out: the attack cutscene goes on to the kill.
    static inline engine::Event<> OnContinuesSlapCutScene;

    void UsePepperSpray();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Describe(engine::Fields& f) override;

private:
    engine::Routine CountDown();
    void RefreshSpray();
    void ShowCount();
    engine::Coroutine routine_{};
};

}  // namespace Assets::Scripts
