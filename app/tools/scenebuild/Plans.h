#pragma once
#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace scenebuild {

using Json = nlohmann::ordered_json;

// Reads the floor plans out of the level design document's map blocks and
// returns one plan per scene ("OUTDOOR", "GamePlay", "DARKFLOORS").
// The walkthrough supplies the room ids and object names the maps refer to.
// Errors (a map without its heading, a room label with no room) go to errors.
std::map<std::string, Json> ParsePlans(const std::string& document, const Json& walkthrough, std::string& errors);

}  // namespace scenebuild
