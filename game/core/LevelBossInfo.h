#pragma once
#include "engine/core/Fields.h"

namespace Assets::Scripts {

// Factors applied to the boss's base values of the same names for one game mode.
// listeningArea is authored but not applied.
struct LevelBossInfo {
    float vision = 1;
    float detectionRange = 1;
    float listeningArea = 1;
    float chasingSpeed = 1;
    float walkSpeed = 1;
    float range = 1;
    float timeToOpenDoor = 1;

    void Describe(engine::Fields& f) {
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
