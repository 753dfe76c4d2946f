/*
 * Picks the extra life points for a game mode and binds the five values to their field names. An
 * unknown mode gives an empty optional rather than 0, so a caller can tell it from a limit of
 * zero.
 */
#include "game/core/MaxLifePoint.h"

#include "game/core/GameModeEnum.h"

namespace Assets::Scripts {

std::optional<int> MaxLifePoint::GetByMode(int mode) const {
    switch (static_cast<GameModeEnum>(mode)) {
        case GameModeEnum::Practice: return Practice;
        case GameModeEnum::Easy: return Easy;
        case GameModeEnum::Normal: return Normal;
        case GameModeEnum::Hard: return Hard;
        case GameModeEnum::Extreme: return Extreme;
    }
    return std::nullopt;
}

void MaxLifePoint::Describe(engine::Fields& f) {
    f.Field("Practice", Practice);
    f.Field("Easy", Easy);
    f.Field("Normal", Normal);
    f.Field("Hard", Hard);
    f.Field("Extreme", Extreme);
}

}  // namespace Assets::Scripts
