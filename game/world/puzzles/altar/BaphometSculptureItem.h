#pragma once
#include "game/world/ItemBase.h"

namespace Assets::Scripts {

// The statue's horned head: fixed on the body until the axe cuts it off; then it
// falls and can be carried like any item.
class BaphometSculptureItem : public ItemBase {
  public:
    bool isLock = true;
    engine::Ref<engine::BoxCollider> mBoxCollider;

    void Awake() override;
    engine::GameObject* Use(engine::GameObject* itemCaring, engine::Transform* holdItemPosition,
                            engine::Transform* charactorPos) override;
    SaveRecord OnSave() override;
    void OnLoad() override;
    void Describe(engine::Fields& f) override;

  private:
    void ApplyUnlocked();
};

}  // namespace Assets::Scripts
