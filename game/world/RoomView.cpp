/*
 * Shows or hides a room's renderers and lights from where the camera stands, deciding again in
 * every LateUpdate. Enabled rooms register in one static list, and the first room to update in a
 * frame searches it for the room around the camera; the others reuse that shared result. The
 * parent storey can rule the room out first. After that, either the current room's list of names
 * or the storey's openings decide, and the components are touched only when the answer changes.
 */
#include "game/world/RoomView.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "game/world/StoreyView.h"

namespace Assets::Scripts::World {

namespace {

std::vector<RoomView*>& Rooms() {
    static std::vector<RoomView*> rooms;
    return rooms;
}

// The room the camera is in, found once a frame; kept while the camera stands
// where no room is (a doorway, a stair).
struct Current {
    int64_t frame = -1;
    const RoomView* room = nullptr;
    engine::Vector3 eye;
    bool hasCamera = false;
};
Current& Now() {
    static Current c;
    return c;
}

void FindCurrent(Current& c) {
    // Whichever room updates first in a frame does the search. The stamp starts at -1 so that
    // frame 0 is not mistaken for one already handled.
    if (c.frame == engine::Time::frameCount) return;
    c.frame = engine::Time::frameCount;
    c.hasCamera = StoreyView::Eye(c.eye);
    if (!c.hasCamera) return;
    // The pointer is kept from earlier frames and LateUpdate reads the room's seen list through
    // it, so it must still belong to a listed room.
    if (c.room && std::find(Rooms().begin(), Rooms().end(), c.room) == Rooms().end()) c.room = nullptr;
    for (const RoomView* r : Rooms())
        if (r->Contains(c.eye)) {
            c.room = r;
            break;
        }
}

}  // namespace

void RoomView::Describe(engine::Fields& f) {
    f.Field("area", area);
    f.Field("seen", seen);
    f.Property("shown", [this] { return shown_; }, [](bool) {});
}

void RoomView::OnEnable() { Rooms().push_back(this); }

void RoomView::OnDisable() {
    auto& v = Rooms();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    // The shared record outlives the room, so a room that leaves must not stay behind in it as the
    // current one.
    if (Now().room == this) Now().room = nullptr;
}

bool RoomView::Contains(const engine::Vector3& p) const {
    // Corners are read two at a time with the minimum first. An empty list contains nothing, an
    // unpaired last corner is ignored, and points on a border count as inside.
    for (size_t i = 0; i + 1 < area.size(); i += 2) {
        const engine::Vector3 &a = area[i], &b = area[i + 1];
        if (p.x >= a.x && p.x <= b.x && p.y >= a.y && p.y <= b.y && p.z >= a.z && p.z <= b.z) return true;
    }
    return false;
}

StoreyView* RoomView::Storey() const {
    for (engine::GameObject* g = gameObject()->parent(); g; g = g->parent())
        if (auto* s = g->GetComponent<StoreyView>()) return s;
    return nullptr;
}

void RoomView::LateUpdate() {
    Current& c = Now();
    FindCurrent(c);
    if (!c.hasCamera) return;
    bool on = true;
    const StoreyView* storey = Storey();
    if (storey && !storey->SeenFrom(c.eye)) on = false;
    // On this storey, only what the current room sees; from another storey all of it.
    const bool sameStorey = !storey || (c.eye.y >= storey->floorY - 0.3f && c.eye.y <= storey->top + 0.3f);
    // When no current room is known, this test fails and the room stays on, so the storey is not
    // blanked before the camera has entered a room.
    if (on && sameStorey && c.room) {
        const std::string& name = gameObject()->name;
        on = std::find(c.room->seen.begin(), c.room->seen.end(), name) != c.room->seen.end();
    } else if (on && !sameStorey) {
        // Seen from another storey through a stair, the well or a ladder: only the rooms
        // that way opens into.
        on = false;
        const auto& o = storey->openings;
        for (size_t i = 0; i + 1 < o.size() && !on; i += 2) {
            const engine::Vector3 &a = o[i], &b = o[i + 1];
            const bool inside = c.eye.x >= a.x && c.eye.x <= b.x && c.eye.y >= a.y && c.eye.y <= b.y &&
                                c.eye.z >= a.z && c.eye.z <= b.z;
            if (!inside) continue;
            // Only x and z are compared, since the opening may lie at another height, and touching
            // edges count: an opening over x 2 to 4 meets a room over x 4 to 7.
            for (size_t k = 0; k + 1 < area.size() && !on; k += 2)
                on = area[k].x <= b.x && area[k + 1].x >= a.x && area[k].z <= b.z && area[k + 1].z >= a.z;
        }
    }
    if (on != shown_) Show(on);
}

void RoomView::Show(bool on) {
    shown_ = on;
    for (engine::Renderer* r : gameObject()->GetComponentsInChildren<engine::Renderer>(true)) r->SetEnabled(on);
    for (engine::Light* l : gameObject()->GetComponentsInChildren<engine::Light>(true)) l->SetEnabled(on);
}

}  // namespace Assets::Scripts::World

WM_REGISTER_COMPONENT(Assets::Scripts::World::RoomView, "RoomView");
