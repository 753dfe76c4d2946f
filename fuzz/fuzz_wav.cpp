// Sound files.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/audio/AudioClip.h"

// Decodes any bytes as a WAV file and traps when the sample count is not a whole multiple of the
// channels.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto clip = engine::AudioClip::FromWav("fuzz", data, size, &error);
    if (clip && clip->channels > 0 && clip->samples.size() % static_cast<size_t>(clip->channels) != 0) __builtin_trap();
    return 0;
}
