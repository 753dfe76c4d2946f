#pragma once
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/ui/BoundEvent.h"
#include "game/quests/QuestObject.h"
#include "game/world/IDrop.h"
#include "game/world/IUse.h"

namespace engine {
class AudioClip;
class AudioSource;
class BoxCollider;
class Outline;
class Rigidbody;
class Transform;
}  // namespace engine

namespace Tallowby::AudioSystem {
class AssignAudio;
}

namespace Assets::Scripts {

class ItemName;

// Everything the player can carry: it lies in the world, is held at the hold point,
// stowed in the carried list, dropped back, or consumed by the target that wants it.
class ItemBase : public QuestObject, public IUse, public IDrop {
public:
    engine::Vector3 configPositionModel;
    engine::Vector3 configRotationModel;
    engine::Vector3 configScaleModel;
    engine::Ref<Tallowby::AudioSystem::AssignAudio> assignAudio;
    engine::Ref<engine::AudioSource> audioSource;
    std::shared_ptr<engine::AudioClip> audioClipUse;
    std::shared_ptr<engine::AudioClip> audioClipDrop;
    std::string IconDisplay;  // the sprite shown in the carried-item slots
    engine::BoundEvent OnTracking;
    engine::Ref<engine::Rigidbody> rigid;
    engine::Ref<ItemName> ItemNameObj;
    engine::Vector3 oldRotationModel;
    engine::Vector3 oldScaleModel;
    engine::Ref<engine::Transform> model;
    engine::Ref<engine::BoxCollider> modelCollider;
    engine::Ref<engine::BoxCollider> itemCollider;
    engine::Ref<engine::Outline> outLineModel;
    engine::Ref<engine::Transform> parent;
    bool isUsing = false;
    bool isInit = false;
    bool isGot = false;

    // Screen width ÷ height, computed once for all items, and the held-position correction.
    static inline float ratio = 0;
    static inline float valueRatioPlus = 0;

    engine::AudioSource* AudioSource() const;

    engine::GameObject* Use(engine::GameObject* itemCaring, engine::Transform* holdItemPosition,
                            engine::Transform* charactorPos) override;
    void Drop(engine::Transform* dropItemPoint) override;
    std::string GetKey() override;
    SaveRecord OnSave() override;
    void OnLoad() override;

    void Awake() override;
    void Describe(engine::Fields& f) override;
    void Init();

    // Sets the layer on the object and, below it, on every child without a light.
    static void SetLayerModel(engine::GameObject* go, int layer);
    static int WorldItemLayer();
    static int HeldItemLayer();

protected:
    // The analytics event of a first take, if the kind has one.
    virtual const char* FirstTakeEvent() const { return nullptr; }
    // The base take, with the kind's first-take event sent first.
    engine::GameObject* TakeItem(engine::GameObject* itemCaring, engine::Transform* holdItemPosition);
    void DropItem(engine::Transform* dropItemPoint);
    // The base record's fields, in order.
    SaveRecord BaseRecord();
    // Applies the base record; false when there is none.
    bool LoadBase(const SaveRecord& r);
    std::optional<SaveRecord> MyRecord();
    void PlaySound(const std::shared_ptr<engine::AudioClip>& clip);
    void ApplyHeldPose();
    // Marks the quest object of what is in hand as used (targets and locked items).
    static void MarkUsed(engine::GameObject* itemInHand);
};

}  // namespace Assets::Scripts
