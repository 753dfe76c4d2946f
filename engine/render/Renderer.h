#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace engine {

// What renderers share: a material of their own, or a shared one named by asset.
// `material()` gives this renderer its own copy first (later changes to the shared
// asset no longer reach it); `sharedMaterial()` edits the asset for every user.
class Renderer : public Component {
public:
    Material& material();
    Material& sharedMaterial();
    const Material& drawnMaterial() const { return shared_ ? *shared_ : own_; }
    void SetSharedMaterial(std::shared_ptr<Material> m) { shared_ = std::move(m); }

protected:
    void DescribeMaterial(Fields& f);
    Material own_;
    std::shared_ptr<Material> shared_;
    std::string sharedName_;
};

}  // namespace engine
