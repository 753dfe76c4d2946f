/*
 * Registers the label as a component and exposes its text and font settings by name, following
 * those of Graphic.
 */
#include "engine/ui/Text.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"

WM_REGISTER_COMPONENT(engine::Text, "Text");

namespace engine {

void Text::Describe(Fields& f) {
    Graphic::Describe(f);
    f.Field("text", text);
    f.Field("fontSize", fontSize);
    f.Field("alignment", alignment);
    f.Field("resizeTextForBestFit", resizeTextForBestFit);
    f.Field("font", font);
}

}  // namespace engine
