#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Assets::Scripts {

// A slider kept in a stored float setting: it starts from the stored value (or its
// default) and stores every change. For the settings other parts of the game read
// when they start (field of view, mouse sensitivity, subtitle size and backing).
class StoredSettingSlider : public engine::Component {
  public:
    std::string key;
    float defaultValue = 0;

    // The stored value of a key, or the default when it was never set.
    static float Read(const std::string& key, float defaultValue);

    void Awake() override;
    void OnEnable() override;
    void Describe(engine::Fields& f) override;

  private:
    engine::Subscription sub_;
};

}  // namespace Assets::Scripts
