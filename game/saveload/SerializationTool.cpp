/*
 * Maps each save location to a fixed folder suffix and appends it to the engine's persistent data
 * path.
 */
#include "game/saveload/SerializationTool.h"

#include "engine/platform/Paths.h"

namespace Assets::Scripts {

std::string SerializationTool::GetSerializationPath(SerializationPath path) {
    const char* suffix = nullptr;
    switch (path) {
        case SerializationPath::GamePath: suffix = "/Wraithmoor/"; break;
        case SerializationPath::GameDataPath: suffix = "/Wraithmoor/Data/"; break;
        case SerializationPath::GameSavesPath: suffix = "/Wraithmoor/Data/SavedGame/"; break;
    }
    // Still null when the value, such as a cast integer, matched no case.
    if (!suffix) return {};
    return engine::Paths::PersistentDataPath() + suffix;
}

}  // namespace Assets::Scripts
