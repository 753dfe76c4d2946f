#pragma once
#include <map>
#include <string>

#include "engine/core/Component.h"

namespace engine {

// Binds the Text on its object to a term: the label shows the term's
// translation (with the parameters of a LocalizationParams on the same object)
// and is translated again whenever the language changes.
class LocalizedText : public Component {
public:
    std::string term;

    void SetTerm(const std::string& t);
    // Writes the translation into the label now.
    void OnLocalize();

    void Describe(Fields& f) override;
    void OnEnable() override;
};

// Named parameters of a bound label: "{[name]}" in the translation becomes the value.
class LocalizationParams : public Component {
public:
    std::map<std::string, std::string> parameters;

    // Sets one parameter and, when asked, re-translates the label at once.
    void SetParameterValue(const std::string& name, const std::string& value, bool localize = true);
    void Describe(Fields& f) override;
};

}  // namespace engine
