#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/assets/SceneBuilder.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "game/audio/AssignAudio.h"
#include "game/audio/AudioManager.h"

namespace {

std::unique_ptr<engine::Runtime> MakeRuntime() {
    engine::Runtime::Options opt;
    opt.home = (std::filesystem::temp_directory_path() / "wraithmoor-bench-audio").string();
    std::filesystem::create_directories(opt.home);
    return std::make_unique<engine::Runtime>(opt);
}

// 32 positional looping sources around the listener; cost of one second of output.
void BM_Mix32PositionalSources(benchmark::State& state) {
    auto rt = MakeRuntime();
    rt->scenes().CreateScene("Bench");
    engine::GameObject::Create("Ears")->AddComponent<engine::AudioListener>();
    const char* clips[] = {"amb_house", "bg_boss_chase", "footstep_1", "door_open"};
    for (int i = 0; i < 32; ++i) {
        auto* go = engine::GameObject::Create("Src" + std::to_string(i));
        float a = i * 0.7f;
        go->transform()->SetPosition({std::cos(a) * (1 + i), 0, std::sin(a) * (1 + i)});
        auto* s = go->AddComponent<engine::AudioSource>();
        s->clip = engine::AudioClips::Get(clips[i % 4]);
        s->loop = true;
        s->spatialBlend = 1;
        s->pitch = 0.8f + 0.02f * i;  // every voice resamples
        s->maxDistance = 40;
        s->Play();
    }
    constexpr int kBlock = 1024;
    std::vector<float> out(2 * kBlock);
    for (auto _ : state) {
        engine::AudioEngine::Render(out.data(), kBlock);
        benchmark::DoNotOptimize(out.data());
    }
    // Seconds of audio made per second of CPU: its inverse is the share of one core.
    state.counters["audio_s_per_cpu_s"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kBlock / engine::AudioEngine::kOutputRate, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Mix32PositionalSources)->Unit(benchmark::kMicrosecond);

struct PlayScene {
    std::unique_ptr<engine::LogCapture> log = std::make_unique<engine::LogCapture>();
    std::unique_ptr<engine::Runtime> rt = MakeRuntime();
    Tallowby::AudioSystem::AssignAudio* step = nullptr;
    Tallowby::AudioSystem::AudioManager* manager = nullptr;
    PlayScene() {
        auto* scene = rt->scenes().CreateScene("Bench");
        (void)scene;
        engine::Instantiate("AudioManager");
        auto* go = engine::GameObject::Create("Steps");
        auto* src = go->AddComponent<engine::AudioSource>();
        src->clip = engine::AudioClips::Get("footstep_1");
        step = go->AddComponent<Tallowby::AudioSystem::AssignAudio>();
        step->is2DSound = true;
        step->audioSource.Reset(src);
        rt->Step(0.02f);
        manager = Tallowby::AudioSystem::AudioManager::Instance();
    }
};

// Play through the pool with a free player waiting (the usual case once warm);
// the player is handed back each time, as its end-of-frame check would.
void BM_AssignAudioPlayWarm(benchmark::State& state) {
    PlayScene s;
    s.step->Play();
    for (auto _ : state) {
        auto* player = s.manager->current2DSound.Get();
        player->GetAudioSource()->Stop();
        player->CheckReturnToPool();
        s.step->Play();
    }
}
BENCHMARK(BM_AssignAudioPlayWarm)->Unit(benchmark::kNanosecond);

// Play with no free player: every call instantiates a new one from the template.
void BM_AssignAudioPlayInstantiating(benchmark::State& state) {
    PlayScene s;
    for (auto _ : state) s.step->Play();
}
BENCHMARK(BM_AssignAudioPlayInstantiating)->Unit(benchmark::kNanosecond)->Iterations(3000);

}  // namespace
