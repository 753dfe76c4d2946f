/*
 * Looks up a bullet type's figures in the config list; a type without an entry gives 0 from both
 * getters.
 */
#include "game/core/GunConfig.h"

namespace Assets::Scripts {

const GunConfigInfo* GunConfig::Find(BulletTypeEnum bulletType) const {
    // With two entries for one type, the first wins.
    for (const auto& info : data)
        if (info.bulletType == bulletType) return &info;
    return nullptr;
}

int GunConfig::GetDameByKey(BulletTypeEnum bulletType) const {
    const GunConfigInfo* info = Find(bulletType);
    return info ? info->dame : 0;
}

float GunConfig::GetTimeToHeal(BulletTypeEnum bulletType) const {
    const GunConfigInfo* info = Find(bulletType);
    return info ? info->timeToHeal : 0.f;
}

}  // namespace Assets::Scripts
