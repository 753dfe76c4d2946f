#pragma once
#include "engine/core/Fields.h"
#include "game/core/LevelSavePointInfo.h"

namespace Assets::Scripts {

// Save-point rules per mode (content/config/SavePointLevelConfig.json).
class SavePointLevelConfig {
public:
    static constexpr const char* kAssetType = "SavePointLevelConfig";

    LevelSavePointInfo PracticeMode;
    LevelSavePointInfo EasyMode;
    LevelSavePointInfo NormalMode;
    LevelSavePointInfo HardMode;
    LevelSavePointInfo ExtremeMode;

    // The record for a mode 0-4; nullptr for any other value.
    const LevelSavePointInfo* GetByMode(int mode) const;

    void Describe(engine::Fields& f);
};

}  // namespace Assets::Scripts
