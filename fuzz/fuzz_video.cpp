// Video files (they reach the data folder from outside the installed game).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/video/VideoPlayer.h"

// Writes each input to a temporary file named after the process id, so parallel runs do not
// overwrite each other, and probes it. Traps on an accepted video without positive dimensions and
// pictures, or an error omitting the path.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/wraithmoor-fuzz-video-" + std::to_string(::getpid()) + ".mp4";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    auto r = engine::VideoPlayer::Probe(path, 16);
    if (r.ok && (r.width <= 0 || r.height <= 0 || r.pictures <= 0)) __builtin_trap();
    if (!r.ok && r.error.find(path) == std::string::npos) __builtin_trap();
    return 0;
}
