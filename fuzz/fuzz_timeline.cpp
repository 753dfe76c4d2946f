// Timeline files: any text reads as a timeline or gives an error naming the file.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Timeline.h"
#include "engine/core/Log.h"

// Runs any bytes through the timeline parser and traps when it breaks its contract: a rejection
// must carry the file name prefix, and an accepted timeline must have a finite duration of at
// least zero. Curves are then sampled at half the duration.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::LogCapture quiet;
    std::string error;
    auto tl = engine::TimelineAsset::Parse("fuzz", "fuzz.json", std::string(reinterpret_cast<const char*>(data), size), error);
    if (!tl) {
        // Searching backwards from position 0 can only match at the very start of the message.
        if (error.rfind("fuzz.json: ", 0) != 0) __builtin_trap();
        return 0;
    }
    if (!std::isfinite(tl->duration) || tl->duration < 0) __builtin_trap();
    float out[4];
    for (const auto& t : tl->tracks)
        if (t.path)
            for (const auto& c : t.path->curves) c.Evaluate(tl->duration * 0.5f, out);
    quiet.Clear();
    return 0;
}
