#pragma once
#include <string>
#include <vector>

#include "game/world/ItemLockBase.h"

namespace Assets::Scripts {

class Chest;
class LockPassWheel;

// A wheel code lock on a chest: the wheels, read in order, must show the code.
class LockUsePass : public ItemLockBase {
public:
    std::string passsword;
    engine::Ref<Chest> chestObj;
    std::vector<engine::Ref<LockPassWheel>> lockPassWheel;
    bool isFirst = true;

    // The code the wheels show now, in array order.
    std::string CurrentCode() const;
    void CheckPassword();
    void Describe(engine::Fields& f) override;
};

}  // namespace Assets::Scripts
