#pragma once
#include <cstdint>

namespace Assets::Scripts {

// Which of the game manager's two random slot lists an item draws its place from.
enum class ItemVisiableModeEnum : int32_t { Hide = 0, Visiable = 1 };

}  // namespace Assets::Scripts
