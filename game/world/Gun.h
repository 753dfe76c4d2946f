#pragma once
#include <memory>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "game/core/BulletTypeEnum.h"
#include "game/world/Weapon.h"

namespace engine {
class Animator;
class AudioClip;
class Light;
class ParticleSystem;
}  // namespace engine

namespace Assets::Scripts {

// A carried gun: fires when the player has bullets of its kind, then needs two
// seconds (a second to the reload sound, a second more) before the next shot.
class Gun : public Weapon {
public:
    std::shared_ptr<engine::AudioClip> fireAudio;
    std::shared_ptr<engine::AudioClip> reloadBulletAudio;
    std::shared_ptr<engine::AudioClip> noMoreBulletAudio;
    bool isReloading = false;
    BulletTypeEnum bulletType = BulletTypeEnum::Normal;
    int bulletDefautCount = 0;
    engine::Vector3 shakeRotation;  // not read
    float shakeDuration = 0.1f;     // not read
    float moveValuePositionZ = -0.1f;  // not read
    engine::Ref<engine::ParticleSystem> fireParticle;
    engine::Ref<engine::Animator> anim;
    bool isInitBullet = false;
    // The flash that lights the room for an instant with each shot, and the puff
    // where the shot lands.
    engine::Ref<engine::Light> muzzleLight;
    float muzzleFlashTime = 0.06f;
    engine::Ref<engine::ParticleSystem> impactParticle;

    BulletTypeEnum BulletType() const { return bulletType; }

    // Every shot that lands somewhere: what it hit, where, and with which bullet.
    static inline engine::Event<engine::GameObject*, engine::Vector3, BulletTypeEnum> OnShotHit;

    engine::GameObject* Use(engine::GameObject* itemCaring, engine::Transform* holdItemPosition,
                            engine::Transform* charactorPos) override;
    bool Attack() override;
    void PlayParticle();
    void ReloadBullet();
    void ReloadBulletSuccess() { isReloading = false; }

    std::string GetKey() override { return "ItemBase_" + name(); }
    SaveRecord OnSave() override;
    void OnLoad() override;

    void Awake() override;
    void Describe(engine::Fields& f) override;

private:
    void ShotLanded();
};

}  // namespace Assets::Scripts
