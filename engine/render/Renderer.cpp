/*
 * Decides which material a renderer draws with: a linked shared asset wins, and material() breaks
 * that link by copying the asset into own_.
 */
#include "engine/render/Renderer.h"

#include <stdexcept>

#include "engine/assets/Resources.h"
#include "engine/core/Fields.h"

namespace engine {

Material& Renderer::material() {
    if (shared_) {
        own_ = *shared_;
        shared_.reset();
    }
    return own_;
}

Material& Renderer::sharedMaterial() { return shared_ ? *shared_ : own_; }

void Renderer::DescribeMaterial(Fields& f) {
    f.Field("material", own_);
    f.Property(
        "sharedMaterial", [this] { return sharedName_; },
        [this](const std::string& name) {
            sharedName_ = name;
            // An empty name unlinks the asset, so drawing goes back to own_.
            if (name.empty()) {
                shared_.reset();
                return;
            }
            // Any other name must load, or setting the property throws.
            shared_ = Resources::Load<Material>(name);
            if (!shared_) throw std::runtime_error("no material asset '" + name + "' in content/config");
        });
}

}  // namespace engine
