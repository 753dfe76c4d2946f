#include "game/world/DoorController.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <initializer_list>
#include <stdexcept>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/physics/Collider.h"
#include "game/audio/AssignAudio.h"
#include "game/player/PlayerController.h"
#include "game/world/WorldUse.h"

namespace Assets::Scripts {

using engine::Vector3;

namespace {
constexpr float kUnlockTextTime = 3;
constexpr float kCarveDelay = 0.5f;

int EnumValue(const engine::Value& v, std::initializer_list<const char*> names) {
    const int count = static_cast<int>(names.size());
    if (v.IsNumber()) {
        const int i = static_cast<int>(v.AsInt());
        if (i >= 0 && i < count) return i;
        throw std::runtime_error("value " + std::to_string(i) + " is out of range");
    }
    std::string all;
    int i = 0;
    for (const char* n : names) {
        if (v.IsString() && v.AsString() == n) return i;
        all += (i++ ? ", " : "") + std::string(n);
    }
    throw std::runtime_error("expected a number or one of " + all);
}
}  // namespace

void DoorController::Awake() {
    isDoorOpen = false;
    startAngle = targetAngle = CurrentYaw();
    closedPosition_ = transform()->position();
    closedRotation_ = transform()->rotation();
    // A door built without references: the leaf is the first child and carries the collider.
    if (!doorModel && transform()->childCount() > 0) doorModel.Reset(transform()->GetChild(0)->gameObject());
    if (!modelCollider && doorModel) modelCollider.Reset(doorModel->GetComponent<engine::Collider>());
    navMeshModel.Reset(doorModel ? doorModel->GetComponent<engine::NavMeshObstacle>() : nullptr);
    // No obstacle authored: the door's own collider, thickened enough to cut the mesh, is one.
    if (!navMeshModel)
        if (auto* box = GetComponent<engine::BoxCollider>()) {
            auto* ob = gameObject()->AddComponent<engine::NavMeshObstacle>();
            ob->center = box->center;
            ob->size = box->size;
            float& thin = box->size.x < box->size.z ? ob->size.x : ob->size.z;
            thin = std::max(thin, 0.4f);
            navMeshModel.Reset(ob);
        }
    CheckMeshForBoss();
}

float DoorController::CurrentYaw() const { return transform()->localEulerAngles().y; }

void DoorController::SetYaw(float yaw) {
    Vector3 e = transform()->localEulerAngles();
    transform()->SetLocalEulerAngles({e.x, yaw, e.z});
}

// The user's position in the frame of the centre marker: its local z is how far in
// front of the door they stand, whichever way the door faces in the house.
float DoorController::SideOf(const Vector3& worldPos) const {
    if (center) return center->InverseTransformPoint(worldPos).z;
    return (engine::Quaternion::Inverse(closedRotation_) * (worldPos - closedPosition_)).z;
}

bool DoorController::IsOnUnlockSide(const engine::Transform* user) const {
    if (!user) return false;
    switch (sideUnlock) {
        case SideUnLock::Front:
            return SideOf(user->position()) > 0;
        case SideUnLock::Behind:
            return SideOf(user->position()) < 0;
        default:
            return false;
    }
}

engine::GameObject* DoorController::Use(engine::GameObject* itemCaring, engine::Transform*,
                                        engine::Transform* charactorPos) {
    if (doorStatus == DoorState::Lock) {
        // Power first: a powered door opens from no side, or the side would beat the magnet.
        if (isElectricDoor) {
            if (WorldUse::IsPlayer(charactorPos))
                WorldUse::ShowHelpText("InteractiveStoneDoor", timeShowRequireHelperString);
            PlaySoundLock();
            return itemCaring;
        }
        if (IsOnUnlockSide(charactorPos)) {
            isUsed = true;
            UnlockDoor();
            OpenDoor(charactorPos);
            return itemCaring;
        }
        if (itemCaring && !requireItemName.empty() && itemCaring->name == requireItemName) {
            isUsed = true;
            WorldUse::MarkUsed(itemCaring);
            WorldUse::CheckQuestComplete(WorldUse::QuestIdOf(itemCaring));
            if (PlayerController* player = PlayerController::Instance())
                if (player->itemCaring.Get() == itemCaring) player->DropItem();
            UnlockDoor(itemCaring);
            return itemCaring;
        }
        PlaySoundLock();
        if (WorldUse::IsPlayer(charactorPos))
            WorldUse::ShowHelpText("InteractiveLockDoor", timeShowRequireHelperString);
        return itemCaring;
    }
    if (isDoorOpen)
        CloseDoor();
    else
        OpenDoor(charactorPos);
    return itemCaring;
}

void DoorController::UnlockDoor(engine::GameObject* key) {
    WorldUse::ShowHelpText("DoorUnlocked", kUnlockTextTime);
    doorStatus = DoorState::Unlock;
    if (key) key->SetActive(false);
    isCompleteQuest = true;
    OpenDoor(transform());
    OnTracking.Invoke({});
}

void DoorController::UnlockDoor() {
    WorldUse::ShowHelpText("DoorUnlocked", kUnlockTextTime);
    isElectricDoor = false;
    doorStatus = DoorState::Unlock;
    isCompleteQuest = true;
    CheckMeshForBoss();
}

void DoorController::DoorShutdownElectric() {
    isCompleteQuest = true;
    isElectricDoor = false;
}

void DoorController::EnableNavMesh() {
    if (navMeshModel) navMeshModel->carving = true;
}

float DoorController::OpenAngleAwayFrom(const Vector3& worldPos) const {
    // A position on the door plane itself (the door's own) counts as behind it.
    return SideOf(worldPos) > 1e-4f ? startAngle - openAngle : startAngle + openAngle;
}

// With no user (a puzzle or a cutscene) the door opens as seen from itself.
void DoorController::OpenDoor(const engine::Transform* awayFrom) {
    if (isDoorOpen) return;
    isTargetAngleReached = false;
    if (modelCollider) modelCollider->SetEnabled(false);
    isDoorOpen = true;
    targetAngle = OpenAngleAwayFrom((awayFrom ? awayFrom : transform())->position());
    PlaySoundUnlock();
    CheckMeshForBoss();
}

void DoorController::CloseDoor() {
    if (!isDoorOpen) return;
    isTargetAngleReached = false;
    if (modelCollider) modelCollider->SetEnabled(true);
    isDoorOpen = false;
    targetAngle = startAngle;
    if (audioClipClose && audioSource && assignAudio) {
        audioSource->clip = audioClipClose;
        WorldUse::Play(assignAudio.Get());
    } else {
        PlaySoundUnlock();
    }
    CheckMeshForBoss();
}

// An open leaf and a locked door are obstacles; a closed unlocked door is not, since
// the boss walks up to it and opens it.
void DoorController::CheckMeshForBoss() {
    // Such a leaf at rest along its jamb is in nobody's way: not a wall for the agents either.
    if (!carveWhenOpen && navMeshModel) navMeshModel->SetEnabled(!isDoorOpen);
    if ((isDoorOpen && carveWhenOpen) || doorStatus == DoorState::Lock) {
        if (!IsInvoking("EnableNavMesh")) Invoke("EnableNavMesh", kCarveDelay);
    } else {
        CancelInvoke("EnableNavMesh");
        if (navMeshModel) navMeshModel->carving = false;
    }
}

void DoorController::Update() {
    if (!isTargetAngleReached) Step(engine::Time::deltaTime);
}

void DoorController::Step(float dt) {
    if (targetAngle < 0) targetAngle += 360;
    const float yaw = CurrentYaw();
    if (std::abs(engine::Mathf::DeltaAngle(yaw, targetAngle)) <= 0.01f) {
        isTargetAngleReached = true;
        return;
    }
    SetYaw(engine::Mathf::LerpAngle(yaw, targetAngle, dt * speedOpen));
}

void DoorController::SnapToRest() {
    if (targetAngle < 0) targetAngle += 360;
    SetYaw(targetAngle);
    isTargetAngleReached = true;
}

std::string DoorController::GetKey() { return GetName() + std::to_string(GetIDDoor()); }

SaveRecord DoorController::OnSave() {
    SaveRecord r;
    r.Set("doorStatus", static_cast<int>(doorStatus));
    r.Set("isDoorOpen", isDoorOpen);
    r.Set("questID", questID);
    r.Set("isShowHintActive", isShowHintActive);
    r.Set("isHadShowAd", isHadShowAd);
    r.Set("isCompleteQuest", isCompleteQuest);
    r.Set("TimeActive", TimeActive);
    r.Set("isUsed", isUsed);
    // Which way the leaf stands, so a continue puts it back on the side it was opened to.
    r.Set("doorAngle", targetAngle);
    return r;
}

void DoorController::OnLoad() {
    auto r = WorldUse::Record(GetKey());
    if (!r) return;
    const bool open = r->Get("isDoorOpen", isDoorOpen);
    // Leaves go straight to their saved pose: a continue does not replay the swing.
    if (open) {
        isDoorOpen = true;
        targetAngle =
            r->Has("doorAngle") ? r->Get<float>("doorAngle") : OpenAngleAwayFrom(transform()->position());
        if (modelCollider) modelCollider->SetEnabled(false);
    } else {
        isDoorOpen = false;
        targetAngle = startAngle;
        if (modelCollider) modelCollider->SetEnabled(true);
    }
    doorStatus = static_cast<DoorState>(r->Get("doorStatus", static_cast<int>(doorStatus)) == 1 ? 1 : 0);
    questID = r->Get("questID", questID);
    isShowHintActive = r->Get("isShowHintActive", isShowHintActive);
    isHadShowAd = r->Get("isHadShowAd", isHadShowAd);
    isCompleteQuest = r->Get("isCompleteQuest", isCompleteQuest);
    TimeActive = r->Get("TimeActive", TimeActive);
    isUsed = r->Get("isUsed", isUsed);
    // The power is not saved, but a door's quest completes only once it is cut or the
    // door is open: without this a continue would power the door again for good.
    if (isCompleteQuest) isElectricDoor = false;
    SnapToRest();
    CheckMeshForBoss();
}

void DoorController::Describe(engine::Fields& f) {
    DoorBase::Describe(f);
    f.Field("center", center);
    // Numbers as the save file has them, or the names the level design writes ("Lock", "Behind").
    f.Property(
        "doorStatus", [this] { return engine::Value(static_cast<int>(doorStatus)); },
        [this](const engine::Value& v) { doorStatus = static_cast<DoorState>(EnumValue(v, {"Unlock", "Lock"})); });
    f.Property(
        "sideUnlock", [this] { return engine::Value(static_cast<int>(sideUnlock)); },
        [this](const engine::Value& v) {
            sideUnlock = static_cast<SideUnLock>(EnumValue(v, {"NoSide", "Front", "Behind"}));
        });
    f.Field("isElectricDoor", isElectricDoor);
    f.Field("requireItemName", requireItemName);
    f.Field("requireHelperString", requireHelperString);
    f.Field("timeShowRequireHelperString", timeShowRequireHelperString);
    f.Field("isDoorOpen", isDoorOpen);
    f.Field("soundName_OpenCloseDoor", soundName_OpenCloseDoor);
    f.Field("soundName_DoorLock", soundName_DoorLock);
    f.Field("speedOpen", speedOpen);
    f.Field("openAngle", openAngle);
    f.Field("carveWhenOpen", carveWhenOpen);
    f.Field("startAngle", startAngle);
    f.Field("targetAngle", targetAngle);
    f.Field("targetOpen", targetOpen);
    f.Field("speedStoneDoor", speedStoneDoor);
    f.Field("doorModel", doorModel);
    f.Field("modelCollider", modelCollider);
    f.Field("knobTarget", knobTarget);
    f.Field("OnTracking", OnTracking);
    f.Field("isTargetAngleReached", isTargetAngleReached);
    f.Field("audioClipClose", audioClipClose);
    f.Operation("Use", [this] { Use(nullptr, nullptr, nullptr); });
    // The console's way to act as someone standing somewhere: `call D#DoorController.UseFrom PLAYER`.
    f.Operation("UseFrom",
                [this](engine::Ref<engine::Transform> user) { Use(nullptr, nullptr, user.Get()); });
    f.Operation("UnlockDoor", [this] { UnlockDoor(); });
    f.Operation("DoorShutdownElectric", [this] { DoorShutdownElectric(); });
    f.Operation("EnableNavMesh", [this] { EnableNavMesh(); });
    f.Operation("CloseDoor", [this] { CloseDoor(); });
    f.Operation("GetKey", [this] { return GetKey(); });
}

}  // namespace Assets::Scripts

WM_REGISTER_COMPONENT(Assets::Scripts::DoorController, "DoorController");
