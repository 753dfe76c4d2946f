#pragma once
#include "engine/core/Component.h"
#include "game/saveload/ISaveable.h"
#include "game/world/IUse.h"

namespace Assets::Scripts {

class BaphometSculptureItem;
class EndGameCondition;

// The statue's body: the axe cuts its horned head off, then the maiden sculpture set
// in its place meets the statue's condition of the end.
class BaphometBody : public engine::Component, public IUse, public ISaveable {
  public:
    engine::Ref<BaphometSculptureItem> baphometSculpture;
    engine::Ref<EndGameCondition> endGameCondition;
    engine::Ref<engine::GameObject> maidenSculpture;
    bool isHasHeadStatue = true;
    bool isComplete = false;

    bool IsComplete() const { return isComplete; }

    void Awake() override;
    void Start() override;
    engine::GameObject* Use(engine::GameObject* itemCaring, engine::Transform* holdItemPosition,
                            engine::Transform* charactorPos) override;

    std::string GetKey() override;
    SaveRecord OnSave() override;
    void OnLoad() override;
    void Describe(engine::Fields& f) override;
};

}  // namespace Assets::Scripts
