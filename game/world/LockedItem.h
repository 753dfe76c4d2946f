#pragma once
#include "game/world/ItemBase.h"

namespace Assets::Scripts {

// An item held fast until the right tool is in hand: the rabbit doll (a stick), the
// snow globe (a wrench). Freeing it marks both quest objects used.
class RabitDollItem : public ItemBase {
public:
    bool isLock = true;
    engine::GameObject* Use(engine::GameObject* itemCaring, engine::Transform* holdItemPosition,
                            engine::Transform* charactorPos) override;
    SaveRecord OnSave() override;
    void OnLoad() override;
    void Describe(engine::Fields& f) override;

protected:
    virtual bool IsKey(engine::GameObject* itemInHand) const;
    virtual const char* HeldFastMessage() const { return "ItemHeldFast"; }
    const char* FirstTakeEvent() const override;
};

class SnowGlobeItem : public RabitDollItem {
public:
    SaveRecord OnSave() override;
    void OnLoad() override;

protected:
    bool IsKey(engine::GameObject* itemInHand) const override;
    const char* FirstTakeEvent() const override;
};

}  // namespace Assets::Scripts
