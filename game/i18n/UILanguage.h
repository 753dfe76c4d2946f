#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "game/ui/PopupManager.h"

namespace engine {
class Toggle;
}  // namespace engine

namespace Assets::Scripts {

// The language screen: shows the stored choice and closes on its close button.
class UILanguage : public PopupManager {
public:
    std::vector<engine::Ref<engine::Toggle>> toggles;  // one per language button, by index
    int id = 0;

    void Awake() override;
    void Start() override;
    void Describe(engine::Fields& f) override;
};

}  // namespace Assets::Scripts
