#pragma once
#include "engine/core/Fields.h"
#include "game/core/LevelBossInfo.h"

namespace Assets::Scripts {

// Boss tuning per game mode (content/config/BossLevelConfig.json).
class BossLevelConfig {
public:
    static constexpr const char* kAssetType = "BossLevelConfig";

    LevelBossInfo PracticeMode;
    LevelBossInfo EasyMode;
    LevelBossInfo NormalMode;
    LevelBossInfo HardMode;
    LevelBossInfo ExtremeMode;

    // The record for a mode value; anything outside 0-4 plays as Easy.
    const LevelBossInfo& GetLevelBossInfo(int mode) const;

    void Describe(engine::Fields& f);
};

}  // namespace Assets::Scripts
