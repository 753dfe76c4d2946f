#pragma once
#include "engine/core/Fields.h"
#include "game/core/LevelSavePointInfo.h"
#include "game/core/ModeTable.h"

namespace Assets::Scripts {

// Save-point rules per mode (content/config/SavePointLevelConfig.json).
class SavePointLevelConfig : public ModeTable<LevelSavePointInfo> {
public:
    static constexpr const char* kAssetType = "SavePointLevelConfig";

    // The record for a mode 0-4; nullptr for any other value.
    const LevelSavePointInfo* GetByMode(int mode) const { return ForMode(mode); }
    void Describe(engine::Fields& f) { DescribeModes(f); }
};

}  // namespace Assets::Scripts
