#pragma once
#include <functional>

#include "engine/core/Event.h"
#include "engine/ui/BoundEvent.h"

namespace engine {

// A widget event: the calls bound in the scene file run first, then the code
// listeners (each keeps the Subscription it got as a member).
template <class... Args>
class UIEvent {
public:
    BoundEvent bound;

    [[nodiscard]] Subscription AddListener(std::function<void(Args...)> fn) { return listeners_.Subscribe(std::move(fn)); }
    void Invoke(Args... args) const {
        if (!bound.empty()) {
            EncodeContext ec;
            bound.Invoke({FieldCodec<std::decay_t<Args>>::Encode(args, ec)...});
        }
        listeners_.Invoke(args...);
    }
    size_t ListenerCount() const { return listeners_.SubscriberCount(); }

private:
    Event<Args...> listeners_;
};

}  // namespace engine
