#pragma once
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/BoundEvent.h"
#include "game/world/DoorBase.h"
#include "game/world/IUse.h"

namespace engine {
class Collider;
class NavMeshObstacle;
}  // namespace engine

namespace Assets::Scripts {

// A hinged door: locked or not, opened by its key, from its unlock side or by a
// puzzle, held shut by power when electric. The object turns about its own origin
// (the hinge); the leaf below it carries the blocking collider and the obstacle
// the boss's navigation carves around.
class DoorController : public DoorBase, public IUse {
public:
    enum class DoorState { Unlock = 0, Lock = 1 };
    enum class SideUnLock { NoSide = 0, Front = 1, Behind = 2 };

    engine::Ref<engine::Transform> center;
    DoorState doorStatus = DoorState::Unlock;
    SideUnLock sideUnlock = SideUnLock::NoSide;
    bool isElectricDoor = false;
    std::string requireItemName;
    std::string requireHelperString;  // not read
    float timeShowRequireHelperString = 2;
    bool isDoorOpen = false;
    static inline engine::Event<> CheckQuest;  // declared; nothing raises it
    std::string soundName_OpenCloseDoor, soundName_DoorLock;  // not read
    float speedOpen = 2;
    float openAngle = 110;
    float startAngle = 0;
    float targetAngle = 0;
    float targetOpen = 0;
    float speedStoneDoor = 1;
    engine::Ref<engine::GameObject> doorModel;
    engine::Ref<engine::Collider> modelCollider;
    engine::Ref<engine::Transform> knobTarget;  // not read
    engine::BoundEvent OnTracking;
    engine::Ref<engine::NavMeshObstacle> navMeshModel;
    bool isTargetAngleReached = true;
    // Whether the open leaf is an obstacle too. A door hung in a deep doorway rests open along
    // its jamb, inside the opening: carved there (grown by the boss's radius) it would close
    // the way it opened, so such a door is an obstacle only while shut (carved while locked).
    bool carveWhenOpen = true;
    // The sound of shutting, when the door has its own; otherwise the unlock sound plays.
    std::shared_ptr<engine::AudioClip> audioClipClose;

    engine::GameObject* DoorModel() const { return doorModel.Get(); }

    engine::GameObject* Use(engine::GameObject* itemCaring, engine::Transform* holdItemPosition,
                            engine::Transform* charactorPos) override;
    // The key unlock: the key is switched off and the door opens.
    void UnlockDoor(engine::GameObject* key);
    // The puzzle unlock: power off, unlocked, still shut until used.
    void UnlockDoor();
    void DoorShutdownElectric();
    void EnableNavMesh();
    // Closes an open door, locked or not (the slamming scare).
    void CloseDoor();
    // Whether the user stands on the side the locked door opens from without a key.
    bool IsOnUnlockSide(const engine::Transform* user) const;

    std::string GetKey() override;
    SaveRecord OnSave() override;
    void OnLoad() override;

    void Awake() override;
    void Update() override;
    void Describe(engine::Fields& f) override;

protected:
    // Which side of the door front a position is on: > 0 in front.
    float SideOf(const engine::Vector3& worldPos) const;
    void OpenDoor(const engine::Transform* awayFrom);
    // The leaf's target for a door opening away from that position.
    float OpenAngleAwayFrom(const engine::Vector3& worldPos) const;
    void CheckMeshForBoss();
    // One frame of movement; the stone door slides instead.
    virtual void Step(float dt);
    // Puts the leaf where it rests now that it is open or shut, without moving it there.
    virtual void SnapToRest();
    float CurrentYaw() const;
    void SetYaw(float yaw);

private:
    // Without a centre marker the door's closed pose is its front.
    engine::Vector3 closedPosition_;
    engine::Quaternion closedRotation_;
};

}  // namespace Assets::Scripts
