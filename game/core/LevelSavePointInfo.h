#pragma once
#include "engine/core/Fields.h"

namespace Assets::Scripts {

// The dark floors' time limit and what running out of it means, for one mode.
struct LevelSavePointInfo {
    float timeCountDown = 0;           // seconds
    bool isReloadToLastPoint = false;  // a continue from the save point restores the saved state
    bool isOverGame = false;           // running out of time ends the game

    void Describe(engine::Fields& f) {
        f.Field("timeCountDown", timeCountDown);
        f.Field("isReloadToLastPoint", isReloadToLastPoint);
        f.Field("isOverGame", isOverGame);
    }
};

}  // namespace Assets::Scripts
