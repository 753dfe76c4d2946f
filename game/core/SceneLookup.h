#pragma once
#include <string>
#include <vector>

#include "engine/core/Value.h"

namespace engine {
class Component;
class GameObject;
}  // namespace engine

namespace Assets::Scripts {

// Managers from parts of the game that a scene may not have are reached by their
// registered type names, so a scene without them still runs.
struct SceneLookup {
    // The first active component of that registered type in the loaded scenes.
    static engine::Component* FindByTypeName(const std::string& type);
    // Calls the operation when the component is there and has it; a throwing call is
    // logged. Returns whether it ran.
    static bool Call(engine::Component* c, const char* op, const std::vector<engine::Value>& args = {},
                     engine::Value* result = nullptr);
    // The first component of the object that has the operation; nullptr when none has it.
    static engine::Component* WithOperation(engine::GameObject* go, const char* op);
    // A numeric field of a component, or `fallback` when it or the field is missing.
    static double Number(engine::Component* c, const char* field, double fallback);
};

}  // namespace Assets::Scripts
