#pragma once
// Replays the design walkthrough (content/design/walkthrough.json) as a player
// would and reports every place where the chain breaks.

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

namespace design_test {

// The chain itself: items taken before use and never used twice, rooms reached
// only through unlocked doors, containers and puzzles opened in order, scene
// changes after their condition, cutscenes waited for, quest ids backed by hint
// entries, and every listed puzzle family and cutscene present.
std::vector<std::string> CheckWalkthrough(const nlohmann::json& data);

// Rules for the house as a whole: its size, what the dark floors hold, and a
// hiding place near every room the boss walks through.
std::vector<std::string> CheckDesignRules(const nlohmann::json& data);

}  // namespace design_test
