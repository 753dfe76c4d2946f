/*
 * Builds GameObject trees from JSON descriptions and encodes live objects back into that form. The
 * work has two phases, because a reference may name an object that comes later: objects are
 * created first while their references are queued, then the queue is resolved. A builder must
 * therefore run BuildSome until it returns true, then ResolveReferences, then TakeRoots. Prefabs
 * and copies of live objects go through the same steps by way of BuildOne.
 */
#include "engine/assets/SceneBuilder.h"

#include <unordered_map>

#include "engine/assets/Content.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace engine {

namespace {

// Flattened pre-order list of object descriptions, so a load can stop between any two objects.
void Flatten(const Value& desc, int parent, const std::string& parentPath, std::vector<const Value*>& descs,
             std::vector<int>& parents, std::vector<std::string>& paths) {
    std::string name = desc["name"].IsString() ? desc["name"].AsString() : std::string("GameObject");
    std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    int index = static_cast<int>(descs.size());
    // Stored before its children, so a parent's index is always lower than theirs. Root A with
    // children B and C, followed by root D, gives the parents -1, 0, 0, -1 and the paths A, A/B,
    // A/C, D.
    descs.push_back(&desc);
    parents.push_back(parent);
    paths.push_back(path);
    if (const Value* ch = desc.Find("children"); ch && ch->IsArray())
        for (const Value& c : ch->AsArray()) Flatten(c, index, path, descs, parents, paths);
}

// Members handled elsewhere, such as "children" and "prefab", have to be listed too, or
// ApplyObject would report them as unknown.
const std::vector<std::string> kObjectKeys = {"name", "tag", "layer", "active", "transform", "components",
                                              "children", "prefab", "static"};

using Deferred = std::vector<std::function<void(ReferenceResolver&, std::vector<std::string>&)>>;

// Lays one description over go, which may already be filled from a prefab: only members that are
// present get set, the others keep their values. Errors are collected and the work goes on, so one
// load can report many of them.
void ApplyObject(const std::string& label, const std::string& path, const Value& desc, GameObject* go,
                 Deferred& deferred, std::vector<std::string>& deferredWhere, std::vector<std::string>& errors) {
    auto err = [&](const std::string& what) { errors.push_back(label + ": object '" + path + "': " + what); };
    if (!desc.IsObject()) {
        err("an object description must be a JSON object");
        return;
    }
    for (auto& [key, v] : desc.AsObject()) {
        bool known = false;
        for (auto& k : kObjectKeys) known |= k == key;
        if (!known) err("unknown member '" + key + "'");
    }
    // An exception here skips the remaining basic members and transform parts, but the components
    // below are still applied.
    try {
        if (const Value* v = desc.Find("name")) go->name = v->AsString();
        if (const Value* v = desc.Find("tag")) go->tag = v->AsString();
        if (const Value* v = desc.Find("layer")) {
            if (v->IsString()) {
                int l = LayerMask::NameToLayer(v->AsString());
                if (l < 0)
                    err("unknown layer '" + v->AsString() + "'");
                else
                    go->layer = l;
            } else {
                go->layer = static_cast<int>(v->AsInt());
            }
        }
        if (const Value* v = desc.Find("active")) go->SetActiveSelfQuiet(v->AsBool());
        if (const Value* t = desc.Find("transform")) {
            DecodeContext ctx;
            Transform* tr = go->transform();
            if (const Value* p = t->Find("position")) {
                Vector3 pos;
                FieldCodec<Vector3>::Decode(*p, pos, ctx);
                tr->SetLocalPosition(pos);
            }
            if (const Value* r = t->Find("rotation")) {
                Quaternion q;
                FieldCodec<Quaternion>::Decode(*r, q, ctx);
                tr->SetLocalRotation(q);
            }
            if (const Value* s = t->Find("scale")) {
                Vector3 sc;
                FieldCodec<Vector3>::Decode(*s, sc, ctx);
                tr->SetLocalScale(sc);
            }
        }
    } catch (const std::exception& e) {
        err(e.what());
    }
    const Value* comps = desc.Find("components");
    if (!comps) return;
    if (!comps->IsArray()) {
        err("'components' must be an array");
        return;
    }
    for (const Value& cd : comps->AsArray()) {
        if (!cd["type"].IsString()) {
            err("a component without a 'type'");
            continue;
        }
        const std::string& type = cd["type"].AsString();
        Component* c = nullptr;
        // The object already has its transform, so the entry changes that one instead of adding a
        // second.
        if (type == "Transform") {
            c = go->transform();
        } else {
            const ComponentRegistry::Entry* entry = ComponentRegistry::Find(type);
            if (!entry) {
                err("unknown component type '" + type + "'");
                continue;
            }
            // Always a new component: one listed on a prefab instance is added beside the prefab's
            // own, not merged with it.
            auto made = entry->create();
            // The raw pointer is taken before ownership moves to the object, as c is still needed
            // below.
            c = made.get();
            go->AddComponentInternal(std::move(made), entry->typeName, entry->hooks);
        }
        if (const Value* en = cd.Find("enabled"); en && en->IsBool()) c->SetEnabled(en->AsBool());
        if (const Value* f = cd.Find("fields")) {
            DecodeContext ctx;
            // Decoding may queue any number of references. If the queue grows from 4 to 6, two
            // labels are added below, which keeps deferredWhere in step with it by index.
            size_t before = deferred.size();
            ctx.deferred = &deferred;
            auto errs = DecodeFields([c](Fields& fl) { c->Describe(fl); }, *f, ctx);
            for (auto& e : errs) err(type + "." + e);
            for (size_t i = before; i < deferred.size(); ++i) deferredWhere.push_back(path + "#" + type);
        }
    }
}

// Resolves "Root/Child#Type" among a list of roots, or relative to one root ("~/Child", "~", "Child").
class RootsResolver : public ReferenceResolver {
public:
    // With relative set, paths start at the first root; otherwise their first part names a root.
    // The fallback lets loaded scenes answer what the roots cannot.
    RootsResolver(std::vector<GameObject*> roots, bool relative, bool fallbackToScenes)
        : roots_(std::move(roots)), relative_(relative), fallback_(fallbackToScenes) {}
    bool Resolve(const std::string& path, RefTarget& out, std::string& error) override {
        std::string objPath, type;
        SplitReferencePath(path, objPath, type);
        GameObject* go = nullptr;
        if (relative_ && !roots_.empty()) {
            std::string rel = objPath;
            if (rel == "~" || rel == "." || rel.empty())
                go = roots_[0];
            else {
                if (rel.rfind("~/", 0) == 0) rel = rel.substr(2);
                go = roots_[0]->FindChild(rel);
                // A "~/" path must be found inside the copy, so it fails here. A path without the
                // prefix may still be looked up in the scenes.
                if (!go && objPath.rfind("~/", 0) == 0) {
                    error = "'" + path + "' not found in the copy";
                    return false;
                }
            }
        } else {
            // "Root/A/B" splits into "Root" and "A/B". Roots may share a name, so the search goes
            // on until one of them has the child.
            size_t slash = objPath.find('/');
            std::string first = objPath.substr(0, slash);
            for (GameObject* r : roots_)
                if (r->name == first) {
                    go = slash == std::string::npos ? r : r->FindChild(objPath.substr(slash + 1));
                    if (go) break;
                }
        }
        if (!go && fallback_) {
            SceneReferenceResolver scenes;
            return scenes.Resolve(path, out, error);
        }
        return CompleteReference(go, type, path, out, error);
    }

private:
    std::vector<GameObject*> roots_;
    bool relative_;
    bool fallback_;
};

}  // namespace

SceneBuilder::SceneBuilder(std::string label, Value objects) : label_(std::move(label)), objects_(std::move(objects)) {
    if (!objects_.IsArray()) {
        errors_.push_back(label_ + ": 'objects' must be an array");
        return;
    }
    // The stored pointers lead into objects_, so it must not change while building goes on.
    for (const Value& o : objects_.AsArray()) Flatten(o, -1, "", descs_, parents_, paths_);
    total_ = descs_.size();
}

SceneBuilder::~SceneBuilder() = default;

// Uses the same flattening as the constructor, so the number matches a builder's total. Objects
// inside a referenced prefab are not counted, and anything but an array gives 0.
size_t SceneBuilder::CountObjects(const Value& objects) {
    std::vector<const Value*> d;
    std::vector<int> p;
    std::vector<std::string> paths;
    if (objects.IsArray())
        for (const Value& o : objects.AsArray()) Flatten(o, -1, "", d, p, paths);
    return d.size();
}

// Builds up to n more objects and returns true once all are done, so a caller can spread a load
// over several calls. A prefab instance counts as one, however many objects it holds.
bool SceneBuilder::BuildSome(int n) {
    while (n-- > 0 && built_ < total_) {
        const Value& desc = *descs_[built_];
        int parent = parents_[built_];
        const std::string& path = paths_[built_];
        std::unique_ptr<GameObject> go;
        if (const Value* pf = desc.Find("prefab"); pf && pf->IsString()) {
            if (const Value* pdesc = Prefabs::Get(pf->AsString())) {
                // The prefab is complete, with its own references resolved, before this
                // description is laid over it.
                go = BuildOne("content/prefabs/" + pf->AsString() + ".json", *pdesc, errors_);
            } else {
                errors_.push_back(label_ + ": object '" + path + "': unknown prefab '" + pf->AsString() + "'");
            }
        }
        // An unknown prefab still yields a plain object; without one, the indexes in parents_
        // would no longer fit builtObjects_.
        if (!go) go = GameObject::CreateDetached("GameObject");
        ApplyObject(label_, path, desc, go.get(), deferred_, deferredWhere_, errors_);
        // Ownership passes to roots_ or to the parent, while builtObjects_ keeps this pointer so
        // that later children can find their parent by index.
        GameObject* raw = go.get();
        if (parent < 0)
            roots_.push_back(std::move(go));
        else
            builtObjects_[parent]->AdoptChild(std::move(go));
        builtObjects_.push_back(raw);
        ++built_;
    }
    return built_ >= total_;
}

// Needs all objects built and the roots still held here: a target not built yet would be missed or
// searched for in the loaded scenes.
void SceneBuilder::ResolveReferences(bool relativeToRoot) {
    std::vector<GameObject*> roots;
    for (auto& r : roots_) roots.push_back(r.get());
    RootsResolver resolver(roots, relativeToRoot, true);
    for (size_t i = 0; i < deferred_.size(); ++i) {
        std::vector<std::string> errs;
        deferred_[i](resolver, errs);
        for (auto& e : errs)
            errors_.push_back(label_ + ": object '" + (i < deferredWhere_.size() ? deferredWhere_[i] : "?") + "': " + e);
    }
    // Emptied so a second call does not apply the same references again.
    deferred_.clear();
    deferredWhere_.clear();
}

// Ownership goes to the caller, and the builder has no roots left to resolve against.
std::vector<std::unique_ptr<GameObject>> SceneBuilder::TakeRoots() { return std::move(roots_); }

std::unique_ptr<GameObject> SceneBuilder::BuildOne(const std::string& label, const Value& object,
                                                   std::vector<std::string>& errors) {
    SceneBuilder b(label, Value(Value::Array{object}));
    // The count is just larger than any real description; the loop stops at the last object.
    b.BuildSome(1 << 30);
    // Paths are taken relative to the single root, so each instance refers to its own children.
    b.ResolveReferences(true);
    for (auto& e : b.Errors()) errors.push_back(e);
    auto roots = b.TakeRoots();
    return roots.empty() ? nullptr : std::move(roots[0]);
}

// Writes the same members that ApplyObject reads, so the result can go straight back into
// BuildOne. Component data comes from Describe, so state that Describe leaves out is not carried
// over.
Value SceneBuilder::Encode(const GameObject* root) {
    EncodeContext ctx;
    ctx.relativeRoot = root;
    // A std::function because the lambda has to call itself for the children.
    std::function<Value(const GameObject*)> enc = [&](const GameObject* go) {
        Value d = Value::MakeObject();
        d.Set("name", go->name);
        d.Set("tag", go->tag);
        d.Set("layer", go->layer);
        d.Set("active", go->activeSelf());
        Value t = Value::MakeObject();
        EncodeContext plain;
        t.Set("position", FieldCodec<Vector3>::Encode(go->transform()->localPosition(), plain));
        Quaternion q = go->transform()->localRotation();
        t.Set("rotation", Value(Value::Array{Value(q.x), Value(q.y), Value(q.z), Value(q.w)}));
        t.Set("scale", FieldCodec<Vector3>::Encode(go->transform()->localScale(), plain));
        d.Set("transform", t);
        Value comps = Value::MakeArray();
        for (auto& c : go->Components()) {
            // The transform already has its own member above, and a component about to be
            // destroyed must not come back to life in a copy.
            if (c.get() == go->transform() || c->IsDestroyPending()) continue;
            Value cd = Value::MakeObject();
            cd.Set("type", c->TypeName());
            cd.Set("enabled", c->enabled());
            Component* raw = c.get();
            cd.Set("fields", EncodeFields([raw](Fields& f) { raw->Describe(f); }, ctx));
            comps.Append(cd);
        }
        d.Set("components", comps);
        Value kids = Value::MakeArray();
        for (size_t i = 0; i < go->childCount(); ++i)
            if (!go->GetChild(i)->IsDestroyPending()) kids.Append(enc(go->GetChild(i)));
        d.Set("children", kids);
        return d;
    };
    return enc(root);
}

// ---- prefabs ----
namespace {
// Entries are not replaced once stored, so pointers returned by Get hold until ClearCache.
std::unordered_map<std::string, std::unique_ptr<Value>>& PrefabCache() {
    static std::unordered_map<std::string, std::unique_ptr<Value>> c;
    return c;
}
}  // namespace

// Only successes are cached. A missing or malformed prefab is read and logged again on each call,
// and can load once its file is put right.
const Value* Prefabs::Get(const std::string& name) {
    auto& cache = PrefabCache();
    if (auto it = cache.find(name); it != cache.end()) return it->second.get();
    if (!Content::IsSafeName(name)) {
        Debug::LogError("Prefab name '" + name + "' is not a plain name");
        return nullptr;
    }
    std::string path = Content::Path("prefabs/" + name + ".json");
    std::string text;
    if (!Content::Read("prefabs/" + name + ".json", text)) {
        Debug::LogError("Prefab '" + name + "' not found (" + path + ")");
        return nullptr;
    }
    try {
        Value v = Value::Parse(text);
        if (const Value* obj = v.Find("object")) v = *obj;
        // The slot is made after parsing, so a parse error leaves no empty entry that later calls
        // would take for a hit.
        auto& slot = cache[name];
        slot = std::make_unique<Value>(std::move(v));
        return slot.get();
    } catch (const std::exception& e) {
        Debug::LogError(path + ": " + e.what());
        return nullptr;
    }
}

void Prefabs::ClearCache() { PrefabCache().clear(); }

// Errors are logged but do not stop the object from being placed: it appears with whatever could
// be applied. Without a parent it becomes a root of the scene that SceneManager picks for new
// objects.
GameObject* InstantiatePrefabValue(const Value& desc, const std::string& label, GameObject* parent) {
    std::vector<std::string> errors;
    auto go = SceneBuilder::BuildOne(label, desc, errors);
    for (auto& e : errors) Debug::LogError(e);
    if (!go) return nullptr;
    GameObject* raw = go.get();
    if (parent)
        parent->AdoptChild(std::move(go));
    else
        SceneManager::ActiveSceneForCreation()->AddRoot(std::move(go));
    return raw;
}

GameObject* Instantiate(const std::string& prefabName, GameObject* parent) {
    const Value* desc = Prefabs::Get(prefabName);
    if (!desc) return nullptr;
    return InstantiatePrefabValue(*desc, "content/prefabs/" + prefabName + ".json", parent);
}

// Copies by encoding the original and building the result, so a "Door" gives a separate
// "Door(Clone)" tree.
GameObject* Instantiate(const GameObject* original, GameObject* parent) {
    if (!original) return nullptr;
    Value desc = SceneBuilder::Encode(original);
    desc.Set("name", original->name + "(Clone)");
    GameObject* copy = InstantiatePrefabValue(desc, "copy of '" + original->Path() + "'", parent);
    // The encoded transform is local, so a copy without a parent needs the world pose set. An
    // original at x = 1 under an unrotated, unscaled parent at x = 10 would otherwise land at 1
    // instead of 11. With a parent given, the local values are kept.
    if (copy && !parent)
        copy->transform()->SetPositionAndRotation(original->transform()->position(), original->transform()->rotation());
    return copy;
}

}  // namespace engine
