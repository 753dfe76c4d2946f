#include "engine/ui/Selectable.h"

#include "engine/core/Fields.h"

namespace engine {

void Selectable::Describe(Fields& f) { f.Field("interactable", interactable); }

}  // namespace engine
