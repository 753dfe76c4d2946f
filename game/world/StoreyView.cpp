#include "game/world/StoreyView.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "game/world/RoomView.h"

namespace Assets::Scripts::World {

void StoreyView::Describe(engine::Fields& f) {
    f.Field("floorY", floorY);
    f.Field("top", top);
    f.Field("openings", openings);
    f.Property("shown", [this] { return shown_; }, [](bool) {});
}

bool StoreyView::SeenFrom(const engine::Vector3& eye) const {
    if (eye.y >= floorY - 0.3f && eye.y <= top + 0.3f) return true;
    for (size_t i = 0; i + 1 < openings.size(); i += 2) {
        const engine::Vector3 &a = openings[i], &b = openings[i + 1];
        if (eye.x >= a.x && eye.x <= b.x && eye.y >= a.y && eye.y <= b.y && eye.z >= a.z && eye.z <= b.z) return true;
    }
    return false;
}

void StoreyView::Start() { LateUpdate(); }

void StoreyView::LateUpdate() {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    const bool seen = SeenFrom(cam->transform()->position());
    if (seen != shown_) Show(seen);
}

namespace {
// Rooms switch their own renderers (they also ask this storey).
bool InRoom(engine::GameObject* g, engine::GameObject* storey) {
    for (; g && g != storey; g = g->parent())
        if (g->GetComponent<RoomView>()) return true;
    return false;
}
}  // namespace

void StoreyView::Show(bool on) {
    shown_ = on;
    engine::GameObject* self = gameObject();
    for (engine::Renderer* r : self->GetComponentsInChildren<engine::Renderer>(true))
        if (!InRoom(r->gameObject(), self)) r->SetEnabled(on);
    for (engine::Light* l : self->GetComponentsInChildren<engine::Light>(true))
        if (!InRoom(l->gameObject(), self)) l->SetEnabled(on);
}

}  // namespace Assets::Scripts::World

WM_REGISTER_COMPONENT(Assets::Scripts::World::StoreyView, "StoreyView");
