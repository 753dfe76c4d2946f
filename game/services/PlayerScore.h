#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/services/GameServices.h"

namespace Assets::Scripts {

// One leaderboard entry: a play time in whole seconds (lower is better) and who made it.
struct PlayerScore {
    int64_t score = 0;
    int64_t rank = 0;  // 1 = best; 999 for the local player without a score
    std::string displayName;
    std::string id;
    std::shared_ptr<engine::ProfilePicture> image;  // empty until loaded

    int64_t Score() const { return score; }
    int64_t Rank() const { return rank; }
    const std::string& DisplayName() const { return displayName; }
    const std::string& Id() const { return id; }
};

}  // namespace Assets::Scripts
