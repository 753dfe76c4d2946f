#pragma once
#include "engine/core/Component.h"

namespace Assets::Scripts {

// What a scare trigger sets off.
class JumpScareBase : public engine::Component {
public:
    virtual void JumpScare() = 0;
};

}  // namespace Assets::Scripts
