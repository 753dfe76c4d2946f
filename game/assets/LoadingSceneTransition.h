#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class AssetBundle;
}

namespace Assets::Scripts {

class GameAssetManager;

enum class LoadingSceneState {
    LOADING_STARTUP = 0,
    LOADING_BUNDLES = 1,
    LOADING_DISCRETE = 2,
    LOADING_ASSETS = 3,
    LOADING_COMPLETE = 4,
    LOADING_ERROR = 5,
};
const char* LoadingSceneStateName(LoadingSceneState s);

// An asset to bring in after the bundles: from a bundle, or a file (size bytes at offset).
struct GameAssetReference {
    std::string assetName;
    std::string fileLocation;
    std::shared_ptr<engine::AssetBundle> bundle;
    int64_t size = 0;
    int64_t offset = 0;
};

// The loading scene: opens the bundles of the packs that are present, keeps them in the
// registry, copies video cutscenes out of their bundle, then loads the main menu.
class LoadingSceneTransition : public engine::Component {
public:
    static constexpr const char* kVideoBundle = "video_cutscene";

    engine::Ref<GameAssetManager> gameAssetManager;
    LoadingSceneState loadingSceneState = LoadingSceneState::LOADING_STARTUP;
    int totalItemsToLoad = 0;
    int currentItemsLoaded = 0;
    bool loadFromAssetPacks = false;
    std::vector<GameAssetReference> assetReferences;

    void Awake() override;
    void Start() override;
    void Describe(engine::Fields& f) override;

    void SetState(LoadingSceneState s);
    void LoadNextScene();

    // Writes a "video_cutscene" asset to dataDir as NAME.mp4 unless that file is there;
    // false (logged) when it cannot be read or written.
    static bool CopyVideoAsset(const engine::AssetBundle& bundle, const std::string& assetName,
                               const std::string& dataDir);
    // Brings one reference in (see the routine); public so the console and tests can drive it.
    void LoadAssetReference(const GameAssetReference& ref);

private:
    void EnterBundles();
    void EnterAssets();
    engine::Routine LoadBundles();
    engine::Routine LoadAssetReferences();
    std::deque<std::string> queue_;
    engine::Coroutine routine_{};
};

}  // namespace Assets::Scripts
