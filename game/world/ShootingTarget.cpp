/*
 * Turns shot events into damage on a target that tips over at zero hit points and rises again
 * after a delay. While enabled it listens to the gun's shared hit event, and TakeShot does the
 * counting, the fall and the on-screen score. The fall schedules StandUp by name, which restores
 * both the pose and the points.
 */
#include "game/world/ShootingTarget.h"

#include "engine/assets/Resources.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/core/GunConfig.h"
#include "game/i18n/LanguageManager.h"
#include "game/ui/UIManager.h"
#include "game/world/Gun.h"

namespace Assets::Scripts {

void ShootingTarget::Awake() {
    config_ = engine::Resources::Load<GunConfig>("GunConfig");
    if (!config_) engine::Debug::LogError("ShootingTarget: the GunConfig asset was not found; shots do no damage");
    // The resting pose is stored once, so each fall is measured from it and tilts do not add up.
    upright_ = transform()->localEulerAngles();
    // The name must match the one passed to Invoke in TakeShot.
    RegisterInvokable("StandUp", [this] { StandUp(); });
}

void ShootingTarget::OnEnable() {
    shots_ = Gun::OnShotHit.Subscribe([this](engine::GameObject* hit, engine::Vector3, BulletTypeEnum type) {
        // A hit on any part of the target counts.
        for (engine::Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent())
            if (t == transform()) return TakeShot(static_cast<int>(type));
    });
}

void ShootingTarget::OnDisable() { shots_.Cancel(); }

void ShootingTarget::TakeShot(int bulletType) {
    // Shots at a fallen target are dropped, so they neither schedule another rise nor refresh the
    // text.
    if (isDown) return;
    const auto type = static_cast<BulletTypeEnum>(bulletType);
    // With 30 damage a shot, 100 points go to 70, 40 and 10; the fourth shot gives -20, which is
    // set to 0 before it is displayed.
    hitPoints -= config_ ? config_->GetDameByKey(type) : 0;
    if (hitPoints <= 0) {
        hitPoints = 0;
        isDown = true;
        transform()->SetLocalEulerAngles(upright_ + engine::Vector3{fallAngle, 0, 0});  // away from its face
        Invoke("StandUp", config_ ? config_->GetTimeToHeal(type) : 0.0f);
    }
    if (UIManager* ui = UIManager::Instance())
        ui->ShowHelpText(LanguageManager::Instance().GetResourceByKey("Target") + ": " + std::to_string(hitPoints) + "/" +
                         std::to_string(maxHitPoints));
}

void ShootingTarget::StandUp() {
    isDown = false;
    hitPoints = maxHitPoints;
    transform()->SetLocalEulerAngles(upright_);
}

void ShootingTarget::Describe(engine::Fields& f) {
    f.Field("maxHitPoints", maxHitPoints);
    f.Field("hitPoints", hitPoints);
    f.Field("isDown", isDown);
    f.Field("fallAngle", fallAngle);
    f.Operation("TakeShot", [this](int type) { TakeShot(type); });
    f.Operation("StandUp", [this] { StandUp(); });
}

}  // namespace Assets::Scripts

WM_REGISTER_COMPONENT(Assets::Scripts::ShootingTarget, "ShootingTarget");
