#pragma once
#include <string>

#include "engine/core/Component.h"

namespace Assets::Scripts {

// Marks an object whose translated name the HUD shows while it is looked at.
class ItemName : public engine::Component {
public:
    std::string itemNameKey;

    // The term with surrounding white space removed.
    std::string ItemNameKey() const;
    void Describe(engine::Fields& f) override;
};

}  // namespace Assets::Scripts
