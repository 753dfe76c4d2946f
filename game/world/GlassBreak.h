#pragma once
#include <string>

#include "engine/core/Component.h"
#include "game/saveload/ISaveable.h"
#include "game/world/IUse.h"

namespace engine {
class Collider;
class ParticleSystem;
}  // namespace engine
namespace Tallowby::AudioSystem {
class AssignAudio;
}

namespace Assets::Scripts {

// Glass in front of something: the hammer shatters it, the shards fall and what
// lay behind it can be taken.
class GlassBreak : public engine::Component, public IUse, public ISaveable {
public:
    static constexpr float kShardsTime = 2;

    engine::Ref<engine::GameObject> ObjectSpawn;
    engine::Ref<engine::Transform> spawnPoint;
    engine::Ref<engine::GameObject> itemsPrefab;  // not read
    engine::Ref<Tallowby::AudioSystem::AssignAudio> assignAudio;
    engine::Ref<engine::Collider> myCollider;
    engine::Ref<engine::ParticleSystem> shatterParticles;
    int shatterBurst = 40;
    std::string refusalText;  // shown to the player who tries it by hand; none when empty
    bool isBreaked = false;

    engine::GameObject* Use(engine::GameObject* itemCaring, engine::Transform* holdItemPosition,
                            engine::Transform* charactorPos) override;
    std::string GetKey() override;
    SaveRecord OnSave() override;
    void OnLoad() override;
    void Awake() override;
    void Start() override;
    void Describe(engine::Fields& f) override;

private:
    void Break();
    void ApplyBroken();
    engine::Routine HideShards();
    bool breaking_ = false;
};

}  // namespace Assets::Scripts
