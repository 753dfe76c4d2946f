#pragma once
#include <vector>

#include "engine/core/Fields.h"
#include "game/core/GunConfigInfo.h"

namespace Assets::Scripts {

// Damage and heal time per bullet type (content/config/GunConfig.json).
class GunConfig {
public:
    static constexpr const char* kAssetType = "GunConfig";

    std::vector<GunConfigInfo> data;

    // The first entry for the bullet type decides; none gives 0.
    int GetDameByKey(BulletTypeEnum bulletType) const;
    float GetTimeToHeal(BulletTypeEnum bulletType) const;

    void Describe(engine::Fields& f) { f.Field("data", data); }

private:
    const GunConfigInfo* Find(BulletTypeEnum bulletType) const;
};

}  // namespace Assets::Scripts
