/*
 * Runs the first-person player frame by frame. Update first repairs a non-finite pose, then runs
 * either the camera's turn toward an attacker or normal movement followed by the look ray. Look
 * input collects in yRot and xRot, and the body and camera ease toward those angles, so code that
 * turns the player directly has to bring the angles along. Automatic moves and teleports write the
 * position themselves with the CharacterController switched off, and movement reads that
 * switched-off state as a sign to leave the body alone. Starting an attacker turn also marks the
 * player dead, which blocks further turns until a revival.
 */
#include "game/player/PlayerController.h"

#include <cmath>
#include <exception>
#include <functional>

#include "engine/assets/Resources.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/core/PlayerPrefsKey.h"
#include "game/core/SceneLookup.h"
#include "game/ui/StoredSettingSlider.h"
#include "game/ui/StoredSettingToggle.h"
#include "engine/render/Camera.h"
#include "engine/ui/TouchField.h"
#include "game/core/Prefs.h"
#include "game/enemies/EnemyBase.h"
#include "game/ui/UIManager.h"

namespace Assets::Scripts {

using engine::Quaternion;
using engine::Vector3;

namespace {
// The automatic move covers a fraction of the remaining distance each frame, so it gets close
// without landing exactly; this distance counts as arrival.
constexpr float kAutoMoveArrive = 0.05f;
constexpr float kLadderDeadZone = 0.1f;
constexpr float kFallBeginsWithinDegrees = 1.0f;
// The turn ends this far short of the target, so the attack sequence begins before the attacker is
// centred in view.
constexpr float kTurnDoneWithinDegrees = 20.0f;
}  // namespace

namespace {
bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(const Quaternion& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
// The yaw adds up unclamped, but past a hundred turns it is folded back into one:
// an endless sum would lose precision, then overflow.
float Turn(float angle, float delta) {
    float sum = angle + delta;
    // A non-finite sum leaves the old angle standing, or 0 when the old angle was already
    // unusable.
    if (!std::isfinite(sum)) return std::isfinite(angle) ? angle : 0.0f;
    // The heading is unchanged because angles repeat every 360: 35990 + 20 = 36010 becomes 10, and
    // -36010 becomes -10.
    if (std::abs(sum) > 36000.0f) sum = std::fmod(sum, 360.0f);
    return sum;
}
}  // namespace

void PlayerController::Awake() {
    // The base class settles which object is the instance, so it has to run before the comparison
    // below.
    SingletonSingle<PlayerController>::Awake();
    lastFinitePosition_ = Finite(transform()->position()) ? transform()->position() : Vector3();
    // A second player object stops here, without controllers, settings or interaction set up.
    if (SingletonSingle<PlayerController>::Instance() != this) return;
    characterController_.Reset(GetComponent<engine::CharacterController>());
    rigidbody_.Reset(GetComponent<engine::Rigidbody>());
    if (cameraMain) cameraTargetRot = cameraMain->localRotation();
    characterTargetRot = transform()->localRotation();
    // Speeds from the data asset replace the ones set on the component; without an asset the
    // component's own values stay.
    if (playerData) {
        runSpeed = playerData->StandSpeed;
        crouchSpeed = playerData->CrouchSpeed;
    } else {
        engine::Debug::LogError("PlayerController on '" + gameObject()->name + "': no PlayerData; initial speeds kept");
    }
    // Copied after the asset has been applied, otherwise the player would start at the component's
    // old speed.
    movermentSpeed = runSpeed;
    isHiding = false;
    playerDied = false;
    // The yaw starts from the placed facing; starting from 0 would make the body swing round in
    // the first frames.
    yRot = transform()->localEulerAngles().y;
    if (Prefs::Exist(PlayerPrefsKey::Sensitivity)) {
        sensitivity = Prefs::GetFloat(PlayerPrefsKey::Sensitivity);
    } else {
        sensitivity = 0.5f;
        Prefs::SetFloat(PlayerPrefsKey::Sensitivity, 0.5f);
    }
    ReadLookSettings();
    AwakeInteraction();
}

// The settings screen's look choices, read when the scene starts.
void PlayerController::ReadLookSettings() {
    invertLook = StoredSettingToggle::Read("InvertLook", false);
    if (UIManager* ui = UIManager::Instance())
        if (engine::TouchField* t = ui->touchField.Get())
            t->mouseScale = engine::Mathf::Clamp(StoredSettingSlider::Read("MouseSensitivity", 1.0f), 0.1f, 3.0f);
    // The camera's own field of view is the fallback, and the result is held between 50 and 90
    // degrees, so a stored 120 gives 90.
    if (engine::Transform* cam = cameraMain.Get())
        if (auto* c = cam->gameObject()->GetComponent<engine::Camera>())
            c->fieldOfView = engine::Mathf::Clamp(StoredSettingSlider::Read("FieldOfView", c->fieldOfView), 50.0f, 90.0f);
}

void PlayerController::Update() {
    // Whatever set the pose (a console, a load), the player stays somewhere real.
    engine::Transform* t = transform();
    if (Finite(t->position()))
        lastFinitePosition_ = t->position();
    else
        t->SetPosition(lastFinitePosition_);
    // Only the yaw is rebuilt; pitch and roll of the body are dropped.
    if (!Finite(t->rotation())) t->SetRotation(Quaternion::Euler(0, yRot, 0));
    // While the camera turns toward the attacker there is no walking, gravity or look ray. The
    // flag is cleared before HandleAttackCase, so the attack starts once per turn.
    if (isTurningTowardAttacker) {
        if (RotateTowardDirection()) {
            isTurningTowardAttacker = false;
            HandleAttackCase();
        }
        return;
    }
    UpdateMovePlayer();
    UpdateRaycast();
}

void PlayerController::UpdateMovePlayer() {
    const float dt = engine::Time::deltaTime;
    UIManager* ui = UIManager::Instance();
    // Without a UI the look and the stick both read as zero, yet gravity further down still
    // applies.
    engine::Vector2 look = ui ? ui->GetTouchFieldValue() : engine::Vector2();
    // One non-finite delta would leave the pose NaN for good.
    if (!std::isfinite(look.x) || !std::isfinite(look.y)) look = {};
    if (invertLook) look.y = -look.y;
    engine::Transform* body = transform();
    engine::Transform* cam = cameraMain.Get();
    engine::Vector2 stick;

    if (isHiding) {
        yRot = Turn(yRot, sensitivity * look.x);
        // The body follows yRotInHide while hiding. yRot turns by the same amount so that looking
        // around in hiding is not lost when the walking branch takes over again.
        yRotInHide = Turn(yRotInHide, sensitivity * look.x);
        body->SetLocalRotation(
            Quaternion::Slerp(body->localRotation(), Quaternion::Euler(0, yRotInHide, 0), dt * stateChangeSpeed));
    } else {
        yRot = Turn(yRot, sensitivity * look.x);
        // The pitch is limited before it is used: with xRot 75, sensitivity 0.5 and a look of 20,
        // the sum 85 is cut to 80 at the default limits. A non-finite sum leaves xRot as it was.
        const float pitch = xRot + sensitivity * look.y;
        if (std::isfinite(pitch)) xRot = engine::Mathf::Clamp(pitch, minRotateCamera, maxRotateCamera);
        characterTargetRot = Quaternion::Euler(0, yRot, 0);
        cameraTargetRot = Quaternion::Euler(-xRot, 0, 0);
        // The factor is a share of the remaining angle: smoothTimeRot 5 at a 0.02 s frame closes a
        // tenth of it, so turns start fast and settle softly.
        body->SetLocalRotation(Quaternion::Slerp(body->localRotation(), characterTargetRot, smoothTimeRot * dt));
        if (cam) {
            cam->SetLocalRotation(Quaternion::Slerp(cam->localRotation(), cameraTargetRot, smoothTimeRot * dt));
            // The camera eases toward the posture's height only from the far side.
            const float h = cam->localPosition().y;
            bool ease = false;
            float target = h;
            if (characterState == CharacterState::Stand && h < camNormalHeight) {
                ease = true;
                target = camNormalHeight;
            } else if (characterState == CharacterState::Crouch && h > camCrouchHeight) {
                ease = true;
                target = camCrouchHeight;
            }
            // At 0.02 s per frame and stateChangeSpeed 3, standing up from 0.2 toward 0.9 first
            // gives 0.2 + 0.7 * 0.06 = 0.242. The x and z are written as zero, so a camera placed
            // off-centre loses that offset here.
            if (ease) cam->SetLocalPosition({0, engine::Mathf::Lerp(h, target, dt * stateChangeSpeed), 0});
        }
        stick = ui ? ui->GetJoystickValue() : engine::Vector2();
        // This is a distance for one frame, not a velocity: full forward at speed 5 and 0.02 s
        // gives 0.1 units along the body's facing.
        moveDirection = body->TransformDirection(Vector3(stick.x, 0, stick.y)) * (movermentSpeed * dt);
    }

    if (!Finite(moveDirection)) moveDirection = Vector3();

    engine::CharacterController* cc = characterController_.Get();
    const bool ccEnabled = cc && cc->enabled();
    // An automatic move and hiding under a bed both switch the controller off, which skips this
    // branch and keeps gravity from pulling against them.
    if (movermentState != MovementState::Ladder && ccEnabled) {
        // Rebuilt every frame, so the fall is a constant baseGravity units per second.
        moveDirection.y -= baseGravity * dt;
        cc->Move(moveDirection);
        return;
    }
    // On a ladder (or with the controller off): vertical only, no gravity.
    const float jy = stick.y;
    // Beyond the dead zone the climb runs at full speed however far the stick is pushed; within it
    // the player hangs still.
    const float climb = jy > kLadderDeadZone ? 1.0f : (jy < -kLadderDeadZone ? -1.0f : 0.0f);
    // The climb keeps to the ladder's column: a body that slid off it catches the hole's edge.
    Vector3 step = Vector3::up() * (climb * climbSpeed * dt);
    // The column from the last ladder stays stored. It has an effect only on a ladder, because the
    // step is applied only with the controller enabled. The flag covers a ladder state set
    // directly, before any column was recorded.
    if (hasLadderColumn_) {
        const Vector3 at = transform()->position();
        // The pull back is horizontal and no faster than the climb: at climbSpeed 4 and 0.02 s it
        // is at most 0.08 units a frame, and a smaller offset is closed in one step.
        Vector3 back(ladderColumn_.x - at.x, 0, ladderColumn_.z - at.z);
        const float most = climbSpeed * dt;
        if (back.magnitude() > most) back = back.normalized() * most;
        step = step + back;
    }
    if (ccEnabled) cc->Move(step);
    // Letting go only changes the state; gravity returns on the next frame in which the controller
    // is enabled.
    if (engine::Input::GetKey("Space")) movermentState = MovementState::Normal;
}

// Height and centre change together so that the feet stay put: with the defaults the bottom is 0 -
// 1.0 = -1.0 standing and -0.3 - 0.7 = -1.0 crouched. The camera height is not set here;
// UpdateMovePlayer eases it from characterState.
void PlayerController::SetPlayerCrouchState() {
    isCrouch = true;
    if (auto* cc = characterController_.Get()) {
        cc->height = crouchHeight;
        cc->center = crouchCenter;
    }
    characterState = CharacterState::Crouch;
    movermentSpeed = crouchSpeed;
}

// Goes back to runSpeed rather than a fixed number, so the speed taken from PlayerData in Awake
// returns.
void PlayerController::SetPlayerStandState() {
    isCrouch = false;
    if (auto* cc = characterController_.Get()) {
        cc->height = normalHeight;
        cc->center = normalCenter;
    }
    characterState = CharacterState::Stand;
    movermentSpeed = runSpeed;
}

// The state becomes Ladder at once, but climbing has no effect until the automatic move arrives
// and enables the controller. The destination also serves as the column the climb is held to.
void PlayerController::UseLadder(const Vector3& destination, engine::Component* stair) {
    MovePlayer(destination, autoMoveSpeed, stair);
    movermentState = MovementState::Ladder;
    ladderColumn_ = destination;
    hasLadderColumn_ = true;
}

// Gravity stays off during the move although the state is already Normal, because the controller
// comes back only on arrival. No ladder is notified.
void PlayerController::ExitLadder(const Vector3& position) {
    movermentState = MovementState::Normal;
    MovePlayer(position, autoMoveSpeed, nullptr);
}

void PlayerController::ExitLadder() { movermentState = MovementState::Normal; }

// A stopped move never reaches its closing steps: the new one takes over enabling the controller,
// and the replaced move's stair gets no SetInUse call.
engine::Coroutine PlayerController::MovePlayer(const Vector3& position, float speed, engine::Component* stair) {
    // A new automatic move replaces one still running.
    if (autoMove_) StopCoroutine(autoMove_);
    autoMove_ = StartCoroutine(MovePlayerRoutine(position, speed, engine::Ref<engine::Component>(stair)));
    return autoMove_;
}

// The position is taken by value because the routine outlives the call that started it. The speed
// must be above zero, or the loop never ends and the controller stays off.
engine::Routine PlayerController::MovePlayerRoutine(Vector3 position, float speed, engine::Ref<engine::Component> stair) {
    if (auto* cc = characterController_.Get()) cc->SetEnabled(false);
    while (Vector3::Distance(transform()->position(), position) > kAutoMoveArrive) {
        // At speed 5 and 0.02 s each frame covers a tenth of what is left, so a move of one unit
        // arrives after about 29 frames.
        transform()->SetPosition(Vector3::Lerp(transform()->position(), position, engine::Time::deltaTime * speed));
        co_await engine::NextFrame{};
    }
    if (auto* cc = characterController_.Get()) cc->SetEnabled(true);
    // Tested only now because the stair may have disappeared during the frames spent moving.
    if (stair) SceneLookup::Call(stair.Get(), "SetInUse");
    autoMove_ = {};
}

// The controller is off while the position is written, so the jump is not handled as a walk with
// collisions. It ends up enabled even if it was off before.
void PlayerController::TelePort(const Vector3& position) {
    auto* cc = characterController_.Get();
    if (cc) cc->SetEnabled(false);
    transform()->SetPosition(position);
    if (cc) cc->SetEnabled(true);
}

// Only the yaw lasts: the body eases toward a pure yaw afterwards, so pitch or roll in the given
// rotation fades out. The camera's pitch in xRot is untouched.
void PlayerController::RolateTask(const Quaternion& rotation) {
    auto* cc = characterController_.Get();
    if (cc) cc->SetEnabled(false);
    transform()->SetRotation(rotation);
    // The look keeps the new facing: the body eases toward yRot every frame and would turn back.
    yRot = transform()->localRotation().eulerAngles().y;
    characterTargetRot = Quaternion::Euler(0, yRot, 0);
    if (cc) cc->SetEnabled(true);
}

void PlayerController::SetSensitivity(float value) { sensitivity = value; }

// Refuses when the player is dead, a turn is running or there is no camera. playerDied is set at
// the start of the turn, not its end, so IsDead is already true while the camera is still moving.
bool PlayerController::BeginTurn(const Vector3& point) {
    if (playerDied || isTurningTowardAttacker || !cameraMain) return false;
    lookAtPosition = point;
    isTurningTowardAttacker = true;
    playerDied = true;
    return true;
}

void PlayerController::TurnToAttacker() {
    // Checked here as well as in BeginTurn, so a refused turn does not search for a boss or log a
    // warning.
    if (playerDied || isTurningTowardAttacker || !cameraMain) return;
    EnemyBase* boss = EnemyBase::Instance();
    if (!boss) {
        engine::Debug::LogWarning("PlayerController: no attacker in the scene to turn toward");
        return;
    }
    // The camera looks the boss in the face, not at her feet.
    engine::Transform* head = boss->Headbone();
    BeginTurn(head ? head->position() : boss->transform()->position());
}

void PlayerController::TurnToAttacker(const Vector3& point) { BeginTurn(point); }

// Returns true when the turn is finished. A missing camera counts as finished, otherwise Update
// would stay in the turning branch for good.
bool PlayerController::RotateTowardDirection() {
    engine::Transform* cam = cameraMain.Get();
    if (!cam) return true;
    const float dt = engine::Time::deltaTime;
    const Vector3 camPos = cam->position();
    const Quaternion camRot = cam->rotation();
    const Quaternion target = Quaternion::LookRotation((lookAtPosition - camPos).normalized());
    // The turn has a constant rate: at turningSpeed 10, a target 90 degrees away comes within the
    // 20-degree limit after about 7 seconds.
    const Quaternion next = Quaternion::RotateTowards(camRot, target, turningSpeed * dt);
    // Measured from the rotation before this frame's step, so the end is noticed one frame after
    // the limit is crossed.
    const float angle = Quaternion::Angle(camRot, target);
    Vector3 pos = camPos;
    if (angle <= kFallBeginsWithinDegrees)
        if (engine::GameObject* slap = slapPostProcessingVolume.Get())
            pos = Vector3::MoveTowards(camPos, slap->transform()->position(), dt * fallingSpeed);
    cam->SetPositionAndRotation(pos, next);
    return angle <= kTurnDoneWithinDegrees;
}

// The cut scene is started first, and the pepper spray prompt is shown only when the player has at
// least one.
void PlayerController::HandleAttackCase() {
    int sprays = 0;
    if (engine::Component* options = SceneLookup::FindByTypeName("GameOptionsManager")) {
        // The count is read by field name: a missing manager, a renamed field or a value that is
        // not a number all leave it at zero.
        engine::Value v;
        if (engine::GetField(*options, "pepperSprayCount", v) && v.IsNumber()) sprays = static_cast<int>(v.AsDouble());
    }
    SceneLookup::Call(SceneLookup::FindByTypeName("CutSceneManager"), "PlayCutScenePreAttack");
    if (sprays > 0) SceneLookup::Call(UIManager::Instance(), "ShowGuestUsePepperSpray");
}

// The strings are the names by which fields and operations are reached from outside, so their
// spelling is independent of the C++ members and must stay stable.
void PlayerController::Describe(engine::Fields& f) {
    f.Field("characterState", characterState);
    f.Field("movermentState", movermentState);
    // Exposed as an asset name. The name is kept even when loading fails, and an empty one clears
    // the data. Awake takes the speeds from it, so setting it later changes only what RevivePlayer
    // reads.
    f.Property(
        "playerData", [this] { return playerDataName_; },
        [this](const std::string& name) {
            playerDataName_ = name;
            playerData = name.empty() ? nullptr : engine::Resources::Load<PlayerData>(name);
            if (!name.empty() && !playerData) engine::Debug::LogError("PlayerController: no PlayerData asset '" + name + "'");
        });
    f.Field("movermentSpeed", movermentSpeed);
    f.Field("runSpeed", runSpeed);
    f.Field("crouchSpeed", crouchSpeed);
    f.Field("baseGravity", baseGravity);
    f.Field("climbSpeed", climbSpeed);
    f.Field("autoMoveSpeed", autoMoveSpeed);
    f.Field("normalHeight", normalHeight);
    f.Field("camNormalHeight", camNormalHeight);
    f.Field("normalCenter", normalCenter);
    f.Field("crouchHeight", crouchHeight);
    f.Field("camCrouchHeight", camCrouchHeight);
    f.Field("crouchCenter", crouchCenter);
    f.Field("stateChangeSpeed", stateChangeSpeed);
    f.Field("minRotateCamera", minRotateCamera);
    f.Field("maxRotateCamera", maxRotateCamera);
    f.Field("smoothTimeRot", smoothTimeRot);
    f.Field("cameraMain", cameraMain);
    f.Field("turningSpeed", turningSpeed);
    f.Field("fallingSpeed", fallingSpeed);
    f.Field("slapPostProcessingVolume", slapPostProcessingVolume);
    f.Field("moveDirection", moveDirection);
    f.Field("isCrouch", isCrouch);
    f.Field("cameraTargetRot", cameraTargetRot);
    f.Field("characterTargetRot", characterTargetRot);
    f.Field("playerDied", playerDied);
    f.Field("sensitivity", sensitivity);
    f.Field("yRot", yRot);
    f.Field("yRotInHide", yRotInHide);
    f.Field("xRot", xRot);
    f.Field("isTurningTowardAttacker", isTurningTowardAttacker);
    f.Field("lookAtPosition", lookAtPosition);
    f.Field("isHiding", isHiding);
    f.Operation("SetPlayerCrouchState", [this] { SetPlayerCrouchState(); });
    f.Operation("SetPlayerStandState", [this] { SetPlayerStandState(); });
    // Called this way there is no stair, so nothing is notified on arrival.
    f.Operation("UseLadder", [this](Vector3 destination) { UseLadder(destination, nullptr); });
    f.Operation("ExitLadder", [this](Vector3 position) { ExitLadder(position); });
    f.Operation("TelePort", [this](Vector3 position) { TelePort(position); });
    f.Operation("RolateTask", [this](Quaternion rotation) { RolateTask(rotation); });
    f.Operation("SetSensitivity", [this](float value) { SetSensitivity(value); });
    f.Operation("TurnToAttacker", [this] { TurnToAttacker(); });
    // The overload for a point needs a name of its own, because operations are told apart by name.
    f.Operation("TurnToAttackerAt", [this](Vector3 point) { TurnToAttacker(point); });
    DescribeInteraction(f);
}

}  // namespace Assets::Scripts

WM_REGISTER_COMPONENT(Assets::Scripts::PlayerController, "PlayerController");
