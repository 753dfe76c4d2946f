#pragma once
#include <string>

namespace engine {
class Component;
class GameObject;
}  // namespace engine

namespace Assets::Scripts {

// Reaches the boss by its registered component name, so cutscenes work in scenes
// without one (the opening, the labs) and need no compile-time tie to the enemy code.
// Unlike SceneLookup it also finds a boss whose object is switched off.
class BossPresence {
public:
    // The boss's registered component name (tests point it at a stand-in).
    static inline std::string typeName = "EnemyBase";
    // The boss component in the loaded scenes, inactive objects included; null when none.
    static engine::Component* Find();
    static engine::GameObject* Object();
    // Calls a no-argument operation of the boss ("DisableEnemy", "PauseEnemy"...);
    // false when there is no boss or it has no such operation.
    static bool Call(const std::string& operation);
};

}  // namespace Assets::Scripts
