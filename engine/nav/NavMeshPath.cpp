/*
 * Turns a path's status into a fixed word and adds up the distances between its corners; fewer
 * than two corners give a length of 0.
 */
#include "engine/nav/NavMeshPath.h"

namespace engine {

const char* NavMeshPathStatusName(NavMeshPathStatus s) {
    switch (s) {
        case NavMeshPathStatus::PathComplete: return "complete";
        case NavMeshPathStatus::PathPartial: return "partial";
        default: return "invalid";
    }
}

float NavMeshPath::Length() const {
    float len = 0;
    for (size_t i = 1; i < corners.size(); ++i) len += (corners[i] - corners[i - 1]).magnitude();
    return len;
}

}  // namespace engine
