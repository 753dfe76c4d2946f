#pragma once
#include <string>

#include "game/ui/UIBase.h"

namespace engine {
class Canvas;
class GameObject;
}  // namespace engine

namespace Assets::Scripts {

// A popup that knows the scene's main canvas (the object tagged "Canvas") and can
// place copies of templates on it.
class PopupManager : public UIBase {
  public:
    engine::Ref<engine::Canvas> uiCanvas;
    engine::Ref<engine::GameObject> canvasObject;

    // A copy of prefabs/NAME under the canvas at its origin, scale one; nullptr (logged) when missing.
    engine::GameObject* LoadInResources(const std::string& popupName);

    void Awake() override;
    void Describe(engine::Fields& f) override;

  protected:
    void FindCanvas();
};

}  // namespace Assets::Scripts
