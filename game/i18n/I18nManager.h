#pragma once
#include <map>
#include <string>

#include "game/core/SingletonPersistent.h"

namespace engine {
class Text;
}

namespace Assets::Scripts {

// Binds labels to terms with named parameters and reads or changes the current
// language (nothing is stored here: the language buttons store the choice).
class I18nManager : public SingletonPersistent<I18nManager> {
public:
    using Params = std::map<std::string, std::string>;

    std::string GetCurrentLanguage() const;
    void ChangeLanguage(const std::string& NewLanguage);
    bool CheckTermExist(const std::string& term) const;
    std::string GetTextI18n(const std::string& term, const Params& paramValues) const { return TextFor(term, paramValues); }
    void SetLabelTerm(engine::Text* label, const std::string& newTerm, const Params& paramValues,
                      bool disableBestFit = false) {
        BindLabel(label, newTerm, paramValues, disableBestFit);
    }

    // The work itself, usable before the manager exists (a scene opened on its own).
    static std::string TextFor(const std::string& term, const Params& paramValues);
    static void BindLabel(engine::Text* label, const std::string& newTerm, const Params& paramValues,
                          bool disableBestFit);

    void Describe(engine::Fields& f) override;
};

}  // namespace Assets::Scripts
