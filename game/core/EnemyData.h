#pragma once
#include <vector>

#include "engine/core/Fields.h"
#include "game/core/EnemyDataBase.h"

namespace Assets::Scripts {

// The boss's base values (content/config/EnemyData.json); only the first entry is used.
class EnemyData {
public:
    static constexpr const char* kAssetType = "EnemyData";

    std::vector<EnemyDataBase> _EnemyData;

    // The entry in use, or nullptr when the list is empty.
    const EnemyDataBase* First() const { return _EnemyData.empty() ? nullptr : &_EnemyData.front(); }

    void Describe(engine::Fields& f) { f.Field("_EnemyData", _EnemyData); }
};

}  // namespace Assets::Scripts
