/*
 * Reads, writes and calls members of a described object by name. Each entry point builds a small
 * visitor and passes it to Describe, which reports fields and operations to it; the visitor then
 * encodes, decodes, searches or lists. FieldRef and OperationRef are used inside the callback,
 * because what they point to may live only that long. Decode and invoke failures are kept as text
 * there, so Describe can finish, and are returned or thrown afterwards. The rest turns object
 * references into paths and back, and decodes colours and vector parts.
 */
#include "engine/core/Fields.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace engine {

namespace {

class EncodeVisitor : public Fields {
public:
    explicit EncodeVisitor(EncodeContext& c) : ctx(c), out(Value::MakeObject()) {}
    EncodeContext& ctx;
    Value out;

protected:
    // commit is ignored, so encoding a computed field runs its getter but not its setter.
    void VisitField(const char* name, const FieldRef& ref, const std::function<void()>*) override {
        out.Set(name, ref.encode(ref.ptr, ctx));
    }
};

class DecodeVisitor : public Fields {
public:
    DecodeVisitor(const Value& o, DecodeContext& c) : obj(o), ctx(c) {}
    const Value& obj;
    DecodeContext& ctx;
    std::vector<std::string> seen;
    std::vector<std::string> errors;

protected:
    void VisitField(const char* name, const FieldRef& ref, const std::function<void()>* commit) override {
        const Value* v = obj.Find(name);
        // A field missing from the object keeps its current value and is not an error.
        if (!v) return;
        // Noted before decoding, so a field that fails is not also reported as unknown.
        seen.emplace_back(name);
        try {
            ref.decode(*v, ref.ptr, ctx);
            // Reached only when decode succeeded, so a computed field's setter is not given a
            // half-read value.
            if (commit) (*commit)();
        } catch (const std::exception& e) {
            errors.push_back(std::string("field '") + name + "' (" + ref.kind + "): " + e.what());
        }
    }
};

// Acts on the first field with the name. It cannot stop Describe early, so getters of other
// computed fields still run. onFound must be set before the visit.
class FindFieldVisitor : public Fields {
public:
    explicit FindFieldVisitor(const std::string& n) : name(n) {}
    const std::string& name;
    std::function<void(const FieldRef&, const std::function<void()>*)> onFound;
    bool found = false;

protected:
    void VisitField(const char* n, const FieldRef& ref, const std::function<void()>* commit) override {
        if (found || name != n) return;
        found = true;
        onFound(ref, commit);
    }
};

class FindOperationVisitor : public Fields {
public:
    explicit FindOperationVisitor(const std::string& n) : name(n) {}
    const std::string& name;
    std::function<void(const OperationRef&)> onFound;
    bool found = false;

protected:
    void VisitField(const char*, const FieldRef&, const std::function<void()>*) override {}
    void VisitOperation(const char* n, const OperationRef& op) override {
        if (found || name != n) return;
        found = true;
        if (onFound) onFound(op);
    }
};

class NamesVisitor : public Fields {
public:
    std::vector<std::string> fields, ops;

protected:
    void VisitField(const char* n, const FieldRef&, const std::function<void()>*) override { fields.emplace_back(n); }
    void VisitOperation(const char* n, const OperationRef&) override { ops.emplace_back(n); }
};

}  // namespace

Value EncodeFields(const std::function<void(Fields&)>& describe, EncodeContext& ctx) {
    EncodeVisitor v(ctx);
    describe(v);
    return std::move(v.out);
}

std::vector<std::string> DecodeFields(const std::function<void(Fields&)>& describe, const Value& obj,
                                      DecodeContext& ctx) {
    if (!obj.IsObject()) return {std::string("expected an object of fields, got ") + obj.TypeName()};
    DecodeVisitor v(obj, ctx);
    describe(v);
    // Reports keys that no described field asked for, such as misspelt ones. Fields that did match
    // stay decoded.
    for (auto& [key, val] : obj.AsObject()) {
        bool known = false;
        for (auto& s : v.seen) known |= s == key;
        if (!known) v.errors.push_back("unknown field '" + key + "'");
    }
    return std::move(v.errors);
}

// Returns false and leaves out alone when no field has the name. The default context makes
// references come out as full paths.
bool GetField(Component& c, const std::string& name, Value& out) {
    FindFieldVisitor v(name);
    v.onFound = [&](const FieldRef& ref, const std::function<void()>*) {
        EncodeContext ctx;
        out = ref.encode(ref.ptr, ctx);
    };
    c.Describe(v);
    return v.found;
}

void SetField(Component& c, const std::string& name, const Value& value, DecodeContext* ctx) {
    // Used when the caller gives no context: references then resolve at once against the loaded
    // scenes.
    DecodeContext local;
    DecodeContext& use = ctx ? *ctx : local;
    FindFieldVisitor v(name);
    std::string error;
    v.onFound = [&](const FieldRef& ref, const std::function<void()>* commit) {
        try {
            ref.decode(value, ref.ptr, use);
            if (commit) (*commit)();
        } catch (const std::exception& e) {
            error = std::string("field '") + name + "' (" + ref.kind + "): " + e.what();
        }
    };
    c.Describe(v);
    if (!v.found) throw std::runtime_error(c.TypeName() + " has no field '" + name + "'");
    if (!error.empty()) throw std::runtime_error(error);
}

bool HasOperation(Component& c, const std::string& name, int* arity) {
    FindOperationVisitor v(name);
    v.onFound = [&](const OperationRef& op) {
        if (arity) *arity = op.arity;
    };
    c.Describe(v);
    return v.found;
}

// The call has to happen inside onFound, as op.fn may point to a callable that exists only while
// Describe runs. Errors gain the type and operation name, as in "Door.Open: takes 1 argument(s),
// got 0".
Value CallOperation(Component& c, const std::string& name, const std::vector<Value>& args) {
    FindOperationVisitor v(name);
    Value result;
    std::string error;
    v.onFound = [&](const OperationRef& op) {
        DecodeContext ctx;
        try {
            result = op.invoke(op.fn, args, ctx);
        } catch (const std::exception& e) {
            error = c.TypeName() + "." + name + ": " + e.what();
        }
    };
    c.Describe(v);
    if (!v.found) throw std::runtime_error(c.TypeName() + " has no operation '" + name + "'");
    if (!error.empty()) throw std::runtime_error(error);
    return result;
}

std::vector<std::string> FieldNames(Component& c) {
    NamesVisitor v;
    c.Describe(v);
    return v.fields;
}

std::vector<std::string> OperationNames(Component& c) {
    NamesVisitor v;
    c.Describe(v);
    return v.ops;
}

// ---- references ----

std::string EncodeReferencePath(const Object* target, const EncodeContext& ctx) {
    // A component is written as its object's path plus "#" and its type name. A null target gives
    // an empty string.
    const GameObject* go = dynamic_cast<const GameObject*>(target);
    const Component* comp = dynamic_cast<const Component*>(target);
    if (comp) go = comp->gameObject();
    if (!go) return {};
    std::string path;
    bool inside = false;
    if (ctx.relativeRoot) {
        std::string rel;
        // Climbs towards the root, putting each name in front: for B under A under the relative
        // root, rel goes "B", then "A/B", and the path is "~/A/B". The relative root itself gives
        // "~".
        for (const GameObject* g = go; g; g = g->parent()) {
            if (g == ctx.relativeRoot) {
                inside = true;
                break;
            }
            rel = rel.empty() ? g->name : g->name + "/" + rel;
        }
        if (inside) path = rel.empty() ? "~" : "~/" + rel;
    }
    if (!inside) path = go->Path();
    if (comp) path += "#" + comp->TypeName();
    return path;
}

void SplitReferencePath(const std::string& path, std::string& objectPath, std::string& type) {
    size_t hash = path.find('#');
    objectPath = hash == std::string::npos ? path : path.substr(0, hash);
    type = hash == std::string::npos ? std::string() : path.substr(hash + 1);
}

// path serves only the error texts. out.object is set before the component is looked up, so a
// missing component returns false with the object already filled in.
bool CompleteReference(GameObject* go, const std::string& type, const std::string& path, RefTarget& out,
                       std::string& error) {
    if (!go) {
        error = "reference '" + path + "' not found";
        return false;
    }
    out.object = go;
    out.component = nullptr;
    if (type.empty()) return true;
    out.component = type == "Transform" ? go->transform() : go->GetComponentByTypeName(type);
    if (!out.component) {
        error = "reference '" + path + "': no component '" + type + "' on that object";
        return false;
    }
    return true;
}

bool SceneReferenceResolver::Resolve(const std::string& path, RefTarget& out, std::string& error) {
    std::string objPath, type;
    SplitReferencePath(path, objPath, type);
    GameObject* go = nullptr;
    // The first loaded scene that has the path wins. If none does, go ends up null and
    // CompleteReference turns that into the error.
    for (Scene* s : SceneManager::LoadedScenes())
        if ((go = s->FindPath(objPath))) break;
    return CompleteReference(go, type, path, out, error);
}

ReferenceResolver& DefaultResolver(DecodeContext& ctx) {
    // One shared instance is enough, since the resolver holds no state.
    static SceneReferenceResolver scenes;
    return ctx.resolver ? *ctx.resolver : scenes;
}

namespace detail {
// Reads one part by index from an array or by name from an object. A short array throws, but a
// missing member counts as 0: for a Vector3, {"y": 5} reads as (0, 5, 0), while [1, 2] fails with
// "expected at least 3 numbers".
float ComponentOf(const Value& v, size_t index, const char* name) {
    if (v.IsArray()) {
        if (index >= v.size()) throw std::runtime_error("expected at least " + std::to_string(index + 1) + " numbers");
        return v[index].AsFloat();
    }
    if (v.IsObject()) {
        const Value* m = v.Find(name);
        return m ? m->AsFloat() : 0.f;
    }
    throw std::runtime_error(std::string("expected an array of numbers, got ") + v.TypeName());
}
}  // namespace detail

void FieldCodec<Color>::Decode(const Value& v, Color& out, DecodeContext&) {
    if (v.IsString()) {  // "#RRGGBB" or "#RRGGBBAA"
        const std::string& s = v.AsString();
        if (s.size() != 7 && s.size() != 9) throw std::runtime_error("colour text must be #RRGGBB or #RRGGBBAA");
        // Maps a pair of hex digits to 0 to 1: "#FF8000" gives 1, 128/255 (about 0.502) and 0, and
        // alpha 1 as there is no fourth pair.
        auto byte = [&](size_t i) { return static_cast<float>(std::stoi(s.substr(i, 2), nullptr, 16)) / 255.f; };
        out = {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.f};
        return;
    }
    if (v.IsObject()) {
        // A null colour channel counts as 0, but a null alpha as 1, which keeps the colour opaque.
        out = {v["r"].IsNull() ? 0 : v["r"].AsFloat(), v["g"].IsNull() ? 0 : v["g"].AsFloat(),
               v["b"].IsNull() ? 0 : v["b"].AsFloat(), v["a"].IsNull() ? 1 : v["a"].AsFloat()};
        return;
    }
    const auto& a = v.AsArray();
    if (a.size() < 3) throw std::runtime_error("a colour needs 3 or 4 numbers");
    out = {a[0].AsFloat(), a[1].AsFloat(), a[2].AsFloat(), a.size() > 3 ? a[3].AsFloat() : 1.f};
}

}  // namespace engine
