/*
 * Checks that translated text is filled with parameters, bound to labels and switched when the
 * language changes. Most tests share a small scene with two terms in English and German, whose
 * terms are loaded before its objects. Applying a language updates the engine's current language,
 * the stored preferences and an event, and the tests read all three. The last test takes the
 * MainMenu scene instead and presses buttons by their scene paths, as far as the text of a screen
 * lying underneath.
 */
#include <gtest/gtest.h>

#include "engine/i18n/Localization.h"
#include "engine/i18n/LocalizedText.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/runtime/Console.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include <sstream>
#include "game/i18n/I18nExtension.h"
#include "game/i18n/I18nText.h"
#include "game/i18n/LanguageManager.h"
#include "game/i18n/SetLanguage.h"
#include "support/Harness.h"

namespace {

using namespace Assets::Scripts;
using wmtest::Harness;

// The terms come first because the Fixed label has its text filled in while the scene starts, with
// no call from a test. The scene holds a plain label, that preset label and two language buttons,
// one of them naming a language the terms do not have.
struct I18nTest : ::testing::Test {
    Harness h;
    engine::Text* label = nullptr;
    void SetUp() override {
        // The header names the languages and each row after it starts with the term's key.
        // {[time]} marks the place of the parameter called time.
        ASSERT_TRUE(engine::Localization::LoadTermsFromText(
            "Term,English,German\nWake,Wakes in {[time]} s,Wacht in {[time]} s auf\nHi,Hi,Hallo\n"));
        h.LoadSceneText("s", R"({"objects": [{"name": "M", "components": [{"type": "I18nManager"}]},
          {"name": "L", "components": [{"type": "Text", "fields": {"text": "old"}}]},
          {"name": "Fixed", "components": [{"type": "Text"}, {"type": "I18nText", "fields": {"key": "Wake",
             "i18n_params": [{"key": "time", "value": "1"}, {"key": "time", "value": "3"}]}}]},
          {"name": "De", "components": [{"type": "SetLanguage", "fields": {"_Language": "German"}}]},
          {"name": "Xx", "components": [{"type": "SetLanguage", "fields": {"_Language": "Klingon"}}]}]})");
        h.Step(1);
        label = Harness::Find("L")->GetComponent<engine::Text>();
    }
};

// A placeholder with no matching parameter stays in the text as written. An unknown term comes
// back as its own key from GetTextI18n, but as an empty string from GetResourceByKey, so callers
// of the two must test for a miss differently.
TEST_F(I18nTest, TextWithParameters) {
    EXPECT_EQ(I18nExtension::GetTextI18n("Wake", {{"time", "5"}}), "Wakes in 5 s");
    EXPECT_EQ(I18nExtension::GetTextI18n("Wake", {{"other", "5"}}), "Wakes in {[time]} s");
    EXPECT_EQ(I18nExtension::GetTextI18n("Unknown", {{"time", "5"}}), "Unknown");
    EXPECT_EQ(LanguageManager::Instance().GetResourceByKey("Unknown"), "");
}

// Binding keeps the term and its parameters with the label, so a language change rewrites the text
// at once, still with the 2 in it. An unknown term shows its key, logs an error and removes the
// LocalizedText, which leaves nothing to overwrite the key at the next language change.
TEST_F(I18nTest, LabelBindingAndItsFailures) {
    I18nExtension::SetTextI18n(label, "Wake", {{"time", "2"}});
    EXPECT_EQ(label->text, "Wakes in 2 s");
    engine::Localization::SetCurrentLanguage("German");
    EXPECT_EQ(label->text, "Wacht in 2 s auf");
    I18nExtension::SetTextI18n(label, "Nope");
    EXPECT_TRUE(h.log().ContainsError("Term not Existed : Nope"));
    EXPECT_EQ(label->text, "Nope");
    EXPECT_EQ(label->GetComponent<engine::LocalizedText>(), nullptr);
    // The unknown term above has logged an error, which would otherwise be counted against the
    // empty key below. An empty key is a valid way to blank a label and must log nothing.
    h.log().Clear();
    I18nExtension::SetTextI18n(label, "");
    EXPECT_EQ(label->text, "");
    EXPECT_EQ(h.log().CountErrors(), 0);
}

// The scene gives time twice, first 1 and then 3, and the later value wins.
TEST_F(I18nTest, FixedLabelUsesTheLastParameterOfAName) {
    EXPECT_EQ(Harness::Find("Fixed")->GetComponent<engine::Text>()->text, "Wakes in 3 s");
}

// Applying the same language twice raises the event twice, so listeners must cope with a repeat
// that changes nothing. After the unknown language the two preferences disagree: the index is 4
// while the name is still German.
TEST_F(I18nTest, LanguageButtonsSwitchStoreAndAnnounce) {
    int raised = 0;
    auto sub = SetLanguage::OnSetCurrentLanguage().Subscribe([&](SetLanguage*) { ++raised; });
    auto* de = Harness::Find("De")->GetComponent<SetLanguage>();
    de->ApplyLanguage(1);
    de->ApplyLanguage(1);
    EXPECT_EQ(raised, 2);
    EXPECT_EQ(engine::Localization::CurrentLanguage(), "German");
    EXPECT_EQ(engine::PlayerPrefs::GetString("CurrentLanguage"), "German");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("IDLanguage"), 1);
    // An unknown language only stores the index.
    Harness::Find("Xx")->GetComponent<SetLanguage>()->ApplyLanguage(4);
    EXPECT_EQ(raised, 2);
    EXPECT_EQ(engine::PlayerPrefs::GetString("CurrentLanguage"), "German");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("IDLanguage"), 4);
}

// The index is stored before the scene loads, so German is already ticked when the screen first
// opens. The press on Russian then has to move the tick as well as set its own.
TEST(LanguageScreen, PressingALanguageButtonSwitchesAndTicksIt) {
    Harness h;
    engine::PlayerPrefs::SetInt("IDLanguage", 2);
    h.LoadScene("MainMenu");
    h.Step(2);
    std::ostringstream out;
    engine::Console con(h.runtime(), out, 0.02f);
    // Menu -> settings -> language, as a player gets there.
    ASSERT_TRUE(con.RunLine("press MainMenuCanvas/Menu/SafeArea/Left/Settings"));
    h.Step(1);
    ASSERT_TRUE(con.RunLine("press MainMenuCanvas/Settings/SafeArea/Panel/Language"));
    h.Step(2);
    const std::string opts = "MainMenuCanvas/Language/SafeArea/Panel/Options/";
    auto toggle = [&](const char* n) { return Harness::Find(opts + n + "/Check")->GetComponent<engine::Toggle>(); };
    EXPECT_TRUE(toggle("German")->isOn());
    EXPECT_TRUE(con.RunLine("press " + opts + "Russian"));
    EXPECT_EQ(engine::Localization::CurrentLanguage(), "Russian");
    EXPECT_TRUE(toggle("Russian")->isOn());
    EXPECT_FALSE(toggle("German")->isOn());
    // This header belongs to the settings screen under the language screen, so the switch reaches
    // text outside the screen that was pressed.
    EXPECT_EQ(Harness::Find("MainMenuCanvas/Settings/SafeArea/Panel/Header")->GetComponent<engine::Text>()->text,
              "Настройки");
    // Closing the language screen goes back to the settings, still open under it.
    EXPECT_TRUE(con.RunLine("press MainMenuCanvas/Language/SafeArea/Panel/Close"));
    EXPECT_FALSE(Harness::Find("MainMenuCanvas/Language")->activeSelf());
    EXPECT_TRUE(Harness::Find("MainMenuCanvas/Settings")->activeSelf());
}

}  // namespace
