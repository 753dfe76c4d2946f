#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/i18n/KeyValueObj.h"

namespace Assets::Scripts {

// A label with a fixed term: bound to it when the component starts.
class I18nText : public engine::Component {
public:
    std::string key;
    std::vector<KeyValueObj> i18n_params;

    void Start() override;
    void Describe(engine::Fields& f) override;

    // name -> value; a later entry with the same name wins.
    static std::map<std::string, std::string> ListToDict(const std::vector<KeyValueObj>& xi18n_params);
};

}  // namespace Assets::Scripts
