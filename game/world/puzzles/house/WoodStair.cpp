/*
 * A two-part stair that must be completed with a missing piece before it can be climbed. Awake
 * finds the climbing points, from the scene or from a nearby ladder. The first successful Use
 * consumes the piece and shows the second part; later ones send the player to the nearer centre
 * point through UseLadder. While isInUse is set, Update watches the two finish points, lets the
 * player off at the one reached and makes the stair usable again.
 */
#include "game/world/puzzles/house/WoodStair.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/core/SceneLookup.h"
#include "game/player/PlayerController.h"
#include "game/saveload/SaveLoadGameHandle.h"

namespace Assets::Scripts {

namespace {
constexpr float kLadderReach = 1.0f;  // how far (across the floor) a built ladder may stand from its stair
}

// A stair built from the level design has no points of its own: it takes those of the
// ladder the scene builds where it stands.
void WoodStair::Awake() {
    // A collider set in the scene is kept. The ladder search below is skipped only when all four
    // points are already there.
    if (!mCollider) mCollider.Reset(GetComponent<engine::Collider>());
    if (centerUpPosition && centerDownPosition && finishPositionUp && finishPositionDown) return;
    const engine::Vector3 at = transform()->position();
    engine::GameObject* best = nullptr;
    // Starting at the reach makes it the upper limit: a ladder 1.0 or more away across the floor
    // is never taken, and nearer ones replace each other.
    float bestD = kLadderReach;
    for (engine::GameObject* l : engine::GameObject::FindGameObjectsWithTag("Ladder")) {
        const engine::Vector3 p = l->transform()->position();
        const float d = engine::Vector3::Distance({p.x, 0, p.z}, {at.x, 0, at.z});
        // Its foot on this floor: the ladder's volume reaches down to where the stair stands.
        const auto* box = l->GetComponent<engine::BoxCollider>();
        // A ladder at height 1.5 with a box 3 tall has its foot at 0 and fits a stair at 0.2; one
        // at 4.5 has its foot at 3 and is left out as another floor's. Without a box the position
        // itself counts as the foot.
        const float foot = box ? p.y - box->size.y * 0.5f : p.y;
        if (d < bestD && std::abs(foot - at.y) < 0.5f) best = l, bestD = d;
    }
    if (!best) return;
    // Fills only points that are still empty, so those set in the scene win. A child that is not
    // found leaves its point null, and Use or Update then stops early.
    auto take = [&](engine::Ref<engine::Transform>& ref, const char* child) {
        if (!ref)
            if (engine::GameObject* c = best->FindChild(child)) ref.Reset(c->transform());
    };
    take(centerUpPosition, "CenterUp");
    take(centerDownPosition, "CenterDown");
    take(finishPositionUp, "FinishUp");
    take(finishPositionDown, "FinishDown");
}

void WoodStair::Start() { ShowStair(); }

engine::GameObject* WoodStair::Use(engine::GameObject* itemCaring, engine::Transform*, engine::Transform*) {
    PlayerController* player = PlayerController::Instance();
    if (!player) return itemCaring;
    if (!isComplete) {
        // The missing part in hand completes it.
        if (itemCaring && itemCaring->GetComponentByTypeName("StairItem")) {
            isComplete = true;
            // Dropped from the player's hand before it is hidden, by calling the operation by
            // name. Completing ends this use; climbing takes another one.
            SceneLookup::Call(SceneLookup::WithOperation(player->gameObject(), "DropItem"), "DropItem");
            itemCaring->SetActive(false);
            ShowStair();
        }
        return itemCaring;
    }
    if (!centerUpPosition || !centerDownPosition) return itemCaring;
    // Switched off only after the checks above, so a use that cannot climb leaves the stair
    // usable. Update switches it on again at the exit.
    if (mCollider) mCollider->SetEnabled(false);
    const engine::Vector3 at = player->transform()->position();
    distanceToCenterUp = engine::Vector3::Distance(at, centerUpPosition->position());
    distanceToCenterDown = engine::Vector3::Distance(at, centerDownPosition->position());
    // A player 0.6 from the lower centre and 2.4 from the upper starts at the lower; equal
    // distances also give the lower.
    const engine::Vector3 target =
        distanceToCenterUp < distanceToCenterDown ? centerUpPosition->position() : centerDownPosition->position();
    player->UseLadder(target, this);
    return itemCaring;
}

void WoodStair::Update() {
    if (!isInUse) return;
    PlayerController* player = PlayerController::Instance();
    if (!player || !finishPositionDown || !finishPositionUp) return;
    const engine::Vector3 at = player->transform()->position();
    distanceToFinishDown = engine::Vector3::Distance(at, finishPositionDown->position());
    distanceToFinishUp = engine::Vector3::Distance(at, finishPositionUp->position());
    // The lower point wins when both are in range.
    engine::Transform* leave = nullptr;
    if (distanceToFinishDown < finishPointRange) leave = finishPositionDown.Get();
    else if (distanceToFinishUp < finishPointRange) leave = finishPositionUp.Get();
    // Between the two ends nothing happens, and the distances are measured again next frame.
    if (!leave) return;
    player->ExitLadder(leave->position());
    // Cleared with the exit, so the player is let off once and not again on the next frame.
    isInUse = false;
    if (mCollider) mCollider->SetEnabled(true);
}

// Depends on isComplete alone, so it can be called at any time; Start, Use and OnLoad call it to
// bring the parts in line.
void WoodStair::ShowStair() {
    if (part1) part1->SetActive(true);
    if (part2) part2->SetActive(isComplete);
}

SaveRecord WoodStair::OnSave() {
    SaveRecord r;
    r.Set("isInUse", isInUse);
    r.Set("isComplete", isComplete);
    return r;
}

// Without a handle or a record the scene's values stay. The parts are shown again at the end
// because isComplete may have changed.
void WoodStair::OnLoad() {
    SaveLoadGameHandle* handle = SaveLoadGameHandle::Instance();
    if (!handle) return;
    auto r = handle->LoadGameDataByKey(GetKey());
    if (!r) return;
    isInUse = r->Get("isInUse", isInUse);
    isComplete = r->Get("isComplete", isComplete);
    ShowStair();
}

// The object's name is the save key, so two stairs with the same name would share one record.
std::string WoodStair::GetKey() { return gameObject()->name; }

void WoodStair::Describe(engine::Fields& f) {
    f.Field("part1", part1);
    f.Field("part2", part2);
    f.Field("finishPositionUp", finishPositionUp);
    f.Field("finishPositionDown", finishPositionDown);
    f.Field("centerUpPosition", centerUpPosition);
    f.Field("centerDownPosition", centerDownPosition);
    f.Field("mCollider", mCollider);
    f.Field("finishPointRange", finishPointRange);
    f.Field("distanceToCenterUp", distanceToCenterUp);
    f.Field("distanceToCenterDown", distanceToCenterDown);
    f.Field("distanceToFinishDown", distanceToFinishDown);
    f.Field("distanceToFinishUp", distanceToFinishUp);
    f.Field("isInUse", isInUse);
    f.Field("isComplete", isComplete);
    // Use ignores its last two arguments, so null is enough for them here.
    f.Operation("Use", [this] { Use(PlayerController::Instance() ? PlayerController::Instance()->itemCaring.Get() : nullptr, nullptr, nullptr); });
    f.Operation("SetInUse", [this] { SetInUse(); });
}

}  // namespace Assets::Scripts

WM_REGISTER_COMPONENT(Assets::Scripts::WoodStair, "WoodStair");
