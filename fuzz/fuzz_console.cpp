// Console script lines, as a --script file or a pasted bug report brings them:
// no line crashes or hangs the game.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/runtime/Console.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneManager.h"

namespace {
// Lines that would run for long or end the run are left out: ranges themselves
// are checked by the tests, and a fuzzer wants many inputs a second.
bool Slow(const std::vector<std::string>& words) {
    if (words.empty()) return false;
    const std::string& c = words[0];
    if (c == "app" || (c == "scene" && words.size() > 1 && words[1] == "load")) return true;
    if ((c == "step" || c == "wait") && words.size() > 1) {
        char* end = nullptr;
        const double n = std::strtod(words[1].c_str(), &end);
        return !(n <= 5);  // also NaN
    }
    return false;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::LogCapture quiet;
    // Never destroyed at exit: the engine's own statics may be gone by then.
    static engine::Runtime* runtime = nullptr;
    static int runs = 0;
    if (!runtime || ++runs % 500 == 0) {
        delete runtime;  // a fresh scene now and then, so one input's changes do not pile up
        engine::Runtime::Options opt;
        opt.headless = true;
        opt.home = "/tmp/wraithmoor-fuzz-console-" + std::to_string(::getpid());
        runtime = new engine::Runtime(opt);
        std::string err;
        runtime->scenes().LoadNow("MovementLab", &err);
    }
    std::ostringstream out;
    engine::Console console(*runtime, out, 1.0f / 30);
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::string line;
    for (int n = 0; n < 16 && std::getline(in, line); ++n) {
        if (Slow(engine::Console::Tokenize(line))) continue;
        console.RunLine(line);
    }
    quiet.Clear();
    return 0;
}
