#pragma once
#include <string>

#include "engine/core/Component.h"

namespace Assets::Scripts {

// Shows a hint as its scene starts.
class StartMap : public engine::Component {
public:
    std::string helpText;        // term of the hint
    float timeShowHelpText = 0;  // not used: help texts stay their fixed time

    void Start() override;
    void Describe(engine::Fields& f) override;
};

}  // namespace Assets::Scripts
