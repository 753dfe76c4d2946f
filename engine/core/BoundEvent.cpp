#include "engine/core/BoundEvent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

void BoundEvent::Invoke(const std::vector<Value>& eventArgs) const {
    // Copy first: a call may change this event's own list (a screen rebinding itself).
    std::vector<BoundCall> snapshot = calls;
    for (const auto& call : snapshot) {
        // A binding to a singleton's copy that gave way reaches the copy that lives on.
        Component* target = call.target.GetOrStandIn();
        if (!target) {
            Debug::LogError("Bound call '" + call.operation + "' has no target");
            continue;
        }
        std::vector<Value> args;
        if (call.dynamic)
            args = eventArgs;
        else if (!call.argument.IsNull())
            args.push_back(call.argument);
        try {
            CallOperation(*target, call.operation, args);
        } catch (const std::exception& e) {
            Debug::LogError("Bound call " + target->gameObject()->Path() + "#" + target->TypeName() + "." +
                            call.operation + " failed: " + e.what());
        }
    }
}

void BoundEvent::Add(Component* target, std::string operation, Value argument, bool dynamic) {
    BoundCall c;
    c.target.Reset(target);
    c.operation = std::move(operation);
    c.argument = std::move(argument);
    c.dynamic = dynamic;
    calls.push_back(std::move(c));
}

}  // namespace engine
