#pragma once
#include <cstdint>

namespace Assets::Scripts {

// The difficulty of a game; kept in the stored setting "GameMode".
enum class GameModeEnum : int32_t { Practice = 0, Easy = 1, Normal = 2, Hard = 3, Extreme = 4 };

}  // namespace Assets::Scripts
