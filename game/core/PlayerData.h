#pragma once
#include "engine/core/Fields.h"

namespace Assets::Scripts {

// The player's walking speeds, a configuration asset ("PlayerData").
class PlayerData {
public:
    static constexpr const char* kAssetType = "PlayerData";
    float StandSpeed = 5.0f;
    float CrouchSpeed = 2.0f;
    float heath = 100.0f;  // kept with the asset; movement does not read it

    void Describe(engine::Fields& f) {
        f.Field("StandSpeed", StandSpeed);
        f.Field("CrouchSpeed", CrouchSpeed);
        f.Field("heath", heath);
    }
};

}  // namespace Assets::Scripts
