#pragma once
// The blood seals and their statues need more than a template gives: the models each
// statue or frame can show, the seals' blood, their stones and the necklace's settings,
// all wired to the objects the design names.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Plans.h"

namespace scenebuild::seals {

// The paths of what the seals add (the blood objects the design lists, the stones), so
// references made while the objects are built resolve.
void AddPaths(const Json& objects, std::map<std::string, std::string>& paths);

// Adds the seals' parts to the built objects (name -> object) and the objects they stand
// beside (the stone of the hand, the niche); `item` finds any built item by name,
// random ones included.
// `awayFromWall` gives, for an object standing free of the walls, the yaw that turns it away from the
// nearest wall a few cells off and the metres from its place to that wall's face (false: none near).
using AwayFromWall = std::function<bool(const std::string& name, double& yaw, double& metres)>;
void Extend(const Json& objects, std::map<std::string, Json>& built, std::vector<std::string>& order,
            const std::map<std::string, std::string>& paths,
            const std::function<const Json*(const std::string&)>& item, const AwayFromWall& awayFromWall);

}  // namespace scenebuild::seals
