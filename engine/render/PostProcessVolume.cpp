#include "engine/render/PostProcessVolume.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/math/Mathf.h"

WM_REGISTER_COMPONENT(engine::PostProcessVolume, "PostProcessVolume");

namespace engine {

void PostProcessVolume::Describe(Fields& f) {
    f.Field("isGlobal", isGlobal);
    f.Property("weight", [this] { return weight; }, [this](float w) { weight = Mathf::Clamp01(w); });
    f.Field("priority", priority);
    f.Field("profile", profile);
}

}  // namespace engine
