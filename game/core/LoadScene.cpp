/*
 * Changes scenes behind a loading screen. Load checks the screen's parts, restarts the bar and
 * starts the Loading coroutine, which waits for the asynchronous load while the percentage text
 * follows the bar. The bar is driven by a tween, not by the load's real progress. When the load is
 * done the screen is hidden and the stored effect switches are applied to the volumes found then.
 * At most one coroutine and one bar tween are kept, in routine_ and barTween_.
 */
#include "game/core/LoadScene.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Lookup.h"
#include "engine/math/Mathf.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/PlayerPrefsKey.h"
#include "game/core/Prefs.h"
#include "game/i18n/LanguageManager.h"

WM_REGISTER_COMPONENT(Assets::Scripts::LoadScene, "LoadScene");

namespace Assets::Scripts {

namespace {
const char* TrueFalse(bool b) { return b ? "true" : "false"; }
}  // namespace

// The bar range 0 to 0.9 is stretched over 0 to 99: 0.3 gives 33, and anything from 0.9 up is
// clamped to 99.
int LoadScene::PercentFor(float v) { return engine::Mathf::RoundToInt(engine::Mathf::Clamp01(v / 0.9f) * 99.0f); }

std::string LoadScene::PercentText(float v) { return std::to_string(PercentFor(v)) + "%"; }

void LoadScene::Load(const std::string& sceneName) {
    bool noName = sceneName.empty();
    bool noObject = !loadingObject, noSlider = !loadingSlider, noText = !loadingTxt;
    if (noName || noObject || noSlider || noText) {
        // The message shows which of the four conditions failed. With a name but an incomplete
        // screen the scene is still loaded, just without the screen; with no name nothing is
        // loaded.
        engine::Debug::LogError(std::string("sceneName == ") + TrueFalse(noName) + " || loadingObject ==  " +
                                TrueFalse(noObject) + " || loadingSlider == " + TrueFalse(noSlider) +
                                " || loadingTxt == " + TrueFalse(noText));
        if (!noName) engine::SceneManager::LoadScene(sceneName);
        return;
    }
    // A change asked for while another runs takes over the loading screen.
    if (routine_) StopCoroutine(routine_);
    // The old tween must end before the bar is reset, or it would go on writing to the same slider
    // as the new one.
    barTween_.Kill();
    loadingSlider->SetValue(0);
    loadingObject->SetActive(true);
    routine_ = StartCoroutine(Loading(sceneName));
}

// The name is taken by value because the coroutine outlives the call to Load, and a reference
// could dangle after the first suspension.
engine::Routine LoadScene::Loading(std::string sceneName) {
    engine::Ref<engine::Slider> bar = loadingSlider;
    // The callbacks hold their own reference to the slider and test it on each use, so a slider
    // destroyed during the load reads as 0 and is not written.
    barTween_ = engine::Tweens::To([bar] { return bar ? bar->value() : 0.f; },
                                  [bar](float v) {
                                      if (bar) bar->SetValue(v);
                                  },
                                  0.99f, 1.5f, engine::Tweens::kDefaultEase, bar.Get());
    auto op = engine::SceneManager::LoadSceneAsync(sceneName);
    while (!op->isDone()) {
        if (loadingSlider && loadingTxt) loadingTxt->text = PercentText(loadingSlider->value());
        co_await engine::NextFrame{};
    }
    // Hidden before the failure check, so a failed load does not leave the player stuck behind the
    // loading screen.
    if (loadingObject) loadingObject->SetActive(false);
    if (op->failed()) {
        engine::Debug::LogError("Loading " + sceneName + " failed: " + op->error());
        co_return;
    }
    ApplyEffectsSettings();
}

void LoadScene::ResetText() {
    if (TxtTip) TxtTip->text = LanguageManager::Instance().GetResourceByKey("HeadPhone");
}

// A switch that was never stored counts as on. Volumes whose profile lacks one of the effects are
// left alone for that effect.
void LoadScene::ApplyEffectsSettings() {
    auto volumes = engine::FindObjectsOfType<engine::PostProcessVolume>();
    if (volumes.empty()) return;
    bool chromatic = Prefs::IntToBool(Prefs::GetInt(PlayerPrefsKey::DisplayChromaticAberration, 1));
    bool grain = Prefs::IntToBool(Prefs::GetInt(PlayerPrefsKey::DisplayFilmGrain, 1));
    for (engine::PostProcessVolume* v : volumes) {
        if (auto* ca = v->profile.TryGetSettings<engine::ChromaticAberration>()) ca->active = chromatic;
        if (auto* fg = v->profile.TryGetSettings<engine::FilmGrain>()) fg->active = grain;
    }
}

void LoadScene::OnDestroy() { barTween_.Kill(); }

void LoadScene::Describe(engine::Fields& f) {
    f.Field("loadingObject", loadingObject);
    f.Field("loadingSlider", loadingSlider);
    f.Field("loadingTxt", loadingTxt);
    f.Field("TxtTip", TxtTip);
    f.Operation("Load", [this](std::string name) { Load(name); });
    f.Operation("ResetText", [this] { ResetText(); });
    f.Operation("ApplyEffectsSettings", [this] { ApplyEffectsSettings(); });
}

}  // namespace Assets::Scripts
