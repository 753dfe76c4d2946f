#pragma once
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "game/core/BulletTypeEnum.h"
#include "game/core/PlayerData.h"
#include "game/core/SingletonSingle.h"
#include "game/saveload/ISaveable.h"

namespace engine {
class CharacterController;
class Outline;
class GameObject;
class Rigidbody;
class Transform;
}  // namespace engine

namespace Assets::Scripts {

// The first-person player: look, walk, gravity, postures, ladders, teleports and
// the camera turn toward an attacker.
class PlayerController : public SingletonSingle<PlayerController>, public ISaveable {
public:
    enum class CharacterState { Stand = 0, Crouch = 1, Prone = 2 };
    enum class MovementState { Normal = 0, Ladder = 1 };

    CharacterState characterState = CharacterState::Stand;
    MovementState movermentState = MovementState::Normal;
    std::shared_ptr<PlayerData> playerData;
    float movermentSpeed = 0.0f;
    float runSpeed = 5.0f;
    float crouchSpeed = 2.0f;
    float baseGravity = 5.0f;
    float climbSpeed = 4.0f;
    float autoMoveSpeed = 5.0f;
    float normalHeight = 2.0f;
    float camNormalHeight = 0.9f;
    engine::Vector3 normalCenter{0, 0, 0};
    float crouchHeight = 1.4f;
    float camCrouchHeight = 0.2f;
    engine::Vector3 crouchCenter{0, -0.3f, 0};
    float stateChangeSpeed = 3.0f;
    float minRotateCamera = -80.0f;
    float maxRotateCamera = 80.0f;
    float smoothTimeRot = 5.0f;
    engine::Ref<engine::Transform> cameraMain;
    float turningSpeed = 10.0f;
    float fallingSpeed = 1.0f;
    engine::Ref<engine::GameObject> slapPostProcessingVolume;
    engine::Vector3 moveDirection;
    bool isCrouch = false;
    engine::Quaternion cameraTargetRot;
    engine::Quaternion characterTargetRot;
    bool playerDied = false;
    float sensitivity = 0.5f;
    bool invertLook = false;  // stored setting "InvertLook": dragging up looks down
    float yRot = 0.0f;
    float yRotInHide = 0.0f;
    float xRot = 0.0f;
    bool isTurningTowardAttacker = false;
    engine::Vector3 lookAtPosition;
    bool isHiding = false;  // set by the hiding half
    engine::Vector3 oldHidePos;  // where the player stood before hiding
    // A marker below the body that stays where the player stood while hiding (the zombies' target).
    engine::Ref<engine::Transform> targetPlayer;

    // ---- hiding, death and revival ----
    void HideInBed();
    void GetOutBed();
    void RevivePlayer();

    // ---- interaction ----
    engine::Ref<engine::Transform> holdItemPoint;
    float interactRange = 2.5f;
    float interactBossToAttackRange = 30.0f;
    int layerMask = -1;
    int bosssLayerMask = -1;
    engine::Ref<engine::Transform> dropItemPoint;
    engine::Ref<engine::GameObject> interactingObject;  // kept when the ray misses
    struct RayHit {
        bool any = false;
        engine::Vector3 point;
        engine::Vector3 normal;
        engine::Ref<engine::GameObject> object;
    };
    RayHit hit, hitBoss;
    engine::Ref<engine::GameObject> itemCaring;
    int maxNumberItemCanGrab = 1;
    bool isOpenSlotInventoryAds = false;
    bool isOpenSlotInventoryBlock = false;
    bool isRaycastToBoss = false;
    std::map<BulletTypeEnum, int> bulletInventory{
        {BulletTypeEnum::Default, 0}, {BulletTypeEnum::Normal, 0}, {BulletTypeEnum::Special, 0}};
    // Carried items by name key, in the order they were added; the one in hand included.
    std::vector<std::pair<std::string, engine::Ref<engine::GameObject>>> listItemCaring;

    engine::Transform* HoldItemPoint() const { return holdItemPoint.Get(); }
    engine::Transform* DropItemPoint() const { return dropItemPoint.Get(); }
    engine::GameObject* ItemCaring() const { return itemCaring.Get(); }
    int MaxNumberItemCanGrab() const { return maxNumberItemCanGrab; }
    bool IsOpenSlotInventoryAds() const { return isOpenSlotInventoryAds; }
    bool IsOpenSlotInventoryBlock() const { return isOpenSlotInventoryBlock; }

    void UpdateRaycast();
    void RaycastItem();
    void PickUpItem();
    void UseItem();
    void DropItem();
    void AddItemCaring(const std::string& itemName, engine::GameObject* item);
    void RemoveItemCaring(const std::string& itemName);
    void DisableItemActive();
    void ActiveLastItem();
    void SetAcitveItemCaring(const std::string& itemName);
    void RefreshSlotInventoryCount();
    void CheckWeapon();
    void UpdateBulletCount(BulletTypeEnum bulletType, int count);
    int GetBulletCount(BulletTypeEnum bulletType) const;
    void Attack();
    bool RaycastBossToAttack();
    void CheckQuest();
    engine::GameObject* FindCarried(const std::string& itemName) const;
    void RestoreCarried(const std::vector<std::string>& carried, const std::string& inHand);

    std::string GetKey() override { return "Player"; }
    SaveRecord OnSave() override;
    void OnLoad() override;

    bool IsCrouch() const { return isCrouch; }
    CharacterState CharacterStates() const { return characterState; }
    bool IsDead() const { return playerDied; }
    bool IsHiding() const { return isHiding; }

    void UpdateMovePlayer();
    void SetPlayerCrouchState();
    void SetPlayerStandState();
    // stair: the ladder object told on arrival (may be null).
    void UseLadder(const engine::Vector3& destination, engine::Component* stair);
    void ExitLadder(const engine::Vector3& position);
    void ExitLadder();
    engine::Coroutine MovePlayer(const engine::Vector3& position, float speed, engine::Component* stair);
    void TelePort(const engine::Vector3& position);
    void RolateTask(const engine::Quaternion& rotation);
    void SetSensitivity(float value);
    void ReadLookSettings();
    // Turns the camera toward the boss (its head bone when it has one).
    void TurnToAttacker();
    // The same toward a given point.
    void TurnToAttacker(const engine::Vector3& point);
    bool RotateTowardDirection();
    void HandleAttackCase();

    engine::CharacterController* characterController() const { return characterController_.Get(); }

    void Awake() override;
    void Update() override;
    void Describe(engine::Fields& f) override;

private:
    void AwakeInteraction();
    void DescribeInteraction(engine::Fields& f);
    // Keeps the drop point on the player's side of walls and on top of floors and steps.
    void PlaceDropPoint();
    void Highlight(engine::GameObject* looked);
    engine::Ref<engine::Outline> highlighted_;
    engine::Ref<engine::GameObject> namedObject_;
    engine::Vector3 dropLocal_;
    bool dropLocalKnown_ = false;

    engine::Routine MovePlayerRoutine(engine::Vector3 position, float speed, engine::Ref<engine::Component> stair);
    bool BeginTurn(const engine::Vector3& point);

    engine::Ref<engine::CharacterController> characterController_;
    engine::Ref<engine::Rigidbody> rigidbody_;
    engine::Coroutine autoMove_{};
    engine::Vector3 ladderColumn_;  // where the ladder in use stands (its centre point)
    bool hasLadderColumn_ = false;
    std::string playerDataName_;
    engine::Vector3 lastFinitePosition_;
};

}  // namespace Assets::Scripts
