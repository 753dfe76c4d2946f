// The main menu's screens driven in a headless runtime: the real MainMenu scene, a
// link opener that records instead of starting a browser.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/assets/SceneBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/i18n/Localization.h"
#include "engine/input/Input.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Url.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Console.h"
#include "engine/services/GameServices.h"
#include "engine/services/LocalGameServices.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/KeyShortcut.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UINavigator.h"
#include "game/services/AdsManager.h"
#include "game/services/GameServicesManager.h"
#include "game/ui/ControlBindings.h"
#include "game/ui/GameLinks.h"
#include "game/ui/MainMenuController.h"
#include "game/ui/PopupManager.h"
#include "game/ui/Rating.h"
#include "game/ui/UIGameMode.h"
#include "game/ui/UILoadingsSlider.h"
#include "support/Harness.h"

namespace {

using engine::PlayerPrefs;
using wmtest::Harness;

// Each prefix ends in a slash, so a test appends a widget's name directly: kMenu + "Left/Play" is
// the full path that Harness::Find looks up.
const std::string kMenu = "MainMenuCanvas/Menu/SafeArea/";
const std::string kSettings = "MainMenuCanvas/Settings/SafeArea/Panel/";
const std::string kRating = "MainMenuCanvas/Rating/SafeArea/Panel/";
const std::string kMode = "MainMenuCanvas/GameMode/SafeArea/Panel/";

// SetUp only installs the link recorder; the runtime itself is built by Load, so a test can write
// preferences before the scene wakes. Every test has to call Load before Press, because Press
// steps frames through h. The list opened collects links for the whole test, and a test that
// counts them per pass clears it itself.
struct Menu : ::testing::Test {
    std::unique_ptr<Harness> h;
    std::vector<std::string> opened;

    // The opener captures this fixture and answers true, so the game takes each link as opened and
    // no browser starts.
    void SetUp() override {
        engine::Url::SetOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    // The harness goes first, while the recorder is still installed, so nothing in the scene can
    // reach the default opener as it shuts down. The opener then has to be removed because it
    // points at this fixture. The language is global too, and some tests leave it on German or
    // Chinese.
    void TearDown() override {
        h.reset();
        engine::Url::SetOpener(nullptr);
        engine::Localization::SetCurrentLanguage("English");
    }
    // before: stored settings of the player's home, written before the menu opens.
    void Load(const std::function<void()>& before = {}) {
        // The order matters: the harness exists first, so the callback may use h, and the callback
        // finishes before the scene loads, so components see its values the first time they read
        // them. The two frames afterwards let the menu's objects start.
        h = std::make_unique<Harness>();
        if (before) before();
        h->LoadScene("MainMenu");
        h->Step(2);
    }
    // A player's press: fails on a hidden or greyed-out widget. The frame after lets
    // the screens it opened start.
    bool Press(const std::string& path) {
        engine::GameObject* go = Harness::Find(path);
        if (!go) return false;
        // The widget is looked up as a Selectable and then cast across to IPressable. An object
        // with no Selectable, or with one that can't be pressed, gives null here, and Press
        // returns false instead of crashing. The reason for a refusal lands in why and isn't
        // reported.
        auto* p = dynamic_cast<engine::IPressable*>(go->GetComponent<engine::Selectable>());
        std::string why;
        const bool ok = p && p->Press(why);
        h->Step(1);
        return ok;
    }
    // False means either hidden or not found. A check that something is inactive therefore says
    // most where the same path is also seen active in the test.
    static bool Active(const std::string& path) {
        engine::GameObject* go = Harness::Find(path);
        return go && go->activeInHierarchy();
    }
    // There is no null check, so the path must exist and carry a Text. Hidden objects can be read
    // too, unlike with Press.
    static std::string TextOf(const std::string& path) {
        return Harness::Find(path)->GetComponent<engine::Text>()->text;
    }
    static engine::Toggle* ToggleOf(const std::string& path) {
        return Harness::Find(path)->GetComponent<engine::Toggle>();
    }
};

TEST(Links, OnlyHttpsAndMailtoLinksLeaveTheGame) {
    struct Case {
        const char* url;
        bool allowed;
    };
    const Case cases[] = {{"https://www.example.com/wraithmoor", true},
                          {"HTTPS://www.example.com", true},
                          {"mailto:support@example.com?subject=a%20b", true},
                          {"http://www.example.com", false},
                          {"file:///etc/passwd", false},
                          {"javascript:alert(1)", false},
                          {"https://", false},
                          {"https:///path", false},
                          {"https://exa mple.com", false},
                          {"https://example.com\n--x", false},
                          {"mailto:", false},
                          {"-https://example.com", false},
                          {"", false}};
    for (const Case& c : cases) EXPECT_EQ(engine::Url::IsAllowed(c.url), c.allowed) << c.url;

    std::vector<std::string> opened;
    // This test has no fixture, so it installs its own recorder. The lambda refers to the local
    // list, which is why the opener is removed before the test returns.
    engine::Url::SetOpener([&](const std::string& u) {
        opened.push_back(u);
        return true;
    });
    engine::LogCapture log;
    // Open runs the check before it calls the opener: a refused link returns false, leaves the
    // list empty and logs an error.
    EXPECT_FALSE(engine::Url::Open("file:///etc/passwd"));
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(log.ContainsError("Refused to open a link"));
    EXPECT_TRUE(engine::Url::Open("https://www.example.com"));
    EXPECT_EQ(opened, std::vector<std::string>{"https://www.example.com"});
    engine::Url::SetOpener(nullptr);
}

TEST(Links, TheFeedbackMailEscapesEverySpaceAsPercent20) {
    EXPECT_EQ(Assets::Scripts::GameLinks::FeedbackMailLink("support@example.com", "feedbacks for Wraithmoor"),
              "mailto:support@example.com?subject=feedbacks%20for%20Wraithmoor&body=");
    // Characters that mean something in a link are escaped too; nothing becomes '+'.
    EXPECT_EQ(engine::Url::Escape("a+b & c=d?é"), "a%2Bb%20%26%20c%3Dd%3F%C3%A9");
}

TEST_F(Menu, RatingSendsHappyPlayersToTheStoreAndOthersToTheFeedbackMail) {
    Load();
    const auto links = Assets::Scripts::GameLinks::Load();
    // With an empty store page the comparison in the store branch would prove nothing, so the test
    // stops here.
    ASSERT_FALSE(links.storePage.empty());
    struct Case {
        int stars;
        bool store;
    };
    // All five passes run in the same loaded menu. The pass for 2 stars follows one that left the
    // feedback panel showing, so the check on StarPanel also proves that reopening the screen
    // returns it to the stars.
    for (Case c : {Case{5, true}, Case{4, true}, Case{3, false}, Case{2, false}, Case{1, false}}) {
        opened.clear();
        ASSERT_TRUE(Press(kMenu + "Left/Rate"));
        ASSERT_TRUE(Active(kRating + "StarPanel")) << c.stars;
        EXPECT_FALSE(Active(kRating + "FeedbackPanel"));
        ASSERT_TRUE(Press(kRating + "StarPanel/Star" + std::to_string(c.stars)));
        // Stars up to the choice are lit, the rest dimmed.
        auto* rating = Harness::Find("MainMenuCanvas/Rating")->GetComponent<Assets::Scripts::Rating>();
        // With 3 stars chosen, stars 1 to 3 carry the active colour and 4 and 5 the other. Both
        // colours are read from the component, so recolouring the scene doesn't break the test.
        for (int k = 1; k <= 5; ++k) {
            const engine::Color col = Harness::Find(kRating + "StarPanel/Star" + std::to_string(k))
                                          ->GetComponent<engine::Image>()
                                          ->color;
            EXPECT_EQ(col, k <= c.stars ? rating->active : rating->deactive)
                << c.stars << " stars, star " << k;
        }
        // Picking a star opens nothing; Submit decides. Four or more goes straight to the store,
        // while three or fewer swaps the panels and opens the mail only on Send.
        ASSERT_TRUE(Press(kRating + "StarPanel/Submit"));
        if (c.store) {
            EXPECT_EQ(opened, std::vector<std::string>{links.storePage}) << c.stars;
        } else {
            EXPECT_TRUE(opened.empty()) << c.stars;
            EXPECT_TRUE(Active(kRating + "FeedbackPanel")) << c.stars;
            EXPECT_FALSE(Active(kRating + "StarPanel")) << c.stars;
            ASSERT_TRUE(Press(kRating + "FeedbackPanel/Send"));
            // The list was cleared at the start of the pass, so a size of one means Send opened
            // exactly one link.
            ASSERT_EQ(opened.size(), 1u);
            EXPECT_EQ(opened[0],
                      "mailto:" + links.supportMail + "?subject=feedbacks%20for%20Wraithmoor&body=");
        }
        ASSERT_TRUE(Press(kRating + "Close"));
        EXPECT_TRUE(Active(kMenu + "Left")) << "the menu comes back when the screen closes";
    }
}

TEST_F(Menu, ContinueWorksOnlyWithASaveCheckedOnEnableAndOnFocus) {
    Load();
    EXPECT_FALSE(Press(kMenu + "Left/Continue")) << "no save yet";
    PlayerPrefs::SetInt("HasSaveGame", 1);
    EXPECT_FALSE(Press(kMenu + "Left/Continue")) << "not until the menu looks again";
    // The focus message makes the menu read the key again within the call itself, so the button is
    // checked without stepping a frame.
    h->runtime().world().BroadcastApplicationFocus(true);
    auto* cont = Harness::Find(kMenu + "Left/Continue")->GetComponent<engine::Button>();
    EXPECT_TRUE(cont->interactable);
    PlayerPrefs::SetInt("HasSaveGame", 0);
    // Hiding and showing the menu takes it through its enable path. The stored value was set back
    // to 0 just before, while the button was still enabled, so only a fresh read can turn it off.
    Harness::Find("MainMenuCanvas/Menu")->SetActive(false);
    Harness::Find("MainMenuCanvas/Menu")->SetActive(true);
    EXPECT_FALSE(cont->interactable) << "checked again when the menu is shown";
}

TEST_F(Menu, EachScreenHidesTheMenuAndItsCloseBringsItBack) {
    Load();
    struct Case {
        const char* button;
        const char* screen;
    };
    // Button and screen names differ for some entries, such as Play and GameMode, so both are
    // listed. Each screen needs its close button at SafeArea/Panel/Close.
    for (Case c : {Case{"Play", "GameMode"}, Case{"Settings", "Settings"}, Case{"HighScore", "HighScores"},
                   Case{"Rate", "Rating"}}) {
        ASSERT_TRUE(Press(kMenu + "Left/" + c.button)) << c.button;
        const std::string screen = std::string("MainMenuCanvas/") + c.screen;
        EXPECT_TRUE(Active(screen)) << c.screen;
        // The three groups of the menu hide and return together; one left visible fails the check.
        EXPECT_FALSE(Active(kMenu + "Left") || Active(kMenu + "Right") || Active(kMenu + "Logo")) << c.screen;
        ASSERT_TRUE(Press(screen + "/SafeArea/Panel/Close")) << c.screen;
        EXPECT_FALSE(Active(screen)) << c.screen;
        EXPECT_TRUE(Active(kMenu + "Left") && Active(kMenu + "Right") && Active(kMenu + "Logo")) << c.screen;
    }
    // Language and credits open over the settings and close back to them.
    ASSERT_TRUE(Press(kMenu + "Left/Settings"));
    for (const char* sub : {"Language", "Credits"}) {
        ASSERT_TRUE(Press(kSettings + sub)) << sub;
        EXPECT_TRUE(Active(std::string("MainMenuCanvas/") + sub)) << sub;
        ASSERT_TRUE(Press(std::string("MainMenuCanvas/") + sub + "/SafeArea/Panel/Close")) << sub;
        // Closing a sub-screen goes back one level only: the settings are showing and the menu's
        // groups are still hidden.
        EXPECT_TRUE(Active("MainMenuCanvas/Settings")) << sub;
        EXPECT_FALSE(Active(kMenu + "Left")) << sub;
    }
}

TEST_F(Menu, TheGameModeScreenShowsTheStoredModeAndStoresEachChoiceAlone) {
    // The three values are stored before loading so that the screen has something to show: mode 3
    // is Hard, blood is on and skip intro is off.
    Load([] {
        PlayerPrefs::SetInt("GameMode", 3);
        PlayerPrefs::SetInt("IsOnBloodConfig", 1);
        PlayerPrefs::SetInt("skipIntro", 0);
    });
    ASSERT_TRUE(Press(kMenu + "Left/Play"));
    h->Step(1);
    EXPECT_TRUE(ToggleOf(kMode + "Modes/Hard")->isOn());
    EXPECT_FALSE(ToggleOf(kMode + "Modes/Easy")->isOn());
    EXPECT_EQ(TextOf(kMode + "Rules"), engine::Localization::Translate("HardContent"));
    EXPECT_TRUE(ToggleOf(kMode + "Options/Blood")->isOn());

    // Skip intro changes only its own key.
    ASSERT_TRUE(Press(kMode + "Options/SkipIntro"));
    // The default of -1 can't be confused with a stored 0 or 1, so a missing key fails the check.
    // Skip intro goes from 0 to 1 while blood stays 1 and the mode stays 3.
    EXPECT_EQ(PlayerPrefs::GetInt("skipIntro", -1), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("IsOnBloodConfig", -1), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("GameMode", -1), 3);

    // A mode is stored and described as it is picked.
    ASSERT_TRUE(Press(kMode + "Modes/Extreme"));
    EXPECT_EQ(PlayerPrefs::GetInt("GameMode", -1), 4);
    EXPECT_EQ(TextOf(kMode + "Rules"), engine::Localization::Translate("ExtremeContent"));
    // The modes exclude each other: picking Extreme switches Hard off without a press on it.
    EXPECT_FALSE(ToggleOf(kMode + "Modes/Hard")->isOn());
    // Load stored nothing for this key, and the first press writes 1, so the option starts
    // switched off.
    ASSERT_TRUE(Press(kMode + "Options/PlayWithScore"));
    EXPECT_EQ(PlayerPrefs::GetInt("IsOnPlayWithScore", -1), 1);
}

TEST(GameMode, EventsAndRulesOfEveryModeWithPracticeForAnythingElse) {
    using Assets::Scripts::UIGameMode;
    struct Case {
        int id;
        const char* event;
        const char* rules;
    };
    // Ids 0 to 4 are the real modes. The entries 5 and -1 lie just outside either end and must
    // give the same event and rules as 0.
    for (Case c : {Case{0, "practice_mode", "PracticeContent"}, Case{1, "easy_mode", "EasyContent"},
                   Case{2, "normal_mode", "NormalContent"}, Case{3, "hard_mode", "HardContent"},
                   Case{4, "extreme_mode", "ExtremeContent"}, Case{5, "practice_mode", "PracticeContent"},
                   Case{-1, "practice_mode", "PracticeContent"}}) {
        EXPECT_EQ(UIGameMode::ModeEvent(c.id), c.event) << c.id;
        // RulesTerm is compared with EXPECT_STREQ because EXPECT_EQ on two C strings would compare
        // their addresses, not their characters.
        EXPECT_STREQ(UIGameMode::RulesTerm(c.id), c.rules) << c.id;
    }
}

TEST_F(Menu, TheSettingsGrantALifePointAndOpenThePrivacyPolicy) {
    Load([] { PlayerPrefs::SetInt("LifePoint", 1); });
    ASSERT_TRUE(Press(kMenu + "Left/Settings"));
    EXPECT_EQ(TextOf(kSettings + "LifePoints"), "Life points: 1/3");
    ASSERT_TRUE(Press(kSettings + "GetLifePoint"));
    EXPECT_EQ(PlayerPrefs::GetInt("LifePoint", -1), 2);
    EXPECT_EQ(TextOf(kSettings + "LifePoints"), "Life points: 2/3");
    // A new language re-translates the line.
    auto* de = Harness::Find("MainMenuCanvas/Language/SafeArea/Panel/Options/German");
    ASSERT_TRUE(Press(kSettings + "Language"));
    ASSERT_TRUE(Press(de->Path()));
    // Only the words change with the language; the count of 2 from the press above is kept.
    EXPECT_EQ(TextOf(kSettings + "LifePoints"), "Lebenspunkte: 2/3");

    ASSERT_TRUE(Press(kSettings + "Privacy"));
    // The whole list is compared, so this also shows that none of the earlier presses opened a
    // link.
    EXPECT_EQ(opened, std::vector<std::string>{Assets::Scripts::GameLinks::Load().privacyPolicy});
}

// The dynamic resolution switch: on for a new player, stored when pressed, read back
// after a restart, and what the renderer follows.
TEST_F(Menu, TheDynamicResolutionSwitchIsStoredAndSurvivesARestart) {
    const std::string row = "MainMenuCanvas/MoreSettings/SafeArea/Panel/DynamicRenderScale";
    Load();
    ASSERT_TRUE(Press(kMenu + "Left/Settings"));
    ASSERT_TRUE(Press(kSettings + "MoreSettings"));
    ASSERT_TRUE(Active(row));
    EXPECT_TRUE(ToggleOf(row)->isOn());
    // The switch shows on although nothing is stored: the default is not written just by
    // displaying it. The first press therefore turns it off and stores 0.
    EXPECT_FALSE(PlayerPrefs::HasKey("DynamicRenderScale"));
    ASSERT_TRUE(Press(row));
    EXPECT_EQ(PlayerPrefs::GetInt("DynamicRenderScale", -1), 0);
    // The preferences must reach the file before the harness goes away, or the second one would
    // have nothing to read back.
    ASSERT_TRUE(PlayerPrefs::Save());
    // A restart in the same home: the store is read from the file again.
    const std::string home = h->home();
    // The old runtime is destroyed before the new one is made. Assigning directly would build the
    // second while the first was still alive, since make_unique runs before the old pointer is
    // released.
    h.reset();
    h = std::make_unique<Harness>(true, home);
    h->LoadScene("MainMenu");
    h->Step(2);
    ASSERT_TRUE(Press(kMenu + "Left/Settings"));
    ASSERT_TRUE(Press(kSettings + "MoreSettings"));
    // The 0 written before the restart wins over the default, and the next press turns the switch
    // on again and stores 1.
    EXPECT_FALSE(ToggleOf(row)->isOn());
    ASSERT_TRUE(Press(row));
    EXPECT_EQ(PlayerPrefs::GetInt("DynamicRenderScale", -1), 1);
}

// With no button stored yet (a language taken from the system, an older store), the
// language screen ticks the language in use, not the first button.
TEST_F(Menu, TheLanguageScreenTicksTheLanguageInUse) {
    Load([] {
        PlayerPrefs::DeleteKey("IDLanguage");
        engine::Localization::SetCurrentLanguage("Chinese");
    });
    ASSERT_TRUE(Press(kMenu + "Left/Settings"));
    ASSERT_TRUE(Press(kSettings + "Language"));
    const std::string options = "MainMenuCanvas/Language/SafeArea/Panel/Options/";
    // A missing option or tick reads as not ticked instead of crashing. The positive check on
    // Chinese is what shows that the path is right.
    auto ticked = [&](const char* name) {
        auto* go = Harness::Find(options + name + "/Check");
        auto* t = go ? go->GetComponent<engine::Toggle>() : nullptr;
        return t && t->isOn();
    };
    EXPECT_TRUE(ticked("Chinese"));
    EXPECT_FALSE(ticked("English"));
}

TEST_F(Menu, TheSignInLabelFollowsTheGameServices) {
    // The test's store is in place before the menu first asks for one. Put in afterwards it
    // was a second store opening the file the menu's was still opening, which on a loaded
    // machine found it locked and came up offline (1 in 80 such pairs on this machine).
    Load([this] {
        EXPECT_FALSE(engine::GameServices::HasProvider()) << "no other store on the file yet";
        engine::GameServices::SetProvider(
            std::make_unique<engine::LocalGameServices>(h->dataDir() + "/services/gameservices.db"));
    });
    auto& gs = Assets::Scripts::GameServicesManager::Instance();
    gs.Init();
    // Each flush waits for the store's worker, so the sign-in has landed after the first.
    engine::GameServices::Get().Flush();
    h->Step(1);
    ASSERT_TRUE(gs.IsInitialised()) << "the local profile signs in by itself";
    EXPECT_EQ(h->log().CountErrors(), 0) << "the store opened cleanly";
    h->Step(1);  // the label looks once a frame
    EXPECT_EQ(TextOf(kMenu + "Right/SignIn/Label"), "Sign out");
    EXPECT_FALSE(Active(kMenu + "Right/ConnectHint"));
    EXPECT_FALSE(Active(kMenu + "Right/SaveHint"));
    // The same button signs in and out. Pressed while signed in it signs out, and both hints,
    // hidden until now, appear with the label's change.
    ASSERT_TRUE(Press(kMenu + "Right/SignIn"));
    engine::GameServices::Get().Flush();
    h->Step(2);
    EXPECT_FALSE(gs.IsInitialised());
    EXPECT_EQ(TextOf(kMenu + "Right/SignIn/Label"), "Sign in");
    EXPECT_TRUE(Active(kMenu + "Right/ConnectHint"));
    EXPECT_TRUE(Active(kMenu + "Right/SaveHint"));
    // The provider is global and its file belongs to this harness, so it is dropped while the
    // harness still exists. A provider left behind would also break the check above that none is
    // installed yet.
    engine::GameServices::SetProvider(nullptr);
}

TEST_F(Menu, TheVersionLineIsSpelledAsTheGameWritesIt) {
    Load();
    // The line is matched letter for letter. Only the version number is read at run time; the
    // number in brackets is fixed here and has to change together with the menu's text.
    EXPECT_EQ(TextOf(kMenu + "Right/Version"), "Verion " + engine::Application::version() + "(27)");
}

// Keys and a pad reach the menu: arrows move a highlighted focus past greyed-out
// buttons, Return (pad A) presses, Escape (pad B) closes the screen on top.
TEST_F(Menu, KeyboardAndPadMoveTheFocusPressAndClose) {
    Load();
    // A press takes two frames, one with the key down and one with it up. Without the second, two
    // DownArrow calls in a row would look like one held key.
    auto key = [&](const char* name) {
        engine::Input::SetKey(name, true);
        h->Step(1);
        engine::Input::SetKey(name, false);
        h->Step(1);
    };
    auto focusedName = [] {
        engine::Selectable* f = engine::UINavigator::Focused();
        return f ? f->gameObject()->name : std::string("(none)");
    };
    key("DownArrow");
    EXPECT_EQ(focusedName(), "Play") << "the first press picks the screen's first widget";
    key("DownArrow");
    EXPECT_EQ(focusedName(), "Settings") << "Continue is greyed out without a save";
    key("UpArrow");
    EXPECT_EQ(focusedName(), "Play");
    // Pad and keyboard act on the same focus: the pad moves it from Play to Settings, and Return
    // presses what the pad chose.
    key("GamepadDpadDown");
    key("Return");
    EXPECT_TRUE(Active("MainMenuCanvas/Settings"));
    // The settings screen now takes the keys; the menu's focus waits underneath.
    key("DownArrow");
    ASSERT_NE(engine::UINavigator::Focused(), nullptr);
    // The test asks only that the focus lies somewhere under the settings screen, so reordering
    // that screen's widgets doesn't break it.
    EXPECT_TRUE(engine::UINavigator::Focused()->gameObject()->transform()->IsChildOf(
        Harness::Find("MainMenuCanvas/Settings")->transform()));
    key("Escape");
    EXPECT_FALSE(Active("MainMenuCanvas/Settings"));
    EXPECT_TRUE(Active(kMenu + "Left"));
    EXPECT_EQ(focusedName(), "Settings") << "back where the player left the menu";
    // No arrow is pressed first, so the pad button acts on the focus that was restored when the
    // settings closed.
    key("GamepadA");
    EXPECT_TRUE(Active("MainMenuCanvas/Settings"));
    key("GamepadB");
    EXPECT_FALSE(Active("MainMenuCanvas/Settings"));
}

TEST_F(Menu, ASliderWithTheFocusTakesLeftAndRight) {
    Load();
    ASSERT_TRUE(Press(kMenu + "Left/Settings"));
    auto* nav = Harness::Find("MainMenuCanvas/Settings")->GetComponent<engine::UINavigator>();
    auto* slider = Harness::Find(kSettings + "Music")->GetComponent<engine::Slider>();
    // The slider is focused directly, so the test doesn't depend on how many presses lead to it.
    nav->Focus(slider);
    slider->SetValue(0.5f);
    engine::Input::SetKey("RightArrow", true);
    h->Step(1);
    engine::Input::SetKey("RightArrow", false);
    h->Step(1);
    // One press of the right arrow moves the slider by a tenth, from 0.5 to 0.6. The change is
    // also stored at once, without closing the screen.
    EXPECT_NEAR(slider->value(), 0.6f, 1e-3f);
    EXPECT_NEAR(PlayerPrefs::GetFloat("CurrentMusic", -1), 0.6f, 1e-3f);
}

TEST_F(Menu, ATemplateIsPlacedOnTheCanvasOrTheMissingOneNamed) {
    Load();
    ASSERT_TRUE(Press(kMenu + "Left/Settings"));
    auto* popup = Harness::Find("MainMenuCanvas/Settings")->GetComponent<Assets::Scripts::PopupManager>();
    ASSERT_TRUE(popup->uiCanvas) << "the canvas tagged Canvas is found";
    engine::GameObject* row = popup->LoadInResources("HightScoreItem");
    ASSERT_NE(row, nullptr);
    // The new object hangs under the canvas itself, not under the settings screen whose
    // PopupManager made it, and it sits at the origin with its scale at one.
    EXPECT_EQ(row->parent(), Harness::Find("MainMenuCanvas"));
    EXPECT_EQ(row->transform()->localPosition(), engine::Vector3(0, 0, 0));
    EXPECT_EQ(row->transform()->localScale(), engine::Vector3(1, 1, 1));
    // An unknown name gives null and an error that carries the name, so callers have to check the
    // result.
    EXPECT_EQ(popup->LoadInResources("NoSuchPopup"), nullptr);
    EXPECT_TRUE(h->log().ContainsError("LoadInResources NoSuchPopup"));
}

// Remapping: the next key pressed is bound, one another action has is refused with
// a message naming it, a reset brings the defaults back, and a HUD takes the result.
TEST_F(Menu, ControlsAreRemappedWithoutConflictsAndResetToDefaults) {
    using Assets::Scripts::ControlBindings;
    Load();
    const std::string c = "MainMenuCanvas/Controls/SafeArea/Panel/";
    // The controls screen is switched on directly instead of being reached through the settings,
    // and one frame lets it start.
    Harness::Find("MainMenuCanvas/Controls")->SetActive(true);
    h->Step(1);
    auto key = [&](const char* name) {
        engine::Input::SetKey(name, true);
        h->Step(1);
        engine::Input::SetKey(name, false);
        h->Step(1);
    };
    auto caption = [&](const std::string& b) { return TextOf(c + b + "/Label"); };
    EXPECT_EQ(caption("Use/Key"), "E");
    EXPECT_EQ(caption("Crouch/Pad"), "GamepadB");

    // Pressing the slot only makes it wait; the key sent next is what gets bound, and it is stored
    // under "Key_" followed by the action's name.
    ASSERT_TRUE(Press(c + "Use/Key"));
    key("F");
    EXPECT_EQ(caption("Use/Key"), "F");
    EXPECT_EQ(PlayerPrefs::GetString("Key_Use", ""), "F");

    ASSERT_TRUE(Press(c + "Crouch/Key"));
    key("F");
    EXPECT_EQ(caption("Crouch/Key"), "C") << "refused: Use has F";
    EXPECT_EQ(TextOf(c + "Message"), "F is already used for Use.");
    // A refusal changes neither the caption nor the binding: Crouch still has C.
    EXPECT_EQ(ControlBindings::Key("Crouch"), "C");

    // A pad slot ignores keyboard keys and takes the next pad button.
    ASSERT_TRUE(Press(c + "Drop/Pad"));
    // K is ignored without ending the wait, so the pad button sent next still lands in the slot.
    // The keyboard binding of Drop stays on G.
    key("K");
    key("GamepadLeftShoulder");
    EXPECT_EQ(caption("Drop/Pad"), "GamepadLeftShoulder");
    EXPECT_EQ(ControlBindings::Key("Drop"), "G");

    // The HUD of a play scene takes the stored bindings.
    engine::GameObject* hud = engine::Instantiate("HUD");
    ASSERT_NE(hud, nullptr);
    h->Step(1);
    auto shortcut = [&](const char* path) {
        return hud->transform()->Find(path)->gameObject()->GetComponent<engine::KeyShortcut>();
    };
    // One action can feed several buttons: Use sets the key both on the play controls and on the
    // pepper spray prompt. Stand follows the binding of Crouch, which is still C because F was
    // refused.
    EXPECT_EQ(shortcut("SafeArea/GamePlayUI/Use")->key, "F");
    EXPECT_EQ(shortcut("GuestUsePepperSpray/SafeArea/Use")->key, "F");
    EXPECT_EQ(shortcut("SafeArea/GamePlayUI/Drop")->gamepadButton, "GamepadLeftShoulder");
    EXPECT_EQ(shortcut("SafeArea/GamePlayUI/Stand")->key, "C");

    ASSERT_TRUE(Press(c + "Reset"));
    EXPECT_EQ(caption("Use/Key"), "E");
    EXPECT_EQ(caption("Drop/Pad"), "GamepadX");
    EXPECT_EQ(ControlBindings::Key("Use"), "E");
    // An action name that isn't known is refused with false.
    EXPECT_FALSE(ControlBindings::Set("NoSuchAction", false, "J"));
}

TEST(LoadingBar, ShowsItsShareOfNinetyNineRoundedHalfToEven) {
    using Assets::Scripts::UILoadingsSlider;
    struct Case {
        float value;
        const char* text;
    };
    // The cases fit a bar that is full at 0.9: 0.3 is a third of that, and a third of 99 is 33;
    // 0.5 gives 55. Values beyond either end are clamped, so 0.99 stays at 99% and -1 shows 0%.
    for (Case c : {Case{0, "0%"}, Case{0.3f, "33%"}, Case{0.5f, "55%"}, Case{0.9f, "99%"}, Case{0.99f, "99%"},
                   Case{-1, "0%"}})
        EXPECT_EQ(UILoadingsSlider::PercentText(c.value), c.text) << c.value;
}

}  // namespace
