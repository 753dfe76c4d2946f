/*
 * Enters the line in EnabledList<LineRenderer> while it is enabled and takes it out again on
 * disable. Describe lists the strip's points, space, widths and colours for Fields, then leaves
 * the material's part to DescribeMaterial.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/render/EnabledList.h"

namespace engine {

void LineRenderer::OnEnable() { EnabledList<LineRenderer>::Add(this); }
void LineRenderer::OnDisable() { EnabledList<LineRenderer>::Remove(this); }

WM_REGISTER_COMPONENT(engine::LineRenderer, "LineRenderer");

void LineRenderer::Describe(Fields& f) {
    f.Field("positions", positions);
    f.Field("useWorldSpace", useWorldSpace);
    f.Field("startWidth", startWidth);
    f.Field("endWidth", endWidth);
    f.Field("startColor", startColor);
    f.Field("endColor", endColor);
    DescribeMaterial(f);
}

}  // namespace engine
