// Save and load of a play scene with 1,000 saveable objects of ten fields each,
// against the floor of writing the same bytes with one plain write and rename.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "game/core/PlayerPrefsKey.h"
#include "game/saveload/ISaveable.h"
#include "game/saveload/JsonManager.h"
#include "game/saveload/SaveLoadGameHandle.h"

namespace {

using Assets::Scripts::JsonManager;
using Assets::Scripts::SaveLoadGameHandle;
using Assets::Scripts::SaveRecord;

// About what a door or a puzzle piece keeps.
class BenchSaveable : public engine::Component, public Assets::Scripts::ISaveable {
public:
    engine::Vector3 position{1.25f, 0.5f, -7.75f};
    engine::Vector3 euler{0, 90, 0};
    bool isOpen = true, isUsed = false, isLocked = true;
    int state = 2, count = 17;
    float timer = 0.1f, angle = 33.3f;
    std::string itemName = "RustyKey";

    std::string GetKey() override { return gameObject()->name; }
    SaveRecord OnSave() override {
        SaveRecord r;
        r.Set("position", position).Set("rotation", euler).Set("isOpen", isOpen).Set("isUsed", isUsed);
        r.Set("isLocked", isLocked).Set("state", state).Set("count", count).Set("timer", timer);
        r.Set("angle", angle).Set("itemName", itemName);
        return r;
    }
    void OnLoad() override {
        auto r = SaveLoadGameHandle::Instance()->LoadGameDataByKey(GetKey());
        if (!r) return;
        position = r->Get("position", position);
        euler = r->Get("rotation", euler);
        isOpen = r->Get("isOpen", isOpen);
        isUsed = r->Get("isUsed", isUsed);
        isLocked = r->Get("isLocked", isLocked);
        state = r->Get("state", state);
        count = r->Get("count", count);
        timer = r->Get("timer", timer);
        angle = r->Get("angle", angle);
        itemName = r->Get("itemName", itemName);
    }
};

struct World {
    std::string home;
    std::unique_ptr<engine::LogCapture> log;
    std::unique_ptr<engine::Runtime> runtime;
    SaveLoadGameHandle* handle = nullptr;

    explicit World(int objects) {
        home = (std::filesystem::current_path() / "build" / "bench-home").string();
        std::filesystem::remove_all(home);
        std::filesystem::create_directories(home);
        log = std::make_unique<engine::LogCapture>();
        JsonManager::Instance().Reset();
        engine::Runtime::Options opt;
        opt.home = home;
        runtime = std::make_unique<engine::Runtime>(opt);
        runtime->scenes().CreateScene("Startup");
        engine::GameObject::Create("SaveSystem")->AddComponent<SaveLoadGameHandle>();
        runtime->Step(0.02f);
        handle = SaveLoadGameHandle::Instance();
        runtime->scenes().CreateScene("GamePlay");
        engine::GameObject* group = nullptr;
        for (int i = 0; i < objects; ++i) {
            if (i % 100 == 0) group = engine::GameObject::Create("Room" + std::to_string(i / 100));
            engine::GameObject::Create("Object" + std::to_string(i), group)->AddComponent<BenchSaveable>();
        }
        runtime->Step(0.02f);
    }
    ~World() {
        runtime.reset();
        JsonManager::Instance().Reset();
        std::filesystem::remove_all(home);
    }
    std::string SavePath() const { return JsonManager::Instance().folderPath + "Gamedata.json"; }
};

// What a save costs the frame: collecting the records and handing them to the writer
// (which is idle when each save starts, as it is seconds after the last save).
void BM_SaveGame(benchmark::State& state) {
    World w(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        w.handle->SaveGame();
        state.PauseTiming();
        JsonManager::Instance().WaitUntilIdle();
        state.ResumeTiming();
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(w.SavePath()));
}
BENCHMARK(BM_SaveGame)->Arg(300)->Arg(1000)->Arg(3000)->Unit(benchmark::kMicrosecond);

// The whole save until the file is on disk (text, write, flush, rename, folder flush).
void BM_SaveGameUntilOnDisk(benchmark::State& state) {
    World w(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        w.handle->SaveGame();
        JsonManager::Instance().WaitForWrites();
    }
}
BENCHMARK(BM_SaveGameUntilOnDisk)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Collecting the records and building the text, without touching the disk.
void BM_SaveSerializeOnly(benchmark::State& state) {
    World w(static_cast<int>(state.range(0)));
    w.handle->SaveGame();
    for (auto _ : state) benchmark::DoNotOptimize(JsonManager::Instance().SerializeRecords());
}
BENCHMARK(BM_SaveSerializeOnly)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The floor: the same bytes, one write and a rename; with and without flushing to disk.
void WriteAndRename(const std::string& path, const std::string& text, bool flush) {
    std::string tmp = path + ".floor";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) std::abort();
    if (flush) ::fsync(fd);
    ::close(fd);
    if (::rename(tmp.c_str(), path.c_str()) != 0) std::abort();
}
void BM_FloorWriteRename(benchmark::State& state) {
    World w(1000);
    w.handle->SaveGame();
    JsonManager::Instance().WaitForWrites();
    std::string text = JsonManager::Instance().SerializeRecords();
    std::string path = JsonManager::Instance().folderPath + "Floor.json";
    bool flush = state.range(0) != 0;
    for (auto _ : state) WriteAndRename(path, text, flush);
}
BENCHMARK(BM_FloorWriteRename)->Arg(0)->Arg(1)->ArgNames({"fsync"})->Unit(benchmark::kMicrosecond);

// The load path: read and parse the file, hand it over, restore every object.
void BM_LoadPath(benchmark::State& state) {
    World w(static_cast<int>(state.range(0)));
    w.handle->SaveGame();
    JsonManager::Instance().WaitForWrites();
    for (auto _ : state) {
        JsonManager::Instance().LoadGameData("Gamedata.json");
        JsonManager::Instance().CompletePendingRead();
        w.handle->LoadSceneObjects();
    }
    engine::MainThread::Drain();
}
BENCHMARK(BM_LoadPath)->Arg(300)->Arg(1000)->Arg(3000)->Unit(benchmark::kMicrosecond);

// Only the objects' OnLoad, with the document already in memory.
void BM_LoadSceneObjectsOnly(benchmark::State& state) {
    World w(1000);
    w.handle->SaveGame();
    for (auto _ : state) w.handle->LoadSceneObjects();
}
BENCHMARK(BM_LoadSceneObjectsOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

WM_REGISTER_COMPONENT(BenchSaveable, "BenchSaveable");
