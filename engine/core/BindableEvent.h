#pragma once
#include <functional>
#include <type_traits>

#include "engine/core/BoundEvent.h"
#include "engine/core/Event.h"

namespace engine {

// An event that scene and prefab files can wire: the calls bound in the file
// (`PATH#Component.Operation` with an argument, or the event's own values) run
// first, then the listeners added by code (each keeps its Subscription). Copies of
// an object carry the bound calls; code listeners belong to whoever added them.
template <class... Args>
class BindableEvent {
public:
    BoundEvent bound;

    [[nodiscard]] Subscription AddListener(std::function<void(Args...)> fn) { return listeners_.Subscribe(std::move(fn)); }
    [[nodiscard]] Subscription Subscribe(std::function<void(Args...)> fn) { return AddListener(std::move(fn)); }
    // Drops every code listener; the calls bound in the file stay (they are part of the object).
    void RemoveAllListeners() { listeners_.Clear(); }
    void Invoke(Args... args) const {
        if (!bound.empty()) {
            EncodeContext ec;
            bound.Invoke({FieldCodec<std::decay_t<Args>>::Encode(args, ec)...});
        }
        listeners_.Invoke(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }
    size_t ListenerCount() const { return listeners_.SubscriberCount(); }

private:
    Event<Args...> listeners_;
};

// In files an event is its array of bound calls.
template <class... Args>
struct FieldCodec<BindableEvent<Args...>> {
    static Value Encode(const BindableEvent<Args...>& e, EncodeContext& c) { return FieldCodec<BoundEvent>::Encode(e.bound, c); }
    static void Decode(const Value& v, BindableEvent<Args...>& out, DecodeContext& c) {
        FieldCodec<BoundEvent>::Decode(v, out.bound, c);
    }
    static const char* Kind() { return "bound event"; }
};

}  // namespace engine
