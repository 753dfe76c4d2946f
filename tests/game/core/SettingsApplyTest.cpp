// The settings components' applying paths: what each write must reach.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/assets/Content.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/i18n/Localization.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/audio/AudioController.h"
#include "game/audio/AudioManager.h"
#include "game/core/GraphicsSetting.h"
#include "game/core/LoadScene.h"
#include "game/core/SliderJoystickSize.h"
#include "game/core/SliderSensitivity.h"
#include "game/player/PlayerController.h"
#include "game/quests/QuestManager.h"
#include "game/ui/UIManager.h"
#include "support/Harness.h"

namespace {

using Assets::Scripts::LoadScene;
using engine::PlayerPrefs;
using wmtest::Harness;

// Reads a scene of the content folder as raw text, so a test can pass it to LoadSceneText. The
// stream's state is not checked: a missing file gives an empty string here and shows up later,
// when the scene is loaded from it.
std::string SceneText(const std::string& name) {
    std::ifstream in(engine::Content::Path("scenes/" + name + ".json"));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Looks the volume up afresh on each call instead of keeping a pointer, because loading a scene
// replaces the objects of the last one. Find's result is used unchecked, so a scene with a
// "Settings" object has to be loaded first.
engine::PostProcessVolume* Volume() { return Harness::Find("Settings")->GetComponent<engine::PostProcessVolume>(); }

TEST(SettingsApply, EffectsFollowTheStoredSwitchesAndAreOnWhenNeverStored) {
    struct Case {
        int grain, chromatic;  // -1: absent
        bool grainOn, chromaticOn;
    };
    const Case cases[] = {{-1, -1, true, true}, {0, 1, false, true}, {1, 0, true, false}, {0, 0, false, false}};
    for (const Case& c : cases) {
        Harness h;
        // The loader is a cross-scene object: it outlives its first scene.
        h.LoadSceneText("Loader", R"({"objects": [{"name": "L", "components": [{"type": "LoadScene"}]}]})");
        h.Step(1);
        h.LoadSceneText("ShellLab", SceneText("ShellLab"));
        h.Step(1);
        ASSERT_TRUE(LoadScene::Instance());
        if (c.grain >= 0) PlayerPrefs::SetInt("DisplayFilmGrain", c.grain);
        if (c.chromatic >= 0) PlayerPrefs::SetInt("DisplayChromaticAberration", c.chromatic);
        // Both effects are first forced to the opposite of the expected result, so a call that
        // leaves one untouched fails. For the case {0, 1}, grain is set on and chromatic off, and
        // ApplyEffectsSettings has to turn them into off and on.
        Volume()->profile.TryGetFilmGrain()->active = !c.grainOn;
        Volume()->profile.TryGetChromaticAberration()->active = !c.chromaticOn;
        LoadScene::Instance()->ApplyEffectsSettings();
        EXPECT_EQ(Volume()->profile.TryGetFilmGrain()->active, c.grainOn) << c.grain << " " << c.chromatic;
        EXPECT_EQ(Volume()->profile.TryGetChromaticAberration()->active, c.chromaticOn) << c.grain << " " << c.chromatic;
    }
}

TEST(SettingsApply, ALoadThroughTheLoaderAppliesTheEffectsToTheNewScene) {
    Harness h;
    h.LoadScene("Startup");
    h.Step(1);
    PlayerPrefs::SetInt("DisplayFilmGrain", 0);
    PlayerPrefs::SetInt("DisplayChromaticAberration", 1);
    // The two preferences are stored before the load starts, because the loader reads them for the
    // scene it brings in. The switch takes some frames, hence the ten steps before the active
    // scene is checked.
    LoadScene::Instance()->Load("ShellLab");
    h.Step(10);
    // An ASSERT, since Volume() below would look for "Settings" in the wrong scene if the load had
    // not finished.
    ASSERT_EQ(engine::SceneManager::GetActiveScene()->name(), "ShellLab");
    // The scene file has both on: the loader switched grain off.
    EXPECT_FALSE(Volume()->profile.TryGetFilmGrain()->active);
    EXPECT_TRUE(Volume()->profile.TryGetChromaticAberration()->active);
}

TEST(SettingsApply, TheLoadingTipIsTheHeadphoneTermInTheCurrentLanguage) {
    Harness h;
    h.LoadScene("Startup");
    h.Step(1);
    // Two languages in a row show that ResetText translates again on each call and does not keep
    // the first text. The check for an empty text catches a term that translates to nothing on
    // both sides of the comparison.
    for (const char* language : {"German", "Vietnamese"}) {
        engine::Localization::SetCurrentLanguage(language);
        LoadScene::Instance()->ResetText();
        EXPECT_EQ(LoadScene::Instance()->TxtTip->text, engine::Localization::Translate("HeadPhone")) << language;
        EXPECT_FALSE(LoadScene::Instance()->TxtTip->text.empty());
    }
    // The language is set through a static call and not on the harness, so it is put back for the
    // tests that follow.
    engine::Localization::SetCurrentLanguage("English");
}

// Loading is a method the tests call themselves and not a SetUp, so that a test can store
// preferences before the menu's components start. The joystick test depends on that order.
struct MenuSettings : ::testing::Test {
    Harness h;
    // The settings are a popup the menu opens.
    void Load() {
        h.LoadScene("MainMenu");
        h.Step(2);
        Harness::Find("MainMenuCanvas/Settings")->SetActive(true);
        // The popup's components became active just now and need a frame of their own to start.
        h.Step(1);
    }
    static engine::GameObject* Go(const std::string& n) {
        return Harness::Find("MainMenuCanvas/Settings/SafeArea/Panel/" + n);
    }
    static engine::Toggle* T(const std::string& n) { return Go(n)->GetComponent<engine::Toggle>(); }
};

TEST_F(MenuSettings, QualityTogglesSetTheEngineLevelAndStoreIt) {
    Load();
    // In the order 0, 2, 1 each expected level differs from the one before it, so a toggle that
    // does nothing cannot pass on a left-over value.
    for (auto [toggle, level] : {std::pair{"Quality/Low", 0}, {"Quality/High", 2}, {"Quality/Medium", 1}}) {
        T(toggle)->SetIsOn(true);
        EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), level) << toggle;
        // The fallback -1 is no valid level, so a key that was never written fails the comparison,
        // even for level 0.
        EXPECT_EQ(PlayerPrefs::GetInt("IDGraphicsQuality", -1), level) << toggle;
    }
}

TEST_F(MenuSettings, OpeningTheSettingsSyncsEveryToggleWithTheStore) {
    Load();
    PlayerPrefs::SetInt("IDGraphicsQuality", 1);
    PlayerPrefs::SetInt("DisplayFilmGrain", 1);
    PlayerPrefs::SetInt("DisplayChromaticAberration", 0);
    // The toggles are set against the store without notifying. A notifying change would run the
    // handlers, which write the preferences and so destroy the mismatch this test needs.
    T("Quality/Low")->SetIsOnWithoutNotify(true);
    T("FilmGrain")->SetIsOnWithoutNotify(false);
    T("ChromaticAberration")->SetIsOnWithoutNotify(true);
    auto* settings = Harness::Find("MainMenuCanvas/Settings");
    // Closing and opening the popup has to do the whole sync within SetActive: no frame is stepped
    // before the toggles are read.
    settings->SetActive(false);
    settings->SetActive(true);
    EXPECT_FALSE(T("Quality/Low")->isOn());
    EXPECT_TRUE(T("Quality/Medium")->isOn());
    EXPECT_FALSE(T("Quality/High")->isOn());
    EXPECT_TRUE(T("FilmGrain")->isOn());
    EXPECT_FALSE(T("ChromaticAberration")->isOn());
}

TEST_F(MenuSettings, TheJoystickSliderStoresItsValueAndStartsFromIt) {
    // Stored before Load, so the slider can pick up 0.3 when it starts.
    PlayerPrefs::SetFloat("JoystickSize", 0.3f);
    Load();
    auto* slider = Go("JoystickSize")->GetComponent<engine::Slider>();
    EXPECT_FLOAT_EQ(slider->value(), 0.3f);
    slider->SetValue(0.75f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("JoystickSize", -1), 0.75f);
}

// In a play scene the two sliders reach the HUD's stick and the player at once.
TEST(SettingsApply, SlidersInAPlaySceneReachTheStickAndThePlayer) {
    Harness h;
    h.LoadSceneText("ShellLab", SceneText("ShellLab"));
    h.Step(1);
    auto* panel = engine::GameObject::Create("InGameSettings");
    auto* joyObj = engine::GameObject::Create("Joystick", panel);
    auto* joySlider = joyObj->AddComponent<engine::Slider>();
    // The range is widened before the settings component is added, so that the 1.5 set below lies
    // within it. The sensitivity slider gets 3 for the same reason, as it is set to 2.5.
    joySlider->maxValue = 1.5f;
    joyObj->AddComponent<Assets::Scripts::SliderJoystickSize>();
    auto* sensObj = engine::GameObject::Create("Sensitivity", panel);
    auto* sensSlider = sensObj->AddComponent<engine::Slider>();
    sensSlider->maxValue = 3;
    sensObj->AddComponent<Assets::Scripts::SliderSensitivity>();
    h.Step(2);
    joySlider->SetValue(1.5f);
    // The stick's scale is not the slider's raw value: 1.5 gives a scale of 1.3 and 0.6 gives 1.0,
    // while the store keeps the raw 0.6.
    EXPECT_NEAR(Assets::Scripts::UIManager::Instance()->joystick->transform()->localScale().x, 1.3f, 1e-5f);
    joySlider->SetValue(0.6f);
    EXPECT_NEAR(Assets::Scripts::UIManager::Instance()->joystick->transform()->localScale().x, 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("JoystickSize", -1), 0.6f);
    sensSlider->SetValue(2.5f);
    EXPECT_FLOAT_EQ(Assets::Scripts::PlayerController::Instance()->sensitivity, 2.5f);
    sensSlider->SetValue(0);
    // Zero reaches the player as 0.1, so the lowest slider position still leaves some sensitivity.
    EXPECT_FLOAT_EQ(Assets::Scripts::PlayerController::Instance()->sensitivity, 0.1f);
}

TEST(SettingsApply, ANewHintIsAnnouncedWithItsSound) {
    // Mixer and resource cache are reached through static calls and can hold state from earlier
    // tests, so both are renewed before the scene loads its clip.
    engine::AudioMixer::Reload();
    engine::Resources::ClearCache();
    Harness h;
    h.LoadSceneText("Hints", R"({"objects": [
      {"name": "Ears", "components": [{"type": "AudioListener"}]},
      {"name": "Quests", "components": [
        {"type": "AudioSource", "fields": {"clip": "hint_chime", "outputAudioMixerGroup": "Sound"}},
        {"type": "AssignAudio", "fields": {"is2DSound": true, "audioSource": "Quests#AudioSource"}},
        {"type": "QuestManager", "fields": {"assignAudio": "Quests#AssignAudio"}}]},
      {"name": "AudioManager", "prefab": "AudioManager"}]})");
    h.Step(2);
    auto* audio = Tallowby::AudioSystem::AudioManager::Instance();
    ASSERT_TRUE(audio);
    auto* quests = Assets::Scripts::QuestManager::Instance();
    ASSERT_TRUE(quests);
    // The call with false comes first: it has to leave current2DSound empty, which proves that the
    // sound found later was started by the call with true.
    quests->GetNewHintNotify(false);
    EXPECT_FALSE(audio->current2DSound) << "no sound when nothing new";
    quests->GetNewHintNotify(true);
    ASSERT_TRUE(audio->current2DSound);
    engine::AudioSource* s = audio->current2DSound->GetAudioSource();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->clip->name, "hint_chime");
}

}  // namespace
