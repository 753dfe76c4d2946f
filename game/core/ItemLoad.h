#pragma once
#include "engine/core/Component.h"
#include "game/core/ILoadMode.h"
#include "game/core/ItemVisiableModeEnum.h"

namespace Assets::Scripts {

// An item whose place is drawn from the game manager's free slots when its scene
// starts fresh; it stays where it was authored when no slot is left.
class ItemLoad : public engine::Component, public ILoadMode {
public:
    ItemVisiableModeEnum modeLoadLevel = ItemVisiableModeEnum::Hide;

    void LoadMode() override;

    void Start() override;
    void Describe(engine::Fields& f) override;
};

}  // namespace Assets::Scripts
