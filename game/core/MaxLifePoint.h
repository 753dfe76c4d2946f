#pragma once
#include <optional>

#include "engine/core/Fields.h"

namespace Assets::Scripts {

// Extra life points the player may request in one game, per mode
// (content/config/MaxLifePoint.json).
class MaxLifePoint {
public:
    static constexpr const char* kAssetType = "MaxLifePoint";

    int Practice = 0;
    int Easy = 0;
    int Normal = 0;
    int Hard = 0;
    int Extreme = 0;

    // The value for a mode 0-4; none for any other value.
    std::optional<int> GetByMode(int mode) const;

    void Describe(engine::Fields& f);
};

}  // namespace Assets::Scripts
