/*
 * Announces collisions through an event that carries the object's position. The event is static,
 * so one subscription hears all MakeSound objects. EnvironmentSound separately offers a shared
 * instance that can hold one position.
 */
#include "game/world/MakeSound.h"

#include <exception>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace Assets::Scripts {

void MakeSound::OnCollisionEnter(const engine::Collision&) {
    if (OnMakeSound.SubscriberCount() == 0) return;
    // A standard exception from a subscriber is logged here instead of escaping into the collision
    // callback's caller.
    try {
        OnMakeSound.Invoke(transform()->position());
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("MakeSound: ") + e.what());
    }
}

// The component that wakes last becomes the shared instance.
void EnvironmentSound::Awake() { _instance.Reset(this); }

void EnvironmentSound::GetPositionSound(const engine::Vector3& pos) {
    if (isFirst) soundPosition = pos;
}

void EnvironmentSound::Describe(engine::Fields& f) {
    f.Field("soundPosition", soundPosition);
    f.Field("isFirst", isFirst);
}

}  // namespace Assets::Scripts

WM_REGISTER_COMPONENT(Assets::Scripts::MakeSound, "MakeSound");
WM_REGISTER_COMPONENT(Assets::Scripts::EnvironmentSound, "EnvironmentSound");
