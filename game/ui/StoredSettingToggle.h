#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Assets::Scripts {

// A toggle kept in a stored 0/1 setting (invert look...).
class StoredSettingToggle : public engine::Component {
  public:
    std::string key;
    bool defaultValue = false;

    static bool Read(const std::string& key, bool defaultValue);

    void Awake() override;
    void OnEnable() override;
    void Describe(engine::Fields& f) override;

  private:
    engine::Subscription sub_;
};

}  // namespace Assets::Scripts
