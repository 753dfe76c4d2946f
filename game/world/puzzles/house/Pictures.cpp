#include "game/world/puzzles/house/Pictures.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lookup.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameConstant.h"
#include "game/player/PlayerController.h"
#include "game/services/MyFireBaseTracking.h"
#include "game/world/ItemKinds.h"
#include "game/world/WorldUse.h"

namespace Assets::Scripts {

namespace {
void UseWithHand(IUse* target) {
    PlayerController* p = PlayerController::Instance();
    target->Use(p ? p->itemCaring.Get() : nullptr, p ? p->holdItemPoint.Get() : nullptr, p ? p->transform() : nullptr);
}
}  // namespace

// ---- PictureGroup ----

void PictureGroup::Awake() {
    screwsAtStart_ = numberScrew;
    // The glass waits inside the frame until the last screw is out.
    if (glassForSpawn && numberScrew > 0) glassForSpawn->SetActive(false);
}

// Screws tell their picture when created, so a save does not search the scene; one
// created switched off is found by the search.
std::vector<Screw*> PictureGroup::Screws() const {
    std::vector<Screw*> out;
    for (const auto& s : screws_)
        if (s) out.push_back(s.Get());
    if (static_cast<int>(out.size()) >= screwsAtStart_) return out;
    out.clear();
    for (Screw* s : engine::FindObjectsOfType<Screw>(true))
        if (s->mPicture.Get() == this) out.push_back(s);
    return out;
}

// Counting stops at 0: a screw used after the last (a stale one) releases nothing again.
void PictureGroup::RemoveScrew(engine::GameObject* item) {
    if (numberScrew <= 0) return;
    numberScrew -= 1;
    if (numberScrew > 0) return;
    WorldUse::MarkUsed(gameObject());
    WorldUse::MarkUsed(item);
    if (!glassForSpawn) return;
    // The glass drops out; one without a body of its own (a built scene's) just appears where it lies.
    glassForSpawn->SetActive(true);
    if (auto* rb = glassForSpawn->GetComponent<engine::Rigidbody>()) rb->isKinematic = false;
}

engine::GameObject* PictureGroup::Use(engine::GameObject* itemCaring, engine::Transform*, engine::Transform*) {
    return itemCaring;
}

std::string PictureGroup::GetKey() { return name(); }

// Which screws are out is saved with the count, so a continue puts back only those
// still in: the count and the screws stay in step.
SaveRecord PictureGroup::OnSave() {
    SaveRecord r;
    r.Set("numberScrew", numberScrew);
    std::vector<std::string> out;
    for (Screw* s : Screws())
        if (s->IsOut()) out.push_back(s->name());
    r.Set("screwsOut", out);
    return r;
}

void PictureGroup::OnLoad() {
    auto r = WorldUse::Record(GetKey());
    if (!r) return;
    numberScrew = std::max(0, r->Get("numberScrew", numberScrew));
    std::vector<Screw*> screws = Screws();
    if (r->Has("screwsOut")) {
        const auto out = r->Get<std::vector<std::string>>("screwsOut");
        for (Screw* s : screws)
            if (std::find(out.begin(), out.end(), s->name()) != out.end()) s->SetOut();
    } else {
        // A record from before the screws were saved: as many out as the count went down.
        const int gone = std::clamp(screwsAtStart_ - numberScrew, 0, static_cast<int>(screws.size()));
        for (int i = 0; i < gone; ++i) screws[i]->SetOut();
    }
}

void PictureGroup::Describe(engine::Fields& f) {
    f.Field("numberScrew", numberScrew);
    f.Field("glassForSpawn", glassForSpawn);
    f.Operation("Use", [this] { UseWithHand(this); });
}

// ---- Screw ----

void Screw::Awake() {
    if (!mBoxCollider) mBoxCollider.Reset(GetComponent<engine::BoxCollider>());
    if (!mRigid) mRigid.Reset(GetComponent<engine::Rigidbody>());
    if (mPicture) mPicture->screws_.emplace_back(this);
}

engine::GameObject* Screw::Use(engine::GameObject* itemCaring, engine::Transform*, engine::Transform*) {
    if (isOut_ || !itemCaring || !itemCaring->GetComponent<ScrewDriverItem>()) return itemCaring;
    isOut_ = true;
    if (mPicture) mPicture->RemoveScrew(itemCaring);
    if (mBoxCollider) mBoxCollider->SetEnabled(false);
    MyFireBaseTracking::TrackEvent(GameConstant::PictureOpen);
    StartCoroutine(TurnOut());
    return itemCaring;
}

// A few turns backing out along its axis, then it drops; gone 2 s after the use.
engine::Routine Screw::TurnOut() {
    engine::Transform* t = transform();
    const engine::Vector3 axis = t->forward();
    float turned = 0;
    while (turned < kTurnOutTime) {
        const float dt = std::min(engine::Time::deltaTime, kTurnOutTime - turned);
        turned += dt;
        t->SetPosition(t->position() + axis * (0.04f * dt / kTurnOutTime));
        t->SetRotation(engine::Quaternion::AngleAxis(-900.0f * dt / kTurnOutTime, axis) * t->rotation());
        co_await engine::NextFrame{};
    }
    if (mRigid) mRigid->isKinematic = false;
    co_await engine::WaitForSeconds(kHideAfter - kTurnOutTime);
    gameObject()->SetActive(false);
}

void Screw::SetOut() {
    isOut_ = true;
    if (mBoxCollider) mBoxCollider->SetEnabled(false);
    gameObject()->SetActive(false);
}

void Screw::Describe(engine::Fields& f) {
    f.Field("mPicture", mPicture);
    f.Field("mBoxCollider", mBoxCollider);
    f.Field("mRigid", mRigid);
    f.Operation("Use", [this] { UseWithHand(this); });
}

// ---- the loose picture ----

namespace House {

void PictureControl::Awake() {
    if (!pictureRigid) pictureRigid.Reset(GetComponent<engine::Rigidbody>());
    // What hides behind it shows only once it has fallen.
    if (itemSpawn && !isDropped) itemSpawn->SetActive(false);
}

engine::GameObject* PictureControl::Use(engine::GameObject* itemCaring, engine::Transform*, engine::Transform*) {
    if (isDropped || !itemCaring || !itemCaring->GetComponent<ScrewDriverItem>()) return itemCaring;
    MyFireBaseTracking::TrackEvent(GameConstant::PictureOpen);
    if (pictureRigid) {
        pictureRigid->useGravity = true;
        pictureRigid->isKinematic = false;
    }
    isDropped = true;
    Invoke("DropPicture", kDropDelay);
    WorldUse::MarkUsed(gameObject());
    WorldUse::MarkUsed(itemCaring);
    return itemCaring;
}

void PictureControl::DropPicture() {
    if (itemSpawn) itemSpawn->SetActive(true);
    StartCoroutine(HidePicture());
}

engine::Routine PictureControl::HidePicture() {
    float left = kHideTime;
    while (left > 0) {
        left -= engine::Time::deltaTime;
        co_await engine::NextFrame{};
    }
    gameObject()->SetActive(false);
}

std::string PictureControl::GetKey() { return name(); }

SaveRecord PictureControl::OnSave() {
    SaveRecord r;
    r.Set("isDropped", isDropped);
    return r;
}

void PictureControl::OnLoad() {
    auto r = WorldUse::Record(GetKey());
    if (!r) return;
    isDropped = r->Get("isDropped", isDropped);
    if (isDropped) StartCoroutine(HidePicture());
}

void PictureControl::Describe(engine::Fields& f) {
    f.Field("pictureRigid", pictureRigid);
    f.Field("isDropped", isDropped);
    f.Field("itemSpawn", itemSpawn);
    f.Field("spawnPosition", spawnPosition);
    f.Operation("DropPicture", [this] { DropPicture(); });
    f.Operation("Use", [this] { UseWithHand(this); });
}

}  // namespace House
}  // namespace Assets::Scripts

WM_REGISTER_COMPONENT(Assets::Scripts::PictureGroup, "PictureGroup");
WM_REGISTER_COMPONENT(Assets::Scripts::Screw, "Screw");
WM_REGISTER_COMPONENT(Assets::Scripts::House::PictureControl, "PictureControlLoose");
