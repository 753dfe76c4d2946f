/*
 * Exercises the translation tables from the raw CSV text to labels on screen. The fixture loads a
 * small table before each test, and the tests then go through the static Localization calls, which
 * share one set of terms and one current language. Changing that language or a parameter must
 * update the bound labels. The last test loads the real terms instead and checks that they are
 * complete.
 */
#include <gtest/gtest.h>

#include "engine/i18n/Localization.h"
#include "engine/i18n/LocalizedText.h"
#include "engine/ui/Text.h"
#include "support/Harness.h"

namespace {

using engine::Localization;

// Covers the hard parts of the format in one table: both line endings, a comma, doubled quotes and
// a line break inside quoted cells, a blank line and empty cells. The "#" before a language marks
// it as disabled.
const char* kTable =
    "Term,English,Italia,English (Canada),#Klingon\r\n"
    "Hello,Hello,Ciao,Hello eh,nuqneH\r\n"
    "Wait,\"Wait, {[time]} s\",\"Aspetta \"\"{[time]}\"\" s\",,\n"
    "\n"
    "Multi,\"two\nlines\",due righe,,\n";

struct LocalizationTest : ::testing::Test {
    wmtest::Harness h;
    void SetUp() override { ASSERT_TRUE(Localization::LoadTermsFromText(kTable)); }
};

TEST_F(LocalizationTest, CsvQuotingCommasAndLineBreaks) {
    EXPECT_EQ(Localization::Translate("Wait"), "Wait, {[time]} s");
    EXPECT_EQ(Localization::Translate("Multi"), "two\nlines");
    ASSERT_TRUE(Localization::SetCurrentLanguage("Italia"));
    EXPECT_EQ(Localization::Translate("Wait"), "Aspetta \"{[time]}\" s");
    // Terms keep the order of the table, and the blank line yields no entry.
    EXPECT_EQ(Localization::Terms(), (std::vector<std::string>{"Hello", "Wait", "Multi"}));
}

TEST_F(LocalizationTest, MalformedTablesAreRejected) {
    std::string err;
    // The quote is opened and never closed. The next two inputs fail for a repeated term and for
    // having no header at all.
    EXPECT_FALSE(Localization::LoadTermsFromText("Term,English\nA,\"open\n", &err));
    EXPECT_NE(err.find("unterminated"), std::string::npos);
    EXPECT_FALSE(Localization::LoadTermsFromText("Term,English\nA,x\nA,y\n", &err));
    EXPECT_FALSE(Localization::LoadTermsFromText("", &err));
}

TEST_F(LocalizationTest, LanguagesMatchByNameOrRegionAndSkipDisabled) {
    EXPECT_EQ(Localization::Languages(), (std::vector<std::string>{"English", "Italia", "English (Canada)"}));
    EXPECT_EQ(Localization::FindLanguage("English"), "English");
    // There is no exact match, so the region in brackets is dropped and "Italia" is found.
    EXPECT_EQ(Localization::FindLanguage("Italia (Svizzera)"), "Italia");
    EXPECT_FALSE(Localization::HasLanguage("Klingon"));
    // Passing false includes disabled languages, which are skipped by default.
    EXPECT_TRUE(Localization::HasLanguage("Klingon", false));
    EXPECT_FALSE(Localization::SetCurrentLanguage("French"));
    // A failed switch leaves the current language as it was.
    EXPECT_EQ(Localization::CurrentLanguage(), "English");
}

TEST_F(LocalizationTest, UnknownTermTranslatesToEmpty) {
    EXPECT_EQ(Localization::Translate("Nope"), "");
    // Translate gives an empty string for an unknown term, so TermExists is the way to tell that
    // it is missing.
    EXPECT_FALSE(Localization::TermExists("Nope"));
    EXPECT_TRUE(Localization::TermExists("Hello"));
}

TEST_F(LocalizationTest, ParametersReplaceOnlyTheirOwnPlaceholders) {
    EXPECT_EQ(Localization::ApplyParameters("{[a]} and {[a]}, {[b]} {0}", {{"a", "1"}}), "1 and 1, {[b]} {0}");
    // Inserted text isn't searched again; otherwise a value holding its own placeholder would be
    // replaced without end.
    EXPECT_EQ(Localization::ApplyParameters("{[a]}", {{"a", "{[a]}"}}), "{[a]}");
}

TEST_F(LocalizationTest, BoundLabelsFollowTheLanguageIncludingHiddenOnes) {
    h.LoadSceneText("l", R"({"objects": [
      {"name": "A", "components": [{"type": "Text"}, {"type": "LocalizedText", "fields": {"term": "Hello"}}]},
      {"name": "B", "active": false, "components": [{"type": "Text"}, {"type": "LocalizedText", "fields": {"term": "Wait"}},
         {"type": "LocalizationParams", "fields": {"parameters": {"time": "5"}}}]}]})");
    auto* a = wmtest::Harness::Find("A")->GetComponent<engine::Text>();
    auto* b = wmtest::Harness::Find("B")->GetComponent<engine::Text>();
    EXPECT_EQ(a->text, "Hello");
    Localization::SetCurrentLanguage("Italia");
    EXPECT_EQ(a->text, "Ciao");
    // "B" is inactive and must still follow the switch. Its parameter fills the placeholder,
    // giving 5 in the Italian sentence.
    EXPECT_EQ(b->text, "Aspetta \"5\" s");
    wmtest::Harness::Find("B")->GetComponent<engine::LocalizationParams>()->SetParameterValue("time", "9");
    // Setting a parameter refreshes the label at once, without another change of language.
    EXPECT_EQ(b->text, "Aspetta \"9\" s");
}

TEST(LocalizationContent, EveryTermHasAllSevenLanguagesAndRealTranslations) {
    wmtest::Harness h;
    ASSERT_TRUE(Localization::LoadTerms());
    const std::vector<std::string> langs{"English", "Chinese", "German", "Italia", "Portuguese", "Russian", "Vietnamese"};
    EXPECT_EQ(Localization::Languages(), langs);
    for (const char* term : {"Use", "Grab", "LifePoint", "Continue", "HeadPhone", "PracticeContent", "EasyContent",
                             "NormalContent", "HardContent", "ExtremeContent", "TimeToBossWakeUp", "CountTimeToDameBoss"})
        EXPECT_TRUE(Localization::TermExists(term)) << term;
    for (const auto& term : Localization::Terms()) {
        Localization::SetCurrentLanguage("English");
        // The English text is read first, as the baseline for the other languages in the inner
        // loop.
        std::string en = Localization::Translate(term);
        for (const auto& l : langs) {
            Localization::SetCurrentLanguage(l);
            std::string t = Localization::Translate(term);
            EXPECT_FALSE(t.empty()) << term << " / " << l;
            // Russian and Chinese never share the English text; the Latin ones may for a few words.
            if (l == "Chinese" || l == "Russian") {
                EXPECT_NE(t, en) << term << " / " << l;
            }
        }
    }
}

}  // namespace
