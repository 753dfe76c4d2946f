#pragma once
#include "engine/core/Component.h"

namespace engine {

// Clips everything below it to its own rectangle: children outside are not drawn
// and cannot be tapped there (a scroll view's viewport).
class RectMask : public Component {
public:
    void Describe(Fields& f) override;
};

}  // namespace engine
