/*
 * Registers the mask, which has no fields; RectTransform::Recompute does the clipping.
 */
#include "engine/ui/RectMask.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"

WM_REGISTER_COMPONENT(engine::RectMask, "RectMask");

namespace engine {

void RectMask::Describe(Fields&) {}

}  // namespace engine
