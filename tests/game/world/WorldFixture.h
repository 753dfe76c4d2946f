#pragma once
// Small scenes of doors, locks and containers, built from JSON text, with the save
// driver running so a scene can be saved and continued after a restart.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/saveload/SaveFixture.h"

namespace wmtest {

inline std::string Vec(float x, float y, float z) {
    return "[" + std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(z) + "]";
}

// A door on its hinge at the origin facing yaw; the leaf hangs to its local -x and the
// centre marker stands in the doorway facing the same way. `fields` are extra DoorController fields.
inline std::string DoorJson(const std::string& name, float yaw, const std::string& fields = "",
                            const std::string& type = "DoorController") {
    const float r = yaw * 3.14159265f / 180.f;
    const float cx = -0.48f * std::cos(r), cz = 0.48f * std::sin(r);
    std::string f = "\"IDDoor\": 3, \"center\": \"" + name + "_center\", \"doorModel\": \"" + name +
                    "/Leaf\", \"modelCollider\": \"" + name + "/Leaf#BoxCollider\"" + (fields.empty() ? "" : ", " + fields);
    return "{\"name\": \"" + name + "\", \"tag\": \"Door\", \"transform\": {\"rotation\": " + Vec(0, yaw, 0) +
           "}, \"components\": [{\"type\": \"Rigidbody\", \"fields\": {\"isKinematic\": true}}, {\"type\": \"" + type +
           "\", \"fields\": {" + f +
           "}}], \"children\": [{\"name\": \"Leaf\", \"transform\": {\"position\": [-0.48, 1.05, 0]}, \"components\": ["
           "{\"type\": \"BoxCollider\", \"fields\": {\"size\": [0.96, 2.1, 0.06]}},"
           "{\"type\": \"NavMeshObstacle\", \"fields\": {\"size\": [1.0, 2.1, 0.4]}}]}]},"
           "{\"name\": \"" + name + "_center\", \"transform\": {\"position\": " + Vec(cx, 1.05f, cz) +
           ", \"rotation\": " + Vec(0, yaw, 0) + "}}";
}

// Someone standing at a world position, named as the player's body or not.
inline std::string UserJson(const std::string& name, float x, float z) {
    return "{\"name\": \"" + name + "\", \"transform\": {\"position\": " + Vec(x, 1, z) + "}}";
}

inline engine::Transform* T(const std::string& path) {
    engine::GameObject* g = Harness::Find(path);
    return g ? g->transform() : nullptr;
}

template <class C>
C* Get(const std::string& path) {
    engine::GameObject* g = Harness::Find(path);
    return g ? g->GetComponent<C>() : nullptr;
}

}  // namespace wmtest
