/*
 * Runs a gun from pickup to shot to reload. Taking it hands its stored bullets to the player,
 * whose count then decides whether it may fire. A shot starts the effects and a chain of two timed
 * calls, and isReloading blocks further shots until the second one runs. The hit point is found
 * with a ray from the player's camera and announced through a static event, so listeners hear from
 * all guns at once.
 */
#include "game/world/Gun.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/PlayerPrefsKey.h"
#include "game/core/Prefs.h"
#include "game/player/PlayerController.h"

namespace Assets::Scripts {

namespace {
constexpr int kMuzzleBurst = 10;
constexpr int kImpactBurst = 14;
}  // namespace

void Gun::Awake() {
    ItemBase::Awake();
    // Invoke finds these by name, so the strings must match those passed to it below.
    RegisterInvokable("ReloadBullet", [this] { ReloadBullet(); });
    RegisterInvokable("ReloadBulletSuccess", [this] { ReloadBulletSuccess(); });
    RegisterInvokable("EndMuzzleFlash", [this] {
        if (engine::Light* l = muzzleLight.Get()) l->SetEnabled(false);
    });
    if (engine::Light* l = muzzleLight.Get()) l->SetEnabled(false);
}

engine::GameObject* Gun::Use(engine::GameObject* itemCaring, engine::Transform* holdItemPosition,
                             engine::Transform*) {
    // A special gun takes its load from the preferences, once. isInitBullet is saved with the gun,
    // so picking it up again or loading a game does not refill it.
    if (bulletType == BulletTypeEnum::Special && !isInitBullet) {
        bulletDefautCount = Prefs::GetInt(PlayerPrefsKey::BulletSpecialDefaultCount, 0);
        isInitBullet = true;
    }
    if (PlayerController* p = PlayerController::Instance()) p->UpdateBulletCount(bulletType, bulletDefautCount);
    // The bullets now belong to the player. Without this zero, dropping and retaking a gun that
    // holds 6 would give 6 more each time.
    bulletDefautCount = 0;
    return TakeItem(itemCaring, holdItemPosition);
}

bool Gun::Attack() {
    // Tested before the bullet count, so pulling the trigger during a reload is silent and the
    // empty click is kept for a gun that is ready but has no bullets.
    if (isReloading) return false;
    PlayerController* p = PlayerController::Instance();
    if (!p || p->GetBulletCount(bulletType) <= 0) {
        PlaySound(noMoreBulletAudio);
        return false;
    }
    PlaySound(fireAudio);
    // For a shot at 0 s, ReloadBullet runs at 1 s and ReloadBulletSuccess at 2 s. An attack at 1.5
    // s still returns false.
    Invoke("ReloadBullet", 1.0f);
    isReloading = true;
    if (engine::Animator* a = anim.Get()) a->Play("Fire");
    PlayParticle();
    ShotLanded();
    return true;
}

void Gun::PlayParticle() {
    if (engine::ParticleSystem* ps = fireParticle.Get()) {
        ps->Play();
        ps->Emit(kMuzzleBurst);
    }
    if (engine::Light* l = muzzleLight.Get()) {
        l->SetEnabled(true);
        // The light is turned off by the call registered in Awake, 0.06 s later by default.
        Invoke("EndMuzzleFlash", muzzleFlashTime);
    }
}

// Follows the player's attack ray to where the shot lands: a puff there, and word to
// whatever listens (the ray that decides a boss hit is still the player's own).
void Gun::ShotLanded() {
    PlayerController* p = PlayerController::Instance();
    if (!p || !p->cameraMain) return;
    engine::Transform* cam = p->cameraMain.Get();
    engine::RaycastHit h;
    // Range and layers come from the player, and triggers do not stop the ray. A shot that meets
    // nothing leaves no puff and raises no event.
    if (!engine::Physics::Raycast(cam->position(), cam->forward(), h, p->interactBossToAttackRange, p->bosssLayerMask,
                                  engine::QueryTriggerInteraction::Ignore))
        return;
    if (engine::ParticleSystem* ps = impactParticle.Get()) {
        // Detached so the puff stays where it landed while the hand moves on.
        if (ps->transform()->parent()) ps->transform()->SetParent(nullptr, true);
        ps->gameObject()->SetActive(true);
        // Lifted 0.02 off the surface along its normal so the puff does not start inside it.
        ps->transform()->SetPosition(h.point + h.normal * 0.02f);
        ps->transform()->SetRotation(engine::Quaternion::LookRotation(h.normal));
        ps->Emit(kImpactBurst);
    }
    // Raised even when no impact particle is set, and the object may be null.
    OnShotHit.Invoke(h.collider ? h.collider->gameObject() : nullptr, h.point, bulletType);
}

void Gun::ReloadBullet() {
    PlaySound(reloadBulletAudio);
    if (engine::Animator* a = anim.Get()) a->Play("Idle");
    Invoke("ReloadBulletSuccess", 1.0f);
}

SaveRecord Gun::OnSave() {
    SaveRecord r = BaseRecord();
    r.Set("bulletDefautCount", bulletDefautCount);
    r.Set("isInitBullet", isInitBullet);
    return r;
}

void Gun::OnLoad() {
    auto r = MyRecord();
    // With no record the gun keeps the values set in the scene.
    if (!r) return;
    LoadBase(*r);
    bulletDefautCount = r->Get("bulletDefautCount", bulletDefautCount);
    isInitBullet = r->Get("isInitBullet", isInitBullet);
}

void Gun::Describe(engine::Fields& f) {
    ItemBase::Describe(f);
    f.Field("fireAudio", fireAudio);
    f.Field("reloadBulletAudio", reloadBulletAudio);
    f.Field("noMoreBulletAudio", noMoreBulletAudio);
    f.Field("isReloading", isReloading);
    f.Field("bulletType", bulletType);
    f.Field("bulletDefautCount", bulletDefautCount);
    f.Field("shakeRotation", shakeRotation);
    f.Field("shakeDuration", shakeDuration);
    f.Field("moveValuePositionZ", moveValuePositionZ);
    f.Field("fireParticle", fireParticle);
    f.Field("anim", anim);
    f.Field("isInitBullet", isInitBullet);
    f.Field("muzzleLight", muzzleLight);
    f.Field("muzzleFlashTime", muzzleFlashTime);
    f.Field("impactParticle", impactParticle);
    // Read only: the setter ignores what it is given.
    f.Property("BulletType", [this] { return static_cast<int>(bulletType); }, [](int) {});
    // Into the player's hand, as the use button would; for the console and cutscenes.
    f.Operation("Use", [this] {
        if (PlayerController* p = PlayerController::Instance()) Use(p->ItemCaring(), p->HoldItemPoint(), p->transform());
    });
    f.Operation("Attack", [this] { return Attack(); });
    f.Operation("PlayParticle", [this] { PlayParticle(); });
    f.Operation("ReloadBullet", [this] { ReloadBullet(); });
    f.Operation("ReloadBulletSuccess", [this] { ReloadBulletSuccess(); });
}

}  // namespace Assets::Scripts

WM_REGISTER_COMPONENT(Assets::Scripts::Gun, "Gun");
