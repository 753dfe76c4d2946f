#pragma once
#include <any>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetDelivery.h"
#include "engine/assets/Sprite.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Assets::Scripts {

using AssetBundlePtr = std::shared_ptr<engine::AssetBundle>;
using SpritePtr = std::shared_ptr<engine::Sprite>;

// Cross-scene registry of the loaded asset bundles, sprites and loose assets.
// Bundles stay open for the whole run.
class GameAssetManager : public engine::Component {
public:
    static GameAssetManager* Instance() { return instance_.Get(); }

    std::vector<std::string> installtimeAssetPackNameList;
    std::vector<std::string> fastfollowAssetPackNameList;
    std::vector<std::string> ondemandAssetPackNameList;
    std::string discreteAssetPackName;
    std::vector<std::string> discreteAssetNameList;

    std::map<std::string, AssetBundlePtr> bundles;
    std::map<std::string, SpritePtr> spriteAssets;
    engine::Event<> newSpriteEvent;
    std::map<std::string, std::any> assetDic;

    void Awake() override;
    void Describe(engine::Fields& f) override;

    // Install-time, then fast-follow, then on-demand, each in list order.
    std::vector<std::string> GetAssetPackNameList() const;
    bool IsSingleBundleAssetPack(const std::string& name) const { return name != discreteAssetPackName; }

    void AddBundle(const std::string& name, AssetBundlePtr bundle) { bundles[name] = std::move(bundle); }
    AssetBundlePtr GetBundleForName(const std::string& name) const;

    template <class T>
    void AddAsset(const std::string& name, std::shared_ptr<T> asset) {
        assetDic[name] = std::move(asset);
    }
    // Null when absent; an asset of another type throws std::bad_any_cast.
    template <class T>
    std::shared_ptr<T> GetAsset(const std::string& name) const {
        auto it = assetDic.find(name);
        if (it == assetDic.end()) return nullptr;
        return std::any_cast<std::shared_ptr<T>>(it->second);
    }

    void AddSpriteAsset(const std::string& path, SpritePtr sprite);
    // The whole image as one sprite, pivot in the middle, 100 pixels per unit; null when it does not decode.
    static SpritePtr GenerateSpriteFromRawImage(const std::string& bytes);

private:
    static inline engine::Ref<GameAssetManager> instance_;
};

}  // namespace Assets::Scripts
