/*
 * Carries an item through its life: set up once, taken into the hand, put back into the world,
 * saved and loaded. Taking and dropping mirror each other in parent, colliders, physics, layer,
 * outline and pose, so a change to one usually needs its counterpart in the other. Init must come
 * before either, because it finds the model and remembers the pose that a drop restores; taking
 * and loading therefore call it themselves if Awake has not. The player's carried list is kept in
 * step under the key from ItemName.
 */
#include "game/world/ItemBase.h"

#include <exception>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "engine/render/Outline.h"
#include "engine/render/Screen.h"
#include "game/audio/AssignAudio.h"
#include "game/core/GameManager.h"
#include "game/player/PlayerController.h"
#include "game/saveload/SaveLoadGameHandle.h"
#include "game/services/MyFireBaseTracking.h"
#include "game/ui/ItemName.h"
#include "game/ui/UIManager.h"

namespace Assets::Scripts {

using engine::Vector3;

namespace {
constexpr float kSixteenByNine = 1.7777778f;
bool IsZero(const Vector3& v) { return v.x == 0 && v.y == 0 && v.z == 0; }
}  // namespace

int ItemBase::WorldItemLayer() {
    // Looked up on the first call and kept, as the layer number does not change during a run.
    static const int layer = engine::LayerMask::NameToLayer("Item");
    return layer;
}
int ItemBase::HeldItemLayer() {
    static const int layer = engine::LayerMask::NameToLayer("ItemHold");
    return layer;
}

engine::AudioSource* ItemBase::AudioSource() const { return audioSource.Get(); }

void ItemBase::Awake() { Init(); }

void ItemBase::Init() {
    // A second run would do harm: configPositionModel is adjusted in place below, and the pose
    // remembered for dropping would be read from an item perhaps already in the hand.
    if (isInit) return;
    engine::Transform* t = transform();
    if (t->childCount() > 0) {
        model.Reset(t->GetChild(0));
    } else {
        engine::Debug::LogError("Model not found in parent object");
        // Falling back to the item itself keeps model set, as the lookups below use it unchecked.
        model.Reset(t);
    }
    // Static, so the first item to get here computes it for the rest. A zero ratio means not
    // computed yet, and the height test avoids dividing by zero.
    if (ratio == 0 && engine::Screen::height > 0) {
        ratio = static_cast<float>(engine::Screen::width) / static_cast<float>(engine::Screen::height);
        valueRatioPlus = ratio < kSixteenByNine ? kSixteenByNine / ratio : 0;
    }
    isUsing = false;
    parent.Reset(t->parent());
    rigid.Reset(GetComponent<engine::Rigidbody>());
    itemCollider.Reset(GetComponent<engine::BoxCollider>());
    modelCollider.Reset(model->GetComponent<engine::BoxCollider>());
    outLineModel.Reset(model->GetComponent<engine::Outline>());
    if (valueRatioPlus != 0 && !IsZero(configPositionModel))
        configPositionModel.x = configPositionModel.x - configPositionModel.x * valueRatioPlus;
    // An all-zero rotation or scale counts as not configured, and the item's own pose in the scene
    // is used when held.
    if (IsZero(configRotationModel)) configRotationModel = t->localEulerAngles();
    if (IsZero(configScaleModel)) configScaleModel = t->localScale();
    oldScaleModel = t->localScale();
    oldRotationModel = t->localEulerAngles();
    ItemNameObj.Reset(GetComponent<ItemName>());
    isInit = true;
}

void ItemBase::SetLayerModel(engine::GameObject* go, int layer) {
    if (!go || layer < 0) return;
    go->layer = layer;
    for (size_t i = 0; i < go->childCount(); ++i) {
        engine::GameObject* child = go->GetChild(i);
        // A child with a light is skipped along with everything below it, since the recursion does
        // not enter it.
        if (!child->GetComponent<engine::Light>()) SetLayerModel(child, layer);
    }
}

void ItemBase::PlaySound(const std::shared_ptr<engine::AudioClip>& clip) {
    if (!assignAudio || !audioSource || !clip) return;
    // The clip goes onto the source first, because Play is given none. An item with two clips, for
    // taking and dropping, shares one source this way.
    audioSource->clip = clip;
    assignAudio->Play();
}

void ItemBase::ApplyHeldPose() {
    if (!isUsing) return;
    engine::Transform* t = transform();
    t->SetLocalPosition(configPositionModel);
    t->SetLocalEulerAngles(configRotationModel);
    t->SetLocalScale(configScaleModel);
}

engine::GameObject* ItemBase::Use(engine::GameObject* itemCaring, engine::Transform* holdItemPosition,
                                  engine::Transform*) {
    return TakeItem(itemCaring, holdItemPosition);
}

engine::GameObject* ItemBase::TakeItem(engine::GameObject* itemCaring, engine::Transform* holdItemPosition) {
    try {
        if (!isInit) Init();
        PlaySound(audioClipUse);
        // With nowhere to hold it the item stays put; only the sound has played, and the hand
        // keeps what it had.
        if (!holdItemPosition) return itemCaring;
        // isGot is still false on a first take and is set further down. It is saved too, so a
        // loaded game does not report the same item again.
        if (const char* e = FirstTakeEvent(); e && !isGot) MyFireBaseTracking::TrackEvent(e);
        PlayerController* player = PlayerController::Instance();
        // What was in hand is only hidden, and stays in the carried list unless the list is full.
        if (itemCaring && itemCaring != gameObject()) itemCaring->SetActive(false);
        // With room for 3, holding 2 skips this block, while holding 3 puts the item in hand down
        // first. An ItemBase switches itself back on when dropped, which undoes the hiding above.
        if (player && static_cast<int>(player->listItemCaring.size()) >= player->maxNumberItemCanGrab) {
            IDrop* inHand = itemCaring ? itemCaring->GetComponent<IDrop>() : nullptr;
            // Thrown before this item is moved, so the handler at the end leaves it where it lay
            // and returns null.
            if (!inHand) throw std::runtime_error("no room to carry " + name() + " and nothing in hand to drop");
            inHand->Drop(player->dropItemPoint.Get());
            player->DisableItemActive();
        }
        if (rigid) {
            rigid->isKinematic = true;
            // Gravity has no effect while the body is kinematic; it is set now so the item falls
            // once DropItem clears that flag.
            rigid->useGravity = true;
        }
        // Both colliders stay off while the item is carried; DropItem turns them on again.
        if (modelCollider) modelCollider->SetEnabled(false);
        if (itemCollider) itemCollider->SetEnabled(false);
        transform()->SetParent(holdItemPosition, false);
        transform()->SetLocalPosition(Vector3{});
        isUsing = true;
        // Fires on the first take only, so it must come before isGot is set.
        if (!isGot) OnTracking.Invoke({});
        isGot = true;
        // Works only once isUsing is true, and replaces the zero position set above with the
        // configured one.
        ApplyHeldPose();
        gameObject()->layer = HeldItemLayer();
        if (outLineModel) outLineModel->SetEnabled(false);
        SetLayerModel(model ? model->gameObject() : nullptr, HeldItemLayer());
        if (GameManager* gm = GameManager::Instance()) gm->ShowDropBtn();
        if (ItemNameObj) {
            if (player) player->AddItemCaring(ItemNameObj->ItemNameKey(), gameObject());
        } else {
            engine::Debug::LogError("Chua co component ItemName");
        }
        // Applied again last, so the held pose stands whatever the calls above did to the
        // transform.
        ApplyHeldPose();
        return gameObject();
    } catch (const std::exception& e) {
        engine::Debug::LogError("ItemBase.Use on '" + name() + "': " + e.what());
        return nullptr;
    }
}

void ItemBase::Drop(engine::Transform* dropItemPoint) { DropItem(dropItemPoint); }

void ItemBase::DropItem(engine::Transform* dropItemPoint) {
    // The item may have been hidden while stowed or swapped out.
    gameObject()->SetActive(true);
    if (modelCollider) modelCollider->SetEnabled(true);
    if (itemCollider) itemCollider->SetEnabled(true);
    // Back under its first parent before the scale and rotation below, which are local values
    // remembered under that parent.
    transform()->SetParent(parent.Get(), true);
    // With no drop point the item is let go where it is.
    if (dropItemPoint) transform()->SetPosition(dropItemPoint->position());
    if (rigid) rigid->isKinematic = false;
    gameObject()->layer = WorldItemLayer();
    isUsing = false;
    transform()->SetLocalScale(oldScaleModel);
    transform()->SetLocalEulerAngles(oldRotationModel);
    if (gameObject()->tag == "Weapon")
        if (UIManager* ui = UIManager::Instance()) ui->DisableAttackBtn();
    SetLayerModel(model ? model->gameObject() : nullptr, WorldItemLayer());
    if (outLineModel) outLineModel->SetEnabled(true);
    PlayerController* player = PlayerController::Instance();
    if (ItemNameObj) {
        // Leaves the list before ActiveLastItem is called, so the item just dropped is no longer
        // in it.
        if (player) player->RemoveItemCaring(ItemNameObj->ItemNameKey());
    } else {
        engine::Debug::LogError("Chua co component ItemName");
    }
    if (player) player->ActiveLastItem();
    PlaySound(audioClipDrop);
}

void ItemBase::MarkUsed(engine::GameObject* itemInHand) {
    if (!itemInHand) return;
    if (auto* q = itemInHand->GetComponent<QuestObject>()) q->isUsed = true;
}

// Built from the object's name alone, so saved items need distinct names.
std::string ItemBase::GetKey() { return "ItemBase_" + name(); }

SaveRecord ItemBase::BaseRecord() {
    SaveRecord r;
    // Position and angles are in world space, so they do not depend on the parent at the time of
    // saving.
    r.Set("position", transform()->position());
    r.Set("eulerAngles", transform()->eulerAngles());
    r.Set("isKinematic", rigid ? rigid->isKinematic : false);
    r.Set("questID", questID);
    r.Set("isShowHintActive", isShowHintActive);
    r.Set("isHadShowAd", isHadShowAd);
    r.Set("isCompleteQuest", isCompleteQuest);
    r.Set("TimeActive", TimeActive);
    r.Set("IsEnable", gameObject()->activeSelf());
    r.Set("isReaded", isReaded);
    r.Set("isGot", isGot);
    return r;
}

SaveRecord ItemBase::OnSave() { return BaseRecord(); }

std::optional<SaveRecord> ItemBase::MyRecord() {
    SaveLoadGameHandle* handle = SaveLoadGameHandle::Instance();
    if (!handle) return std::nullopt;
    // GetKey is virtual, so a derived kind that changes its key is looked up under the new one.
    return handle->LoadGameDataByKey(GetKey());
}

bool ItemBase::LoadBase(const SaveRecord& r) {
    // Must run before the transform is changed, or the saved rotation would be remembered as the
    // pose to restore on dropping.
    if (!isInit) Init();
    transform()->SetPosition(r.Get<Vector3>("position", transform()->position()));
    transform()->SetEulerAngles(r.Get<Vector3>("eulerAngles", transform()->eulerAngles()));
    if (r.Has("isKinematic") && rigid) rigid->isKinematic = r.Get<bool>("isKinematic");
    // Each missing field falls back to the present value, so a record without it leaves that part
    // of the item alone.
    questID = r.Get("questID", questID);
    gameObject()->SetActive(r.Get("IsEnable", gameObject()->activeSelf()));
    isShowHintActive = r.Get("isShowHintActive", isShowHintActive);
    isHadShowAd = r.Get("isHadShowAd", isHadShowAd);
    isCompleteQuest = r.Get("isCompleteQuest", isCompleteQuest);
    TimeActive = r.Get("TimeActive", TimeActive);
    isReaded = r.Get("isReaded", isReaded);
    isGot = r.Get("isGot", isGot);
    return true;
}

void ItemBase::OnLoad() {
    if (auto r = MyRecord()) LoadBase(*r);
}

void ItemBase::Describe(engine::Fields& f) {
    QuestObject::Describe(f);
    f.Field("configPositionModel", configPositionModel);
    f.Field("configRotationModel", configRotationModel);
    f.Field("configScaleModel", configScaleModel);
    f.Field("assignAudio", assignAudio);
    f.Field("audioSource", audioSource);
    f.Field("audioClipUse", audioClipUse);
    f.Field("audioClipDrop", audioClipDrop);
    f.Field("IconDisplay", IconDisplay);
    f.Field("OnTracking", OnTracking);
    f.Field("isUsing", isUsing);
    f.Field("isGot", isGot);
    // The player's take, from the console or a test: as if looked at and grabbed.
    f.Operation("Take", [this] {
        PlayerController* p = PlayerController::Instance();
        if (p) Use(p->itemCaring.Get(), p->holdItemPoint.Get(), p->transform());
    });
}

}  // namespace Assets::Scripts

WM_REGISTER_COMPONENT(Assets::Scripts::ItemBase, "ItemBase");
