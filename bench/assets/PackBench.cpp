// Reading a 3 MB sound from a mounted zip pack against the same file in the loose folder.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/AssetPacks.h"
#include "engine/assets/Content.h"
#include "engine/assets/ZipWriter.h"

namespace {

struct Fixture {
    std::string previous = engine::Content::Root();
    std::string dir = (std::filesystem::temp_directory_path() / "wm-packbench").string();
    Fixture() {
        std::filesystem::create_directories(dir + "/content/audio");
        const std::string sound(3 << 20, '\x21');
        std::ofstream(dir + "/content/audio/big.wav", std::ios::binary) << sound;
        engine::ZipWriter z;
        z.Add("audio/big.wav", sound);
        z.WriteTo(dir + "/big.zip");
        engine::Content::SetRoot(dir + "/content");
    }
    ~Fixture() {
        engine::AssetPacks::UnmountAll();
        engine::Content::SetRoot(previous);
        std::filesystem::remove_all(dir);
    }
};

void BM_ReadSoundLoose(benchmark::State& state) {
    Fixture f;
    std::string bytes;
    for (auto _ : state) {
        engine::Content::Read("audio/big.wav", bytes);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * (3 << 20));
}
BENCHMARK(BM_ReadSoundLoose)->Unit(benchmark::kMillisecond);

void BM_ReadSoundFromPack(benchmark::State& state) {
    Fixture f;
    engine::AssetPacks::Mount("big", f.dir + "/big.zip", "");
    std::string bytes;
    for (auto _ : state) {
        engine::Content::Read("audio/big.wav", bytes);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * (3 << 20));
}
BENCHMARK(BM_ReadSoundFromPack)->Unit(benchmark::kMillisecond);

}  // namespace
