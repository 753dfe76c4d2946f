#include "engine/ui/Image.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/math/Mathf.h"

WM_REGISTER_COMPONENT(engine::Image, "Image");

namespace engine {

void Image::SetFillAmount(float v) { fillAmount = Mathf::Clamp01(v); }

void Image::Describe(Fields& f) {
    Graphic::Describe(f);
    f.Field("sprite", sprite);
    f.Field("type", type);
    f.Property("fillAmount", [this] { return fillAmount; }, [this](float v) { SetFillAmount(v); });
    f.Field("preserveAspect", preserveAspect);
}

}  // namespace engine
