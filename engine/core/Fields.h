/*
 * Lets encoding, decoding, lookup and calls by name share one description of an object. A type's
 * Describe calls Field, Property and Operation on a Fields visitor; these wrap each member in a
 * type-erased FieldRef or OperationRef and pass it to a virtual method of the subclass. FieldCodec
 * turns a supported type into a Value and back, and the codecs for lists, maps and records call
 * the codecs of their parts. References are text paths, resolved at once or queued in the
 * DecodeContext for later. Decode errors travel as exceptions that gain context on the way out.
 */
#pragma once
#include <concepts>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/DateTime.h"
#include "engine/core/Transform.h"
#include "engine/core/Value.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Fields;

// Met by a type whose Describe(Fields&) can be called on a non-const object. It selects the record
// codecs below.
template <class T>
concept Describable = requires(T& t, Fields& f) { t.Describe(f); };

// Where a reference path points: an object, and a component when the path names one ("A/B#Type").
struct RefTarget {
    GameObject* object = nullptr;
    Component* component = nullptr;
};

class ReferenceResolver {
public:
    virtual ~ReferenceResolver() = default;
    // Fills out or returns false with an error text.
    virtual bool Resolve(const std::string& path, RefTarget& out, std::string& error) = 0;
};

// Resolves paths against the loaded scenes ("Scene root/child#Type").
class SceneReferenceResolver : public ReferenceResolver {
public:
    bool Resolve(const std::string& path, RefTarget& out, std::string& error) override;
};

// deferred takes precedence: when it is set, decoding a Ref only queues work and does not consult
// resolver. Whoever sets the list must run its entries later and pass them a resolver.
struct DecodeContext {
    // When set, references are collected here and resolved after the whole tree is built.
    std::vector<std::function<void(ReferenceResolver&, std::vector<std::string>& errors)>>* deferred = nullptr;
    // Used when nothing is deferred. Null means the loaded scenes.
    ReferenceResolver* resolver = nullptr;
};

struct EncodeContext {
    // References to objects inside this subtree are written relative to it ("~/Child#Type").
    const GameObject* relativeRoot = nullptr;
};

std::string EncodeReferencePath(const Object* target, const EncodeContext& ctx);
// "A/B#Type" -> ("A/B", "Type"); no '#' leaves type empty.
void SplitReferencePath(const std::string& path, std::string& objectPath, std::string& type);
// Completes a resolution once the object is found (nullptr: not found).
bool CompleteReference(GameObject* go, const std::string& type, const std::string& path, RefTarget& out,
                       std::string& error);
ReferenceResolver& DefaultResolver(DecodeContext& ctx);

// Only declared here, so a field of an unsupported type fails to compile. Enable lets a
// specialisation match a whole family of types by trait, such as all enums.
template <class T, class Enable = void>
struct FieldCodec;  // specialised below for every supported field type

// A type-erased reference to one field.
struct FieldRef {
    // Not owned; the field must stay alive while this reference is in use.
    void* ptr = nullptr;
    Value (*encode)(const void*, EncodeContext&) = nullptr;
    void (*decode)(const Value&, void*, DecodeContext&) = nullptr;
    const char* kind = "";

    template <class T>
    static FieldRef Of(T& v) {
        // The type T survives only inside the two captureless lambdas, which convert to plain
        // function pointers. They cast ptr back to T, so the three members must stay together.
        FieldRef r;
        r.ptr = &v;
        r.encode = [](const void* p, EncodeContext& c) { return FieldCodec<T>::Encode(*static_cast<const T*>(p), c); };
        r.decode = [](const Value& v, void* p, DecodeContext& c) { FieldCodec<T>::Decode(v, *static_cast<T*>(p), c); };
        r.kind = FieldCodec<T>::Kind();
        return r;
    }
};

// A type-erased callable operation with simple arguments.
struct OperationRef {
    const void* fn = nullptr;
    Value (*invoke)(const void*, const std::vector<Value>&, DecodeContext&) = nullptr;
    int arity = 0;
};

namespace detail {
// Takes the result and argument types from the callable's operator(), which must be neither
// overloaded nor a template. Argument types are decayed, so a const std::string& parameter is
// stored as a std::string.
template <class F>
struct CallableTraits : CallableTraits<decltype(&F::operator())> {};
template <class C, class R, class... A>
struct CallableTraits<R (C::*)(A...) const> {
    using Result = R;
    using Args = std::tuple<std::decay_t<A>...>;
    static constexpr int arity = sizeof...(A);
};
template <class C, class R, class... A>
struct CallableTraits<R (C::*)(A...)> : CallableTraits<R (C::*)(A...) const> {};

// args must hold a value for each index, as args[I] is used without a count check here; the invoke
// lambda in Operation compares the count first.
template <class F, size_t... I>
Value InvokeWithArgs(const F& f, const std::vector<Value>& args, DecodeContext& ctx, std::index_sequence<I...>) {
    using Tr = CallableTraits<F>;
    // Arguments start default-constructed and are decoded from left to right, so one that does not
    // fit throws before f runs.
    typename Tr::Args tuple;
    (FieldCodec<std::tuple_element_t<I, typename Tr::Args>>::Decode(args[I], std::get<I>(tuple), ctx), ...);
    if constexpr (std::is_void_v<typename Tr::Result>) {
        f(std::get<I>(tuple)...);
        return Value();
    } else {
        EncodeContext ec;
        return FieldCodec<std::decay_t<typename Tr::Result>>::Encode(f(std::get<I>(tuple)...), ec);
    }
}
}  // namespace detail

// The visitor that Describe fills. Subclasses decide what to do with each field and operation.
class Fields {
public:
    virtual ~Fields() = default;

    template <class T>
    void Field(const char* name, T& v) {
        // Passes the member itself, so decoding writes straight into it and no commit is needed.
        VisitField(name, FieldRef::Of(v), nullptr);
    }

    // A computed field: read with get(), written through set(value).
    template <class G, class S>
    void Property(const char* name, G get, S set) {
        using T = std::decay_t<decltype(get())>;
        // Visitors work on this copy. It starts with the current value, so a record decoded from
        // only some of its fields keeps the rest. set runs only if the visitor calls commit. temp
        // and commit both end with this call, so a visitor must not keep pointers to them.
        T temp = get();
        std::function<void()> commit = [&] { set(temp); };
        VisitField(name, FieldRef::Of(temp), &commit);
    }

    // An operation callable by name (console `call`, event bindings, delayed calls).
    template <class F>
    void Operation(const char* name, const F& fn) {
        using Tr = detail::CallableTraits<F>;
        OperationRef op;
        // Points to the caller's callable, which may be a temporary lambda, so op must not be kept
        // after VisitOperation returns.
        op.fn = &fn;
        op.arity = Tr::arity;
        op.invoke = [](const void* f, const std::vector<Value>& args, DecodeContext& ctx) -> Value {
            // The count must match exactly: one value for a two-argument operation throws "takes 2
            // argument(s), got 1".
            if (static_cast<int>(args.size()) != Tr::arity)
                throw std::runtime_error("takes " + std::to_string(Tr::arity) + " argument(s), got " +
                                         std::to_string(args.size()));
            return detail::InvokeWithArgs(*static_cast<const F*>(f), args, ctx,
                                          std::make_index_sequence<Tr::arity>{});
        };
        VisitOperation(name, op);
    }

protected:
    // commit, when set, must be called after the field was decoded (computed fields).
    virtual void VisitField(const char* name, const FieldRef& ref, const std::function<void()>* commit) = 0;
    // Empty by default, so visitors that deal only with fields need not override it.
    virtual void VisitOperation(const char* /*name*/, const OperationRef& /*op*/) {}
};

// ---- Generic access used by the scene loader, the console and tests ----

// Every field of a described value as an object of name -> value.
Value EncodeFields(const std::function<void(Fields&)>& describe, EncodeContext& ctx);
// Decodes members of obj into the described fields. Returns error texts ("field 'x': ...").
std::vector<std::string> DecodeFields(const std::function<void(Fields&)>& describe, const Value& obj,
                                      DecodeContext& ctx);
bool GetField(Component& c, const std::string& name, Value& out);
// Throws std::runtime_error when the field is unknown or the value does not fit.
void SetField(Component& c, const std::string& name, const Value& v, DecodeContext* ctx = nullptr);
bool HasOperation(Component& c, const std::string& name, int* arity = nullptr);
// Throws std::runtime_error when unknown or the arguments do not fit.
Value CallOperation(Component& c, const std::string& name, const std::vector<Value>& args);
std::vector<std::string> FieldNames(Component& c);
std::vector<std::string> OperationNames(Component& c);

template <Describable T>
Value EncodeDescribed(T& v, EncodeContext& ctx) {
    return EncodeFields([&](Fields& f) { v.Describe(f); }, ctx);
}
template <Describable T>
void DecodeDescribed(const Value& obj, T& v, DecodeContext& ctx) {
    auto errors = DecodeFields([&](Fields& f) { v.Describe(f); }, obj, ctx);
    // Joins the messages into one exception, so a nested record's problems reach the outer field
    // as a single text, such as "field 'a' (int): ...; unknown field 'b'". Fields that decoded
    // well keep their new values even then.
    if (!errors.empty()) {
        std::string all;
        for (auto& e : errors) all += (all.empty() ? "" : "; ") + e;
        throw std::runtime_error(all);
    }
}

// ---- Codecs ----

template <>
struct FieldCodec<bool> {
    static Value Encode(bool v, EncodeContext&) { return Value(v); }
    static void Decode(const Value& v, bool& out, DecodeContext&) {
        // Numbers are accepted too: 0 is false and other values are true.
        if (v.IsNumber())
            out = v.AsDouble() != 0;
        else
            out = v.AsBool();
    }
    static const char* Kind() { return "bool"; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static Value Encode(T v, EncodeContext&) { return Value(static_cast<int64_t>(v)); }
    static void Decode(const Value& v, T& out, DecodeContext&) { out = static_cast<T>(v.AsInt()); }
    static const char* Kind() { return "int"; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    // Written as a number, not a name, so reordering enumerators changes what stored values mean.
    static Value Encode(T v, EncodeContext&) { return Value(static_cast<int64_t>(v)); }
    static void Decode(const Value& v, T& out, DecodeContext&) { out = static_cast<T>(v.AsInt()); }
    static const char* Kind() { return "enum"; }
};

template <>
struct FieldCodec<float> {
    static Value Encode(float v, EncodeContext&) { return Value(v); }
    static void Decode(const Value& v, float& out, DecodeContext&) { out = v.AsFloat(); }
    static const char* Kind() { return "float"; }
};

template <>
struct FieldCodec<double> {
    static Value Encode(double v, EncodeContext&) { return Value(v); }
    static void Decode(const Value& v, double& out, DecodeContext&) { out = v.AsDouble(); }
    static const char* Kind() { return "double"; }
};

template <>
struct FieldCodec<std::string> {
    static Value Encode(const std::string& v, EncodeContext&) { return Value(v); }
    // Null reads as an empty string, not as an error.
    static void Decode(const Value& v, std::string& out, DecodeContext&) { out = v.IsNull() ? std::string() : v.AsString(); }
    static const char* Kind() { return "string"; }
};

namespace detail {
float ComponentOf(const Value& v, size_t index, const char* name);
}

template <>
struct FieldCodec<Vector2> {
    static Value Encode(const Vector2& v, EncodeContext&) { return Value(Value::Array{Value(v.x), Value(v.y)}); }
    // Reads both [1, 2] and {"x": 1, "y": 2}; encoding writes the array form.
    static void Decode(const Value& v, Vector2& out, DecodeContext&) {
        out = {detail::ComponentOf(v, 0, "x"), detail::ComponentOf(v, 1, "y")};
    }
    static const char* Kind() { return "vector2"; }
};

template <>
struct FieldCodec<Vector3> {
    static Value Encode(const Vector3& v, EncodeContext&) {
        return Value(Value::Array{Value(v.x), Value(v.y), Value(v.z)});
    }
    static void Decode(const Value& v, Vector3& out, DecodeContext&) {
        out = {detail::ComponentOf(v, 0, "x"), detail::ComponentOf(v, 1, "y"), detail::ComponentOf(v, 2, "z")};
    }
    static const char* Kind() { return "vector3"; }
};

// Rotations are written as Euler angles in degrees; four numbers are read as x, y, z, w.
template <>
struct FieldCodec<Quaternion> {
    static Value Encode(const Quaternion& q, EncodeContext& c) { return FieldCodec<Vector3>::Encode(q.eulerAngles(), c); }
    static void Decode(const Value& v, Quaternion& out, DecodeContext& c) {
        // Only an array of exactly four numbers is taken as a raw quaternion, normalised so that
        // [0, 0, 0, 2] becomes (0, 0, 0, 1). Other input goes through the Vector3 codec as angles,
        // so {"y": 90} means (0, 90, 0) degrees.
        if (v.IsArray() && v.size() == 4) {
            out = Quaternion{v[0].AsFloat(), v[1].AsFloat(), v[2].AsFloat(), v[3].AsFloat()}.normalized();
            return;
        }
        Vector3 e;
        FieldCodec<Vector3>::Decode(v, e, c);
        out = Quaternion::Euler(e);
    }
    static const char* Kind() { return "rotation"; }
};

template <>
struct FieldCodec<Color> {
    static Value Encode(const Color& c, EncodeContext&) {
        return Value(Value::Array{Value(c.r), Value(c.g), Value(c.b), Value(c.a)});
    }
    static void Decode(const Value& v, Color& out, DecodeContext&);
    static const char* Kind() { return "color"; }
};

// ISO 8601 text; null or an empty string is "never".
template <>
struct FieldCodec<DateTime> {
    // "Never" is written as 0001-01-01T00:00:00, which TryParse accepts and reads back as the same
    // default value.
    static Value Encode(const DateTime& v, EncodeContext&) { return Value(v.ToIso8601()); }
    static void Decode(const Value& v, DateTime& out, DecodeContext&) {
        if (v.IsNull() || (v.IsString() && v.AsString().empty())) {
            out = DateTime{};
            return;
        }
        if (!DateTime::TryParse(v.AsString(), out)) throw std::runtime_error("not an ISO 8601 date-time: " + v.AsString());
    }
    static const char* Kind() { return "datetime"; }
};

// Passes the value through unchanged, for fields whose content has no fixed type.
template <>
struct FieldCodec<Value> {
    static Value Encode(const Value& v, EncodeContext&) { return v; }
    static void Decode(const Value& v, Value& out, DecodeContext&) { out = v; }
    static const char* Kind() { return "value"; }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static Value Encode(const std::vector<T>& v, EncodeContext& c) {
        Value::Array a;
        a.reserve(v.size());
        for (auto& e : v) a.push_back(FieldCodec<T>::Encode(e, c));
        return Value(std::move(a));
    }
    static void Decode(const Value& v, std::vector<T>& out, DecodeContext& c) {
        if (v.IsNull()) {
            out.clear();
            return;
        }
        const auto& a = v.AsArray();
        // Cleared before resizing so that the elements are new defaults; otherwise a record that
        // leaves out some fields would pick up values from the old list.
        out.clear();
        out.resize(a.size());  // sized first: deferred references keep stable element addresses
        for (size_t i = 0; i < a.size(); ++i) {
            try {
                FieldCodec<T>::Decode(a[i], out[i], c);
            } catch (const std::exception& e) {
                // Each list level adds its index, so a bad number in a nested list reads like
                // "[2]: [0]: ...".
                throw std::runtime_error("[" + std::to_string(i) + "]: " + e.what());
            }
        }
    }
    static const char* Kind() { return "list"; }
};

template <class T>
struct FieldCodec<std::map<std::string, T>> {
    static Value Encode(const std::map<std::string, T>& m, EncodeContext& c) {
        Value o = Value::MakeObject();
        for (auto& [k, v] : m) o.Set(k, FieldCodec<T>::Encode(v, c));
        return o;
    }
    static void Decode(const Value& v, std::map<std::string, T>& out, DecodeContext& c) {
        out.clear();
        if (v.IsNull()) return;
        // Map nodes do not move when later keys are added, so deferred references into out[k] keep
        // their address.
        for (auto& [k, e] : v.AsObject()) FieldCodec<T>::Decode(e, out[k], c);
    }
    static const char* Kind() { return "map"; }
};

template <Describable T>
struct FieldCodec<T, std::enable_if_t<!std::is_base_of_v<Component, T>>> {
    // The const_cast is needed because Describe works on a non-const object. Encoding only reads
    // the fields and does not commit computed ones.
    static Value Encode(const T& v, EncodeContext& c) { return EncodeDescribed(const_cast<T&>(v), c); }
    static void Decode(const Value& v, T& out, DecodeContext& c) {
        // Null leaves the record as it is, unlike the shared_ptr codec, where null clears the
        // pointer.
        if (v.IsNull()) return;
        DecodeDescribed(v, out, c);
    }
    static const char* Kind() { return "record"; }
};

template <Describable T>
struct FieldCodec<std::shared_ptr<T>> {
    static Value Encode(const std::shared_ptr<T>& v, EncodeContext& c) {
        return v ? FieldCodec<T>::Encode(*v, c) : Value();
    }
    static void Decode(const Value& v, std::shared_ptr<T>& out, DecodeContext& c) {
        if (v.IsNull()) {
            out.reset();
            return;
        }
        // Decodes into a new object and replaces the old one only on success, so other holders of
        // the old pointer see no change. Moving the pointer does not move the object, so deferred
        // references inside it keep their address.
        auto p = std::make_shared<T>();
        FieldCodec<T>::Decode(v, *p, c);
        out = std::move(p);
    }
    static const char* Kind() { return "record"; }
};

namespace detail {
// The wanted type decides what a path yields. GameObject takes the object even if the path names a
// component, and Transform takes that object's transform. Other types use the named component, or
// ask the object for one when the path names none. A named component of the wrong type gives null,
// with no second try on the object.
template <class T>
T* CastTarget(const RefTarget& t) {
    if constexpr (std::is_same_v<T, GameObject>) {
        return t.object;
    } else if constexpr (std::is_same_v<T, Transform>) {
        return t.object ? t.object->transform() : nullptr;
    } else {
        if (t.component) return dynamic_cast<T*>(t.component);
        return t.object ? t.object->template GetComponent<T>() : nullptr;
    }
}
// Adds at most one error and changes ref only on success. Failures are collected, not thrown here,
// so a run through the deferred list can go on past a bad path.
template <class T>
void ResolveInto(ReferenceResolver& r, const std::string& path, Ref<T>& ref, std::vector<std::string>& errors) {
    RefTarget t;
    std::string err;
    if (!r.Resolve(path, t, err)) {
        errors.push_back(err);
        return;
    }
    T* p = CastTarget<T>(t);
    if (!p) {
        errors.push_back("'" + path + "' has no " + ShortTypeName(typeid(T)));
        return;
    }
    ref.Reset(p);
}
}  // namespace detail

template <class T>
struct FieldCodec<Ref<T>> {
    static Value Encode(const Ref<T>& v, EncodeContext& c) {
        T* p = v.Get();
        // An unset reference is written as null, which Decode reads back as unset.
        if (!p) return Value();
        return Value(EncodeReferencePath(detail::AsEngineObject(p), c));
    }
    static void Decode(const Value& v, Ref<T>& out, DecodeContext& c) {
        // Reset first, so the reference is unset after null, empty text or a failed lookup, and
        // while it waits in the deferred list.
        out.Reset();
        if (v.IsNull() || (v.IsString() && v.AsString().empty())) return;
        std::string path = v.AsString();
        if (c.deferred) {
            // The queued work keeps the field's address and its own copy of the path, so the field
            // must not move or be destroyed before the list is run.
            Ref<T>* target = &out;
            c.deferred->push_back([target, path](ReferenceResolver& r, std::vector<std::string>& errors) {
                detail::ResolveInto(r, path, *target, errors);
            });
            return;
        }
        std::vector<std::string> errors;
        detail::ResolveInto(DefaultResolver(c), path, out, errors);
        // front() is the whole story, as ResolveInto adds no more than one error.
        if (!errors.empty()) throw std::runtime_error(errors.front());
    }
    static const char* Kind() { return "reference"; }
};

}  // namespace engine
