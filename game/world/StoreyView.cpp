/*
 * Switches a storey's own renderers and lights by whether the camera is at its height or inside
 * one of its opening boxes. Eye supplies the camera position, cached once per frame for storeys
 * and rooms alike, and SeenFrom judges it. Anything under a RoomView is left to that room, which
 * also asks SeenFrom.
 */
#include "game/world/StoreyView.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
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
    // The margin of 0.3 lets neighbouring storeys overlap in height: with a floor at 0 and a top
    // at 3, an eye at 3.2 still counts.
    if (eye.y >= floorY - 0.3f && eye.y <= top + 0.3f) return true;
    for (size_t i = 0; i + 1 < openings.size(); i += 2) {
        const engine::Vector3 &a = openings[i], &b = openings[i + 1];
        if (eye.x >= a.x && eye.x <= b.x && eye.y >= a.y && eye.y <= b.y && eye.z >= a.z && eye.z <= b.z) return true;
    }
    return false;
}

bool StoreyView::Eye(engine::Vector3& out) {
    static engine::Ref<engine::Camera> camera;
    static int64_t frame = -1;
    static bool found = false;
    static engine::Vector3 eye;
    if (frame != engine::Time::frameCount) {
        frame = engine::Time::frameCount;
        engine::Camera* cam = camera.Get();
        // The main camera is looked up again only when the remembered one is gone or inactive.
        if (!cam || !cam->isActiveAndEnabled()) camera = cam = engine::Camera::main();
        found = cam != nullptr;
        if (cam) eye = cam->transform()->position();
    }
    out = eye;
    // Callers must check this result, because the position is written even when no camera was
    // found and may then be an old one.
    return found;
}

// Running the check here settles the first state without waiting for the first LateUpdate.
void StoreyView::Start() { LateUpdate(); }

void StoreyView::LateUpdate() {
    engine::Vector3 eye;
    if (!Eye(eye)) return;
    const bool seen = SeenFrom(eye);
    if (seen != shown_) Show(seen);
}

namespace {
// Rooms switch their own renderers (they also ask this storey).
bool InRoom(engine::GameObject* g, engine::GameObject* storey) {
    // The climb ends at the storey itself, so only a RoomView below it claims the object.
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
