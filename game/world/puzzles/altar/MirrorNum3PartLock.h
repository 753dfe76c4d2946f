#pragma once
#include <string>

#include "game/world/ItemKinds.h"

namespace Assets::Scripts {

// A shard of the third mirror held fast in an iron bracket until the pliers free it.
class MirrorNum3PartLock : public MirrorNum3Part {
  public:
    bool isLock = true;
    std::string refusalText;  // told to a player who tries it without the pliers; none when empty

    engine::GameObject* Use(engine::GameObject* itemCaring, engine::Transform* holdItemPosition,
                            engine::Transform* charactorPos) override;
    SaveRecord OnSave() override;
    void OnLoad() override;
    void Describe(engine::Fields& f) override;
};

}  // namespace Assets::Scripts
