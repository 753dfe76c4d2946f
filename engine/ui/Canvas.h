#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace engine {

// Root of a widget tree. Widgets below it are laid out against the screen
// scaled from the reference resolution.
class Canvas : public Component {
public:
    int sortingOrder = 0;
    Vector2 referenceResolution{1920, 1080};
    float matchWidthOrHeight = 0.5f;  // 0 scales by width, 1 by height

    // Screen pixels per canvas unit for the current screen size.
    float ScaleFactor() const;
    // The canvas of a widget: the nearest Canvas at or above it.
    static Canvas* Of(const Component* widget);

    void Describe(Fields& f) override;
};

}  // namespace engine
