/*
 * Binds the outline's colour, width and two highlight switches to field names; the switches
 * together decide what Shows() returns.
 */
#include "engine/render/Outline.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"

namespace engine {

WM_REGISTER_COMPONENT(engine::Outline, "Outline");

void Outline::Describe(Fields& f) {
    f.Field("outlineColor", outlineColor);
    f.Field("outlineWidth", outlineWidth);
    f.Field("onlyWhenHighlighted", onlyWhenHighlighted);
    f.Field("highlighted", highlighted);
}

}  // namespace engine
