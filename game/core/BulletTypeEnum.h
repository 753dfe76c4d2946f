/*
 * Bullet kinds as a 32-bit integer enum with fixed numbers.
 */
#pragma once
#include <cstdint>

namespace Assets::Scripts {

enum class BulletTypeEnum : int32_t { Default = 0, Normal = 1, Special = 2 };

}  // namespace Assets::Scripts
