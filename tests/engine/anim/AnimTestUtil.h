/*
 * Records what animation does to a component, and lets a test write clips, controllers and
 * timelines as JSON into a content folder of its own. Tests write those files first, then load a
 * scene that names them, step the harness and read the probe's counters. The caches are reached
 * through static calls and not through the fixture, so it clears them before and after a test,
 * which lets tests reuse a name such as "cut".
 */
#pragma once
// Shared pieces of the animation tests: a content root of their own and a receiver of events.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Timeline.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "support/Harness.h"
#include "support/TempContent.h"

namespace wmtest {

// Counts the operations that clips and timelines call on it.
class AnimProbe : public engine::Component {
public:
    int steps = 0;
    std::vector<int> hits;
    float amount = 0;
    float level = 0;  // written through a property
    int levelWrites = 0;
    void Describe(engine::Fields& f) override {
        f.Field("amount", amount);
        // Counting in the setter shows that a curve went through it and not around it.
        f.Property("level", [this] { return level; }, [this](float v) {
            level = v;
            ++levelWrites;
        });
        f.Operation("Step", [this] { ++steps; });
        f.Operation("Hit", [this](int n) { hits.push_back(n); });
    }
};

struct AnimFixture : ::testing::Test {
    AnimFixture() : content("anim-content") { ClearCaches(); }
    ~AnimFixture() override { ClearCaches(); }
    static void ClearCaches() {
        engine::AnimationClips::ClearCache();
        engine::AnimatorControllers::ClearCache();
        engine::TimelineAssets::ClearCache();
    }
    void Clip(const std::string& name, const std::string& json) { content.Write("anim/" + name + ".json", json); }
    void Controller(const std::string& name, const std::string& json) {
        content.Write("animators/" + name + ".json", json);
    }
    void Timeline(const std::string& name, const std::string& json) {
        content.Write("timelines/" + name + ".json", json);
    }
    engine::Scene* Scene(const std::string& objectsJson) {
        return h.LoadSceneText("AnimTest", "{\"objects\": " + objectsJson + "}");
    }

    // Declared before the harness, so the folder is built first and outlives it.
    TempContent content;
    Harness h;
};

}  // namespace wmtest
