#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

class Scene;
class GameObject;

// Progress of a background scene load; shared with whoever started it.
class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool failed() const { return failed_; }
    const std::string& error() const { return error_; }
    const std::string& sceneName() const { return sceneName_; }

private:
    friend class SceneManager;
    std::string sceneName_;
    float progress_ = 0;
    bool done_ = false;
    bool failed_ = false;
    std::string error_;
};

// Loads scenes from content/scenes/NAME.json in steps across frames. The new scene
// becomes active when done and the old one unloads; objects marked with
// DontDestroyOnLoad live in a persistent pseudo-scene.
class SceneManager {
public:
    SceneManager();
    ~SceneManager();
    static SceneManager& Get();
    static SceneManager* TryGet();

    static Scene* GetActiveScene();
    static std::vector<Scene*> LoadedScenes();  // the active scene, then the persistent one
    static Scene* PersistentScene();
    // Where new objects go when no parent is given (an empty scene is made if none is active).
    static Scene* ActiveSceneForCreation();
    static void MoveToPersistent(GameObject* obj);

    // Starts loading; the switch happens at the end of a later frame.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    static void LoadScene(const std::string& name) { LoadSceneAsync(name); }
    static bool SceneExists(const std::string& name);
    static bool IsLoading();

    // Raised after a scene's objects were created (Awake and OnEnable ran), before any Start.
    static Event<Scene*>& sceneLoaded();
    static Event<Scene*>& sceneUnloaded();

    // Called by the runtime at the end of each frame: runs one step of the current load.
    void StepLoading();
    // Builds and activates a scene at once (tests, and the first scene at start-up).
    bool LoadNow(const std::string& name, std::string* error = nullptr);
    // Makes an empty active scene (tests).
    Scene* CreateScene(const std::string& name);
    // Makes an active scene of already built roots, with the usual scene-loaded event (tests, tools).
    Scene* CreateSceneWith(const std::string& name, std::vector<std::unique_ptr<GameObject>> roots);
    // Objects per step while building a scene in the background.
    int objectsPerStep = 256;
    void UnloadAll();

private:
    struct Loading;
    void Activate(std::unique_ptr<Scene> scene);
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Loading> loading_;
    std::vector<std::shared_ptr<AsyncOperation>> queued_;
    Event<Scene*> sceneLoaded_;
    Event<Scene*> sceneUnloaded_;
};

}  // namespace engine
