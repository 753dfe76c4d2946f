#pragma once
// A saveable test component: saves whatever record a test gives it and keeps
// what it was handed back on load.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "game/saveload/ISaveable.h"

namespace wmtest {

class SaveProbe : public engine::Component, public Assets::Scripts::ISaveable {
public:
    std::string key;
    bool throwOnLoad = false;
    bool throwOnSave = false;
    Assets::Scripts::SaveRecord toSave;
    std::optional<Assets::Scripts::SaveRecord> loaded;
    int loadCount = 0;

    // Names of the objects whose OnLoad ran, in call order.
    static inline std::vector<std::string> loadOrder;

    std::string GetKey() override { return key; }
    Assets::Scripts::SaveRecord OnSave() override;
    void OnLoad() override;
    void Describe(engine::Fields& f) override {
        f.Field("key", key);
        f.Field("throwOnLoad", throwOnLoad);
        f.Field("throwOnSave", throwOnSave);
    }
};

}  // namespace wmtest
