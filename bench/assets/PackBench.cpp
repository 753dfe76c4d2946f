// Content from a mounted zip pack against the same content in the loose folder: reading
// and decoding a 3 MB sound, and a whole start of the game up to the main menu.
#include <benchmark/benchmark.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/assets/AssetPacks.h"
#include "engine/assets/Content.h"
#include "engine/assets/ZipWriter.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Sha256.h"

namespace {

namespace fs = std::filesystem;

// A real 16-bit stereo 44.1 kHz WAV of just over 3 MB.
std::string MakeWav() {
    const uint32_t frames = (3u << 20) / 4, data = frames * 4;
    std::string w = "RIFF";
    auto u32 = [&](uint32_t v) { w.append(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { w.append(reinterpret_cast<const char*>(&v), 2); };
    u32(36 + data);
    w += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(2);
    u32(44100);
    u32(44100 * 4);
    u16(4);
    u16(16);
    w += "data";
    u32(data);
    for (uint32_t i = 0; i < frames; ++i) {
        const int16_t s = int16_t((i * 37) % 20000 - 10000);
        u16(uint16_t(s));
        u16(uint16_t(-s));
    }
    return w;
}

struct SoundFixture {
    std::string previous = engine::Content::Root();
    std::string dir = (fs::temp_directory_path() / ("wm-packbench-" + std::to_string(getpid()))).string();
    SoundFixture() {
        fs::create_directories(dir + "/content/audio");
        const std::string sound = MakeWav();
        std::ofstream(dir + "/content/audio/big.wav", std::ios::binary) << sound;
        engine::ZipWriter z;
        z.Add("audio/big.wav", sound);
        z.WriteTo(dir + "/big.zip");
        engine::Content::SetRoot(dir + "/content");
    }
    ~SoundFixture() {
        engine::AssetPacks::UnmountAll();
        engine::Content::SetRoot(previous);
        fs::remove_all(dir);
    }
};

void ReadSound(benchmark::State& state, bool fromPack, bool decode) {
    SoundFixture f;
    if (fromPack && !engine::AssetPacks::Mount("big", f.dir + "/big.zip", "")) {
        state.SkipWithError("cannot mount the pack");
        return;
    }
    std::string bytes;
    for (auto _ : state) {
        if (!engine::Content::Read("audio/big.wav", bytes)) {
            state.SkipWithError("cannot read the sound");
            break;
        }
        if (decode) {
            auto clip = engine::AudioClip::FromWav("big", reinterpret_cast<const uint8_t*>(bytes.data()),
                                                   bytes.size());
            benchmark::DoNotOptimize(clip.get());
        }
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK_CAPTURE(ReadSound, Loose, false, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadSound, FromPack, true, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadSound, LooseDecoded, false, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadSound, FromPackDecoded, true, true)->Unit(benchmark::kMillisecond);

// The checksum every pack gets at first start and after each download (8 MB, about the
// packs' total).
void PackChecksum(benchmark::State& state, bool portable) {
    const std::string data(8 << 20, '\x3c');
    engine::Sha256::SetPortableOnly(portable);
    for (auto _ : state) benchmark::DoNotOptimize(engine::Sha256::Hex(data));
    engine::Sha256::SetPortableOnly(false);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.size()));
}
BENCHMARK_CAPTURE(PackChecksum, Portable, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PackChecksum, CpuInstructions, false)->Unit(benchmark::kMillisecond);

// The game as a player starts it, headless, until the main menu is the active scene:
// from the loose content folder, or from the packs packbuild writes with no loose folder.
struct StartupFixture {
    std::string dir = (fs::temp_directory_path() / ("wm-startbench-" + std::to_string(getpid()))).string();
    bool ok = false;
    StartupFixture() {
        fs::create_directories(dir + "/empty");
        std::ofstream(dir + "/script.txt") << "wait 1.7\nscene active\n";
        const std::string cmd =
            std::string("'") + WM_PACKBUILD_BINARY + "' --out '" + dir + "/packs' >/dev/null 2>&1";
        ok = std::system(cmd.c_str()) == 0;
    }
    ~StartupFixture() { fs::remove_all(dir); }
    // True when the run reached the main menu.
    bool Run(const std::string& home, bool packs) const {
        std::string cmd = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '") + WM_GAME_BINARY +
                          "' --headless --home '" + home + "' --script '" + dir + "/script.txt'";
        if (packs) cmd += " --content '" + dir + "/empty' --packs '" + dir + "/packs'";
        FILE* p = popen((cmd + " 2>&1").c_str(), "r");
        if (!p) return false;
        char buf[4096];
        bool menu = false;
        while (fgets(buf, sizeof buf, p))
            if (std::strstr(buf, "\"scene\": \"MainMenu\"")) menu = true;
        return pclose(p) == 0 && menu;
    }
};

const StartupFixture& Startup() {
    static StartupFixture f;
    return f;
}

// firstRun: a new home each time, so first-run setup and (with packs) the checksum of
// every pack are part of the start; otherwise a home that has started once already.
void StartToMenu(benchmark::State& state, bool packs, bool firstRun) {
    const auto& f = Startup();
    if (!f.ok) {
        state.SkipWithError("packbuild failed");
        return;
    }
    const std::string home = f.dir + "/home-" + (packs ? "packs" : "loose");
    fs::remove_all(home);
    if (!firstRun && !f.Run(home, packs)) {
        state.SkipWithError("the warm-up run did not reach the main menu");
        return;
    }
    int n = 0;
    for (auto _ : state) {
        std::string h = home;
        if (firstRun) {
            state.PauseTiming();
            h = home + "-" + std::to_string(n++);
            fs::remove_all(h);
            state.ResumeTiming();
        }
        if (!f.Run(h, packs)) {
            state.SkipWithError("the main menu was not reached");
            break;
        }
    }
}
BENCHMARK_CAPTURE(StartToMenu, Loose, false, false)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(15);
BENCHMARK_CAPTURE(StartToMenu, Packs, true, false)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(15);
BENCHMARK_CAPTURE(StartToMenu, LooseFirstRun, false, true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10);
BENCHMARK_CAPTURE(StartToMenu, PacksFirstRun, true, true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10);

}  // namespace
