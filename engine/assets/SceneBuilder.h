#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Value.h"

namespace engine {

class GameObject;
class ReferenceResolver;
struct EncodeContext;

// Builds object trees from their JSON description (scene files, prefabs, clones).
//
// An object: {"name", "tag", "layer" (index or name), "active", "transform":
// {"position", "rotation" (Euler degrees), "scale"}, "components": [{"type",
// "enabled", "fields": {...}}], "children": [...]}. A "prefab": "NAME" member
// builds that prefab in its place; the other members then override it.
class SceneBuilder {
public:
    // label names the source in errors ("content/scenes/Lab.json").
    SceneBuilder(std::string label, Value objects);
    ~SceneBuilder();

    // Builds up to n more objects; returns true when all are built.
    bool BuildSome(int n);
    size_t Total() const { return total_; }
    size_t Built() const { return built_; }
    // Resolves references; roots resolves paths from the given roots (scenes), or
    // relative to the single root when relativeToRoot (prefabs, clones).
    void ResolveReferences(bool relativeToRoot);
    const std::vector<std::string>& Errors() const { return errors_; }
    std::vector<std::unique_ptr<GameObject>> TakeRoots();

    // Builds a whole tree at once (prefabs and clones).
    static std::unique_ptr<GameObject> BuildOne(const std::string& label, const Value& object,
                                                std::vector<std::string>& errors);
    // Describes a live object tree in the same format (refs inside it are relative).
    static Value Encode(const GameObject* root);
    static size_t CountObjects(const Value& objects);

private:
    std::string label_;
    Value objects_;
    size_t total_ = 0;
    size_t built_ = 0;
    std::vector<std::unique_ptr<GameObject>> roots_;
    // The objects flattened in pre-order, so a load can stop between any two.
    std::vector<const Value*> descs_;
    std::vector<int> parents_;
    std::vector<std::string> paths_;
    std::vector<GameObject*> builtObjects_;
    std::vector<std::function<void(ReferenceResolver&, std::vector<std::string>&)>> deferred_;
    std::vector<std::string> deferredWhere_;
    std::vector<std::string> errors_;
};

// Prefabs from content/prefabs/NAME.json, cached after the first read.
class Prefabs {
public:
    // The prefab's object description, or nullptr (with a logged error) when missing or malformed.
    static const Value* Get(const std::string& name);
    static void ClearCache();
};

// Object::Instantiate counterparts.
GameObject* Instantiate(const std::string& prefabName, GameObject* parent = nullptr);
GameObject* InstantiatePrefabValue(const Value& desc, const std::string& label, GameObject* parent = nullptr);
// Copies a live object and its children (references inside the copy point into the copy).
GameObject* Instantiate(const GameObject* original, GameObject* parent = nullptr);

}  // namespace engine
