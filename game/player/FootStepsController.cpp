/*
 * Times the player's footsteps from changes in position, and runs a camera shake and an item
 * catcher as coroutines. The step check sits in LateUpdate, after the frame's normal movement.
 * Each coroutine keeps engine::Ref handles and tests them after waiting, because the objects may
 * be destroyed in the meantime.
 */
#include "game/player/FootStepsController.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/audio/AssignAudio.h"
#include "game/player/PlayerController.h"
#include "game/world/ItemBase.h"

namespace Assets::Scripts {

void FootStepsController::Start() {
    if (!playerController) playerController.Reset(GetComponent<PlayerController>());
    // Without this the first check would measure from the default position and could count a false
    // move.
    oldPlayerPosition = transform()->position();
}

void FootStepsController::LateUpdate() {
    const engine::Vector3 at = transform()->position();
    // The limit is compared with a squared distance, so 0.01 means 0.1 units. The old position is
    // kept until the limit is passed, so slow moves add up: three frames of 0.04 make 0.12,
    // squared 0.0144, and count.
    bool moved = (at - oldPlayerPosition).sqrMagnitude() > errorVariation;
    if (!moved || (playerController && playerController->IsCrouch())) return;
    oldPlayerPosition = at;
    // The position was already taken over above, so a move made during the wait is used up and a
    // later step needs fresh movement.
    if (engine::Time::time - startTime <= timeStep) return;
    startTime = engine::Time::time;
    if (assignAudio) {
        // A different step each time, from the floor's set.
        if (audioSource && !defaultFootsteps.empty())
            audioSource->clip = defaultFootsteps[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(defaultFootsteps.size())))];
        assignAudio->Play();
    }
    // Counts the step even when no assignAudio is set and nothing is heard.
    ++stepsPlayed;
}

void FootStepsController::Describe(engine::Fields& f) {
    f.Field("timeStep", timeStep);
    f.Field("errorVariation", errorVariation);
    f.Field("playerController", playerController);
    f.Field("assignAudio", assignAudio);
    f.Field("audioSource", audioSource);
    f.Field("defaultFootsteps", defaultFootsteps);
    f.Field("waterFootsteps", waterFootsteps);
    f.Field("stepsPlayed", stepsPlayed);
}

namespace {
engine::Routine ShakeRoutine(engine::Transform* t, float duration, float magnitude) {
    engine::Ref<engine::Transform> self(t);
    const engine::Vector3 original = t->localPosition();
    float elapsed = 0;
    while (elapsed < duration && self) {
        // The offsets are taken around 0 and not around the resting x and y; with magnitude 0.2
        // both lie between -0.2 and 0.2. Depth is kept.
        self->SetLocalPosition({engine::Random::Range(-1.0f, 1.0f) * magnitude, engine::Random::Range(-1.0f, 1.0f) * magnitude,
                                original.z});
        elapsed += engine::Time::deltaTime;
        co_await engine::NextFrame{};
    }
    if (self) self->SetLocalPosition(original);
}

// Ends the catching period 2 seconds after enabling, so items that arrive later are left alone.
engine::Routine HolderWait(ClosetHolder* h) {
    engine::Ref<ClosetHolder> self(h);
    co_await engine::WaitForSeconds{2};
    if (self) self->isFirst = false;
}

engine::Routine Adopt(engine::Transform* holder, engine::Transform* item, float after) {
    engine::Ref<engine::Transform> h(holder), i(item);
    co_await engine::WaitForSeconds{after};
    if (h && i) i->SetParent(h.Get(), true);
}
}  // namespace

void CameraShake::Shake(float duration, float magnitude) { StartCoroutine(ShakeRoutine(transform(), duration, magnitude)); }

void CameraShake::Describe(engine::Fields& f) {
    f.Operation("Shake", [this](float d, float m) { Shake(d, m); });
}

void ClosetHolder::OnEnable() { StartCoroutine(HolderWait(this)); }

void ClosetHolder::OnTriggerEnter(engine::Collider* other) {
    if (!other || !isFirst) return;
    auto* item = other->gameObject()->GetComponent<ItemBase>();
    if (!item) return;
    int layer = engine::LayerMask::NameToLayer("NganTu");
    // A negative result means the layer is not defined, and the old one stays.
    if (layer >= 0) gameObject()->layer = layer;
    // A kinematic body is no longer moved by forces or gravity, so it can follow its new parent.
    if (auto* body = other->gameObject()->GetComponent<engine::Rigidbody>()) body->isKinematic = true;
    // Cleared before the delayed adoption, so a second item touching during waitTime is not caught
    // as well.
    isFirst = false;
    StartCoroutine(Adopt(transform(), other->transform(), waitTime));
}

void ClosetHolder::Describe(engine::Fields& f) {
    f.Field("isFirst", isFirst);
    f.Field("waitTime", waitTime);
}

}  // namespace Assets::Scripts

WM_REGISTER_COMPONENT(Assets::Scripts::FootStepsController, "FootStepsController");
WM_REGISTER_COMPONENT(Assets::Scripts::CameraShake, "CameraShake");
WM_REGISTER_COMPONENT(Assets::Scripts::ClosetHolder, "ClosetHolder");
