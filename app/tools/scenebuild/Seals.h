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
void Extend(const Json& objects, std::map<std::string, Json>& built, std::vector<std::string>& order,
            const std::map<std::string, std::string>& paths, const std::function<const Json*(const std::string&)>& item);

}  // namespace scenebuild::seals
