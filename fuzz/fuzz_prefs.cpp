// The stored-settings file: whatever is on disk, the store starts and saves.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Value.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PlayerPrefs.h"

// Plants the input as the settings file of an empty home, reloads the store from it, reads
// everything back, then saves and parses the saved file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::LogCapture quiet;
    static const std::string home = "/tmp/wraithmoor-fuzz-prefs-" + std::to_string(::getpid());
    std::filesystem::remove_all(home);
    engine::Paths::SetHome(home);
    std::ofstream(engine::Paths::PrefsFile(), std::ios::binary).write(reinterpret_cast<const char*>(data), size);
    engine::PlayerPrefs::Reload();
    // Each key is read as all three types, whatever type the file gave it.
    for (const std::string& k : engine::PlayerPrefs::Keys()) {
        (void)engine::PlayerPrefs::GetInt(k);
        (void)engine::PlayerPrefs::GetFloat(k);
        (void)engine::PlayerPrefs::GetString(k);
    }
    engine::PlayerPrefs::SetInt("FuzzMarker", 1);
    if (!engine::PlayerPrefs::Save()) __builtin_trap();
    std::string text;
    engine::ReadTextFile(engine::Paths::PrefsFile(), text);
    // Parse throws on broken text and nothing here catches it, so a bad save ends the run as a
    // failure.
    engine::Value::Parse(text);  // what we wrote is whole JSON
    quiet.Clear();
    return 0;
}
