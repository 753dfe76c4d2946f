/*
 * Keeps the graphics choices in the settings and applies them: the quality level directly through
 * the engine, the two effects through LoadScene. Awake applies the stored level, and OnEnable
 * brings the toggles in line with the settings.
 */
#include "game/core/GraphicsSetting.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/Toggle.h"
#include "game/core/LoadScene.h"
#include "game/core/PlayerPrefsKey.h"
#include "game/core/Prefs.h"

WM_REGISTER_COMPONENT(Assets::Scripts::GraphicsSetting, "GraphicsSetting");

namespace Assets::Scripts {

using K = PlayerPrefsKey;

void GraphicsSetting::Awake() {
    idGraphicsQuality = Prefs::GetInt(K::id_GraphicsQuality, 0);
    ApplyGraphics(idGraphicsQuality);
}

// Settings are read again each time the screen is enabled, so the toggles show what is stored now.
void GraphicsSetting::OnEnable() {
    idGraphicsQuality = Prefs::GetInt(K::id_GraphicsQuality, 0);
    // Exactly the toggle whose index equals the level is on: level 2 turns on toggles[2]. A level
    // outside the list leaves them all off.
    for (size_t i = 0; i < toggles.size(); ++i)
        if (toggles[i]) toggles[i]->SetIsOn(static_cast<int>(i) == idGraphicsQuality);
    if (toggleFilmGrain && toggleChromaticAberration) {
        toggleFilmGrain->SetIsOn(Prefs::IntToBool(Prefs::GetInt(K::DisplayFilmGrain, 0)));
        toggleChromaticAberration->SetIsOn(Prefs::IntToBool(Prefs::GetInt(K::DisplayChromaticAberration, 0)));
    }
}

void GraphicsSetting::ApplyGraphics(int id) {
    engine::QualitySettings::SetQualityLevel(id);
    Prefs::SetInt(K::id_GraphicsQuality, id);
}

// Stored before the call, which is given no value. Without a LoadScene the choice is only stored.
void GraphicsSetting::DisplayFilmGrain(bool isOn) {
    Prefs::SetInt(K::DisplayFilmGrain, Prefs::BoolToInt(isOn));
    if (LoadScene* ls = LoadScene::Instance()) ls->ApplyEffectsSettings();
}

void GraphicsSetting::DisplayChromaticAberration(bool isOn) {
    Prefs::SetInt(K::DisplayChromaticAberration, Prefs::BoolToInt(isOn));
    if (LoadScene* ls = LoadScene::Instance()) ls->ApplyEffectsSettings();
}

void GraphicsSetting::Describe(engine::Fields& f) {
    f.Field("toggles", toggles);
    f.Field("toggleFilmGrain", toggleFilmGrain);
    f.Field("toggleChromaticAberration", toggleChromaticAberration);
    f.Field("idGraphicsQuality", idGraphicsQuality);
    f.Operation("ApplyGraphics", [this](int id) { ApplyGraphics(id); });
    f.Operation("DisplayFilmGrain", [this](bool on) { DisplayFilmGrain(on); });
    f.Operation("DisplayChromaticAberration", [this](bool on) { DisplayChromaticAberration(on); });
}

}  // namespace Assets::Scripts
