#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/world/IUse.h"

namespace Assets::Scripts {

// The buck trophy over the dining fireplace: the boat hook frees the rabbit caught
// in its antlers.
class BuckControl : public engine::Component, public IUse {
public:
    engine::Ref<engine::GameObject> doll;
    std::string helpText;  // not read
    float timeShowHelpText = 2;
    bool isDisable = false;

    engine::GameObject* Use(engine::GameObject* itemCaring, engine::Transform* holdItemPosition,
                            engine::Transform* charactorPos) override;
    void Describe(engine::Fields& f) override;
};

}  // namespace Assets::Scripts
