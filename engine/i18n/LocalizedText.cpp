#include "engine/i18n/LocalizedText.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/i18n/Localization.h"
#include "engine/ui/Text.h"

WM_REGISTER_COMPONENT(engine::LocalizedText, "LocalizedText");
WM_REGISTER_COMPONENT(engine::LocalizationParams, "LocalizationParams");

namespace engine {

void LocalizedText::SetTerm(const std::string& t) {
    term = t;
    OnLocalize();
}

void LocalizedText::OnLocalize() {
    Text* label = GetComponent<Text>();
    if (!label) return;
    std::string text = Localization::Translate(term);
    // An unknown term shows as itself, so a missing translation is visible, not blank.
    if (text.empty() && !Localization::TermExists(term)) text = term;
    for (LocalizationParams* p : GetComponents<LocalizationParams>())
        text = Localization::ApplyParameters(text, p->parameters);
    label->text = text;
}

// A language change re-translates every label (Localization::LocalizeAll); a label
// shown again catches up here.
void LocalizedText::OnEnable() { OnLocalize(); }

void LocalizedText::Describe(Fields& f) { f.Field("term", term); }

void LocalizationParams::SetParameterValue(const std::string& name, const std::string& value, bool localize) {
    parameters[name] = value;
    if (!localize) return;
    for (LocalizedText* l : GetComponents<LocalizedText>()) l->OnLocalize();
}

void LocalizationParams::Describe(Fields& f) { f.Field("parameters", parameters); }

}  // namespace engine
