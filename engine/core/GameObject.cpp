/*
 * Builds and edits the tree of game objects. Each parent owns its children, each object owns its
 * components, and roots are handed to a scene. Structural edits pass through DetachChild and
 * AdoptChild or their scene counterparts, and activation flows from the parent down through
 * RecomputeActive, which tells the World when an object's effective state flips. Most of these
 * edits also raise the shared hierarchyVersion_, the counter that cached component lookups compare
 * against.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace engine {

bool ComponentPending(const Component* c) { return c->IsDestroyPending(); }

GameObject::GameObject(std::string n) : name(std::move(n)) {
    auto t = std::make_unique<Transform>();
    transform_ = t.get();
    // Attached directly rather than through AddComponentInternal, with an empty hook mask, so the
    // World is not told about it. Being pushed first keeps the transform at index 0.
    t->Attach(this, &ComponentTypeName<Transform>(), 0);
    components_.push_back(std::move(t));
}

GameObject::~GameObject() {
    // Children are destroyed while this object's components and transform still exist.
    children_.clear();
    // Components go last-added first; the transform is the last to go.
    while (!components_.empty()) components_.pop_back();
}

GameObject* GameObject::CreateImpl(const std::string& name, GameObject* parent, bool active) {
    std::unique_ptr<GameObject> go(new GameObject(name));
    // Must be set before the object joins a parent or scene, because joining can activate it and
    // run hooks. Ownership moves away below, so the raw pointer is what gets returned.
    go->activeSelf_ = active;
    GameObject* raw = go.get();
    if (parent) {
        parent->AdoptChild(std::move(go));
    } else {
        Scene* s = SceneManager::ActiveSceneForCreation();
        s->AddRoot(std::move(go));
    }
    return raw;
}

std::unique_ptr<GameObject> GameObject::CreateDetached(const std::string& name, bool activeSelf) {
    std::unique_ptr<GameObject> go(new GameObject(name));
    go->activeSelf_ = activeSelf;
    return go;
}

GameObject* GameObject::Create(const std::string& name, GameObject* parent) { return CreateImpl(name, parent, true); }
GameObject* GameObject::CreateInactive(const std::string& name, GameObject* parent) {
    return CreateImpl(name, parent, false);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // A root counts as having an active parent when its scene is live. An object with neither
    // parent nor scene therefore stays inactive whatever its own flag says.
    bool parentActive = parent_ ? parent_->activeInHierarchy_ : (scene_ && scene_->isLive());
    RecomputeActive(parentActive);
}

void GameObject::RecomputeActive(bool parentActive) {
    bool now = parentActive && activeSelf_;
    // Nothing below can change if this object's effective state did not, so the whole subtree is
    // skipped. For example, a parent turning active above an object with activeSelf_ false stops
    // here.
    if (now == activeInHierarchy_) return;
    // The flag is stored before the World is called, so hooks already read the new state. Without
    // a World the flag still changes but no hooks run.
    activeInHierarchy_ = now;
    ++hierarchyVersion_;
    World* w = World::TryGet();
    if (w) {
        if (now)
            w->ActivateComponents(this);
        else
            w->DeactivateComponents(this);
    }
    // Hooks may have changed our state again; children follow what holds now.
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->RecomputeActive(activeInHierarchy_);
}

GameObject* GameObject::FindChild(const std::string& path) const {
    const GameObject* cur = this;
    size_t start = 0;
    while (cur && start <= path.size()) {
        // Each pass consumes one path segment. For "A/B" the first pass takes "A" and sets start
        // to 2, the second finds no slash, takes "B" and ends the loop. A segment without a match
        // leaves cur null, which ends the search with null.
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const GameObject* next = nullptr;
        for (auto& c : cur->children_)
            if (c->name == part && !c->IsDestroyPending()) {
                next = c.get();
                break;
            }
        cur = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<GameObject*>(cur == this ? nullptr : cur);
}

std::string GameObject::Path() const {
    std::string p = name;
    for (const GameObject* g = parent_; g; g = g->parent_) p = g->name + "/" + p;
    return p;
}

int GameObject::GetSiblingIndex() const {
    if (parent_) {
        for (size_t i = 0; i < parent_->children_.size(); ++i)
            if (parent_->children_[i].get() == this) return static_cast<int>(i);
        return -1;
    }
    return scene_ ? scene_->RootIndex(this) : -1;
}

void GameObject::SetSiblingIndex(int index) {
    if (parent_) {
        auto& v = parent_->children_;
        auto it = std::find_if(v.begin(), v.end(), [this](auto& c) { return c.get() == this; });
        if (it == v.end()) return;
        auto self = std::move(*it);
        v.erase(it);
        // The index is the final position, counted after removal. Moving A to 2 in A,B,C,D leaves
        // B,C,D and then gives B,C,A,D. Out of range values land at the nearest end.
        index = std::clamp(index, 0, static_cast<int>(v.size()));
        v.insert(v.begin() + index, std::move(self));
    } else if (scene_) {
        scene_->MoveRoot(this, index);
    }
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // The walk starts at newParent itself, so parenting an object to itself is refused too. A
    // cycle would leave the subtree owning itself and make every upward walk endless.
    for (GameObject* g = newParent; g; g = g->parent_)
        if (g == this) {
            Debug::LogError("Cannot parent '" + name + "' under its own descendant '" + newParent->name + "'");
            return;
        }
    // The world pose is read while the old parent is still in place, since the local values mean
    // something else under the new one.
    Vector3 pos = transform_->position();
    Quaternion rot = transform_->rotation();
    Vector3 scale = transform_->lossyScale();

    std::unique_ptr<GameObject> self;
    if (parent_)
        self = parent_->DetachChild(this);
    else if (scene_)
        self = scene_->DetachRoot(this);
    // Reached with null when nobody in the hierarchy owns the object, such as one fresh from
    // CreateDetached. There is no ownership to move then.
    if (!self) return;

    if (newParent) {
        newParent->AdoptChild(std::move(self));
    } else {
        // DetachChild leaves scene_ as it was, so a child that becomes a root stays in its scene.
        Scene* target = scene_ ? scene_ : SceneManager::ActiveSceneForCreation();
        target->AddRoot(std::move(self));
    }
    if (worldPositionStays) {
        transform_->SetPositionAndRotation(pos, rot);
        if (Transform* p = transform_->parent()) {
            Vector3 ps = p->lossyScale();
            // Local scale is world scale divided by the parent's, per axis: 6 under a parent of 2
            // becomes 3. A zero parent axis gives 0 instead of a division by zero.
            auto d = [](float a, float b) { return b == 0 ? 0.f : a / b; };
            transform_->SetLocalScale({d(scale.x, ps.x), d(scale.y, ps.y), d(scale.z, ps.z)});
        } else {
            transform_->SetLocalScale(scale);
        }
    } else {
        transform_->MarkDirty();
    }
    bool parentActive = parent_ ? parent_->activeInHierarchy_ : (scene_ && scene_->isLive());
    RecomputeActive(parentActive);
}

std::unique_ptr<GameObject> GameObject::DetachChild(GameObject* child) {
    for (auto it = children_.begin(); it != children_.end(); ++it)
        if (it->get() == child) {
            auto p = std::move(*it);
            children_.erase(it);
            // Only the parent link is cleared. scene_ and activeInHierarchy_ keep their values, so
            // moving between two active parents does not run activation hooks.
            p->parent_ = nullptr;
            ++hierarchyVersion_;
            return p;
        }
    return nullptr;
}

// Takes ownership of a non-null child. With three children, index 1 inserts before the second,
// while -1 or 3 appends.
void GameObject::AdoptChild(std::unique_ptr<GameObject> child, int index) {
    GameObject* raw = child.get();
    raw->parent_ = this;
    ++hierarchyVersion_;
    if (index < 0 || index >= static_cast<int>(children_.size()))
        children_.push_back(std::move(child));
    else
        children_.insert(children_.begin() + index, std::move(child));
    // The scene is updated through the subtree before RecomputeActive, so hooks started there see
    // the right scene.
    if (raw->scene_ != scene_) raw->SetSceneRecursive(scene_);
    raw->transform_->MarkDirty();
    raw->RecomputeActive(activeInHierarchy_);
}

void GameObject::SetSceneRecursive(Scene* s) {
    scene_ = s;
    for (auto& c : children_) c->SetSceneRecursive(s);
}

void GameObject::AddComponentInternal(std::unique_ptr<Component> c, const std::string* typeName, uint32_t hooks) {
    Component* raw = c.get();
    raw->Attach(this, typeName, hooks);
    components_.push_back(std::move(c));
    ++hierarchyVersion_;
    // On an inactive object the World hears nothing yet; its components are handled when
    // RecomputeActive later turns the object on.
    if (activeInHierarchy_)
        if (World* w = World::TryGet()) w->OnComponentAdded(raw);
}

void GameObject::RemoveComponentInternal(Component* c) {
    auto it = std::find_if(components_.begin(), components_.end(), [c](auto& p) { return p.get() == c; });
    // Erasing destroys the component. The version bump that follows stops GetComponent from
    // returning a cached pointer to it.
    if (it != components_.end()) components_.erase(it);
    ++hierarchyVersion_;
}

Component* GameObject::AddComponent(const std::string& typeName) {
    const ComponentRegistry::Entry* e = ComponentRegistry::Find(typeName);
    if (!e) {
        Debug::LogError("AddComponent: unknown component type '" + typeName + "' on '" + name + "'");
        return nullptr;
    }
    auto c = e->create();
    Component* raw = c.get();
    AddComponentInternal(std::move(c), e->typeName, e->hooks);
    return raw;
}

Component* GameObject::GetComponentByTypeName(const std::string& typeName) const {
    for (auto& c : components_)
        if (!c->IsDestroyPending() && c->TypeName() == typeName) return c.get();
    return nullptr;
}

namespace {
template <class F>
void ForEachLoadedObject(GameObject* go, F& f) {
    // Visits a parent before its children, depth first. The callback is passed by reference so one
    // instance sees the whole walk.
    f(go);
    for (size_t i = 0; i < go->childCount(); ++i) ForEachLoadedObject(go->GetChild(i), f);
}
template <class F>
void ForEachLoaded(F f) {
    for (Scene* s : SceneManager::LoadedScenes())
        for (GameObject* r : s->GetRootGameObjects()) ForEachLoadedObject(r, f);
}
}  // namespace

GameObject* GameObject::Find(const std::string& nameOrPath) {
    if (nameOrPath.find('/') != std::string::npos) {
        // An inactive match does not end the search; the next loaded scene is tried.
        for (Scene* s : SceneManager::LoadedScenes())
            if (GameObject* g = s->FindPath(nameOrPath); g && g->activeInHierarchy()) return g;
        return nullptr;
    }
    GameObject* found = nullptr;
    ForEachLoaded([&](GameObject* g) {
        // The walk cannot stop early, so the found check keeps the first match in hierarchy order.
        if (!found && g->name == nameOrPath && g->activeInHierarchy() && !g->IsDestroyPending()) found = g;
    });
    return found;
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
    GameObject* found = nullptr;
    ForEachLoaded([&](GameObject* g) {
        if (!found && g->tag == tag && g->activeInHierarchy() && !g->IsDestroyPending()) found = g;
    });
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
    std::vector<GameObject*> out;
    ForEachLoaded([&](GameObject* g) {
        if (g->tag == tag && g->activeInHierarchy() && !g->IsDestroyPending()) out.push_back(g);
    });
    return out;
}

}  // namespace engine
