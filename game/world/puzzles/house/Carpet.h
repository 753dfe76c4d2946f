#pragma once
#include <string>

#include "engine/core/Component.h"
#include "game/saveload/ISaveable.h"
#include "game/world/IUse.h"

namespace Assets::Scripts {

// A rug that can be taken away to show what lies under it.
class Carpet : public engine::Component, public IUse, public ISaveable {
public:
    bool isCollect = false;

    engine::GameObject* Use(engine::GameObject* itemCaring, engine::Transform* holdItemPosition,
                            engine::Transform* charactorPos) override;

    std::string GetKey() override;
    SaveRecord OnSave() override;
    void OnLoad() override;
    void Describe(engine::Fields& f) override;
};

}  // namespace Assets::Scripts
