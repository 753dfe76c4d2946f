#pragma once
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class GameObject;
class Component;

// Base of everything that lives in a scene. Each object owns a slot in a global
// table; a Ref remembers the slot and its generation, so it reads as empty once
// the object is gone, without keeping it alive.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint32_t InstanceSlot() const { return slot_; }
    uint32_t InstanceGeneration() const { return generation_; }
    int GetInstanceID() const { return static_cast<int>(slot_ * 4096u + (generation_ & 4095u)); }

    // Marked by Destroy; the object itself goes at the end of the frame.
    bool IsDestroyPending() const { return destroyPending_; }

    static bool IsAlive(uint32_t slot, uint32_t generation);

    // A copy that gives way to another (a cross-scene singleton keeping its first
    // instance) names the one that lives on, so what was bound to the copy reaches it.
    static void SetStandIn(Object* replaced, Object* live);
    // The live object standing in for a gone one (following chains), else nullptr.
    static Object* StandInFor(uint32_t slot, uint32_t generation);

    // Engine entry points with the usual names.
    // Destroy without delay marks the object and everything below it at once (lookups
    // stop finding them; handles still read) and removes them at the end of the frame:
    // OnDisable top-down over the whole tree first, then OnDestroy children before parents.
    static void Destroy(Object* obj);
    static void Destroy(Object* obj, float delay);
    static void DestroyImmediate(Object* obj);
    static void DontDestroyOnLoad(GameObject* obj);
    static void DontDestroyOnLoad(Component* comp);

protected:
    friend class World;
    bool destroyPending_ = false;

private:
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

namespace detail {
struct ObjectSlot {
    Object* object = nullptr;
    uint32_t generation = 1;
};
extern std::vector<ObjectSlot> g_objectSlots;

template <class T>
Object* AsEngineObject(T* p) {
    if constexpr (std::is_base_of_v<Object, T>)
        return p;
    else
        return p ? dynamic_cast<Object*>(p) : nullptr;
}
}  // namespace detail

// A weak, checked handle. Works for engine objects and for interfaces that
// engine objects implement (the object behind the interface is what is tracked).
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { Reset(p); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {
        if (U* u = other.Get()) Reset(static_cast<T*>(u));
    }

    void Reset(T* p = nullptr) {
        ptr_ = p;
        if (Object* o = detail::AsEngineObject(p)) {
            slot_ = o->InstanceSlot();
            generation_ = o->InstanceGeneration();
        } else {
            ptr_ = nullptr;
            slot_ = 0;
            generation_ = 0;
        }
    }

    T* Get() const {
        if (!ptr_) return nullptr;
        const auto& s = detail::g_objectSlots[slot_];
        return s.generation == generation_ ? ptr_ : nullptr;
    }
    // The target, or once it is gone the live object that stands in for it.
    T* GetOrStandIn() const {
        if (T* p = Get()) return p;
        if (!ptr_) return nullptr;
        return dynamic_cast<T*>(Object::StandInFor(slot_, generation_));
    }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    operator T*() const { return Get(); }

    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

private:
    T* ptr_ = nullptr;
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace engine
