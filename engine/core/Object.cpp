#include "engine/core/Object.h"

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
    auto& s = detail::g_objectSlots[slot_];
    s.object = this;
    generation_ = s.generation;
}

Object::~Object() {
    auto& s = detail::g_objectSlots[slot_];
    s.object = nullptr;
    ++s.generation;  // every Ref to this object now reads as empty
    g_freeSlots.push_back(slot_);
}

bool Object::IsAlive(uint32_t slot, uint32_t generation) {
    return slot < detail::g_objectSlots.size() && detail::g_objectSlots[slot].generation == generation;
}

void Object::Destroy(Object* obj) { Destroy(obj, 0); }

void Object::Destroy(Object* obj, float delay) {
    if (!obj) return;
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
