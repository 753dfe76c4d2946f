// The save file: whatever is on disk, the store reads it or sets it aside, and
// every typed read of a record either converts or throws.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/math/Vector3.h"
#include "game/saveload/JsonManager.h"
#include "game/saveload/SaveRecord.h"

using Assets::Scripts::JsonManager;
using Assets::Scripts::SaveRecord;

namespace {
// Plants the input as Gamedata.json, has the store load it, then walks scene, record and field,
// reading each field as eight different types through TryGet. A read that does not convert is
// expected to throw std::runtime_error, which TryGet swallows; an exception of another kind
// escapes and ends the run.
template <class T>
void TryGet(const SaveRecord& r, const std::string& key) {
    try {
        (void)r.Get<T>(key);
    } catch (const std::runtime_error&) {
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::LogCapture quiet;
    static const std::string dir = "/tmp/wraithmoor-fuzz-save-" + std::to_string(::getpid()) + "/";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "Gamedata.json", std::ios::binary).write(reinterpret_cast<const char*>(data), size);

    JsonManager& store = JsonManager::Instance();
    // The store is a singleton, so what the last input loaded is dropped before this one is read.
    store.Reset();
    store.folderPath = dir;
    store.LoadGameData("Gamedata.json");
    // The read may still be pending after LoadGameData; it is completed and the main-thread queue
    // drained before the data is looked at.
    store.CompletePendingRead();
    engine::MainThread::Drain();

    const engine::Value& doc = store.GetCurrentData();
    if (doc.IsObject()) {
        for (const auto& [scene, section] : doc.AsObject()) {
            if (!section.IsObject()) continue;
            for (const auto& [key, raw] : section.AsObject()) {
                // Looked up by name through the store, not taken from raw, so the walk also tests
                // FindRecord.
                const engine::Value* found = store.FindRecord(scene, key);
                if (!found) continue;
                SaveRecord r(*found);
                // A null record has no fields to list, so it is skipped before AsObject.
                if (r.IsNull()) continue;
                for (const auto& [field, v] : r.value().AsObject()) {
                    (void)v;
                    TryGet<bool>(r, field);
                    TryGet<int>(r, field);
                    TryGet<float>(r, field);
                    TryGet<std::string>(r, field);
                    TryGet<engine::Vector3>(r, field);
                    TryGet<engine::DateTime>(r, field);
                    TryGet<std::vector<std::string>>(r, field);
                    TryGet<std::vector<int>>(r, field);
                }
            }
        }
    }
    quiet.Clear();
    return 0;
}
