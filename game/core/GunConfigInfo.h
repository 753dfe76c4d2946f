#pragma once
#include "engine/core/Fields.h"
#include "game/core/BulletTypeEnum.h"

namespace Assets::Scripts {

struct GunConfigInfo {
    BulletTypeEnum bulletType = BulletTypeEnum::Default;
    int dame = 0;          // damage one hit deals to the boss
    float timeToHeal = 0;  // seconds until a boss knocked to 0 by this bullet heals back to full

    void Describe(engine::Fields& f) {
        f.Field("bulletType", bulletType);
        f.Field("dame", dame);
        f.Field("timeToHeal", timeToHeal);
    }
};

}  // namespace Assets::Scripts
