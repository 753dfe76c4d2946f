// Animation clip files: any text reads as a clip or gives an error, and a clip
// that reads evaluates at any time without trouble.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::LogCapture quiet;
    std::string error;
    auto clip = engine::AnimationClip::Parse("fuzz", "fuzz.json", std::string(reinterpret_cast<const char*>(data), size), error);
    if (!clip) {
        if (error.rfind("fuzz.json: ", 0) != 0) __builtin_trap();  // errors name the file
        return 0;
    }
    float out[4];
    for (const auto& c : clip->curves)
        for (float t : {-1.f, 0.f, 0.37f, clip->length * 0.5f, clip->length, clip->length + 3.f}) {
            c.Evaluate(t, out);
            for (int d = 0; d < c.dims; ++d)
                if (std::isnan(out[d])) __builtin_trap();
        }
    quiet.Clear();
    return 0;
}
