#include "engine/core/Object.h"

#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"

namespace engine {

namespace detail {
std::vector<ObjectSlot> g_objectSlots(1);  // slot 0 is never used
}
namespace {
std::vector<uint32_t> g_freeSlots;
}

Object::Object() {
    if (!g_freeSlots.empty()) {
        slot_ = g_freeSlots.back();
        g_freeSlots.pop_back();
    } else {
        slot_ = static_cast<uint32_t>(detail::g_objectSlots.size());
        detail::g_objectSlots.push_back({});
    }
    // Looked up only after the push, which may move the whole vector.
    auto& s = detail::g_objectSlots[slot_];
    s.object = this;
    generation_ = s.generation;
}

Object::~Object() {
    auto& s = detail::g_objectSlots[slot_];
    s.object = nullptr;
    // With slot 5 at generation 2, this makes it 3: the old pair (5, 2) no longer matches, and the
    // next object in slot 5 gets (5, 3). As a base destructor it runs after the derived one, so
    // the pair still matches during that.
    ++s.generation;  // every Ref to this object now reads as empty
    g_freeSlots.push_back(slot_);
}

bool Object::IsAlive(uint32_t slot, uint32_t generation) {
    return slot < detail::g_objectSlots.size() && detail::g_objectSlots[slot].generation == generation;
}

namespace {
struct SlotId {
    uint32_t slot = 0, generation = 0;
};
uint64_t KeyOf(uint32_t slot, uint32_t generation) {
    // Slot in the high 32 bits and generation in the low ones, so different pairs cannot share a
    // key.
    return (static_cast<uint64_t>(slot) << 32) | generation;
}
std::unordered_map<uint64_t, SlotId>& StandIns() {
    static std::unordered_map<uint64_t, SlotId> m;
    return m;
}
}  // namespace

void Object::SetStandIn(Object* replaced, Object* live) {
    if (!replaced || !live || replaced == live) return;
    auto& m = StandIns();
    // Entries whose stand-in is gone too lead nowhere; drop them now and then.
    if (m.size() >= 64)
        std::erase_if(m, [](const auto& e) { return !IsAlive(e.second.slot, e.second.generation); });
    m[KeyOf(replaced->slot_, replaced->generation_)] = {live->slot_, live->generation_};
}

Object* Object::StandInFor(uint32_t slot, uint32_t generation) {
    auto& m = StandIns();
    // Follows chains: if A was replaced by B and B by C, a dead B leads on to C. The limit of
    // eight lookups also ends a loop of dead entries.
    for (int hops = 0; hops < 8; ++hops) {
        auto it = m.find(KeyOf(slot, generation));
        if (it == m.end()) return nullptr;
        slot = it->second.slot;
        generation = it->second.generation;
        if (IsAlive(slot, generation)) return detail::g_objectSlots[slot].object;
    }
    return nullptr;
}

void Object::Destroy(Object* obj) { Destroy(obj, 0); }

void Object::Destroy(Object* obj, float delay) {
    if (!obj) return;
    // Without a World the request is dropped and the object stays.
    if (auto* w = World::TryGet()) w->QueueDestroy(obj, delay);
}

void Object::DestroyImmediate(Object* obj) {
    if (!obj) return;
    if (auto* w = World::TryGet()) w->DestroyNow(obj);
}

void Object::DontDestroyOnLoad(GameObject* obj) {
    if (!obj) return;
    if (obj->parent()) {
        Debug::LogWarning("DontDestroyOnLoad only works for root objects: '" + obj->name + "'");
        return;
    }
    SceneManager::MoveToPersistent(obj);
}

void Object::DontDestroyOnLoad(Component* comp) {
    if (comp) DontDestroyOnLoad(comp->gameObject());
}

}  // namespace engine
