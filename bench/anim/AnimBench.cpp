// 100 animated figures of 20 bones: the animators' frame phase against a plain
// loop writing the same transforms, in the same run.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/assets/Content.h"
#include "engine/assets/SceneBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneManager.h"

namespace {

// Measures what one frame of Animator::Animate costs for 100 figures: with a single clip, in a
// cross-fade, and on the shipped boss figure, next to a hand-written loop over the same bones. Rig
// lists the bones, ClipJson writes a clip with curves for them, and Figures stores the clips on
// disk, points Content at them and builds the figures. Setup stays outside the timed loops. The
// content root is shared by the whole process, so Figures puts the old one back when it ends, and
// the boss benchmark loads from that.
constexpr int kFigures = 100;

// A humanoid chain: hips, spine, chest, neck, head, two arms of four, two legs of three (19 bones + root).
struct Rig {
    // Runs parallel to parents, which holds indices into this list, or -1 for a bone directly
    // under the figure's root. A parent always comes before its children, so Figures can build the
    // chain in one pass.
    std::vector<std::string> paths;
    std::vector<int> parents;
    Rig() {
        auto add = [&](const std::string& p, int parent) {
            paths.push_back(p);
            parents.push_back(parent);
            return static_cast<int>(paths.size() - 1);
        };
        int hips = add("Hips", -1);
        int spine = add("Hips/Spine", hips);
        int chest = add("Hips/Spine/Chest", spine);
        int neck = add(paths[chest] + "/Neck", chest);
        add(paths[neck] + "/Head", neck);
        for (const char* s : {"L", "R"}) {
            int sh = add(paths[chest] + "/Shoulder" + s, chest);
            int up = add(paths[sh] + "/UpperArm" + s, sh);
            int lo = add(paths[up] + "/LowerArm" + s, up);
            add(paths[lo] + "/Hand" + s, lo);
        }
        for (const char* s : {"L", "R"}) {
            int up = add("Hips/UpperLeg" + std::string(s), hips);
            int lo = add(paths[up] + "/LowerLeg" + s, up);
            add(paths[lo] + "/Foot" + s, lo);
        }
    }
};

// phase widens the swing and does not shift it in time: bone i turns between plus and minus 10 + i
// + phase degrees. Bone 3 swings 13 degrees in the walk clip (phase 0) and 28 in the run clip
// (phase 15). The keys at 0 and 1 are equal, so the loop has no jump.
std::string ClipJson(const Rig& rig, float phase) {
    std::string s = R"({"wrap": "loop", "length": 1, "curves": [)";
    s += R"({"path": "Hips", "property": "localPosition", "relative": true, "interpolation": "smooth", "keys": [[0, [0, 0, 0]], [0.25, [0, 0.03, 0]], [0.5, [0, 0, 0]], [0.75, [0, 0.03, 0]], [1, [0, 0, 0]]]})";
    for (size_t i = 0; i < rig.paths.size(); ++i) {
        const float a = 10.f + static_cast<float>(i) + phase;
        // Each rotation curve brings its own leading comma, which is valid JSON only because the
        // hips position curve is already in the list.
        s += R"(, {"path": ")" + rig.paths[i] + R"(", "property": "localRotation", "interpolation": "smooth", "keys": [[0, [)" +
             std::to_string(-a) + R"(, 0, 0]], [0.25, [0, 3, 0]], [0.5, [)" + std::to_string(a) +
             R"(, 0, 0]], [0.75, [0, -3, 0]], [1, [)" + std::to_string(-a) + R"(, 0, 0]]]})";
    }
    return s + "]}";
}

struct Figures {
    // Members are built in this order and destroyed in reverse, so the capture spans the whole
    // life of the Runtime, and previousRoot is read before the constructor body changes the root.
    engine::LogCapture quiet;
    std::string dir = "/tmp/wraithmoor-bench-anim";
    std::string previousRoot = engine::Content::Root();
    engine::Runtime runtime{[] {
        engine::Runtime::Options o;
        o.home = "/tmp/wraithmoor-bench-home";
        return o;
    }()};
    Rig rig;
    std::vector<engine::Animator*> animators;
    // One list per figure with the root at index 0, so bone i of the rig is at i + 1 and the hips
    // are at 1.
    std::vector<std::vector<engine::Transform*>> bones;

    Figures() {
        std::filesystem::create_directories(dir + "/anim");
        std::filesystem::create_directories(dir + "/animators");
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before Content reads it.
        std::ofstream(dir + "/anim/bench_walk.json") << ClipJson(rig, 0);
        std::ofstream(dir + "/anim/bench_run.json") << ClipJson(rig, 15);
        std::ofstream(dir + "/animators/bench.json")
            << R"({"states": [{"name": "Walk", "clip": "bench_walk"}, {"name": "Run", "clip": "bench_run"}]})";
        engine::Content::SetRoot(dir);
        // Figures is built anew for each benchmark in one process; clearing both caches makes the
        // names resolve against the files just written.
        engine::AnimationClips::ClearCache();
        engine::AnimatorControllers::ClearCache();
        runtime.scenes().CreateScene("Bench");
        for (int f = 0; f < kFigures; ++f) {
            auto* root = engine::GameObject::Create("Figure" + std::to_string(f));
            std::vector<engine::GameObject*> made;
            std::vector<engine::Transform*> t{root->transform()};
            for (size_t i = 0; i < rig.paths.size(); ++i) {
                // The object gets the last part of the path: "Hips/Spine" gives "Spine", and
                // "Hips", without a slash, is kept whole. The names must match the path parts the
                // curves use.
                auto slash = rig.paths[i].rfind('/');
                auto* go = engine::GameObject::Create(rig.paths[i].substr(slash == std::string::npos ? 0 : slash + 1),
                                                      rig.parents[i] < 0 ? root : made[rig.parents[i]]);
                go->transform()->SetLocalPosition({0, 0.2f, 0});
                made.push_back(go);
                t.push_back(go->transform());
            }
            auto* a = root->AddComponent<engine::Animator>();
            a->SetController("bench");
            animators.push_back(a);
            bones.push_back(std::move(t));
        }
        // One untimed step, so that work done only on the first frame stays out of the
        // measurement.
        runtime.Step(1.0f / 90);
    }
    ~Figures() { engine::Content::SetRoot(previousRoot); }
};

void BM_Animators100Figures(benchmark::State& state) {
    Figures w;
    for (auto _ : state)
        for (auto* a : w.animators) a->Animate(1.0f / 90);
    // 100 figures with 20 transforms each, roots included: 2000.
    state.counters["bones"] = static_cast<double>(kFigures * w.bones[0].size());
}
BENCHMARK(BM_Animators100Figures)->Unit(benchmark::kMicrosecond);

// Always in a cross-fade: two clips sampled and blended per figure.
void BM_Animators100FiguresCrossFading(benchmark::State& state) {
    Figures w;
    // The fade is too long to finish: a million iterations of 1/90 add only about 11,000 to it.
    for (auto* a : w.animators) a->CrossFade("Run", 1e9f);
    for (auto _ : state)
        for (auto* a : w.animators) a->Animate(1.0f / 90);
}
BENCHMARK(BM_Animators100FiguresCrossFading)->Unit(benchmark::kMicrosecond);

// What hand-written code would do: one sine per bone, turned into a rotation and written.
void BM_PlainLoop100Figures(benchmark::State& state) {
    Figures w;
    float t = 0;
    for (auto _ : state) {
        t += 1.0f / 90;
        for (auto& fig : w.bones) {
            // 12.566 is about 4 pi, two rises a second like the clip's hips curve; 6.283 below is
            // one swing a second. The root at index 0 is left alone.
            fig[1]->SetLocalPosition({0, 0.2f + 0.03f * std::sin(t * 12.566f), 0});
            for (size_t i = 1; i < fig.size(); ++i)
                fig[i]->SetLocalRotation(
                    engine::Quaternion::Euler((10.f + static_cast<float>(i)) * std::sin(t * 6.283f + 0.3f * i), 0, 0));
        }
        // Makes the compiler treat the written transforms as read, so it cannot drop the writes.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainLoop100Figures)->Unit(benchmark::kMicrosecond);

// The shipped boss figure (19 bones, 29 drawn parts below them) walking, through the whole frame phase.
void BM_Animators100BossFiguresWalking(benchmark::State& state) {
    engine::LogCapture quiet;
    engine::Runtime runtime{[] {
        engine::Runtime::Options o;
        o.home = "/tmp/wraithmoor-bench-home";
        return o;
    }()};
    runtime.scenes().CreateScene("Bench");
    std::vector<engine::Animator*> animators;
    for (int f = 0; f < kFigures; ++f) {
        auto* go = engine::Instantiate("BossFigure");
        // Spreads the figures over a 10 by 10 grid: figure 37 stands at x 7, z 3.
        go->transform()->SetPosition({static_cast<float>(f % 10), 0, static_cast<float>(f / 10)});
        auto* a = go->GetComponent<engine::Animator>();
        a->SetBool("isWalking", true);
        animators.push_back(a);
    }
    // 60 steps of 1/90 come to about 0.67 seconds of animation, all before timing starts.
    for (int i = 0; i < 60; ++i)
        for (auto* a : animators) a->Animate(1.0f / 90);  // through the cross-fade into Walk
    for (auto _ : state)
        for (auto* a : animators) a->Animate(1.0f / 90);
}
BENCHMARK(BM_Animators100BossFiguresWalking)->Unit(benchmark::kMicrosecond);

}  // namespace
