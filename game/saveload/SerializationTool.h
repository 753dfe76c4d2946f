#pragma once
#include <string>

#include "game/saveload/SerializationPath.h"

namespace Assets::Scripts {

class SerializationTool {
public:
    // The persistent data folder plus the folder the value names (ending in "/");
    // empty for a value outside the enumeration.
    static std::string GetSerializationPath(SerializationPath path);
};

}  // namespace Assets::Scripts
