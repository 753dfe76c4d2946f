/*
 * Translates terms and ties labels to them, while the engine's Localization holds the terms and
 * the current language. TextFor gives back a finished string once; BindLabel leaves a component on
 * the label's object that keeps the term. Both are static and use no instance state.
 */
#include "game/i18n/I18nManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/i18n/LocalizedText.h"
#include "engine/i18n/Localization.h"
#include "engine/ui/Text.h"

WM_REGISTER_COMPONENT(Assets::Scripts::I18nManager, "I18nManager");

namespace Assets::Scripts {

using engine::Localization;

std::string I18nManager::GetCurrentLanguage() const { return Localization::CurrentLanguage(); }

void I18nManager::ChangeLanguage(const std::string& NewLanguage) { Localization::SetCurrentLanguage(NewLanguage); }

bool I18nManager::CheckTermExist(const std::string& term) const { return Localization::TermExists(term); }

std::string I18nManager::TextFor(const std::string& term, const Params& paramValues) {
    std::string text = Localization::Translate(term);
    // Falling back to the term makes a missing translation visible on screen instead of leaving a
    // blank.
    if (text.empty()) return term;
    if (paramValues.empty()) return text;
    return Localization::ApplyParameters(text, paramValues);
}

void I18nManager::BindLabel(engine::Text* label, const std::string& newTerm, const Params& paramValues,
                            bool /*disableBestFit*/) {
    if (!label) return;
    engine::GameObject* go = label->gameObject();
    if (newTerm.empty() || !Localization::TermExists(newTerm)) {
        if (!newTerm.empty()) engine::Debug::LogError("Term not Existed : " + newTerm);
        // An old binding has to go before the plain text is written, as it still carries the
        // previous term. An empty term takes this path too, clearing the label without an error.
        if (auto* binding = go->GetComponent<engine::LocalizedText>()) engine::Object::DestroyImmediate(binding);
        label->text = newTerm;
        return;
    }
    auto* binding = go->GetComponent<engine::LocalizedText>();
    // An existing binding is reused, so changing the term does not pile up components.
    if (!binding) binding = go->AddComponent<engine::LocalizedText>();
    binding->SetTerm(newTerm);
    if (paramValues.empty()) return;
    auto* holder = go->GetComponent<engine::LocalizationParams>();
    if (!holder) holder = go->AddComponent<engine::LocalizationParams>();
    for (const auto& [name, value] : paramValues) holder->SetParameterValue(name, value);
}

void I18nManager::Describe(engine::Fields& f) {
    f.Operation("GetCurrentLanguage", [this] { return GetCurrentLanguage(); });
    f.Operation("ChangeLanguage", [this](std::string l) { ChangeLanguage(l); });
    f.Operation("CheckTermExist", [this](std::string t) { return CheckTermExist(t); });
}

}  // namespace Assets::Scripts
