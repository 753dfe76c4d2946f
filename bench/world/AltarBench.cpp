// The altar's beam with all five mirrors mended, in the puzzle lab: one frame's update
// of every lit segment (each casts its ray and moves its line), the same seven rays cast
// bare, and the whole chain going dark and relighting (the ruby out, the quartz in).
#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/Content.h"
#include "engine/assets/SceneBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Value.h"
#include "engine/physics/Physics.h"
#include "engine/render/LineRenderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/world/puzzles/altar/LightBeam.h"
#include "game/world/puzzles/altar/Mirror1.h"
#include "game/world/puzzles/altar/Mirror2Complete.h"
#include "game/world/puzzles/altar/Mirror4.h"
#include "game/world/puzzles/altar/Mirror5Complete.h"
#include "game/world/puzzles/altar/MirrorNum3.h"

namespace {

using namespace Assets::Scripts;

// Builds a scene from its JSON, forces the mirror puzzle into its solved state and times the beam
// there. The Altar constructor does the setup and gathers the active segments named here, and
// AllLit compares their number with this list. One benchmark runs each segment's update, one
// replays rays worked out from the segments' state, and one switches the first segment off and on.
// Find and Get rely on a static prefix that the constructor sets, so an Altar for the scene in
// question must be built before they are used.
const char* const kSegments[] = {"beam_first", "beam_1", "beam_2", "beam_2_sigil", "beam_3", "beam_4", "beam_final"};

struct Altar {
    std::unique_ptr<engine::Runtime> rt;
    std::vector<LightBeam*> beams;

    static inline std::string prefix;  // where the design objects hang in the scene
    static engine::GameObject* Find(const char* name) {
        // Takes the first match among the loaded scenes. With the DARKFLOORS prefix, "mirror_2" is
        // looked up as "Objects/mirror_2".
        for (engine::Scene* s : engine::SceneManager::LoadedScenes())
            if (auto* g = s->FindPath(prefix + name)) return g;
        return nullptr;
    }
    // Null means either that the object is missing or that it has no such component. The
    // constructor uses the mirrors without a test, so a scene measured here must contain all five.
    template <class T>
    static T* Get(const char* path) {
        engine::GameObject* g = Find(path);
        return g ? g->GetComponent<T>() : nullptr;
    }

    explicit Altar(const std::string& scene) {
        prefix = scene == "DARKFLOORS" ? "Objects/" : "";
        engine::Runtime::Options o;
        o.home = (std::filesystem::temp_directory_path() / "wm-bench-altar").string();
        rt = std::make_unique<engine::Runtime>(o);
        std::ifstream in(engine::Content::Path("scenes/" + scene + ".json"));
        std::stringstream text;
        text << in.rdbuf();
        engine::Value doc = engine::Value::Parse(text.str());
        engine::SceneBuilder b("bench:" + scene, doc["objects"]);
        b.BuildSome(1 << 30);
        // References can point at objects anywhere in the list, so they are resolved after
        // building and before the roots are handed to the scene.
        b.ResolveReferences(false);
        rt->scenes().CreateSceneWith(scene, b.TakeRoots());
        rt->StepFrames(3, 0.02f);
        // Every mirror mended; the first mended last, so the beam runs the whole way.
        Get<Mirror2Complete>("mirror_2")->isComplete = true;
        auto* m3 = Get<MirrorNum3>("mirror_3");
        // The count comes from the mirror's own list of parts, so it follows the scene if the
        // number of parts changes.
        m3->numOfPart = static_cast<int>(m3->mirrorPart.size());
        Get<Mirror4>("mirror_4")->hasGlassComplete = true;
        Get<Mirror5Complete>("mirror_5")->isComplete = true;
        // The fields above are set first because CheckComplete judges the mirror by them.
        for (const char* m : {"mirror_2", "mirror_3", "mirror_4", "mirror_5"})
            Find(m)->GetComponent<AltarMirror>()->CheckComplete();
        auto* m1 = Get<Mirror1>("mirror_1");
        // Both flags must be set before the check, which starts the beam on its way through the
        // mirrors already mended.
        m1->isCleanDirty = m1->isCleanBlood = true;
        m1->CheckComplete();
        rt->StepFrames(2, 0.02f);
        for (const char* s : kSegments) {
            auto* lb = Get<LightBeam>(s);
            // A missing or dark segment is left out, which leaves the list short and makes AllLit
            // false.
            if (lb && lb->gameObject()->activeSelf()) beams.push_back(lb);
        }
    }
    bool AllLit() const { return beams.size() == std::size(kSegments); }
};

void BM_AltarBeamUpdate_FiveMirrors(benchmark::State& state, const char* scene) {
    Altar a(scene);
    if (!a.AllLit()) state.SkipWithError("the beam does not run the whole way");
    for (auto _ : state)
        for (LightBeam* b : a.beams) b->UpdateBeam();
    state.counters["segments"] = static_cast<double>(a.beams.size());
}
BENCHMARK_CAPTURE(BM_AltarBeamUpdate_FiveMirrors, PuzzleLab, "PuzzleLab")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_AltarBeamUpdate_FiveMirrors, DARKFLOORS, "DARKFLOORS")->Unit(benchmark::kMicrosecond);

// The rays the update casts, with nothing else: where each segment starts, its way and reach.
void BM_AltarBeamRawRays_FiveMirrors(benchmark::State& state, const char* scene) {
    Altar a(scene);
    if (!a.AllLit()) state.SkipWithError("the beam does not run the whole way");
    struct Ray {
        engine::Vector3 from, dir;
        float length;
    };
    std::vector<Ray> rays;
    for (LightBeam* b : a.beams) {
        // Refreshes the segment first, so that the line's start and the drawn end read below are
        // current.
        b->UpdateBeam();
        const engine::Vector3 start = b->line ? b->line->positions[0] : engine::Vector3{};
        // A segment with a target aims at the target's beam point; one without takes its direction
        // from the end it last drew.
        engine::Vector3 end = b->to ? LightBeam::BeamPointOf(b->to.Get()) : b->drawnEnd;
        const engine::Vector3 d = end - start;
        // With a target the ray stops at it: from (0,0,0) to (3,0,4) the direction is (0.6,0,0.8)
        // and the length 5. Without one it gets the full maxLength, since the drawn end only gives
        // the direction.
        rays.push_back({start, d.normalized(), b->to ? d.magnitude() : b->maxLength});
    }
    // Mask, hit buffer and rays are all prepared outside the timed loop, so that little besides
    // the casts is measured.
    const int mask = LightBeam::BlockingMask();
    std::array<engine::RaycastHit, 6> hits;
    for (auto _ : state)
        for (const Ray& r : rays)
            benchmark::DoNotOptimize(engine::Physics::RaycastNonAlloc(r.from, r.dir, hits.data(), 6, r.length, mask,
                                                                      engine::QueryTriggerInteraction::Ignore));
    state.counters["rays"] = static_cast<double>(rays.size());
}
BENCHMARK_CAPTURE(BM_AltarBeamRawRays_FiveMirrors, PuzzleLab, "PuzzleLab")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_AltarBeamRawRays_FiveMirrors, DARKFLOORS, "DARKFLOORS")->Unit(benchmark::kMicrosecond);

// The ruby taken and the quartz set: every segment goes dark, then the chain relights
// through each mirror's check.
void BM_AltarBeamRelight_FiveMirrors(benchmark::State& state, const char* scene) {
    Altar a(scene);
    if (!a.AllLit()) state.SkipWithError("the beam does not run the whole way");
    engine::GameObject* first = Altar::Find("beam_first");
    for (auto _ : state) {
        // No frame is stepped between the two calls, so what is timed is only the work done inside
        // them.
        first->SetActive(false);
        first->SetActive(true);
    }
    // Looks at the far end of the chain once, after the last iteration; a dark final segment marks
    // the result as an error.
    if (!Altar::Find("beam_final")->activeSelf()) state.SkipWithError("the chain did not relight");
}
BENCHMARK_CAPTURE(BM_AltarBeamRelight_FiveMirrors, PuzzleLab, "PuzzleLab")->Unit(benchmark::kMicrosecond);
// The constructor sets the static prefix anew on each run, so the two scenes can follow one
// another in one process.
BENCHMARK_CAPTURE(BM_AltarBeamRelight_FiveMirrors, DARKFLOORS, "DARKFLOORS")->Unit(benchmark::kMicrosecond);

}  // namespace
