// The player's interaction half: the look ray, use, take and drop, the carried list
// and inventory slots, bullets, the attack, and the player's save record.
#include <algorithm>
#include <exception>

#include "engine/core/DateTime.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Lookup.h"
#include "engine/core/Transform.h"
#include "engine/i18n/Localization.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Outline.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/core/GameConstant.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerPrefsKey.h"
#include "game/core/Prefs.h"
#include "game/core/SceneLookup.h"
#include "game/player/PlayerController.h"
#include "game/quests/QuestObject.h"
#include "game/saveload/SaveLoadGameHandle.h"
#include "game/ui/ItemName.h"
#include "game/ui/UIManager.h"
#include "game/world/Gun.h"
#include "game/world/IDrop.h"
#include "game/world/ItemBase.h"

namespace Assets::Scripts {

using engine::Vector3;

namespace {
constexpr float kDropClearance = 0.3f;  // how far a dropped item stays off a wall
constexpr float kDropLift = 0.15f;      // how far above a floor or step it is let go

// What a ray hit: the body a collider belongs to (an item's model is part of the item),
// else the collider's own object.
engine::GameObject* HitObject(const engine::RaycastHit& h) {
    if (!h.collider) return nullptr;
    engine::GameObject* go = h.collider->gameObject();
    // One target stands for all colliders of an item, so the components and the tag looked up on a
    // target have to sit on the object that carries the Rigidbody.
    if (auto* body = go->GetComponentInParent<engine::Rigidbody>()) return body->gameObject();
    return go;
}

// What the rays never see: the player's own body, what it holds, triggers and the ignore layer.
int DefaultInteractionMask() {
    // Starts with every layer and takes out the named ones: a layer with index 3 clears the bit of
    // value 8.
    int m = ~0;
    for (const char* n : {"Player", "ItemHold", "Trigger", "Ignore Raycast"}) {
        // A name the project does not define gives a negative index, which must not be used as a
        // shift count.
        int l = engine::LayerMask::NameToLayer(n);
        if (l >= 0) m &= ~(1 << l);
    }
    return m;
}
// Lists what counts as solid instead of what to leave out, so the player's body and the held item
// do not block the drop point.
int SolidWorldMask() {
    return engine::LayerMask::GetMask({"Default", "Ground", "Wall", "Door", "Interact"});
}
}  // namespace

// Called at the end of Awake, once the camera reference and the stored settings have been dealt
// with. It starts from empty hands and zero bullets; OnLoad fills both again from a save.
void PlayerController::AwakeInteraction() {
    // -1 means that no mask was chosen. It is also the value of a mask with all layers set, so
    // asking for every layer gives the default mask instead.
    if (layerMask == -1) layerMask = DefaultInteractionMask();
    if (bosssLayerMask == -1) bosssLayerMask = DefaultInteractionMask();
    bulletInventory = {{BulletTypeEnum::Default, 0}, {BulletTypeEnum::Normal, 0}, {BulletTypeEnum::Special, 0}};
    // The stored slot count replaces the one set on the component; one slot is the fallback.
    maxNumberItemCanGrab = Prefs::GetInt(PlayerPrefsKey::SlotInventory, 1);
    isOpenSlotInventoryBlock = Prefs::GetInt(PlayerPrefsKey::IsOpenSlotInventoryBlock, 0) != 0;
    isOpenSlotInventoryAds = Prefs::GetInt(PlayerPrefsKey::IsOpenSlotInventoryAds, 0) != 0;
    listItemCaring.clear();
    itemCaring.Reset();
    // Scenes that author no hold or drop point get the usual ones: the hand below and
    // right of the view, the drop spot a step ahead at knee height.
    if (!holdItemPoint && cameraMain) {
        // A child of the camera, so the held item follows the view up and down as well as
        // sideways.
        engine::GameObject* hold = engine::GameObject::Create("HoldItemPoint");
        hold->transform()->SetParent(cameraMain.Get(), false);
        hold->transform()->SetLocalPosition({0.3f, -0.28f, 0.55f});
        holdItemPoint.Reset(hold->transform());
    }
    if (!dropItemPoint) {
        // A child of the body, so the spot turns with the player but does not rise or sink with
        // the camera's pitch.
        engine::GameObject* drop = engine::GameObject::Create("DropItemPoint");
        drop->transform()->SetParent(transform(), false);
        drop->transform()->SetLocalPosition({0.0f, -0.3f, 0.9f});
        dropItemPoint.Reset(drop->transform());
    }
    if (dropItemPoint) {
        // The authored offset is remembered because PlaceDropPoint keeps overwriting the point's
        // position. Working from the moved position would add up the corrections, and the spot
        // would never return to its place after a wall.
        dropLocal_ = dropItemPoint->localPosition();
        dropLocalKnown_ = true;
    }
}

// An exception from the ray's callbacks is logged here and does not stop the frame. The drop point
// is then not updated until a later call succeeds.
void PlayerController::UpdateRaycast() {
    try {
        RaycastItem();
        PlaceDropPoint();
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("PlayerController.RaycastItem: ") + e.what());
    }
}

void PlayerController::RaycastItem() {
    engine::Transform* cam = cameraMain.Get();
    // Without a camera the results of the last ray stay as they were.
    if (!cam) return;
    engine::RaycastHit h;
    GameManager* gm = GameManager::Instance();
    hit.any = engine::Physics::Raycast(cam->position(), cam->forward(), h, interactRange, layerMask,
                                       engine::QueryTriggerInteraction::Ignore);
    if (!hit.any) {
        // interactingObject is left alone on a miss, so UseItem still acts on the last object
        // looked at.
        Highlight(nullptr);
        // Forgotten so that looking back at the same object shows its name again.
        namedObject_.Reset();
        if (gm) gm->RaycastItemProcess(nullptr);
        return;
    }
    hit.point = h.point;
    hit.normal = h.normal;
    engine::GameObject* target = HitObject(h);
    hit.object.Reset(target);
    interactingObject.Reset(target);
    Highlight(target);
    if (!target) return;
    if (!isHiding && gm) gm->RaycastItemProcess(target->tag);
    // The name is looked up once while the same object stays in view.
    if (namedObject_.Get() == target) return;
    // Remembered before the name lookup, so an object without an ItemName is not searched again on
    // every frame.
    namedObject_.Reset(target);
    if (auto* n = target->GetComponent<ItemName>(); n && gm)
        gm->ShowItemNameProcess(engine::Localization::Translate(n->ItemNameKey()).c_str());
}

// The looked-at object's outline shows; the one looked at before goes dark.
void PlayerController::Highlight(engine::GameObject* looked) {
    // The outline may sit on a child model. A target without one gives null, which still switches
    // off the previous outline.
    engine::Outline* now = looked ? looked->GetComponentInChildren<engine::Outline>() : nullptr;
    if (highlighted_.Get() == now) return;
    // The reference is tested because the object looked at before may have been destroyed in the
    // meantime.
    if (highlighted_) highlighted_->highlighted = false;
    highlighted_.Reset(now);
    if (now) now->highlighted = true;
}

// The authored drop spot, pulled back to the player's side of anything solid in the
// way and lifted onto the floor or step under it, so a drop never lands in or behind a wall.
void PlayerController::PlaceDropPoint() {
    engine::Transform* drop = dropItemPoint.Get();
    engine::Transform* cam = cameraMain.Get();
    if (!drop || !cam || !dropLocalKnown_) return;
    engine::Transform* parentT = drop->parent();
    // Always computed from the authored offset, never from where the point was left last time.
    Vector3 wanted = parentT ? parentT->TransformPoint(dropLocal_) : dropLocal_;
    Vector3 from = cam->position();
    Vector3 d = wanted - from;
    float len = d.magnitude();
    Vector3 at = wanted;
    const int solid = SolidWorldMask();
    // With the spot practically at the camera there is no direction to cast along, and the
    // division would blow up.
    if (len > 1e-4f) {
        Vector3 dir = d / len;
        engine::RaycastHit h;
        // The ray reaches past the spot by the clearance, so a wall just behind it counts too. For
        // a spot 1.2 away, a wall at 1.3 pulls it in to 1.0, and a wall at 0.2 leaves it at the
        // camera itself, since the distance never goes below zero.
        if (engine::Physics::Raycast(from, dir, h, len + kDropClearance, solid, engine::QueryTriggerInteraction::Ignore))
            at = from + dir * std::max(0.0f, h.distance - kDropClearance);
    }
    engine::RaycastHit down;
    // Starting one unit higher finds the top of a step that the spot is buried in. The ray is 3
    // long, so it reaches 2 units below the spot; a deeper floor gives no hit and the height
    // stays.
    Vector3 top = at + Vector3{0, 1.0f, 0};
    // The spot is only ever raised: over a floor at height 0, a spot at 0.05 goes up to 0.15,
    // while one at 0.6 stays.
    if (engine::Physics::Raycast(top, Vector3{0, -1, 0}, down, 3.0f, solid, engine::QueryTriggerInteraction::Ignore) &&
        at.y < down.point.y + kDropLift)
        at.y = down.point.y + kDropLift;
    drop->SetPosition(at);
}

// Taking and using are one action; the target's own IUse decides which of them happens.
void PlayerController::PickUpItem() { UseItem(); }

void PlayerController::UseItem() {
    engine::GameObject* target = interactingObject.Get();
    if (target) {
        if (IUse* use = target->GetComponent<IUse>()) {
            try {
                // The target gets the item in hand, the hold point and the player, and does the
                // rest itself. A throw is logged, so the quest check below still runs.
                use->Use(itemCaring.Get(), holdItemPoint.Get(), transform());
            } catch (const std::exception& e) {
                engine::Debug::LogError("Use on '" + target->name + "' failed: " + e.what());
            }
        }
    }
    CheckQuest();
}

// Reports the object acted on and the item in hand to the HintManager, which is found by type
// name. Without one in the scene nothing is reported.
void PlayerController::CheckQuest() {
    engine::Component* hints = SceneLookup::FindByTypeName("HintManager");
    if (!hints) return;
    try {
        // Fetched afresh, since the Use that came before may have changed or destroyed the target.
        if (engine::GameObject* target = interactingObject.Get())
            if (auto* q = target->GetComponent<QuestObject>()) {
                SceneLookup::Call(hints, "CheckQuestComplete", {engine::Value(q->questID)});
                // A new hint is asked for only when the object's hint is not yet showing. A quest
                // ID of 0 never asks for one, though it is still sent to the completion check.
                if (!q->isShowHintActive && q->questID != 0) {
                    SceneLookup::Call(hints, "GetNewHintNotify", {engine::Value(true)});
                    SceneLookup::Call(hints, "SetInteractedItem", {engine::Value(q->questID)});
                    q->TimeActive = engine::DateTime::Now();
                }
            }
        // If the target has just been taken in hand, its ID is sent a second time.
        if (engine::GameObject* inHand = itemCaring.Get())
            if (auto* q = inHand->GetComponent<QuestObject>())
                SceneLookup::Call(hints, "CheckQuestComplete", {engine::Value(q->questID)});
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("PlayerController.CheckQuest: ") + e.what());
    }
}

// Does nothing with an empty hand or while hiding. Letting go is left to the item's IDrop; neither
// itemCaring nor the carried list is changed here.
void PlayerController::DropItem() {
    engine::GameObject* inHand = itemCaring.Get();
    if (!inHand || isHiding) return;
    // Placed again at this moment, so the drop uses the current pose and not the one from the last
    // look ray.
    PlaceDropPoint();
    if (IDrop* d = inHand->GetComponent<IDrop>()) d->Drop(dropItemPoint.Get());
}

// Gives null both for an unknown key and for an entry whose object has been destroyed.
engine::GameObject* PlayerController::FindCarried(const std::string& itemName) const {
    for (auto& [key, obj] : listItemCaring)
        if (key == itemName) return obj.Get();
    return nullptr;
}

void PlayerController::AddItemCaring(const std::string& itemName, engine::GameObject* item) {
    auto same = std::find_if(listItemCaring.begin(), listItemCaring.end(), [&](const auto& e) { return e.first == itemName; });
    // The list is keyed by name: a second object under a taken key is held but not stowed
    // (the level design forbids two carried items with one name; say so when it happens).
    if (same != listItemCaring.end() && same->second && same->second.Get() != item)
        engine::Debug::LogError("Carried items '" + same->second->Path() + "' and '" + (item ? item->Path() : "?") +
                                "' share the name key '" + itemName + "'; only the first is in the carried list");
    // A key already in the list keeps its entry and its place in the order.
    if (same == listItemCaring.end()) listItemCaring.emplace_back(itemName, engine::Ref<engine::GameObject>(item));
    itemCaring.Reset(item);
    // Needs itemCaring to be set already, because the attack button is chosen from the item in
    // hand.
    CheckWeapon();
    if (UIManager* ui = UIManager::Instance()) ui->RefreshListItemCaring();
}

// The hand is emptied whichever name is given; ActiveLastItem can then bring out the next carried
// item.
void PlayerController::RemoveItemCaring(const std::string& itemName) {
    std::erase_if(listItemCaring, [&](const auto& e) { return e.first == itemName; });
    itemCaring.Reset();
    if (UIManager* ui = UIManager::Instance()) ui->RefreshListItemCaring();
}

// Hides the item in hand without giving it up: it stays in itemCaring and in the carried list.
void PlayerController::DisableItemActive() {
    if (itemCaring) itemCaring->SetActive(false);
    if (UIManager* ui = UIManager::Instance()) ui->RefreshListItemCaring();
}

// Despite its name this takes the front of the list, the item carried longest: after adding a key,
// a lamp and a gun, the key comes out.
void PlayerController::ActiveLastItem() {
    // Entries whose object is gone (destroyed by a target) do not count.
    std::erase_if(listItemCaring, [](const auto& e) { return !e.second; });
    if (listItemCaring.empty()) {
        itemCaring.Reset();
        if (GameManager* gm = GameManager::Instance()) gm->HideDropBtn();
        return;
    }
    // The destroyed entries were removed above, so the front object exists and can be activated
    // without a further test.
    itemCaring = listItemCaring.front().second;
    itemCaring->SetActive(true);
    CheckWeapon();
}

// The key should be one from the carried list, because the current item is switched off before the
// lookup. Choosing the item already in hand switches it off and on again.
void PlayerController::SetAcitveItemCaring(const std::string& itemName) {
    if (itemCaring) itemCaring->SetActive(false);
    engine::GameObject* chosen = FindCarried(itemName);
    if (!chosen) return;
    itemCaring.Reset(chosen);
    CheckWeapon();
    chosen->SetActive(true);
}

// Reads the same three stored values as AwakeInteraction, so a slot opened during play counts at
// once, then has the item bar redrawn.
void PlayerController::RefreshSlotInventoryCount() {
    maxNumberItemCanGrab = Prefs::GetInt(PlayerPrefsKey::SlotInventory, 1);
    isOpenSlotInventoryBlock = Prefs::GetInt(PlayerPrefsKey::IsOpenSlotInventoryBlock, 0) != 0;
    isOpenSlotInventoryAds = Prefs::GetInt(PlayerPrefsKey::IsOpenSlotInventoryAds, 0) != 0;
    if (UIManager* ui = UIManager::Instance()) ui->RefreshListItemCaring();
}

// Shows or hides the attack button for whatever itemCaring holds now, so it has to be called after
// each change of hand. A weapon without a Gun gets the button for the Default type.
void PlayerController::CheckWeapon() {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    engine::GameObject* inHand = itemCaring.Get();
    if (inHand && inHand->tag == "Weapon") {
        Gun* gun = inHand->GetComponent<Gun>();
        ui->ShowAttackButton(gun ? gun->BulletType() : BulletTypeEnum::Default);
    } else {
        ui->DisableAttackBtn();
    }
}

// The count is a change, not a new total: 6 with -1 becomes 5. Nothing stops it at zero. Default
// bullets are not counted, and GetBulletCount reports 0 for them.
void PlayerController::UpdateBulletCount(BulletTypeEnum bulletType, int count) {
    if (bulletType != BulletTypeEnum::Default) bulletInventory[bulletType] += count;
    if (UIManager* ui = UIManager::Instance()) ui->RefreshBulletInventory();
}

int PlayerController::GetBulletCount(BulletTypeEnum bulletType) const {
    if (bulletType == BulletTypeEnum::Default) return 0;
    // Looked up with find because the indexing operator could insert an entry, which a const
    // method must not do.
    auto it = bulletInventory.find(bulletType);
    return it == bulletInventory.end() ? 0 : it->second;
}

// Uses its own range and mask and stores into hitBoss, so the look ray's result is untouched. The
// nearest hit decides: a wall in the mask between the camera and the boss makes this false.
bool PlayerController::RaycastBossToAttack() {
    engine::Transform* cam = cameraMain.Get();
    if (!cam) return false;
    engine::RaycastHit h;
    hitBoss.any = engine::Physics::Raycast(cam->position(), cam->forward(), h, interactBossToAttackRange,
                                           bosssLayerMask, engine::QueryTriggerInteraction::Ignore);
    // Cleared on a miss, so no object from an earlier attack remains.
    hitBoss.object.Reset(hitBoss.any ? HitObject(h) : nullptr);
    if (hitBoss.any) {
        hitBoss.point = h.point;
        hitBoss.normal = h.normal;
    }
    return hitBoss.any && hitBoss.object && hitBoss.object->tag == "Boss";
}

// Fires the gun in hand, pays for the shot, then checks what the view points at. Damage needs both
// a shot that went off and the boss in the ray.
void PlayerController::Attack() {
    BulletTypeEnum bulletType = BulletTypeEnum::Default;
    bool fired = false;
    engine::GameObject* inHand = itemCaring.Get();
    if (inHand && inHand->tag == "Weapon") {
        if (Gun* gun = inHand->GetComponent<Gun>()) {
            bulletType = gun->BulletType();
            try {
                // If this throws, fired stays false, so no bullet is taken and no damage is done.
                fired = gun->Attack();
            } catch (const std::exception& e) {
                engine::Debug::LogError("Attack with '" + inHand->name + "' failed: " + e.what());
            }
            if (bulletType != BulletTypeEnum::Default && fired) UpdateBulletCount(bulletType, -1);
            if (bulletType == BulletTypeEnum::Normal)
                ++GameConstant::Bullet_mini_gun_fire;
            else
                ++GameConstant::Bullet_Magnum_gun_fire;
        }
    }
    // Cast even when nothing was fired, so isRaycastToBoss and hitBoss describe the latest
    // attempt.
    isRaycastToBoss = RaycastBossToAttack();
    // TakeDame is called by name and gets the bullet type as a whole number and the hit point as
    // an array of x, y and z.
    if (isRaycastToBoss && fired)
        if (engine::Component* boss = SceneLookup::FindByTypeName("EnemyBase"))
            SceneLookup::Call(boss, "TakeDame", {engine::Value(static_cast<int>(bulletType)), engine::Value(engine::Value::Array{engine::Value(hitBoss.point.x), engine::Value(hitBoss.point.y), engine::Value(hitBoss.point.z)})});
}

SaveRecord PlayerController::OnSave() {
    SaveRecord r;
    r.Set("position", transform()->localPosition());
    r.Set("state", static_cast<int>(characterState));
    r.Set("characterController", characterController_ ? characterController_->enabled() : false);
    r.Set("isHiding", isHiding);
    r.Set("oldHidePos", oldHidePos);
    r.Set("cameraLocalPosition", cameraMain ? cameraMain->localPosition() : Vector3{});
    std::vector<std::string> names;
    // The object names are saved, not the list keys, because RestoreCarried finds the items in the
    // scene by object name. Entries whose object is gone are left out.
    for (auto& [key, obj] : listItemCaring)
        if (obj) names.push_back(obj->name);
    r.Set("lstItemCarringName", names);
    // Which of them is in hand; the list alone would leave that to the scene's order.
    r.SetStringOrNull("itemInHand", itemCaring ? itemCaring->name : std::string());
    r.Set("Default", GetBulletCount(BulletTypeEnum::Default));
    r.Set("Normal", GetBulletCount(BulletTypeEnum::Normal));
    r.Set("Special", GetBulletCount(BulletTypeEnum::Special));
    return r;
}

// Without a save handle or a record for this key the player stays as the scene placed it. Awake
// has to run first, since it finds the controller and zeroes the bullets.
void PlayerController::OnLoad() {
    SaveLoadGameHandle* handle = SaveLoadGameHandle::Instance();
    if (!handle) return;
    auto r = handle->LoadGameDataByKey(GetKey());
    if (!r) return;
    Vector3 position = r->Get<Vector3>("position", transform()->localPosition());
    if (characterController_) characterController_->SetEnabled(r->Get("characterController", true));
    // A save made in hiding loads as a player who has come out, at the place where they stood
    // before.
    if (r->Get("isHiding", false)) {
        position = r->Get<Vector3>("oldHidePos", position);
        isHiding = false;
    }
    // Off while the position is written, as in TelePort, and on again afterwards.
    if (characterController_) characterController_->SetEnabled(false);
    transform()->SetLocalPosition(position);
    if (characterController_) characterController_->SetEnabled(true);
    // 1 is Crouch. Going through the setter also gives the controller its crouched shape and the
    // player the crouch speed.
    if (r->Get("state", 0) == 1) SetPlayerCrouchState();
    // Assigned rather than added, so loading the same save twice does not double the bullets.
    bulletInventory[BulletTypeEnum::Normal] = r->Get("Normal", 0);
    bulletInventory[BulletTypeEnum::Special] = r->Get("Special", 0);

    RestoreCarried(r->Get<std::vector<std::string>>("lstItemCarringName", {}),
                   r->Get<std::string>("itemInHand", ""));
    if (UIManager* ui = UIManager::Instance()) ui->RefreshBulletInventory();
}

// Taken again in the saved list's order, not the scene's, so the stowed ones keep their
// places and the saved hand item ends in hand (saves without it: the last in the list).
void PlayerController::RestoreCarried(const std::vector<std::string>& carried, const std::string& inHand) {
    std::vector<ItemBase*> items;
    if (engine::Scene* s = engine::SceneManager::GetActiveScene())
        for (engine::GameObject* root : s->GetRootGameObjects()) {
            // The argument asks for inactive items as well, since something that was carried may
            // be switched off in the scene.
            auto found = root->GetComponentsInChildren<ItemBase>(true);
            items.insert(items.end(), found.begin(), found.end());
        }
    engine::Ref<engine::GameObject> hand;
    for (const std::string& name : carried) {
        bool found = false;
        // Every object of that name: two items sharing a name both come back.
        for (ItemBase* item : items) {
            if (name.empty() || item->gameObject()->name != name) continue;
            found = true;
            // Activated before it is used, because the item may be lying inactive in the scene.
            item->gameObject()->SetActive(true);
            // Taken through the item's own Use, as in play. itemCaring is read anew for each item
            // because the previous Use may have changed it.
            item->Use(itemCaring.Get(), holdItemPoint.Get(), nullptr);
            // Counts as the hand item only if Use really put it in hand. With two items of that
            // name, the later one wins.
            if (name == inHand && itemCaring.Get() == item->gameObject()) hand = itemCaring;
        }
        if (!found)
            engine::Debug::LogError("The saved player carried '" + name + "', which is not in this scene");
    }
    // Suppose a key, a gun and a lamp were saved with the gun in hand, and each Use takes its item
    // in hand. The lamp is then held after the loop, and the steps below switch back to the gun.
    if (!hand || hand == itemCaring) return;
    // Searched by object because the list key may differ from the object's name. An item that was
    // held but never listed finds no entry, and the hand stays as it is.
    for (auto& [key, obj] : listItemCaring)
        if (obj == hand) {
            SetAcitveItemCaring(key);
            // The bar shows which one is in hand.
            if (UIManager* ui = UIManager::Instance()) ui->RefreshListItemCaring();
            return;
        }
}

// Called from Describe. It also covers the hiding operations and their fields.
void PlayerController::DescribeInteraction(engine::Fields& f) {
    f.Field("holdItemPoint", holdItemPoint);
    f.Field("interactRange", interactRange);
    f.Field("interactBossToAttackRange", interactBossToAttackRange);
    f.Field("layerMask", layerMask);
    f.Field("bosssLayerMask", bosssLayerMask);
    f.Field("dropItemPoint", dropItemPoint);
    f.Field("maxNumberItemCanGrab", maxNumberItemCanGrab);
    f.Field("isRaycastToBoss", isRaycastToBoss);
    f.Field("oldHidePos", oldHidePos);
    f.Field("targetPlayer", targetPlayer);
    f.Operation("HideInBed", [this] { HideInBed(); });
    f.Operation("GetOutBed", [this] { GetOutBed(); });
    f.Operation("RevivePlayer", [this] { RevivePlayer(); });
    // Can be read but not set: the setter ignores its value, since changing hands also involves
    // the carried list and the attack button.
    f.Property("itemCaring", [this] { return itemCaring ? itemCaring->name : std::string(); }, [](const std::string&) {});
    // The console points the player at an object by name or path, as the look ray would.
    f.Property("interactingObject", [this] { return interactingObject ? interactingObject->name : std::string(); },
               [this](const std::string& nameOrPath) { interactingObject.Reset(engine::GameObject::Find(nameOrPath)); });
    // Gives the keys that SetAcitveItemCaring accepts, in carried order. Writing to it has no
    // effect.
    f.Property(
        "listItemCaring",
        [this] {
            std::vector<std::string> keys;
            for (auto& e : listItemCaring) keys.push_back(e.first);
            return keys;
        },
        [](const std::vector<std::string>&) {});
    f.Operation("PickUpItem", [this] { PickUpItem(); });
    f.Operation("UseItem", [this] { UseItem(); });
    f.Operation("DropItem", [this] { DropItem(); });
    f.Operation("Attack", [this] { Attack(); });
    f.Operation("SetAcitveItemCaring", [this](std::string key) { SetAcitveItemCaring(key); });
    f.Operation("RefreshSlotInventoryCount", [this] { RefreshSlotInventoryCount(); });
    // The bullet type comes in as the enum's number, and the count is again a change to the total.
    f.Operation("UpdateBulletCount", [this](int type, int count) { UpdateBulletCount(static_cast<BulletTypeEnum>(type), count); });
    f.Operation("GetBulletCount", [this](int type) { return GetBulletCount(static_cast<BulletTypeEnum>(type)); });
}

}  // namespace Assets::Scripts
