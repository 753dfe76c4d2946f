/*
 * Chairs and candles report to a shared table, which counts them and wakes once both counts are
 * full. A chair takes the object whose name it requires, a candle needs a lighter in hand; each
 * sets its own isActive first, then calls UpdateItemOnChair or CandelUpdate, and both lead to
 * CheckTable, which starts the cutscene and the opening animations. The table saves its counts and
 * the chairs and candles save their own flags, so loading restores each side by itself and must
 * not report again, or things would count twice. A chair without a display and a candle without a
 * flame try to build one.
 */
#include "game/world/puzzles/house/TalkingBoard.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lookup.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "game/cutscenes/CutSceneManager.h"
#include "game/cutscenes/story/StoryCutScenes.h"
#include "game/player/PlayerController.h"
#include "game/world/IDrop.h"
#include "game/world/ItemBase.h"
#include "game/world/Lighter.h"
#include "game/world/WorldUse.h"

namespace Assets::Scripts {

using engine::Vector3;

namespace {
// One flicker is three steps of this length, dark, lit, dark, so 0.6 s in all.
constexpr float kFlickerStep = 0.2f;
constexpr float kHelpTextTime = 2.0f;
// Local height above the chair's origin where the lowest point of a built display comes to rest.
constexpr float kSeatHeight = 0.32f;
constexpr const char* kShow = "isShow";

// This and the two helpers below supply the arguments when Use is run as an operation from
// Describe; without a player they give null.
engine::GameObject* InHand() {
    PlayerController* p = PlayerController::Instance();
    return p ? p->itemCaring.Get() : nullptr;
}
engine::Transform* HoldPoint() {
    PlayerController* p = PlayerController::Instance();
    return p ? p->holdItemPoint.Get() : nullptr;
}
engine::Transform* PlayerBody() {
    PlayerController* p = PlayerController::Instance();
    return p ? p->transform() : nullptr;
}

// The table a chair or candle belongs to when the scene does not say: the nearest one.
OuijaTable* NearestTable(const Vector3& at) {
    // Switched-off tables count too. On equal distance the first one found stays, and with no
    // table in the scene the result is null.
    OuijaTable* best = nullptr;
    float bestD = 0;
    for (OuijaTable* t : engine::FindObjectsOfType<OuijaTable>(true)) {
        const float d = Vector3::Distance(at, t->transform()->position());
        if (!best || d < bestD) best = t, bestD = d;
    }
    return best;
}

// Half the height of a built mesh at this scale: the round meshes are two units tall.
float HalfHeight(const engine::MeshRenderer* r, float scaleY) {
    // At scale 0.1 a cylinder is 0.2 tall, so its half is 0.1; a cube or sphere is 0.1 tall, so
    // its half is 0.05.
    const std::string& m = r->meshName();
    return (m == "Cylinder" || m == "Capsule") ? scaleY : scaleY * 0.5f;
}

// Puts a shown-or-not animator straight at the end of its show (a continue replays nothing).
void SettleShown(engine::Animator* anim) {
    if (!anim) return;
    // The flag is the one CheckTable sets in play, so a settled animator and a played one carry
    // the same value.
    anim->SetBool(kShow, true);
    anim->Play("Show", 1.0f);
}
}  // namespace

// ---- OuijaTable ----

float OuijaTable::FlickerFactor(int count) {
    // The factors multiply as objects arrive: from intensity 1 the lights go to 0.8, 0.48, 0.24
    // and 0.096.
    switch (count) {
        case 1: return 0.8f;
        case 2: return 0.6f;
        case 3: return 0.5f;
        case 4: return 0.4f;
        default: return 0;
    }
}

// Awake, Start and OnLoad call this, so the animator is found whichever runs first. An animator
// set in the scene is kept.
void OuijaTable::Wire() {
    if (wired_) return;
    wired_ = true;
    if (!ouijaAnim) ouijaAnim.Reset(GetComponent<engine::Animator>());
}

void OuijaTable::Awake() { Wire(); }

void OuijaTable::Start() {
    Wire();
    // The dimming so far is the product of the flickers already played.
    float level = defaultInsensity;
    // Two objects of four at a default of 1 give 0.8 * 0.6 = 0.48. A finished board keeps the full
    // default, as CheckTable gives the brightness back. A factor of 0 means no flicker for that
    // count, so it is skipped instead of blacking out the lights.
    if (!isComplete)
        for (int i = 1; i <= std::min(numOfItem, requireItemNumber); ++i)
            if (const float f = FlickerFactor(i); f > 0) level *= f;
    for (auto& l : lightGroup)
        if (l) l->intensity = level;
}

// Switches the lights without touching their intensity, so the dimming survives being turned off
// and on.
void OuijaTable::SetLights(bool on) {
    for (auto& l : lightGroup)
        if (l) l->SetEnabled(on);
}

void OuijaTable::CandelUpdate() {
    numOfCandle += 1;
    // Equality makes the shared candle light come on once, at the candle that fills the count.
    if (numOfCandle == requireCandleNumber) {
        isAllCandleLightUp = true;
        if (lightCandle) lightCandle->SetEnabled(true);
    }
    CheckTable();
}

// The flag must be set before CheckTable reads it, so the object that fills the last chair can
// complete the board in the same call.
void OuijaTable::UpdateItemOnChair() {
    numOfItem += 1;
    if (numOfItem == requireItemNumber) isAllTableHadItems = true;
    if (const float f = FlickerFactor(numOfItem); f > 0) StartCoroutine(Flicker(f));
    CheckTable();
    // Dark as soon as the last object is down; a flicker started above goes on with its own steps
    // from here.
    if (isAllTableHadItems) SetLights(false);
}

engine::Routine OuijaTable::Flicker(float factor) {
    SetLights(false);
    co_await engine::WaitForSeconds(kFlickerStep);
    SetLights(true);
    co_await engine::WaitForSeconds(kFlickerStep);
    SetLights(false);
    co_await engine::WaitForSeconds(kFlickerStep);
    // The factor is applied to the current intensity, not to a stored level, so two flickers that
    // overlap still end at the product of both factors.
    for (auto& l : lightGroup)
        if (l) {
            l->intensity *= factor;
            l->SetEnabled(true);
        }
}

// Runs after each candle, each object and a load, and does nothing until both sides are full, so
// it does not matter which side is finished first.
void OuijaTable::CheckTable() {
    if (!isAllCandleLightUp || !isAllTableHadItems) return;
    // A board already done only gets its animators set again; the cutscene is not started from
    // here a second time.
    if (isComplete) {
        if (ouijaClosetTableAnim) ouijaClosetTableAnim->SetBool(kShow, true);
        if (ouijaAnim) ouijaAnim->SetBool(kShow, true);
        return;
    }
    if (CutSceneManager* cs = CutSceneManager::Instance()) cs->PlayCutSceneOuijaTable();
    // Undoes the dimming built up by the flickers.
    for (auto& l : lightGroup)
        if (l) l->intensity = defaultInsensity;
    if (ouijaClosetTableAnim) ouijaClosetTableAnim->SetBool(kShow, true);
    if (ouijaAnim) ouijaAnim->SetBool(kShow, true);
    isComplete = true;
}

std::string OuijaTable::GetKey() { return name(); }

// The two isAll flags are not saved; OnLoad works them out again from the counts.
SaveRecord OuijaTable::OnSave() {
    SaveRecord r;
    r.Set("numOfItem", numOfItem);
    r.Set("numOfCandle", numOfCandle);
    r.Set("isComplete", isComplete);
    return r;
}

void OuijaTable::OnLoad() {
    Wire();
    auto r = WorldUse::Record(GetKey());
    if (!r) return;
    numOfItem = r->Get("numOfItem", numOfItem);
    numOfCandle = r->Get("numOfCandle", numOfCandle);
    if (numOfItem >= requireItemNumber) isAllTableHadItems = true;
    if (numOfCandle >= requireCandleNumber) {
        isAllCandleLightUp = true;
        if (lightCandle) lightCandle->SetEnabled(true);
    }
    // Must be read before CheckTable: with full counts and isComplete still false, a finished
    // board would start its cutscene as if just solved.
    isComplete = r->Get("isComplete", isComplete);
    CheckTable();
    if (isComplete) {
        SettleShown(ouijaClosetTableAnim.Get());
        SettleShown(ouijaAnim.Get());
        StartCoroutine(PlayAgainIfItsCutsceneDidNotEnd());
    }
}

// A game saved while the board's cutscene played (quit, sent to the background) has the
// board done but the blood key not yet freed: the cutscene plays again. Checked a frame
// later, when every record has been read whatever their order.
engine::Routine OuijaTable::PlayAgainIfItsCutsceneDidNotEnd() {
    co_await engine::NextFrame{};
    CutSceneManager* cs = CutSceneManager::Instance();
    engine::GameObject* go = cs ? cs->cutSceneKeyBlood.Get() : nullptr;
    auto* cut = go ? go->GetComponent<BanCauCoCutScene>() : nullptr;
    // A cutscene object that is already active is left alone, so one that CheckTable has just
    // started is not started over.
    if (cut && !cut->isFinishCutScene && !go->activeSelf()) cs->PlayCutSceneOuijaTable();
}

void OuijaTable::Describe(engine::Fields& f) {
    f.Field("isAllCandleLightUp", isAllCandleLightUp);
    f.Field("isAllTableHadItems", isAllTableHadItems);
    f.Field("requireCandleNumber", requireCandleNumber);
    f.Field("numOfCandle", numOfCandle);
    f.Field("requireItemNumber", requireItemNumber);
    f.Field("numOfItem", numOfItem);
    f.Field("lightGroup", lightGroup);
    f.Field("lightCandle", lightCandle);
    f.Field("ouijaClosetTableAnim", ouijaClosetTableAnim);
    f.Field("ouijaAnim", ouijaAnim);
    f.Field("defaultInsensity", defaultInsensity);
    f.Field("isComplete", isComplete);
    // These add to the counts without marking any chair or candle as used.
    f.Operation("CandelUpdate", [this] { CandelUpdate(); });
    f.Operation("UpdateItemOnChair", [this] { UpdateItemOnChair(); });
}

// ---- OuijaChair ----

void OuijaChair::Awake() {
    if (!boxCollider) boxCollider.Reset(GetComponent<engine::BoxCollider>());
    EnsureDisplay();
}

// Tries the display again, since the required object may not have been found yet in Awake. OnLoad
// does the same.
void OuijaChair::Start() {
    if (!ouijaTable) ouijaTable.Reset(NearestTable(transform()->position()));
    EnsureDisplay();
}

void OuijaChair::EnsureDisplay() {
    // An existing display is kept, so repeated calls build nothing twice.
    if (!itemDisplay) BuildDisplay();
    // Only a chair that can show its object takes one.
    if (boxCollider) boxCollider->SetEnabled(static_cast<bool>(itemDisplay));
}

void OuijaChair::BuildDisplay() {
    if (requireItemName.empty()) return;
    ItemBase* item = nullptr;
    // Switched-off items are searched as well. If several share the name, the last one found is
    // copied.
    for (ItemBase* i : engine::FindObjectsOfType<ItemBase>(true))
        if (i->name() == requireItemName) item = i;
    if (!item) return;
    // Stays inactive until the object is set down or a load finds the chair filled.
    engine::GameObject* display = engine::GameObject::CreateInactive("ItemDisplay", gameObject());
    engine::Transform* root = item->transform();
    const engine::Quaternion inv = engine::Quaternion::Inverse(root->rotation());
    float lowest = 1e9f;
    int parts = 0;
    for (engine::MeshRenderer* r : item->GetComponentsInChildren<engine::MeshRenderer>(true)) {
        // A built item stands on a pedestal of its own; the chair shows only the thing.
        if (r->gameObject()->name == "Stand") continue;
        engine::Transform* rt = r->transform();
        engine::GameObject* part = engine::GameObject::Create(r->gameObject()->name, display);
        // Offset and rotation are taken relative to the item's root, so the copy does not depend
        // on how the item lies in the world. The offset keeps world size, which is why the part
        // gets the world scale too.
        const Vector3 local = inv * (rt->position() - root->position());
        const Vector3 scale = rt->lossyScale();
        part->transform()->SetLocalPosition(local);
        part->transform()->SetLocalRotation(inv * rt->rotation());
        part->transform()->SetLocalScale(scale);
        auto* copy = part->AddComponent<engine::MeshRenderer>();
        copy->SetMesh(r->meshName());
        copy->material() = r->drawnMaterial();
        // A cylinder at height 0.1 with scale 0.15 reaches down to -0.05; if that is the lowest
        // part, the display is raised to 0.32 + 0.05 = 0.37.
        lowest = std::min(lowest, local.y - HalfHeight(r, scale.y));
        ++parts;
    }
    // With nothing copied, lowest still holds its start value. itemDisplay stays null, so
    // EnsureDisplay turns the collider off.
    if (parts == 0) {
        engine::GameObject::Destroy(display);
        return;
    }
    // Set on the seat.
    display->transform()->SetLocalPosition({0, kSeatHeight - lowest, 0});
    itemDisplay.Reset(display);
}

engine::GameObject* OuijaChair::Use(engine::GameObject* itemCaring, engine::Transform*, engine::Transform*) {
    if (!ouijaTable) ouijaTable.Reset(NearestTable(transform()->position()));
    // The match is by exact object name. An empty hand, a wrong object or a chair already filled
    // falls through to the help text.
    if (itemCaring && !isActive && itemCaring->name == requireItemName) {
        isActive = true;
        if (ouijaTable) ouijaTable->UpdateItemOnChair();
        // The object is let go first and hidden afterwards, since the chair shows its own display
        // instead.
        if (IDrop* d = itemCaring->GetComponent<IDrop>()) d->Drop(transform());
        itemCaring->SetActive(false);
        if (itemDisplay) itemDisplay->SetActive(true);
        gameObject()->layer = WorldUse::OutOfReachLayer();
        WorldUse::MarkUsed(gameObject());
        WorldUse::MarkUsed(itemCaring);
        return itemCaring;
    }
    WorldUse::ShowHelpText(helpText, kHelpTextTime);
    return itemCaring;
}

// The object's name is part of the key, so chairs that share a name but want different objects
// keep separate records.
std::string OuijaChair::GetKey() { return name() + "_" + requireItemName; }

SaveRecord OuijaChair::OnSave() {
    SaveRecord r;
    r.Set("IsActive", isActive);
    return r;
}

void OuijaChair::OnLoad() {
    // The display has to exist before a filled chair can switch it on below.
    EnsureDisplay();
    auto r = WorldUse::Record(GetKey());
    if (!r) return;
    isActive = r->Get("IsActive", isActive);
    if (isActive) {
        if (itemDisplay) itemDisplay->SetActive(true);
        gameObject()->layer = WorldUse::OutOfReachLayer();
    }
}

void OuijaChair::Describe(engine::Fields& f) {
    f.Field("itemDisplay", itemDisplay);
    f.Field("requireItemName", requireItemName);
    f.Field("boxCollider", boxCollider);
    f.Field("ouijaTable", ouijaTable);
    f.Field("helpText", helpText);
    f.Field("isActive", isActive);
    f.Operation("Use", [this] { Use(InHand(), HoldPoint(), PlayerBody()); });
}

// ---- CandleControl ----

void CandleControl::Awake() {
    // A flame set in the scene comes first, then a child named Fire, and only then a built one.
    if (!Fire) {
        if (engine::GameObject* f = gameObject()->FindChild("Fire")) Fire.Reset(f);
        else BuildFire();
    }
    if (Fire && !isActive) Fire->SetActive(false);
}

void CandleControl::BuildFire() {
    // At the wick of the built candle (its tallest part), else a little above the object.
    float top = 0.3f;
    // For an unscaled candle, a cylinder at height 0.25 with scale 0.25 tops out at 0.5, and the
    // flame sits at 0.53. Parts below 0.3 leave it at 0.33. Measured before the flame is added, so
    // the flame does not raise itself.
    for (engine::MeshRenderer* r : GetComponentsInChildren<engine::MeshRenderer>(true))
        top = std::max(top, transform()->InverseTransformPoint(r->transform()->position()).y +
                                HalfHeight(r, r->transform()->lossyScale().y));
    engine::GameObject* fire = engine::GameObject::CreateInactive("Fire", gameObject());
    fire->transform()->SetLocalPosition({0, top + 0.03f, 0});
    engine::GameObject* flame = engine::GameObject::Create("Flame", fire);
    flame->transform()->SetLocalScale({0.025f, 0.05f, 0.025f});
    auto* mr = flame->AddComponent<engine::MeshRenderer>();
    mr->SetMesh("Sphere");
    engine::Material& m = mr->material();
    m.SetColor(engine::Material::kMainColor, {1.0f, 0.75f, 0.3f, 1});
    // Unlit, so the tip looks bright in a dark room; the point light beside it does the lighting.
    // Both hang under Fire and switch together.
    m.unlit = true;
    auto* light = fire->AddComponent<engine::Light>();
    light->type = engine::LightType::Point;
    light->color = {1.0f, 0.62f, 0.25f, 1};
    light->intensity = 0.8f;
    light->range = 2.5f;
    Fire.Reset(fire);
}

// Shared by Use and OnLoad, so it only changes how the candle looks and its reach; counting stays
// in Use.
void CandleControl::LightUp() {
    if (Fire) Fire->SetActive(true);
    const int lit = WorldUse::OutOfReachLayer();
    gameObject()->layer = lit;
    if (transform()->childCount() > 0) transform()->GetChild(0)->gameObject()->layer = lit;
}

engine::GameObject* CandleControl::Use(engine::GameObject* itemCaring, engine::Transform*, engine::Transform*) {
    // A lit candle is refused here, which keeps it from being counted twice.
    if (!itemCaring || !itemCaring->GetComponent<Lighter>() || isActive) return itemCaring;
    isActive = true;
    LightUp();
    if (ouijaTable) ouijaTable->CandelUpdate();
    WorldUse::MarkUsed(gameObject());
    WorldUse::MarkUsed(itemCaring);
    // The quest is looked up from the lighter in hand, not from the candle.
    WorldUse::CheckQuestComplete(WorldUse::QuestIdOf(itemCaring));
    return itemCaring;
}

// The name alone is the key, so each candle needs a name of its own to keep its own record.
std::string CandleControl::GetKey() { return name(); }

SaveRecord CandleControl::OnSave() {
    SaveRecord r;
    r.Set("IsActive", isActive);
    return r;
}

void CandleControl::OnLoad() {
    auto r = WorldUse::Record(GetKey());
    if (!r) return;
    isActive = r->Get("IsActive", isActive);
    if (isActive) LightUp();
}

void CandleControl::Describe(engine::Fields& f) {
    f.Field("ouijaTable", ouijaTable);
    f.Field("Fire", Fire);
    f.Field("isActive", isActive);
    f.Operation("Use", [this] { Use(InHand(), HoldPoint(), PlayerBody()); });
}

}  // namespace Assets::Scripts

WM_REGISTER_COMPONENT(Assets::Scripts::OuijaTable, "OuijaTable");
WM_REGISTER_COMPONENT(Assets::Scripts::OuijaChair, "OuijaChair");
WM_REGISTER_COMPONENT(Assets::Scripts::CandleControl, "CandleControl");
