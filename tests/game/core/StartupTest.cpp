/*
 * Checks what happens from the first start to the menu: default preferences and clean-up of the
 * data folder, language choice, loading screen, settings sliders, and the blood display of a play
 * scene. Most tests load a scene into a harness, step frames and then read shared static state
 * such as PlayerPrefs, Localization or the AudioMixer. A preference that a scene should find is
 * therefore stored before that scene is loaded. Overrides of the content root and the device
 * language are put back afterwards, because they outlive the harness. The last test runs the game
 * binary itself as a child process and reads its output.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/Content.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioMixer.h"
#include "engine/i18n/Localization.h"
#include "engine/platform/Device.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/runtime/Console.h"
#include "engine/ui/Slider.h"
#include <sstream>
#include "game/core/DownloadManager.h"
#include "game/core/LoadScene.h"
#include "support/Harness.h"

namespace {

namespace fs = std::filesystem;
using engine::PlayerPrefs;
using wmtest::Harness;

// Creates the missing parent folders first, since an ofstream does not create them and would fail
// silently.
void Touch(const fs::path& p) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << "x";
}

// Holds the language override for one scope; the destructor sets it back to Unknown, also when a
// test leaves early. Declared before the harness, it is destroyed after it, so the override covers
// the harness's whole life.
struct DeviceLanguage {
    explicit DeviceLanguage(engine::SystemLanguage l) { engine::Device::OverrideSystemLanguage(l); }
    ~DeviceLanguage() { engine::Device::OverrideSystemLanguage(engine::SystemLanguage::Unknown); }
};

TEST(StartupFirstRun, WritesExactlyTheDefaultsClearsLooseFilesAndOpensTheMenu) {
    // The home folder is created outside the block because two harnesses use it in turn. The first
    // is destroyed at the end of the block, and the second then finds the files and preferences it
    // left behind.
    std::string home = wmtest::MakeTestHome();
    {
        Harness h(true, home);
        // One file lies directly in the data folder and one a level deeper: the first start
        // deletes loose files but has to leave subfolders alone.
        Touch(fs::path(h.dataDir()) / "stale.bin");
        Touch(fs::path(h.dataDir()) / "Wraithmoor" / "Gamedata.json");
        h.LoadScene("Startup");
        h.RunFor(3.0f);
        ASSERT_EQ(engine::SceneManager::GetActiveScene()->name(), "MainMenu");
        EXPECT_FALSE(fs::exists(fs::path(h.dataDir()) / "stale.bin"));
        EXPECT_TRUE(fs::exists(fs::path(h.dataDir()) / "Wraithmoor" / "Gamedata.json"));
        // The value is a double so that one table can hold both kinds; isFloat decides which kind
        // and which getter the key is checked with.
        struct Want { const char* key; double value; bool isFloat; };
        const Want want[] = {
            {"IDGraphicsQuality", 1, false}, {"DisplayFilmGrain", 1, false}, {"DisplayChromaticAberration", 0, false},
            {"skipIntro", 0, false}, {"GameMode", 1, false}, {"CurrentMusic", 0.6, true}, {"CurrentSound", 0.8, true},
            {"Sensitivity", 1.5, true}, {"JoystickSize", 0.5, true}, {"LifePoint", 1, false}, {"PepperSpray", 1, false},
            {"IsInitForFirstGame", 1, false}, {"SlotInventory", 1, false}, {"IsOpenSlotInventoryAds", 0, false},
            {"IsOpenSlotInventoryBlock", 0, false}, {"HasSpecialGun", 1, false}, {"IsOnPlayWithScore", 1, false}};
        // Comparing the number of keys is what makes the list exact: an additional default would
        // pass the loop below but fails here.
        EXPECT_EQ(PlayerPrefs::Keys().size(), std::size(want));
        for (const auto& w : want) {
            if (w.isFloat) {
                // The kind is checked apart from the value, so Sensitivity has to be stored as a
                // float 1.5 and GameMode as an int 1.
                EXPECT_EQ(PlayerPrefs::GetKind(w.key), PlayerPrefs::Kind::Float) << w.key;
                EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(w.key), static_cast<float>(w.value)) << w.key;
            } else {
                EXPECT_EQ(PlayerPrefs::GetKind(w.key), PlayerPrefs::Kind::Int) << w.key;
                EXPECT_EQ(PlayerPrefs::GetInt(w.key), static_cast<int>(w.value)) << w.key;
            }
        }
        EXPECT_TRUE(h.log().Contains("VersionBundleCode: 27"));
    }
    // Second start: nothing rewritten, nothing deleted.
    Harness h(true, home);
    // Makes the second start work from the preferences in the shared home folder, among them the
    // first-run mark.
    PlayerPrefs::Reload();
    // 5 and 3 differ from the defaults, which are 1 for both keys, so writing the defaults a
    // second time would be noticed.
    PlayerPrefs::SetInt("LifePoint", 5);
    PlayerPrefs::SetInt("GameMode", 3);
    Touch(fs::path(h.dataDir()) / "keep.txt");
    h.LoadScene("Startup");
    h.RunFor(3.0f);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "MainMenu");
    EXPECT_EQ(PlayerPrefs::GetInt("LifePoint"), 5);
    EXPECT_EQ(PlayerPrefs::GetInt("GameMode"), 3);
    EXPECT_TRUE(fs::exists(fs::path(h.dataDir()) / "keep.txt"));
}

TEST(StartupFirstRun, MissingDefaultsAssetWritesAndDeletesNothing) {
    // A content root like ours but without the defaults asset.
    fs::path root = fs::path(wmtest::MakeTestHome("-content"));
    // The whole content is copied and one file removed, so the absent defaults asset is the single
    // difference from a normal start.
    fs::copy(engine::Content::Root(), root, fs::copy_options::recursive);
    fs::remove(root / "config" / "InitDefaultData.json");
    std::string oldRoot = engine::Content::Root();
    engine::Content::SetRoot(root.string());
    // A defaults asset cached by an earlier test would hide that the file is gone. The cache is
    // cleared again at the end, so later tests do not get resources loaded from the copy.
    engine::Resources::ClearCache();
    {
        Harness h;
        Touch(fs::path(h.dataDir()) / "stale.bin");
        h.LoadSceneText("s", R"({"objects": [{"name": "D", "components": [{"type": "DownloadManager"}]}]})");
        h.Step(2);
        // Without the defaults the first-run mark stays unset too, so nothing records the first
        // start as done.
        EXPECT_FALSE(PlayerPrefs::HasKey("IsInitForFirstGame"));
        EXPECT_FALSE(PlayerPrefs::HasKey("GameMode"));
        EXPECT_TRUE(fs::exists(fs::path(h.dataDir()) / "stale.bin"));
    }
    engine::Content::SetRoot(oldRoot);
    engine::Resources::ClearCache();
}

TEST(StartupLanguage, StoredLanguageWinsElseTheDeviceDecides) {
    struct Case { engine::SystemLanguage device; const char* stored; const char* expect; };
    // French falls back to English, as does an unknown device language. In the last row the stored
    // Russian wins over an Italian device.
    const Case cases[] = {
        {engine::SystemLanguage::Italian, nullptr, "Italia"},
        {engine::SystemLanguage::French, nullptr, "English"},
        {engine::SystemLanguage::Vietnamese, nullptr, "Vietnamese"},
        {engine::SystemLanguage::Unknown, nullptr, "English"},
        {engine::SystemLanguage::Italian, "Russian", "Russian"},
    };
    for (const auto& c : cases) {
        DeviceLanguage dl(c.device);
        Harness h;
        if (c.stored) PlayerPrefs::SetString("CurrentLanguage", c.stored);
        h.LoadSceneText("s", R"({"objects": [{"name": "D", "components": [{"type": "DownloadManager"}]}]})");
        h.Step(2);
        EXPECT_EQ(engine::Localization::CurrentLanguage(), c.expect);
        // The device's choice is not stored.
        if (!c.stored) {
            EXPECT_FALSE(PlayerPrefs::HasKey("CurrentLanguage"));
        }
    }
    // Locale names come with an underscore or a hyphen and perhaps an encoding suffix; all of
    // these forms have to be understood. "C" names no language and gives Unknown.
    EXPECT_EQ(engine::Device::LanguageFromLocale("it_IT.UTF-8"), engine::SystemLanguage::Italian);
    EXPECT_EQ(engine::Device::LanguageFromLocale("pt-BR"), engine::SystemLanguage::Portuguese);
    EXPECT_EQ(engine::Device::LanguageFromLocale("C.UTF-8"), engine::SystemLanguage::Unknown);
}

TEST(StartupFiles, OnlyFilesDirectlyInTheFolderAreDeleted) {
    fs::path dir = fs::path(wmtest::MakeTestHome()) / "d";
    Touch(dir / "a.txt");
    Touch(dir / ".hidden");
    Touch(dir / "sub" / "b.txt");
    fs::create_symlink(dir / "sub", dir / "link");
    // The three are a.txt, .hidden and the link. The folder "sub" is not counted, and the link is
    // removed as an entry without being followed, so b.txt behind it survives.
    EXPECT_EQ(Assets::Scripts::DownloadManager::DeleteLooseFiles(dir.string()), 3);
    EXPECT_TRUE(fs::exists(dir / "sub" / "b.txt"));
    // symlink_status looks at the link itself. A plain exists() follows it and would also report
    // false for a link that is still there but has lost its target.
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "link")));
}

TEST(LoadingScreen, PercentNeverReaches100) {
    using Assets::Scripts::LoadScene;
    // The expected texts correspond to the progress divided by 0.9 and capped at 99: 0.3 / 0.9
    // gives 33%, 0.45 / 0.9 gives 50%, and 0.9 / 0.9 would give 100 but shows 99%.
    const std::pair<float, const char*> cases[] = {{0, "0%"}, {0.3f, "33%"}, {0.45f, "50%"}, {0.9f, "99%"}, {0.99f, "99%"}, {1.0f, "99%"}};
    for (auto [v, text] : cases) EXPECT_EQ(LoadScene::PercentText(v), text) << v;
}

TEST(LoadingScreen, MissingPiecesLogAndSwitchDirectly) {
    Harness h;
    // The loader gets no fields, so its loading object, slider and text are all unset. Load has to
    // report that and still change the scene.
    h.LoadSceneText("s", R"({"objects": [{"name": "L", "components": [{"type": "LoadScene"}]}]})");
    h.Step(1);
    Assets::Scripts::LoadScene::Instance()->Load("MainMenu");
    EXPECT_TRUE(h.log().ContainsError(
        "sceneName == false || loadingObject ==  true || loadingSlider == true || loadingTxt == true"));
    // The menu is built in two steps of 256 objects.
    h.Step(4);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "MainMenu");
}

TEST(LoadingScreen, BarAnimatesAndScreenHidesWhenTheSceneIsActive) {
    Harness h;
    h.LoadScene("Startup");
    h.Step(1);
    auto* ls = Assets::Scripts::LoadScene::Instance();
    ASSERT_TRUE(ls);
    ls->Load("MainMenu");
    // The screen is up as soon as Load returns, before a frame has run.
    EXPECT_TRUE(ls->loadingObject->activeSelf());
    h.Step(1);
    float v = ls->loadingSlider->value();
    // One frame is enough to move the bar off zero. The value is not compared exactly, as it
    // depends on how far the load has come.
    EXPECT_GT(v, 0.f);
    h.Step(10);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "MainMenu");
    EXPECT_FALSE(ls->loadingObject->activeSelf());
}

struct SettingsTest : ::testing::Test {
    Harness h;
    void SetUp() override {
        // Stored before the menu loads, so that the volume test can see a stored value applied at
        // the start without the slider being moved.
        PlayerPrefs::SetFloat("CurrentMusic", 0.25f);
        h.LoadScene("MainMenu");
        h.Step(2);
        // The settings are a popup of the menu.
        Harness::Find("MainMenuCanvas/Settings")->SetActive(true);
        h.Step(2);
    }
    engine::Slider* S(const std::string& n) {
        return Harness::Find("MainMenuCanvas/Settings/SafeArea/Panel/" + n)->GetComponent<engine::Slider>();
    }
};

TEST_F(SettingsTest, SensitivityZeroStoresATenth) {
    S("Sensitivity")->SetValue(2);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Sensitivity"), 2.f);
    S("Sensitivity")->SetValue(0);
    // 2 is stored as it is, but 0 is replaced by 0.1 already in the store and not just when it is
    // used.
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Sensitivity"), 0.1f);
}

TEST_F(SettingsTest, VolumeSlidersSetMixerDecibels) {
    // Starts at 1, which is none of the expected levels, so a GetFloat that writes nothing cannot
    // pass by chance.
    float db = 1;
    ASSERT_TRUE(engine::AudioMixer::Main().GetFloat("Music", db));
    EXPECT_NEAR(db, -12.04f, 0.01f);  // the stored 0.25 was applied when the screen started
    S("Music")->SetValue(1);
    engine::AudioMixer::Main().GetFloat("Music", db);
    // The level is 20 * log10(value): 1 gives 0 dB, 0.5 gives about -6.02 dB and 0.25 about -12.04
    // dB.
    EXPECT_NEAR(db, 0.f, 1e-4);
    S("Music")->SetValue(0.5f);
    engine::AudioMixer::Main().GetFloat("Music", db);
    EXPECT_NEAR(db, -6.0206f, 1e-3);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("CurrentMusic"), 0.5f);
    S("Sound")->SetValue(0.5f);
    engine::AudioMixer::Main().GetFloat("Sound", db);
    EXPECT_NEAR(db, -6.0206f, 1e-3);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("CurrentSound"), 0.5f);
}

TEST_F(SettingsTest, QualityAndEffectTogglesStoreAndApply) {
    std::ostringstream out;
    // The toggles are set through the console's "object#Component.field value" form. Writing isOn
    // by name has to run the same handlers as a tap, or nothing would be stored.
    engine::Console con(h.runtime(), out, 0.02f);
    EXPECT_TRUE(con.RunLine("set MainMenuCanvas/Settings/SafeArea/Panel/Quality/High#Toggle.isOn true"));
    EXPECT_EQ(PlayerPrefs::GetInt("IDGraphicsQuality"), 2);
    EXPECT_TRUE(con.RunLine("set MainMenuCanvas/Settings/SafeArea/Panel/FilmGrain#Toggle.isOn true"));
    EXPECT_EQ(PlayerPrefs::GetInt("DisplayFilmGrain"), 1);
    EXPECT_TRUE(con.RunLine("set MainMenuCanvas/Settings/SafeArea/Panel/FilmGrain#Toggle.isOn false"));
    EXPECT_EQ(PlayerPrefs::GetInt("DisplayFilmGrain"), 0);
}

TEST(BloodDisplay, HiddenWhenSwitchedOffOrAlwaysHidden) {
    struct Case { int stored; bool disable; bool visible; };
    // A stored -1 means that the key is not written. The blood is then visible unless
    // isDisableBlood is set; a stored 0 hides it as well.
    const Case cases[] = {{-1, false, true}, {0, false, false}, {1, false, true}, {-1, true, false}};
    for (const auto& c : cases) {
        Harness h;
        if (c.stored >= 0) PlayerPrefs::SetInt("IsOnBloodConfig", c.stored);
        h.LoadSceneText("play", std::string(R"({"objects": [{"name": "Blood", "components": [{"type": "BloodDisplay", "fields": {"isDisableBlood": )") +
                                    (c.disable ? "true" : "false") + "}}]}]}");
        h.Step(2);
        EXPECT_EQ(Harness::Find("Blood")->activeSelf(), c.visible) << c.stored << " " << c.disable;
    }
}

TEST(StartupEndToEnd, GameStartsInTheFirstSceneAndLandsInTheMenu) {
    std::string home = wmtest::MakeTestHome();
    // The script goes to the game through standard input. The doubled backslashes leave \n for the
    // shell's printf, which turns it into line ends. 2>&1 brings error output into the text shown
    // on failure.
    std::string cmd = std::string("printf 'scene active\\nwait 3\\nscene active\\n' | ") + WM_GAME_BINARY +
                      " --headless --home " + home + " --script - 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_TRUE(p);
    std::string out;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    // A pipeline's exit status is that of its last command, so this checks the game and not
    // printf.
    EXPECT_EQ(pclose(p), 0) << out;
    size_t first = out.find(R"("scene": "Startup")");
    size_t menu = out.find(R"("scene": "MainMenu")");
    // Both finds are checked before their order: npos is the largest size_t, so a missing menu
    // line alone would still satisfy the comparison below.
    EXPECT_NE(first, std::string::npos) << out;
    EXPECT_NE(menu, std::string::npos) << out;
    EXPECT_LT(first, menu);
}

}  // namespace
