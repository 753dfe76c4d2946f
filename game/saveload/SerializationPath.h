#pragma once
#include <cstdint>

namespace Assets::Scripts {

// Which folder under the persistent data folder holds the save file.
enum class SerializationPath : int32_t { GamePath = 0, GameDataPath = 1, GameSavesPath = 2 };

}  // namespace Assets::Scripts
