// Mixer files (content/audio/mixer.json): any text gives a mixer that answers
// every query with finite levels.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"

// Whatever the text, the mixer must have a master group, a finite level for each exposed name and
// a finite gain of at least zero for each group; anything else traps.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::LogCapture quiet;
    auto m = engine::AudioMixer::FromText(std::string(reinterpret_cast<const char*>(data), size), "fuzz");
    if (!m->master()) __builtin_trap();
    for (const auto& name : m->ExposedParameters()) {
        float db = 0;
        if (!m->GetFloat(name, db) || !std::isfinite(db)) __builtin_trap();
        // Set and cleared again before the group gains are read below.
        m->SetFloat(name, -20.0f);
        m->ClearFloat(name);
    }
    for (const auto& g : m->Groups()) {
        const float gain = m->GroupGain(g.get());
        if (!std::isfinite(gain) || gain < 0) __builtin_trap();
    }
    quiet.Clear();
    return 0;
}
