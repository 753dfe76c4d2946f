/*
 * Makes a pool key in code through the live-asset table, which finds it by name only while a
 * shared pointer keeps it alive.
 */
#include "game/audio/PoolableType.h"

namespace Tallowby::PoolSystem {

std::shared_ptr<PoolableType> PoolableType::Create(const std::string& name) { return detail::MakeAsset<PoolableType>(name); }

}  // namespace Tallowby::PoolSystem
