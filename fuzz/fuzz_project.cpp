// content/project.json: whatever it holds, the settings load and answer.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/Content.h"
#include "engine/assets/Project.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"

// Writes the input as project.json in a folder kept for the whole process, loads it, and checks
// the values that come out.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::LogCapture quiet;
    static const std::string root = "/tmp/wraithmoor-fuzz-project-" + std::to_string(::getpid());
    // create_directories gives false for a folder that already exists, so its result is
    // overridden.
    static const bool made = std::filesystem::create_directories(root) || true;
    (void)made;
    engine::Content::SetRoot(root);
    std::ofstream(root + "/project.json", std::ios::binary).write(reinterpret_cast<const char*>(data), size);
    auto& p = engine::ProjectSettings::Load();
    // 34 values of a by 12 of b, 408 pairs, with -1 and 32 among them.
    for (int a = -1; a <= 32; ++a)
        for (int b = -1; b <= 32; b += 3) (void)p.LayersCollide(a, b);
    // Written as !(x > 0) so that NaN traps too.
    if (!(p.fixedTimeStep > 0) || p.targetFrameRate <= 0) __builtin_trap();  // the frame loop needs both
    quiet.Clear();
    return 0;
}
