#include "game/world/RandomOnOffLinght.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Random.h"
#include "engine/render/Light.h"
#include "game/audio/AssignAudio.h"
#include "game/world/WorldUse.h"

namespace Assets::Scripts {

void RandomOnOffLinght::Start() {
    SetIntensities(0, 0);
    StartCoroutine(Lightning());
}

void RandomOnOffLinght::SetIntensities(float one, float two) {
    if (lighting1) lighting1->intensity = one;
    if (lighting2) lighting2->intensity = two;
}

// Waits here are plain values stamped when awaited, so nothing is built per cycle.
engine::Routine RandomOnOffLinght::Lightning() {
    co_await engine::WaitForSeconds(engine::Random::Range(timeDelay.x, timeDelay.y));
    for (;;) {
        if (lighting1) lighting1->intensity = 1;
        co_await engine::WaitForSeconds(delayBetweenEachLighting);
        if (lighting2) lighting2->intensity = 3;
        co_await engine::WaitForSeconds(lightingDuration);
        SetIntensities(0, 0);
        co_await engine::WaitForSeconds(delayBetweenEachLighting2nd);
        if (lighting1) lighting1->intensity = 1;
        co_await engine::WaitForSeconds(delayBetweenEachLighting2nd);
        if (lighting2) lighting2->intensity = 3;
        co_await engine::WaitForSeconds(lightingDuration2nd);
        SetIntensities(0, 0);
        if (thunder) StartCoroutine(Thunder());
        co_await engine::WaitForSeconds(engine::Random::Range(timeDelay.x, timeDelay.y));
    }
}

engine::Routine RandomOnOffLinght::Thunder() {
    co_await engine::WaitForSeconds(engine::Random::Range(thunderDelay.x, thunderDelay.y));
    WorldUse::Play(thunder.Get());
}

void RandomOnOffLinght::Describe(engine::Fields& f) {
    f.Field("lighting1", lighting1);
    f.Field("lighting2", lighting2);
    f.Field("timeDelay", timeDelay);
    f.Field("delayBetweenEachLighting", delayBetweenEachLighting);
    f.Field("lightingDuration", lightingDuration);
    f.Field("delayBetweenEachLighting2nd", delayBetweenEachLighting2nd);
    f.Field("lightingDuration2nd", lightingDuration2nd);
    f.Field("thunder", thunder);
    f.Field("thunderDelay", thunderDelay);
}

}  // namespace Assets::Scripts

WM_REGISTER_COMPONENT(Assets::Scripts::RandomOnOffLinght, "RandomOnOffLinght");
