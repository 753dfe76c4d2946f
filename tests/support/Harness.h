#pragma once
// Headless test harness: a runtime with its own home folder, scenes from files or
// from JSON text, fixed-step frames, and captured log lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/assets/SceneBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/Value.h"
#include "engine/platform/Paths.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace wmtest {

// A fresh folder under the build tree for one test's settings and data.
inline std::string MakeTestHome(const std::string& tag = "") {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "test";
    for (auto& ch : name)
        if (ch == '/' || ch == ' ') ch = '_';
    std::filesystem::path dir = std::filesystem::path(WM_TEST_TMP_DIR) / (name + tag);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir, ec);
    return dir.string();
}

class Harness {
public:
    explicit Harness(bool captureLog = true, std::string home = MakeTestHome()) : home_(std::move(home)) {
        if (captureLog) log_ = std::make_unique<engine::LogCapture>();
        engine::Runtime::Options opt;
        opt.home = home_;
        runtime_ = std::make_unique<engine::Runtime>(opt);
    }
    ~Harness() {
        runtime_.reset();
        engine::Paths::SetHome("");
    }

    engine::Runtime& runtime() { return *runtime_; }
    engine::LogCapture& log() { return *log_; }
    const std::string& home() const { return home_; }
    std::string dataDir() const { return home_ + "/data"; }
    std::string configDir() const { return home_ + "/config"; }

    // Loads content/scenes/NAME.json now; fails the test when it does not load.
    engine::Scene* LoadScene(const std::string& name) {
        std::string err;
        EXPECT_TRUE(runtime_->scenes().LoadNow(name, &err)) << err;
        return engine::SceneManager::GetActiveScene();
    }

    // Builds a scene from {"objects": [...]} text and makes it active; errors go to *errors.
    engine::Scene* LoadSceneText(const std::string& name, const std::string& json,
                                 std::vector<std::string>* errors = nullptr) {
        engine::Value v = engine::Value::Parse(json);
        engine::SceneBuilder b("test:" + name, v["objects"]);
        b.BuildSome(1 << 30);
        b.ResolveReferences(false);
        if (errors) *errors = b.Errors();
        else
            for (auto& e : b.Errors()) ADD_FAILURE() << e;
        engine::Scene* s = runtime_->scenes().CreateSceneWith(name, b.TakeRoots());
        return s;
    }

    void Step(int frames = 1, float dt = 0.02f) { runtime_->StepFrames(frames, dt); }
    void RunFor(float seconds, float dt = 0.02f) { runtime_->RunFor(seconds, dt); }

    static engine::GameObject* Find(const std::string& path) {
        for (engine::Scene* s : engine::SceneManager::LoadedScenes())
            if (auto* g = s->FindPath(path)) return g;
        return nullptr;
    }

private:
    std::string home_;
    std::unique_ptr<engine::LogCapture> log_;
    std::unique_ptr<engine::Runtime> runtime_;
};

}  // namespace wmtest
