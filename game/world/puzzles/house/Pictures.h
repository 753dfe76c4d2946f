#pragma once
// The pictures: the screwed picture group whose glass drops out once its screws are
// out, and the loose picture that falls and shows what hides behind it.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/saveload/ISaveable.h"
#include "game/world/IUse.h"

namespace engine {
class BoxCollider;
class Rigidbody;
}  // namespace engine

namespace Assets::Scripts {

class Screw;

class PictureGroup : public engine::Component, public IUse, public ISaveable {
public:
    int numberScrew = 0;
    engine::Ref<engine::GameObject> glassForSpawn;

    void RemoveScrew(engine::GameObject* item);
    // The screws that hold this picture, in scene order.
    std::vector<Screw*> Screws() const;

    engine::GameObject* Use(engine::GameObject* itemCaring, engine::Transform* holdItemPosition,
                            engine::Transform* charactorPos) override;

    std::string GetKey() override;
    SaveRecord OnSave() override;
    void OnLoad() override;

    void Awake() override;
    void Describe(engine::Fields& f) override;

private:
    friend class Screw;
    int screwsAtStart_ = 0;
    std::vector<engine::Ref<Screw>> screws_;  // the screws that named this picture when created
};

class Screw : public engine::Component, public IUse {
public:
    static constexpr float kHideAfter = 2.0f;
    static constexpr float kTurnOutTime = 0.4f;

    engine::Ref<PictureGroup> mPicture;
    engine::Ref<engine::BoxCollider> mBoxCollider;
    engine::Ref<engine::Rigidbody> mRigid;

    bool IsOut() const { return isOut_; }
    // Puts an unscrewed screw away at once (a continued game).
    void SetOut();

    engine::GameObject* Use(engine::GameObject* itemCaring, engine::Transform* holdItemPosition,
                            engine::Transform* charactorPos) override;

    void Awake() override;
    void Describe(engine::Fields& f) override;

private:
    engine::Routine TurnOut();
    bool isOut_ = false;
};

namespace House {

// The loose picture (not the portrait frames' controller of the dark floors).
class PictureControl : public engine::Component, public IUse, public ISaveable {
public:
    static constexpr float kDropDelay = 0.5f;
    static constexpr float kHideTime = 1.0f;

    engine::Ref<engine::Rigidbody> pictureRigid;
    bool isDropped = false;
    engine::Ref<engine::GameObject> itemSpawn;
    engine::Ref<engine::Transform> spawnPosition;  // not read

    engine::GameObject* Use(engine::GameObject* itemCaring, engine::Transform* holdItemPosition,
                            engine::Transform* charactorPos) override;

    std::string GetKey() override;
    SaveRecord OnSave() override;
    void OnLoad() override;

    void Awake() override;
    void Describe(engine::Fields& f) override;

private:
    void DropPicture();
    engine::Routine HidePicture();
};

}  // namespace House
}  // namespace Assets::Scripts
