/*
 * Maps a game mode number to one of five boss records, with Easy as the answer for a number that
 * matches no mode, and lists the same five records under their field names.
 */
#include "game/core/BossLevelConfig.h"

#include "game/core/GameModeEnum.h"

namespace Assets::Scripts {

const LevelBossInfo& BossLevelConfig::GetLevelBossInfo(int mode) const {
    switch (static_cast<GameModeEnum>(mode)) {
        case GameModeEnum::Practice: return PracticeMode;
        case GameModeEnum::Easy: return EasyMode;
        case GameModeEnum::Normal: return NormalMode;
        case GameModeEnum::Hard: return HardMode;
        case GameModeEnum::Extreme: return ExtremeMode;
    }
    return EasyMode;
}

void BossLevelConfig::Describe(engine::Fields& f) {
    f.Field("PracticeMode", PracticeMode);
    f.Field("EasyMode", EasyMode);
    f.Field("NormalMode", NormalMode);
    f.Field("HardMode", HardMode);
    f.Field("ExtremeMode", ExtremeMode);
}

}  // namespace Assets::Scripts
