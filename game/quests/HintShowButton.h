#pragma once
#include "engine/core/Event.h"
#include "game/core/SingletonSingle.h"

namespace engine {
class GameObject;
}

namespace Assets::Scripts {

// The HUD's hint button: its dot shows from a new hint until the screen is opened.
class HintShowButton : public SingletonSingle<HintShowButton> {
public:
    engine::Ref<engine::GameObject> notifyIcon;  // empty: the first child
    bool isHasNotify = false;

    void DisableNewHintIcon();
    void ShowNewHintIcon();

    void Awake() override;
    void OnDestroy() override;
    void Describe(engine::Fields& f) override;

private:
    engine::Subscription newHint_, shown_;
};

}  // namespace Assets::Scripts
