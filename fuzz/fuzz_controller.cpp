// Animator controller files: any text reads as a controller or gives an error naming the file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Log.h"

namespace {
// Every clip name resolves to one small clip, or to none for names starting with "x".
std::shared_ptr<const engine::AnimationClip> Clip(const std::string& name) {
    static auto clip = [] {
        std::string e;
        return std::shared_ptr<const engine::AnimationClip>(engine::AnimationClip::Parse(
            "c", "c", R"({"curves": [{"property": "localPosition", "keys": [[0, [0, 0, 0]], [1, [1, 0, 0]]]}]})", e));
    }();
    return !name.empty() && name[0] == 'x' ? nullptr : clip;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::LogCapture quiet;
    std::string error;
    auto c = engine::AnimatorController::Parse("fuzz", "fuzz.json", std::string(reinterpret_cast<const char*>(data), size),
                                               error, &Clip);
    if (!c) {
        if (error.rfind("fuzz.json: ", 0) != 0) __builtin_trap();
        return 0;
    }
    // What the animator relies on: indices in range.
    if (c->defaultState < 0 || c->defaultState >= static_cast<int>(c->states.size())) __builtin_trap();
    for (const auto& t : c->transitions) {
        if (t.to < 0 || t.to >= static_cast<int>(c->states.size())) __builtin_trap();
        for (const auto& cond : t.conditions)
            if (cond.parameter < 0 || cond.parameter >= static_cast<int>(c->parameters.size())) __builtin_trap();
    }
    quiet.Clear();
    return 0;
}
