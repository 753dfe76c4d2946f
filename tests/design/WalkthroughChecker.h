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

// Rules for the house as a whole: its size, what the dark floors hold, a hiding
// place near every room the boss walks through and in every dead end, subtitles
// slow enough to read, a light at every clue, five distinct modes, and a message
// wherever an item is held fast.
std::vector<std::string> CheckDesignRules(const nlohmann::json& data);

// The data against the floor plans of the design document: every placed
// object, slot, light, bed and waypoint stands on its room's cells, marks and
// door numbers are drawn where the data puts them, and doors open onto the
// rooms they link.
std::vector<std::string> CheckMaps(const nlohmann::json& data, const std::string& designDocument);

}  // namespace design_test
