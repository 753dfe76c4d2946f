/*
 * Adds up the distance the agent walks and, at each full stride, plays a step sound and raises the
 * footstep cue.
 */
#include "game/enemies/BossFootsteps.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/enemies/EnemyBase.h"

namespace Assets::Scripts {

void BossFootsteps::Start() {
    if (!agent) agent.Reset(GetComponent<engine::NavMeshAgent>());
    if (!stepSource) stepSource.Reset(GetComponent<engine::AudioSource>());
}

void BossFootsteps::Update() {
    EnemyBase* boss = EnemyBase::Instance();
    if (!agent || (boss && boss->isPauseGame)) return;
    // Speed times frame time is distance: 3 metres a second at 0.02 seconds adds 0.06, so a 0.9
    // stride takes about 15 frames.
    walked_ += agent->velocity().magnitude() * engine::Time::deltaTime;
    if (walked_ < strideLength) return;
    walked_ = 0;
    if (stepSource) {
        stepSource->pitch = engine::Random::Range(0.9f, 1.1f);
        stepSource->Play();
    }
    // Raised even without a stepSource, since the visual indicator must not depend on sound.
    BossNoise::OnCue.Invoke(transform()->position(), NoiseCue::Footsteps);
}

void BossFootsteps::Describe(engine::Fields& f) {
    f.Field("stepSource", stepSource);
    f.Field("agent", agent);
    f.Field("strideLength", strideLength);
}

}  // namespace Assets::Scripts

WM_REGISTER_COMPONENT(Assets::Scripts::BossFootsteps, "BossFootsteps");
