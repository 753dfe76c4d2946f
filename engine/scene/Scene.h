#pragma once
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

// A loaded scene: it owns its root objects in hierarchy order.
class Scene {
public:
    explicit Scene(std::string name, std::string path = {});
    ~Scene();

    const std::string& name() const { return name_; }
    const std::string& path() const { return path_; }
    bool isLoaded() const { return loaded_; }
    // Objects of a live scene run their hooks; a scene being built is not live yet.
    bool isLive() const { return live_; }
    bool isPersistent() const { return persistent_; }

    std::vector<GameObject*> GetRootGameObjects() const;
    size_t rootCount() const { return roots_.size(); }
    GameObject* FindRoot(const std::string& name) const;
    // "Root/Child/Leaf"
    GameObject* FindPath(const std::string& path) const;

    void AddRoot(std::unique_ptr<GameObject> obj, int index = -1);
    std::unique_ptr<GameObject> DetachRoot(GameObject* obj);
    int RootIndex(const GameObject* obj) const;
    void MoveRoot(GameObject* obj, int index);

    // Makes the scene live: every root is activated in hierarchy order.
    void GoLive();
    // Destroys every root now (OnDisable and OnDestroy run).
    void DestroyAll();

    void SetLoaded(bool l) { loaded_ = l; }
    void SetPersistent(bool p) { persistent_ = p; }

private:
    std::string name_;
    std::string path_;
    bool loaded_ = false;
    bool live_ = false;
    bool persistent_ = false;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace engine
