/*
 * Moves game state between the saveable objects of the active scene and the JsonManager store.
 * Saving clears the scene's records, asks each object for its key and record, and leaves the file
 * to the store's writer thread. Loading runs the other way: OnLoad is called on the objects, and
 * LoadGameDataByKey looks a record up in the store's document. IsLoadGameDataSucess gates that
 * lookup: a finished read or a save sets it, and a failed write clears it when no document is
 * left. Start subscribes to the events that drive this and OnDestroy cancels them.
 */
#include "game/saveload/SaveLoadGameHandle.h"

#include "engine/assets/Resources.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/core/GameConstant.h"
#include "game/core/PlayerPrefsKey.h"
#include "game/core/Prefs.h"
#include "game/saveload/ISaveable.h"
#include "game/saveload/JsonManager.h"
#include "game/saveload/SerializationSettings.h"

WM_REGISTER_COMPONENT(Assets::Scripts::SaveLoadGameHandle, "SaveLoadGameHandle");

namespace Assets::Scripts {

using engine::Debug;

namespace {
const std::string kPlayerKey = "Player";

std::string ErrorText(const std::exception& e) { return e.what(); }
}  // namespace

void SaveLoadGameHandle::Describe(engine::Fields& f) {
    f.Field("SaveLoadSettings", saveLoadSettingsAsset);
    f.Field("IsLoadGameDataSucess", IsLoadGameDataSucess);
    f.Operation("SaveGame", [this] { SaveGame(); });
    f.Operation("LoadSceneObjects", [this] { LoadSceneObjects(); });
}

void SaveLoadGameHandle::Awake() {
    SingletonPersistent<SaveLoadGameHandle>::Awake();
    SaveLoadSettings = engine::Resources::Load<SerializationSettings>(saveLoadSettingsAsset);
    // A missing asset still leaves a settings object behind, because Start dereferences
    // SaveLoadSettings without a check.
    if (!SaveLoadSettings) {
        Debug::LogError("Save settings asset \"" + saveLoadSettingsAsset + "\" not found; using the default folder");
        SaveLoadSettings = std::make_shared<SerializationSettings>();
    }
}

void SaveLoadGameHandle::Start() {
    if (Instance() != this) return;  // a later copy, on its way out
    IsLoadGameDataSucess = false;
    sceneLoadedSubscription_ =
        engine::SceneManager::sceneLoaded().Subscribe([this](engine::Scene* s) { OnSceneLoadedHandler(s); });
    loadGameDataSubscription_ =
        JsonManager::LoadGameDataSucessed.Subscribe([this](JsonManager*) { OnLoadGameDataSucessedHandler(); });
    saveFailedSubscription_ =
        JsonManager::SaveGameDataFailed.Subscribe([this](const std::string&) { OnSaveGameDataFailedHandler(); });
    // Init comes after the subscriptions because it may start the read whose completion event sets
    // IsLoadGameDataSucess.
    JsonManager::Instance().Init(*SaveLoadSettings);
}

// The handlers capture this and the store's events are static, so they outlive the component;
// without the cancels a later event would call into a destroyed object.
void SaveLoadGameHandle::OnDestroy() {
    sceneLoadedSubscription_.Cancel();
    loadGameDataSubscription_.Cancel();
    saveFailedSubscription_.Cancel();
}

void SaveLoadGameHandle::OnLoadGameDataSucessedHandler() { IsLoadGameDataSucess = true; }

// The store went back to the document the file holds; none means nothing to load.
void SaveLoadGameHandle::OnSaveGameDataFailedHandler() {
    if (JsonManager::Instance().GetCurrentData().IsNull()) IsLoadGameDataSucess = false;
}

bool SaveLoadGameHandle::IsPlayScene(const std::string& sceneName) {
    return sceneName == GameConstant::SceneGamePlay || sceneName == GameConstant::SceneDarkfloors;
}

std::vector<ISaveable*> SaveLoadGameHandle::CollectSaveables(const engine::Scene* scene) {
    std::vector<ISaveable*> out;
    if (!scene) return out;
    for (engine::GameObject* root : scene->GetRootGameObjects()) root->CollectInChildren<ISaveable>(out, true);
    return out;
}

void SaveLoadGameHandle::SaveGame() {
    Prefs::SetInt(PlayerPrefsKey::HasSaveGame, 1);
    engine::Scene* scene = engine::SceneManager::GetActiveScene();
    if (!scene) throw std::runtime_error("Cannot save: no active scene");
    const std::string sceneName = scene->name();
    JsonManager& store = JsonManager::Instance();
    // Has to run before the first Add: the store refuses records for a scene that was never
    // cleared.
    store.ClearArray(sceneName);
    for (ISaveable* saveable : CollectSaveables(scene)) {
        // The try sits inside the loop so that an object whose GetKey or OnSave throws loses only
        // its own record and the others are still saved.
        try {
            store.Add(sceneName, saveable->GetKey(), saveable->OnSave());
        } catch (const std::exception& e) {
            auto* c = dynamic_cast<engine::Component*>(saveable);
            Debug::LogError("Saving " + (c ? c->gameObject()->Path() : std::string("an object")) +
                            " failed: " + ErrorText(e));
        }
    }
    store.SaveGameDataAsync();
    // Set without waiting for the file, since the store already serves the new records as its
    // document. If the write fails later, OnSaveGameDataFailedHandler decides whether the flag can
    // stay.
    IsLoadGameDataSucess = true;
}

std::optional<SaveRecord> SaveLoadGameHandle::LoadGameDataByKey(const std::string& key) const {
    if (!IsLoadGameDataSucess) return std::nullopt;
    engine::Scene* scene = engine::SceneManager::GetActiveScene();
    if (!scene) return std::nullopt;
    const engine::Value* record = JsonManager::Instance().FindRecord(scene->name(), key);
    if (!record || !record->IsObject()) return std::nullopt;
    // FindRecord points into the store's document, which a later save or read replaces, so the
    // caller gets a SaveRecord of its own.
    return SaveRecord(*record);
}

void SaveLoadGameHandle::LoadSceneObjects() {
    // Objects loaded before the background read has finished would find nothing.
    JsonManager::Instance().CompletePendingRead();
    ISaveable* player = nullptr;
    // Catches everything an OnLoad throws, so one broken object does not stop the rest of the
    // scene from being restored.
    auto load = [](ISaveable* s) {
        try {
            s->OnLoad();
        } catch (const std::exception& e) {
            auto* c = dynamic_cast<engine::Component*>(s);
            Debug::LogError("Loading " + (c ? c->gameObject()->Path() : std::string("an object")) +
                            " failed: " + ErrorText(e));
        } catch (...) {
            Debug::LogError("Loading an object failed with an unknown error");
        }
    };
    for (ISaveable* s : CollectSaveables(engine::SceneManager::GetActiveScene())) {
        std::string key;
        try {
            key = s->GetKey();
        } catch (const std::exception& e) {
            Debug::LogError(std::string("Reading a save key failed: ") + e.what());
            // An object whose key cannot be read is skipped entirely; its OnLoad is not called.
            continue;
        }
        if (key == kPlayerKey) {
            // Held back until the loop ends, so the player's OnLoad runs against objects that are
            // already restored. There is one slot: if two objects report this key, the last one
            // collected is loaded.
            player = s;
            continue;
        }
        load(s);
    }
    if (player) load(player);
}

void SaveLoadGameHandle::OnSceneLoadedHandler(engine::Scene* scene) {
    if (!scene || !IsPlayScene(scene->name())) return;
    // An unset preference counts as 0, so entering a play scene restores nothing unless continuing
    // was asked for.
    if (Prefs::GetInt(PlayerPrefsKey::IsLoadSaveToContinuesGame, 0) == 0) return;
    LoadSceneObjects();
}

void SaveLoadGameHandle::OnApplicationQuit() {
    engine::Scene* scene = engine::SceneManager::GetActiveScene();
    if (scene && IsPlayScene(scene->name())) {
        // SaveGame can throw, for example without a save folder; the exception is caught here so
        // that the wait below still runs for earlier saves.
        try {
            SaveGame();
        } catch (const std::exception& e) {
            Debug::LogError(std::string("Saving on quit failed: ") + e.what());
        }
    }
    // The process ends after this: every save made so far must be on disk, and a
    // failure still reported while the log is there.
    JsonManager::Instance().WaitForWrites();
}

}  // namespace Assets::Scripts
