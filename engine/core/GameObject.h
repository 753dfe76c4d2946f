#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Component;
class Transform;
class Scene;
class Value;

bool ComponentPending(const Component* c);  // destroy was requested

class GameObject : public Object {
public:
    // Creates an active object at the root of the active scene, or under parent.
    static GameObject* Create(const std::string& name, GameObject* parent = nullptr);
    // Creates an object that is inactive from the start (no hooks run until activated).
    static GameObject* CreateInactive(const std::string& name, GameObject* parent = nullptr);
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform* transform() const { return transform_; }
    Scene* scene() const { return scene_; }
    GameObject* parent() const { return parent_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool CompareTag(const std::string& t) const { return tag == t; }

    // Children in hierarchy order.
    size_t childCount() const { return children_.size(); }
    GameObject* GetChild(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
    // A direct child by name, or a path "A/B/C" below this object.
    GameObject* FindChild(const std::string& path) const;
    // The path from the scene root ("House/Doors/KitchenDoor").
    std::string Path() const;
    // Moves this object under newParent (nullptr: scene root), keeping the world pose when asked.
    void SetParent(GameObject* newParent, bool worldPositionStays = true);
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);

    // Components, in the order they were added (the transform first).
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
    template <class T>
    T* AddComponent();
    // By registered type name; nullptr (and a logged error) when the type is unknown.
    Component* AddComponent(const std::string& typeName);
    template <class T>
    T* GetComponent() const {
        // Widgets and bodies ask for the same few types every frame: the last answers are
        // kept per object until the hierarchy (components, pending destroys) changes.
        const void* key = &LookupKey<T>;
        for (const Lookup& l : lookups_)
            if (l.key == key && l.version == hierarchyVersion_) return static_cast<T*>(l.found);
        T* found = nullptr;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !ComponentPending(c.get())) {
                found = t;
                break;
            }
        Lookup& slot = lookups_[nextLookup_];
        nextLookup_ = (nextLookup_ + 1) % kLookups;
        slot = {key, static_cast<void*>(found), hierarchyVersion_};
        return found;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !ComponentPending(c.get())) out.push_back(t);
        return out;
    }
    Component* GetComponentByTypeName(const std::string& typeName) const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (auto& ch : children_)
            if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* g = this; g; g = g->parent_)
            if (g->activeInHierarchy_)
                if (T* t = g->GetComponent<T>()) return t;
        return nullptr;
    }

    // Scene-wide lookups over the loaded scenes (the persistent one included).
    static GameObject* Find(const std::string& nameOrPath);
    static GameObject* FindWithTag(const std::string& tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

    // Bumped by every change of parents, activation, components or their enabled flags,
    // so caches of what a hierarchy looks like (the UI layout) know when to look again.
    static uint64_t HierarchyVersion() { return hierarchyVersion_; }
    static void BumpHierarchyVersion() { ++hierarchyVersion_; }

    // Internal: used by World, Scene and the scene loader.
    // An object owned by nobody yet, not live; hooks run once it joins a live scene.
    static std::unique_ptr<GameObject> CreateDetached(const std::string& name, bool activeSelf = true);
    void AddComponentInternal(std::unique_ptr<Component> c, const std::string* typeName, uint32_t hooks);
    void RemoveComponentInternal(Component* c);
    std::unique_ptr<GameObject> DetachChild(GameObject* child);
    void AdoptChild(std::unique_ptr<GameObject> child, int index = -1);
    void SetSceneRecursive(Scene* s);
    void SetActiveSelfQuiet(bool a) { activeSelf_ = a; }
    void RecomputeActive(bool parentActive);  // runs hooks for objects whose state changes

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !ComponentPending(c.get())) out.push_back(t);
        for (auto& ch : children_) ch->CollectInChildren<T>(out, includeInactive);
    }

private:
    friend class Scene;
    friend class World;
    explicit GameObject(std::string name);
    static GameObject* CreateImpl(const std::string& name, GameObject* parent, bool active);

    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;
    GameObject* parent_ = nullptr;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<GameObject>> children_;
    inline static uint64_t hierarchyVersion_ = 1;

    template <class T>
    static constexpr char LookupKey = 0;  // one address per looked-up type
    struct Lookup {
        const void* key = nullptr;
        void* found = nullptr;  // a T* for key's T, or null
        uint64_t version = 0;
    };
    static constexpr int kLookups = 3;
    mutable Lookup lookups_[kLookups];
    mutable int nextLookup_ = 0;
};

}  // namespace engine

#include "engine/core/ComponentRegistry.h"

namespace engine {
template <class T>
T* GameObject::AddComponent() {
    auto c = std::make_unique<T>();
    T* raw = c.get();
    AddComponentInternal(std::move(c), &ComponentTypeName<T>(), HookMaskOf<T>());
    return raw;
}
}  // namespace engine

#include "engine/core/Component.h"
