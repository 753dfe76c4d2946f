#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "game/core/SingletonPersistent.h"
#include "game/saveload/SaveRecord.h"

namespace engine {
class Scene;
}

namespace Assets::Scripts {

class ISaveable;
class SerializationSettings;

// Decides when the game is saved and restored: saves on request and on quit,
// restores a play scene's objects when it is entered to continue a game.
class SaveLoadGameHandle : public SingletonPersistent<SaveLoadGameHandle> {
public:
    // The settings asset, by name under content/config/.
    std::string saveLoadSettingsAsset = "SerializationSettings";
    std::shared_ptr<SerializationSettings> SaveLoadSettings;
    // The store's document may be used.
    bool IsLoadGameDataSucess = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;
    void Describe(engine::Fields& f) override;

    // Saves every saveable object of the active scene: the records are collected
    // now, the file is written by the store's writer thread. A failed write is
    // logged on the main thread. Throws when there is no active scene or no save folder.
    void SaveGame();
    // The record under key in the active scene's section of the document; none
    // when there is no usable document, section or record.
    std::optional<SaveRecord> LoadGameDataByKey(const std::string& key) const;
    // Calls OnLoad of every saveable object of the active scene, the "Player" last.
    void LoadSceneObjects();

    // Every ISaveable on the scene's objects, in hierarchy order, inactive ones included.
    static std::vector<ISaveable*> CollectSaveables(const engine::Scene* scene);
    static bool IsPlayScene(const std::string& sceneName);

private:
    void OnSceneLoadedHandler(engine::Scene* scene);
    void OnLoadGameDataSucessedHandler();
    void OnSaveGameDataFailedHandler();
    engine::Subscription sceneLoadedSubscription_;
    engine::Subscription loadGameDataSubscription_;
    engine::Subscription saveFailedSubscription_;
};

}  // namespace Assets::Scripts
