#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace engine {
class Text;
}

namespace Assets::Scripts {

enum class NoiseCue;

// For players who cannot hear the boss: a caption at the edge of the view saying what
// was heard and from which side. Off unless the stored setting "SoundCues" is 1.
class SoundCueIndicator : public engine::Component {
public:
    engine::Ref<engine::Text> caption;
    float showSeconds = 1.5f;
    float maxDistance = 25;  // farther noises are not shown
    static constexpr const char* kSettingKey = "SoundCues";

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Describe(engine::Fields& f) override;
    void Show(const engine::Vector3& where, NoiseCue cue);

    // "left", "right", "ahead" or "behind" for a noise seen from a listener.
    static std::string SideOf(const engine::Vector3& listener, const engine::Vector3& forward, const engine::Vector3& where);

private:
    engine::Subscription sub_;
    double hideAt_ = 0;
};

}  // namespace Assets::Scripts
