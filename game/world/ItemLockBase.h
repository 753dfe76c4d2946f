#pragma once
#include "engine/core/Component.h"
#include "game/saveload/ISaveable.h"

namespace Assets::Scripts {

// A lock on a container: a code lock or a rope. It goes away once opened.
class ItemLockBase : public engine::Component, public ISaveable {
public:
    bool isLock = true;
    bool IsLock() const { return isLock; }

    std::string GetKey() override;
    SaveRecord OnSave() override;
    void OnLoad() override;
    void Start() override;
    void Describe(engine::Fields& f) override;
};

}  // namespace Assets::Scripts
