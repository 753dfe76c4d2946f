/*
 * Checks the script the automatic player follows: that the shipped one parses and forms a round
 * trip, that malformed ones are refused with a usable message, and that mode names turn into
 * numbers and back. Load reads the shipped script, while Parse takes text directly, so the broken
 * cases need no file on disk.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/devtools/AutoPlayer.h"
#include "game/devtools/Walkthrough.h"

namespace {

using Assets::Scripts::DevTools::AutoPlayer;
using Assets::Scripts::DevTools::Walkthrough;

// The shipped walkthrough is what the bot plays: a new game from the menu back to the menu.
TEST(Walkthrough, TheShippedOneRunsFromTheMenuToTheCreditsAndBack) {
    Walkthrough w;
    std::string why;
    ASSERT_TRUE(w.Load(&why)) << why;
    const auto& s = w.steps();
    ASSERT_GT(s.size(), 100u);
    EXPECT_EQ(s.front().scene, "MainMenu");
    EXPECT_EQ(s.front().action, "changeScene");
    EXPECT_EQ(s.back().to, "MainMenu");
    EXPECT_EQ(s.back().scene, "CREDITscene");
    for (size_t i = 0; i < s.size(); ++i) {
        // Steps are numbered from 1, so s[0] is step 1, matching the numbers in the refusal
        // messages.
        EXPECT_EQ(s[i].number, static_cast<int>(i) + 1);
        // Every code the bot dials is digits, one wheel each.
        for (char c : s[i].code) EXPECT_TRUE(c >= '0' && c <= '9') << s[i].number;
    }
    EXPECT_EQ(w.CutsceneComponent("cs_intro"), "IntroCutScene");
    EXPECT_EQ(w.CutsceneComponent("cs_none"), "");
}

TEST(Walkthrough, ABrokenFileIsRefusedWithTheReason) {
    struct Case {
        const char* text;
        const char* reason;
    };
    const Case cases[] = {
        {"not json", "walkthrough: "},
        {R"({"title": "no steps"})", "no \"steps\" list"},
        {R"({"steps": []})", "no steps"},
        {R"({"steps": [{"scene": "OUTDOOR", "action": "use"}]})", "step 1 lacks its scene, action or object"},
        {R"({"steps": [{"scene": "A", "action": "goto", "object": "x"}, {"scene": "A", "action": "changeScene", "object": "d"}]})",
         "step 2 changes scene to nowhere"},
    };
    for (const Case& c : cases) {
        Walkthrough w;
        std::string why;
        EXPECT_FALSE(w.Parse(c.text, &why)) << c.text;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.text << " -> " << why;
        // The last case has a valid first step, and even that must not be kept.
        EXPECT_TRUE(w.steps().empty());
    }
}

TEST(Walkthrough, ModesAreNamedAsTheMenuNamesThem) {
    EXPECT_EQ(AutoPlayer::ParseMode("Practice"), 0);
    // Capitals are optional, a number is taken as it is, and an unknown name gives -1.
    EXPECT_EQ(AutoPlayer::ParseMode("normal"), 2);
    EXPECT_EQ(AutoPlayer::ParseMode("4"), 4);
    EXPECT_EQ(AutoPlayer::ParseMode("Nightmare"), -1);
    EXPECT_STREQ(AutoPlayer::ModeName(3), "Hard");
}

}  // namespace
