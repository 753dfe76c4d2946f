/*
 * Keeps the pack name lists, open bundles and sprites that other components look up through
 * Instance(). Awake publishes the object and keeps it across scene changes, then the loaders fill
 * the maps by name. Adding a sprite also raises an event for listeners.
 */
#include "game/assets/GameAssetManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace Assets::Scripts {

void GameAssetManager::Describe(engine::Fields& f) {
    f.Field("installtimeAssetPackNameList", installtimeAssetPackNameList);
    f.Field("fastfollowAssetPackNameList", fastfollowAssetPackNameList);
    f.Field("ondemandAssetPackNameList", ondemandAssetPackNameList);
    f.Field("discreteAssetPackName", discreteAssetPackName);
    f.Field("discreteAssetNameList", discreteAssetNameList);
    f.Operation("GetAssetPackNameList", [this] { return GetAssetPackNameList(); });
    f.Operation("IsSingleBundleAssetPack", [this](std::string name) { return IsSingleBundleAssetPack(name); });
    f.Operation("HasBundle", [this](std::string name) { return GetBundleForName(name) != nullptr; });
}

void GameAssetManager::Awake() {
    // The manager that wakes last becomes the instance.
    instance_.Reset(this);
    // Only a root object is marked here; one with a parent is left to the lifetime of that parent.
    if (!gameObject()->parent()) engine::Object::DontDestroyOnLoad(gameObject());
}

std::vector<std::string> GameAssetManager::GetAssetPackNameList() const {
    std::vector<std::string> out = installtimeAssetPackNameList;
    out.insert(out.end(), fastfollowAssetPackNameList.begin(), fastfollowAssetPackNameList.end());
    out.insert(out.end(), ondemandAssetPackNameList.begin(), ondemandAssetPackNameList.end());
    return out;
}

AssetBundlePtr GameAssetManager::GetBundleForName(const std::string& name) const {
    auto it = bundles.find(name);
    // An unknown name gives null, which callers use to test whether a pack is open.
    return it == bundles.end() ? nullptr : it->second;
}

void GameAssetManager::AddSpriteAsset(const std::string& path, SpritePtr sprite) {
    // Stored before the event, so a listener can already find the sprite. An existing path is
    // replaced, and the event fires for that too.
    spriteAssets[path] = std::move(sprite);
    newSpriteEvent.Invoke();
}

SpritePtr GameAssetManager::GenerateSpriteFromRawImage(const std::string& bytes) {
    std::string why;
    auto s = engine::Sprite::FromImageBytes(bytes, &why);
    // The cause is logged here, so callers only need to skip a null result.
    if (!s) engine::Debug::LogError("Sprite from image bytes: " + why);
    return s;
}

}  // namespace Assets::Scripts

WM_REGISTER_COMPONENT(Assets::Scripts::GameAssetManager, "GameAssetManager");
