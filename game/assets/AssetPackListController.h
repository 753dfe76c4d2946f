#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Assets::Scripts {

class GameAssetManager;

// Lists one status row per asset pack under the container.
class AssetPackListController : public engine::Component {
public:
    std::string assetPackInfoPrefab;  // row template under content/prefabs
    engine::Ref<engine::GameObject> assetPackListContent;

    void Awake() override;
    void Start() override;
    void Describe(engine::Fields& f) override;

private:
    engine::Ref<GameAssetManager> manager_;
};

}  // namespace Assets::Scripts
