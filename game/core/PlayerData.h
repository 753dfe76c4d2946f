#pragma once
#include "engine/core/Fields.h"

namespace Assets::Scripts {

// The player's movement tuning (content/config/PlayerData.json).
class PlayerData {
public:
    static constexpr const char* kAssetType = "PlayerData";

    float StandSpeed = 0;   // walking and running
    float CrouchSpeed = 0;
    float heath = 0;        // authored, not read

    void Describe(engine::Fields& f) {
        f.Field("StandSpeed", StandSpeed);
        f.Field("CrouchSpeed", CrouchSpeed);
        f.Field("heath", heath);
    }
};

}  // namespace Assets::Scripts
