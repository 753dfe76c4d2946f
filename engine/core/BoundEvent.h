#pragma once
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Value.h"

namespace engine {

// One call wired in a scene file: an operation of a component, called by name.
// JSON: {"target": "Canvas/Settings#GraphicsSetting", "operation": "ApplyGraphics", "argument": 2}
// or, to pass the event's own value (a slider's new value), "dynamic": true.
struct BoundCall {
    Ref<Component> target;
    std::string operation;
    Value argument;        // fixed argument; null for none
    bool dynamic = false;  // pass the event's own arguments instead

    void Describe(Fields& f) {
        f.Field("target", target);
        f.Field("operation", operation);
        f.Field("argument", argument);
        f.Field("dynamic", dynamic);
    }
};

// The calls an event makes besides its code listeners. A failing call is logged
// and the others still run.
class BoundEvent {
public:
    std::vector<BoundCall> calls;

    void Invoke(const std::vector<Value>& eventArgs) const;
    bool empty() const { return calls.empty(); }
    void Add(Component* target, std::string operation, Value argument = Value(), bool dynamic = false);
};

// Scene files carry a bound event as a plain array of calls.
template <>
struct FieldCodec<BoundEvent> {
    static Value Encode(const BoundEvent& e, EncodeContext& c) { return FieldCodec<std::vector<BoundCall>>::Encode(e.calls, c); }
    static void Decode(const Value& v, BoundEvent& out, DecodeContext& c) {
        FieldCodec<std::vector<BoundCall>>::Decode(v, out.calls, c);
    }
    static const char* Kind() { return "bound event"; }
};

}  // namespace engine
