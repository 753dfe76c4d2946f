/*
 * Holds one active scene and one persistent scene, and replaces the active one either directly or
 * through a queued load. LoadSceneAsync only queues a request; StepLoading carries it through
 * picking, reading, building and activation over several calls, reporting to the caller through
 * the shared AsyncOperation. Both routes end in Activate, which tears down the old scene before
 * the new one goes live. The static functions work on the manager in g_sceneManager, which the
 * constructor sets.
 */
#include "engine/scene/SceneManager.h"


#include "engine/assets/Content.h"
#include "engine/assets/SceneBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Value.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {
SceneManager* g_sceneManager = nullptr;

std::string ScenePath(const std::string& name) { return Content::Path("scenes/" + name + ".json"); }

// Reads and parses a scene file; throws with a clear message.
Value ReadSceneFile(const std::string& name) {
    std::string path = ScenePath(name);
    std::string text;
    if (!Content::Read("scenes/" + name + ".json", text)) throw std::runtime_error("scene file not found: " + path);
    Value v;
    try {
        v = Value::Parse(text);
    } catch (const std::exception& e) {
        // Rethrown with the path in front, since the parser is given only the text and cannot name
        // the file.
        throw std::runtime_error(path + ": " + e.what());
    }
    if (!v.IsObject() || !v["objects"].IsArray()) throw std::runtime_error(path + ": expected {\"objects\": [...]}");
    return v;
}
}  // namespace

struct SceneManager::Loading {
    std::shared_ptr<AsyncOperation> op;
    // Null until the scene file has been read, which is how StepLoading tells the read step from
    // the build steps.
    std::unique_ptr<SceneBuilder> builder;
    std::string label;
};

SceneManager::SceneManager() {
    g_sceneManager = this;
    persistent_ = std::make_unique<Scene>("DontDestroyOnLoad");
    persistent_->SetPersistent(true);
    persistent_->SetLoaded(true);
    // Going live while empty just sets the flag, so objects moved in later are activated by
    // AddRoot.
    persistent_->GoLive();
}

SceneManager::~SceneManager() {
    // Runs before the global pointer is cleared, so destruction hooks can still reach the manager.
    UnloadAll();
    if (g_sceneManager == this) g_sceneManager = nullptr;
}

void SceneManager::UnloadAll() {
    loading_.reset();
    active_.reset();
    if (persistent_) persistent_->DestroyAll();
}

// Needs a living manager; use TryGet where there may be none, such as during startup or shutdown.
SceneManager& SceneManager::Get() { return *g_sceneManager; }
SceneManager* SceneManager::TryGet() { return g_sceneManager; }

Scene* SceneManager::GetActiveScene() { return g_sceneManager ? g_sceneManager->active_.get() : nullptr; }
Scene* SceneManager::PersistentScene() { return g_sceneManager ? g_sceneManager->persistent_.get() : nullptr; }

std::vector<Scene*> SceneManager::LoadedScenes() {
    std::vector<Scene*> out;
    if (!g_sceneManager) return out;
    if (g_sceneManager->active_) out.push_back(g_sceneManager->active_.get());
    out.push_back(g_sceneManager->persistent_.get());
    return out;
}

Scene* SceneManager::ActiveSceneForCreation() {
    SceneManager& m = Get();
    // Creating an object with no scene open makes an "Untitled" scene to hold it.
    if (!m.active_) m.CreateScene("Untitled");
    return m.active_.get();
}

Scene* SceneManager::CreateScene(const std::string& name) {
    auto s = std::make_unique<Scene>(name);
    Scene* raw = s.get();
    Activate(std::move(s));
    return raw;
}

Scene* SceneManager::CreateSceneWith(const std::string& name, std::vector<std::unique_ptr<GameObject>> roots) {
    auto s = std::make_unique<Scene>(name);
    // The scene is not live yet, so the roots stay inactive until Activate has removed the old
    // scene.
    for (auto& r : roots) s->AddRoot(std::move(r));
    Scene* raw = s.get();
    Activate(std::move(s));
    sceneLoaded_.Invoke(raw);
    return raw;
}

void SceneManager::MoveToPersistent(GameObject* obj) {
    SceneManager& m = Get();
    if (obj->scene() == m.persistent_.get()) return;
    Scene* from = obj->scene();
    if (!from) return;
    // Only roots can be detached, so a child object yields null here and stays where it is.
    auto owned = from->DetachRoot(obj);
    if (!owned) return;
    m.persistent_->AddRoot(std::move(owned));
}

Event<Scene*>& SceneManager::sceneLoaded() { return Get().sceneLoaded_; }
Event<Scene*>& SceneManager::sceneUnloaded() { return Get().sceneUnloaded_; }

bool SceneManager::SceneExists(const std::string& name) {
    if (!Content::IsSafeName(name)) return false;
    return Content::Exists("scenes/" + name + ".json");
}

bool SceneManager::IsLoading() { return g_sceneManager && (g_sceneManager->loading_ || !g_sceneManager->queued_.empty()); }

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName_ = name;
    SceneManager& m = Get();
    if (!Content::IsSafeName(name)) {
        // A rejected name returns an operation that is already finished and failed, so callers
        // handle it like any other failed load.
        op->failed_ = true;
        op->done_ = true;
        op->error_ = "'" + name + "' is not a scene name";
        Debug::LogError("LoadScene: " + op->error_);
        return op;
    }
    m.queued_.push_back(op);
    return op;
}

void SceneManager::Activate(std::unique_ptr<Scene> scene) {
    if (active_) {
        Scene* old = active_.get();
        sceneUnloaded_.Invoke(old);
        // Destroyed before the reset because unique_ptr clears itself before deleting; this way
        // hooks still see the old scene as the active one.
        old->DestroyAll();
        active_.reset();
    }
    // Assigned before GoLive so that objects created by the new scene's hooks land in the new
    // scene.
    active_ = std::move(scene);
    active_->SetLoaded(true);
    active_->GoLive();
}

void SceneManager::StepLoading() {
    if (!loading_) {
        if (queued_.empty()) return;
        // A newer request replaces older ones still waiting.
        auto op = queued_.back();
        // With A, B and C waiting, C is loaded, and A and B finish as failed so that nobody polls
        // them forever.
        for (auto& q : queued_)
            if (q != op) {
                q->failed_ = true;
                q->done_ = true;
                q->error_ = "replaced by a later load";
            }
        queued_.clear();
        loading_ = std::make_unique<Loading>();
        loading_->op = op;
        loading_->label = "content/scenes/" + op->sceneName_ + ".json";
        op->progress_ = 0.05f;
        return;
    }
    Loading& l = *loading_;
    // Resetting loading_ also destroys what l refers to, so callers must return straight after
    // fail. The active scene is left as it was.
    auto fail = [&](const std::string& why) {
        l.op->failed_ = true;
        l.op->done_ = true;
        l.op->error_ = why;
        Debug::LogError("Scene '" + l.op->sceneName_ + "' failed to load: " + why);
        loading_.reset();
    };
    if (!l.builder) {
        // Read on the main thread, in a step of its own: loads then take the same
        // number of frames on every machine, which keeps scripted runs reproducible.
        try {
            Value v = ReadSceneFile(l.op->sceneName_);
            l.builder = std::make_unique<SceneBuilder>(l.label, v["objects"]);
        } catch (const std::exception& e) {
            fail(e.what());
            return;
        }
        l.op->progress_ = 0.1f;
        return;
    }
    bool done = l.builder->BuildSome(objectsPerStep);
    size_t total = l.builder->Total();
    // Building covers 0.1 to 0.9 of the progress: 50 of 200 objects gives 0.3. An empty scene
    // counts as fully built, which avoids dividing by zero.
    l.op->progress_ = 0.1f + 0.8f * (total ? static_cast<float>(l.builder->Built()) / static_cast<float>(total) : 1.f);
    if (!done) return;
    // Waits until building is done, since an object may refer to one built after it.
    l.builder->ResolveReferences(false);
    if (!l.builder->Errors().empty()) {
        std::string all;
        for (auto& e : l.builder->Errors()) {
            Debug::LogError(e);
            // Every error is logged, but the operation keeps just the first.
            if (all.empty()) all = e;
        }
        fail(all + (l.builder->Errors().size() > 1 ? " (and more)" : ""));
        return;
    }
    auto scene = std::make_unique<Scene>(l.op->sceneName_, l.label);
    for (auto& r : l.builder->TakeRoots()) scene->AddRoot(std::move(r));
    // Keeps the operation alive past the reset. Loading ends before Activate so that a hook can
    // request another scene, which waits in the queue for a later step.
    auto op = l.op;
    loading_.reset();
    Activate(std::move(scene));
    op->progress_ = 1;
    op->done_ = true;
    sceneLoaded_.Invoke(active_.get());
}

// Drives StepLoading itself instead of waiting for frames, so the old scene's objects are gone
// when a load succeeds. The guard bounds the loop, and error is written only on failure.
bool SceneManager::LoadNow(const std::string& name, std::string* error) {
    auto op = LoadSceneAsync(name);
    // Finish any load already under way first, then this one.
    for (int guard = 0; guard < 1000000 && !op->isDone(); ++guard) StepLoading();
    if (!op->isDone()) {
        if (error) *error = "scene '" + name + "' did not finish loading";
        return false;
    }
    if (op->failed() && error) *error = op->error();
    return !op->failed();
}

}  // namespace engine
