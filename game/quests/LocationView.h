#pragma once
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "game/core/SingletonSingle.h"

namespace engine {
class Camera;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

namespace Assets::Scripts {

// The on-screen marker pointing at a hint's quest object, with the distance to it.
class LocationView : public SingletonSingle<LocationView> {
public:
    engine::Ref<engine::GameObject> objectForShowHint;
    bool isShow = false;
    engine::Ref<engine::Camera> mainCam;
    engine::Ref<engine::Transform> player;
    engine::Ref<engine::Text> textDistance;
    engine::Ref<engine::RectTransform> myRect;
    engine::Vector3 screenPos;
    float distance = 0;

    void ShowHint(int questID);
    void Start() override;
    void LateUpdate() override;
    void Describe(engine::Fields& f) override;
};

}  // namespace Assets::Scripts
