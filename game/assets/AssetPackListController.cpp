/*
 * Builds the list of asset packs once, in Start. It takes the pack names from GameAssetManager,
 * instantiates the row prefab for each under the container, and hands the name to the row's
 * AssetPackInfoController, which runs itself from then on.
 */
#include "game/assets/AssetPackListController.h"

#include "engine/assets/SceneBuilder.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "game/assets/AssetPackInfoController.h"
#include "game/assets/GameAssetManager.h"

namespace Assets::Scripts {

void AssetPackListController::Describe(engine::Fields& f) {
    f.Field("assetPackInfoPrefab", assetPackInfoPrefab);
    f.Field("assetPackListContent", assetPackListContent);
}

void AssetPackListController::Awake() {
    // Instance() is set in GameAssetManager::Awake, so the manager has to be awake before this
    // component.
    manager_.Reset(GameAssetManager::Instance());
    if (!manager_) engine::Debug::LogError("Failed to find GameAssetManager");
}

void AssetPackListController::Start() {
    if (!manager_ || assetPackInfoPrefab.empty()) return;
    // Without a container the rows go under this object itself.
    engine::GameObject* parent = assetPackListContent.Get() ? assetPackListContent.Get() : gameObject();
    int index = 0;
    for (const auto& name : manager_->GetAssetPackNameList()) {
        engine::GameObject* row = engine::Instantiate(assetPackInfoPrefab, parent);
        if (!row) continue;
        row->transform()->SetLocalScale({1, 1, 1});
        // One path per row, so the console and tests can reach each pack's button.
        row->name = assetPackInfoPrefab + "_" + name;
        // Rows stack downwards, a small gap between them.
        if (auto* rt = row->GetComponent<engine::RectTransform>())
            rt->anchoredPosition.y -= float(index) * (rt->sizeDelta.y + 12.f);
        // Counts only rows that were made, so a failed one leaves no gap. With a row height of
        // 100, index 2 sits 2 * 112 = 224 below the template's position.
        ++index;
        if (auto* info = row->GetComponentInChildren<AssetPackInfoController>(true))
            info->SetAssetPack(name, manager_->IsSingleBundleAssetPack(name));
    }
}

}  // namespace Assets::Scripts

WM_REGISTER_COMPONENT(Assets::Scripts::AssetPackListController, "AssetPackListController");
