#pragma once
#include "engine/core/Fields.h"
#include "game/core/LevelBossInfo.h"
#include "game/core/ModeTable.h"

namespace Assets::Scripts {

// Boss tuning per game mode (content/config/BossLevelConfig.json).
class BossLevelConfig : public ModeTable<LevelBossInfo> {
public:
    static constexpr const char* kAssetType = "BossLevelConfig";

    // The record for a mode value; anything outside 0-4 plays as Easy.
    const LevelBossInfo& GetLevelBossInfo(int mode) const {
        const LevelBossInfo* info = ForMode(mode);
        return info ? *info : EasyMode;
    }
    void Describe(engine::Fields& f) { DescribeModes(f); }
};

}  // namespace Assets::Scripts
