#pragma once
#include <string>

#include "engine/core/Fields.h"

namespace Assets::Scripts {

// The boss's base values, before the game mode's factors.
struct EnemyDataBase {
    int id = 0;
    std::string name;
    float vision = 0;          // view radius
    float detectionRange = 0;
    float listeningArea = 0;
    float chasingSpeed = 0;
    float walkSpeed = 0;       // patrol speed
    float range = 0;           // attack range
    float timeToOpenDoor = 0;  // seconds

    void Describe(engine::Fields& f) {
        f.Field("id", id);
        f.Field("name", name);
        f.Field("vision", vision);
        f.Field("detectionRange", detectionRange);
        f.Field("listeningArea", listeningArea);
        f.Field("chasingSpeed", chasingSpeed);
        f.Field("walkSpeed", walkSpeed);
        f.Field("range", range);
        f.Field("timeToOpenDoor", timeToOpenDoor);
    }
};

}  // namespace Assets::Scripts
