#pragma once

namespace Assets::Scripts {

// Placement names of the rewarded-advert readiness questions.
struct PlacementKeyConst {
    static constexpr const char* GetLifePointPlacement = "getlifepoint";
    static constexpr const char* ContinuesGame = "continues_game";
    static constexpr const char* GetNormalBullet = "normal_bullet";
    static constexpr const char* GetSpecialBullet = "special_bullet";
};

}  // namespace Assets::Scripts
