/*
 * Runs an endless lightning pattern on two lights, with optional thunder. Start darkens both
 * lights and launches Lightning, which waits a random time, flashes twice and repeats. After each
 * pair of flashes it may launch Thunder, a separate coroutine that waits and plays the sound.
 */
#include "game/world/RandomOnOffLinght.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Light.h"
#include "game/audio/AssignAudio.h"
#include "game/world/WorldUse.h"

namespace Assets::Scripts {

void RandomOnOffLinght::Start() {
    // The lights stay dark through the first random wait.
    SetIntensities(0, 0);
    StartCoroutine(Lightning());
}

void RandomOnOffLinght::SetIntensities(float one, float two) {
    if (lighting1) lighting1->intensity = one;
    if (lighting2) lighting2->intensity = two;
}

// Each step is due a fixed time after the previous one was due, not after the frame that
// noticed it, so the pattern keeps its rhythm at any frame rate. Waits are plain values.
engine::Routine RandomOnOffLinght::Lightning() {
    double due = engine::Time::timeAsDouble;
    // Capturing by reference is sound because due lives in the coroutine's frame and survives each
    // wait. Say due is 10.1 and the frame arrives at 10.13: a step of 0.2 moves due to 10.3 and
    // waits 0.17.
    auto next = [&due](float seconds) {
        due += seconds;
        // If a slow frame has already passed the due time, the wait is 0 rather than negative, and
        // later steps catch up.
        return engine::WaitForSeconds(static_cast<float>(std::max(0.0, due - engine::Time::timeAsDouble)));
    };
    co_await next(engine::Random::Range(timeDelay.x, timeDelay.y));
    for (;;) {
        // First flash: light 1 comes on, light 2 joins it more strongly, and both go dark
        // together.
        if (lighting1) lighting1->intensity = 1;
        co_await next(delayBetweenEachLighting);
        if (lighting2) lighting2->intensity = 3;
        co_await next(lightingDuration);
        SetIntensities(0, 0);
        co_await next(delayBetweenEachLighting2nd);
        // The second flash repeats the order with its own delay and duration; the same delay also
        // separates it from the first.
        if (lighting1) lighting1->intensity = 1;
        co_await next(delayBetweenEachLighting2nd);
        if (lighting2) lighting2->intensity = 3;
        co_await next(lightingDuration2nd);
        SetIntensities(0, 0);
        // Running the thunder as its own coroutine keeps its delay out of the lightning's timing.
        if (thunder) StartCoroutine(Thunder());
        co_await next(engine::Random::Range(timeDelay.x, timeDelay.y));
    }
}

engine::Routine RandomOnOffLinght::Thunder() {
    // The wait counts from the end of the second flash, when this coroutine is started.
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
