/*
 * Keeps a scene's root objects in an owned, ordered list and passes the scene's live state on to
 * them. Roots added before GoLive stay inactive until it runs; later ones are activated by AddRoot
 * itself. Activation and destruction can run hooks that change the list, so GoLive and DestroyAll
 * avoid iterating over it while hooks run.
 */
#include "engine/scene/Scene.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {

Scene::Scene(std::string name, std::string path) : name_(std::move(name)), path_(std::move(path)) {}

Scene::~Scene() { DestroyAll(); }

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    out.reserve(roots_.size());
    for (auto& r : roots_)
        if (!r->IsDestroyPending()) out.push_back(r.get());
    return out;
}

GameObject* Scene::FindRoot(const std::string& name) const {
    for (auto& r : roots_)
        if (r->name == name && !r->IsDestroyPending()) return r.get();
    return nullptr;
}

GameObject* Scene::FindPath(const std::string& path) const {
    // "Root/Child/Leaf" looks up the root "Root", then asks it for "Child/Leaf". Without a slash,
    // substr takes the whole path as the root name.
    size_t slash = path.find('/');
    GameObject* root = FindRoot(path.substr(0, slash));
    if (!root || slash == std::string::npos) return root;
    return root->FindChild(path.substr(slash + 1));
}

void Scene::AddRoot(std::unique_ptr<GameObject> obj, int index) {
    GameObject* raw = obj.get();
    if (index < 0 || index >= static_cast<int>(roots_.size()))
        roots_.push_back(std::move(obj));
    else
        roots_.insert(roots_.begin() + index, std::move(obj));
    // The scene is set before activation so that hooks run by RecomputeActive already see their
    // new scene.
    raw->SetSceneRecursive(this);
    raw->transform()->MarkDirty();
    raw->RecomputeActive(live_);
}

std::unique_ptr<GameObject> Scene::DetachRoot(GameObject* obj) {
    for (auto it = roots_.begin(); it != roots_.end(); ++it)
        if (it->get() == obj) {
            auto p = std::move(*it);
            roots_.erase(it);
            return p;
        }
    return nullptr;
}

int Scene::RootIndex(const GameObject* obj) const {
    for (size_t i = 0; i < roots_.size(); ++i)
        if (roots_[i].get() == obj) return static_cast<int>(i);
    return -1;
}

void Scene::MoveRoot(GameObject* obj, int index) {
    auto p = DetachRoot(obj);
    if (!p) return;
    // The index counts positions after removal: moving A to 1 in A, B, C gives B, A, C.
    index = std::clamp(index, 0, static_cast<int>(roots_.size()));
    roots_.insert(roots_.begin() + index, std::move(p));
}

void Scene::GoLive() {
    if (live_) return;
    // Set first so that roots added by hooks activate in AddRoot and a nested GoLive returns at
    // once.
    live_ = true;
    // Hooks may add roots (visited too) or move roots away (DontDestroyOnLoad in an
    // Awake): visit every object that is or was a root, each once, while it is still ours.
    std::vector<Ref<GameObject>> pending;
    for (auto& r : roots_) pending.emplace_back(r.get());
    std::vector<GameObject*> visited;
    for (size_t i = 0; i < pending.size(); ++i) {
        GameObject* g = pending[i].Get();
        if (g && RootIndex(g) >= 0) {
            visited.push_back(g);
            g->RecomputeActive(true);
        }
        // At the last pending entry, roots that appeared meanwhile are appended, which extends the
        // loop.
        if (i + 1 == pending.size())
            for (auto& r : roots_)
                if (std::find(visited.begin(), visited.end(), r.get()) == visited.end() &&
                    std::none_of(pending.begin(), pending.end(), [&](const Ref<GameObject>& p) { return p.Get() == r.get(); }))
                    pending.emplace_back(r.get());
    }
}

void Scene::DestroyAll() {
    World* w = World::TryGet();
    while (!roots_.empty()) {
        // Taken off the list before its hooks run; the loop then also destroys any roots those
        // hooks add.
        std::unique_ptr<GameObject> r = std::move(roots_.back());
        roots_.pop_back();
        if (w)
            w->DestroyTreeNow(std::move(r));
        else
            r.reset();
    }
    live_ = false;
}

}  // namespace engine
