/*
 * Finds the scene's canvas by tag on Awake and instantiates named prefabs beneath it, resetting
 * their placement so that they appear centred on their anchors.
 */
#include "game/ui/PopupManager.h"

#include "engine/assets/SceneBuilder.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

WM_REGISTER_COMPONENT(Assets::Scripts::PopupManager, "PopupManager");

namespace Assets::Scripts {

void PopupManager::Awake() {
    UIBase::Awake();
    FindCanvas();
}

// Sets both references together: without a tagged object both become null, so neither keeps
// pointing at an earlier canvas.
void PopupManager::FindCanvas() {
    engine::GameObject* go = engine::GameObject::FindWithTag("Canvas");
    canvasObject = go;
    uiCanvas = go ? go->GetComponent<engine::Canvas>() : nullptr;
}

engine::GameObject* PopupManager::LoadInResources(const std::string& popupName) {
    // Retries the lookup, since the canvas may not have existed when Awake ran.
    if (!canvasObject) FindCanvas();
    const engine::Value* desc = engine::Prefabs::Get(popupName);
    if (!desc) {
        engine::Debug::LogError("LoadInResources " + popupName);
        return nullptr;
    }
    engine::GameObject* copy = engine::InstantiatePrefabValue(*desc, popupName, canvasObject.Get());
    if (!copy) {
        engine::Debug::LogError("LoadInResources " + popupName);
        return nullptr;
    }
    copy->transform()->SetLocalPosition({0, 0, 0});
    copy->transform()->SetLocalScale({1, 1, 1});
    // The anchored position exists only on UI objects, so a prefab without a RectTransform skips
    // this.
    if (auto* rt = copy->GetComponent<engine::RectTransform>()) rt->anchoredPosition = {0, 0};
    return copy;
}

void PopupManager::Describe(engine::Fields& f) {
    UIBase::Describe(f);
    f.Field("uiCanvas", uiCanvas);
    f.Field("canvasObject", canvasObject);
}

}  // namespace Assets::Scripts
