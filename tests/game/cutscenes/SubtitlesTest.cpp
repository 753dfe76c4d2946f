// Subtitle tracks: timing against the clock, skipping, translation, the intro's ending.
#include <gtest/gtest.h>

#include "engine/ui/Image.h"

#include "engine/platform/PlayerPrefs.h"

#include <cmath>
#include <filesystem>

#include "engine/anim/Timeline.h"
#include "engine/assets/Content.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Time.h"
#include "engine/i18n/Localization.h"
#include "engine/ui/Text.h"
#include "game/cutscenes/SubTextControl.h"
#include "game/cutscenes/SubTextControlForIntro.h"
#include "support/Harness.h"

namespace {

using namespace Assets::Scripts;
using wmtest::Harness;

// Stands in for the intro's black-screen stage: counts its skips.
struct FakeStage : engine::Component {
    // Counts for one scene only: Make loads a new Stage, which is why the intro test reads 0 again
    // after an earlier 1.
    int skips = 0;
    void Describe(engine::Fields& f) override {
        f.Operation("SkipCutScene", [this] { ++skips; });
    }
};
WM_REGISTER_COMPONENT(FakeStage, "SubtitlesTestStage");

// Seconds from the track's start. Serves both as expectation and as recording, where to stays -1
// for a line that is still up when the recording ends.
struct Line {
    std::string key;
    double from, to;
};

// label and box point into the scene of the last Make call and are stale once it is called again.
struct SubtitlesTest : ::testing::Test {
    Harness h;
    engine::Text* label = nullptr;
    engine::GameObject* box = nullptr;

    void SetUp() override {
        ASSERT_TRUE(engine::Localization::LoadTermsFromText(
            "Term,English,German\nL1,The door,Die Tür\nL2,Run,Lauf\nL3,Lily?,Lily?\n"));
        engine::Localization::SetCurrentLanguage("English");
    }
    // The term table is static and would otherwise carry over into the next test.
    void TearDown() override { engine::Localization::Reset(); }

    // A cutscene object with a SubTextControl (or the intro's) over the given lines.
    SubTextControl* Make(const std::string& type, const std::string& subsJson, bool inactive = false) {
        // subsJson is pasted in as it stands, so it must be a complete JSON array. The box starts
        // visible and the label filled, so a test sees the control itself hide and clear them. The
        // alpha of 0.6 is the backing expected when no setting is stored.
        h.LoadSceneText("Subs", R"({"objects": [
          {"name": "Stage", "components": [{"type": "SubtitlesTestStage"}]},
          {"name": "Cut", "active": )" +
                                    std::string(inactive ? "false" : "true") + R"(, "components": [
            {"type": ")" + type + R"(", "fields": {"mySub": {"subs": )" +
                                    subsJson + R"(},
              "textSub": "Cut/Box/Label", "background": "Cut/Box")" +
                                    (type == "SubTextControlForIntro"
                                         ? R"(, "BlackScreenCutScene": "Stage#SubtitlesTestStage")"
                                         : "") +
                                    R"(}}],
            "children": [{"name": "Box", "components": [{"type": "Image", "fields": {"color": [0, 0, 0, 0.6]}}],
              "children": [{"name": "Label", "components": [{"type": "Text", "fields": {"text": "placeholder"}}]}]}]}]})");
        auto* go = Harness::Find("Cut");
        label = Harness::Find("Cut/Box/Label")->GetComponent<engine::Text>();
        box = Harness::Find("Cut/Box");
        // Looked up by the base type, which also finds the intro's control; BeginTrack is then
        // called through this pointer.
        return go->GetComponent<SubTextControl>();
    }
    FakeStage* stage() { return Harness::Find("Stage")->GetComponent<FakeStage>(); }

    // Steps at dt for seconds and records each key's first and last frame shown, relative to t0.
    std::vector<Line> Record(SubTextControl* c, double seconds, float dt, double t0) {
        std::vector<Line> seen;
        std::string last;
        while (engine::Time::timeAsDouble - t0 < seconds) {
            h.Step(1, dt);
            const std::string cur = c->currentTerm();
            double t = engine::Time::timeAsDouble - t0;
            // Only a change of key is noticed, so two touching lines with the same key would be
            // recorded as one. When L2 follows L1 without a gap, the same t closes L1 and opens
            // L2.
            if (cur != last) {
                if (!last.empty()) seen.back().to = t;
                if (!cur.empty()) seen.push_back({cur, t, -1});
                last = cur;
            }
        }
        return seen;
    }
};

TEST_F(SubtitlesTest, LinesShowAtTheirTimesWithinAFrame) {
    // Each delay counts from the end of the line before: with delays 1, 0, 2 and durations 3, 2,
    // 1, L1 runs 1 to 4, L2 4 to 6, and L3 waits until 8 and ends at 9. In the second track a line
    // takes 0.55 s with its delay, so the sixth starts at 0.25 + 5 * 0.55 = 3.0.
    struct Case {
        const char* what;
        float dt;
        std::string subs;
        std::vector<Line> want;
    } cases[] = {
        {"delays 1, 0, 2 and durations 3, 2, 1",
         0.02f,
         R"([{"textSub": "L1", "startAfterTime": 1, "duration": 3}, {"textSub": "L2", "startAfterTime": 0, "duration": 2},
             {"textSub": "L3", "startAfterTime": 2, "duration": 1}])",
         {{"L1", 1, 4}, {"L2", 4, 6}, {"L3", 8, 9}}},
        // Frames that do not divide the times: late frames must not add up line after line.
        {"uneven frames",
         0.033f,
         R"([{"textSub": "L1", "startAfterTime": 0.25, "duration": 0.3}, {"textSub": "L2", "startAfterTime": 0.25, "duration": 0.3},
             {"textSub": "L3", "startAfterTime": 0.25, "duration": 0.3}, {"textSub": "L1", "startAfterTime": 0.25, "duration": 0.3},
             {"textSub": "L2", "startAfterTime": 0.25, "duration": 0.3}, {"textSub": "L3", "startAfterTime": 0.25, "duration": 0.3}])",
         {{"L1", 0.25, 0.55},
          {"L2", 0.8, 1.1},
          {"L3", 1.35, 1.65},
          {"L1", 1.9, 2.2},
          {"L2", 2.45, 2.75},
          {"L3", 3.0, 3.3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SubTextControl* sub = Make("SubTextControl", c.subs);
        ASSERT_NE(sub, nullptr);
        EXPECT_EQ(label->text, "") << "the label is cleared when the control is created";
        h.Step(1, c.dt);  // Start begins the track
        const double t0 = engine::Time::timeAsDouble;
        // Runs a second past the last end, so that the last line's to is filled in.
        auto seen = Record(sub, c.want.back().to + 1, c.dt, t0);
        ASSERT_EQ(seen.size(), c.want.size());
        for (size_t i = 0; i < seen.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(seen[i].key, c.want[i].key);
            // Shown on the first frame at or after its time, gone on the first frame at or after its end.
            EXPECT_GE(seen[i].from, c.want[i].from - c.dt - 1e-4);
            // One frame of slack holds for the sixth line as for the first. A control that
            // restarted its clock on each late frame would drift further with every line and fall
            // outside it.
            EXPECT_LE(seen[i].from, c.want[i].from + c.dt + 1e-4);
            EXPECT_GE(seen[i].to, c.want[i].to - c.dt - 1e-4);
            EXPECT_LE(seen[i].to, c.want[i].to + c.dt + 1e-4);
        }
        EXPECT_EQ(label->text, "");
        EXPECT_FALSE(box->activeSelf()) << "the box goes with the last line";
    }
}

TEST_F(SubtitlesTest, LineIsTranslatedBoxedAndFollowsALanguageChange) {
    Make("SubTextControl", R"([{"textSub": "L1", "startAfterTime": 0, "duration": 5}])");
    EXPECT_FALSE(box->activeSelf());
    h.Step(2);
    EXPECT_EQ(label->text, "The door");
    EXPECT_TRUE(box->activeSelf());
    engine::Localization::SetCurrentLanguage("German");
    // Checked without a frame in between: the label has to change within SetCurrentLanguage
    // itself.
    EXPECT_EQ(label->text, "Die Tür");
}

// The settings screen's subtitle size and backing reach the label and its box;
// edited values outside the sliders' ranges are held to them.
TEST_F(SubtitlesTest, StoredSizeAndBackingAreApplied) {
    // The sizes scale a font of 32: 1.5 gives 48 and 0.75 gives 24. A stored 9 also ends at 48 and
    // 0.1 at 24, so the scale is held to 0.75 to 1.5, and the backing to 0 to 1.
    struct Case {
        float size, backing;  // < 0: not stored
        int wantFontSize;
        float wantAlpha;
    } cases[] = {{-1, -1, 32, 0.6f}, {1.5f, 0.2f, 48, 0.2f}, {0.75f, 0, 24, 0}, {9, 3, 48, 1}, {0.1f, -2, 24, 0}};
    for (const Case& c : cases) {
        engine::PlayerPrefs::DeleteAll();
        if (c.size >= 0) engine::PlayerPrefs::SetFloat("SubtitleSize", c.size);
        // Compared with -1 and not with 0, so that the -2 of the last case is stored and the lower
        // limit gets tested.
        if (c.backing != -1) engine::PlayerPrefs::SetFloat("SubtitleBackground", c.backing);
        // The settings have to be stored first: the checks follow without a frame, so the control
        // applies them while the scene loads.
        Make("SubTextControl", R"([{"textSub": "L1", "startAfterTime": 0, "duration": 5}])");
        EXPECT_EQ(label->fontSize, c.wantFontSize) << c.size;
        EXPECT_FLOAT_EQ(box->GetComponent<engine::Image>()->color.a, c.wantAlpha) << c.backing;
    }
    engine::PlayerPrefs::DeleteAll();
}

TEST_F(SubtitlesTest, SkipClearsAtOnceAndNoLaterLineShows) {
    SubTextControl* sub = Make("SubTextControl", R"([{"textSub": "L1", "startAfterTime": 0.1, "duration": 1},
        {"textSub": "L2", "startAfterTime": 0, "duration": 1}])");
    h.RunFor(0.5f);
    ASSERT_EQ(sub->currentTerm(), "L1");
    sub->SkipCutscene();
    EXPECT_EQ(label->text, "");
    EXPECT_FALSE(box->activeSelf());
    // L2 would have run from 1.1 to 2.1, well inside these 3 s.
    h.RunFor(3);
    EXPECT_EQ(label->text, "");
    EXPECT_EQ(sub->currentTerm(), "");
}

TEST_F(SubtitlesTest, MissingTermShowsItsKeyAndIsLoggedOnce) {
    SubTextControl* sub =
        Make("SubTextControl", R"([{"textSub": "NoSuchLine_Sub", "startAfterTime": 0, "duration": 0.2},
        {"textSub": "NoSuchLine_Sub", "startAfterTime": 0.1, "duration": 0.2}])");
    h.Step(2);
    EXPECT_EQ(label->text, "NoSuchLine_Sub");
    // Both lines, 0 to 0.2 and 0.3 to 0.5, are over by now, so the second showing had its chance
    // to log again.
    h.RunFor(1);
    int logged = 0;
    for (const auto& l : h.log().Lines()) logged += l.text.find("NoSuchLine_Sub") != std::string::npos;
    EXPECT_EQ(logged, 1);
    (void)sub;
}

TEST_F(SubtitlesTest, IntroTrackEndsTheIntroAfterItsLastLineOnly) {
    SubTextControl* sub =
        Make("SubTextControlForIntro", R"([{"textSub": "L1", "startAfterTime": 0, "duration": 0.5},
        {"textSub": "L2", "startAfterTime": 0.2, "duration": 0.5}])");
    h.RunFor(1);
    EXPECT_EQ(sub->currentTerm(), "") << "the intro's track waits for its stage";
    EXPECT_EQ(stage()->skips, 0);
    sub->BeginTrack();
    // L1 runs 0 to 0.5 and L2 0.7 to 1.2. At 1.1 the gap has passed and L2 is still up, so neither
    // may have skipped the stage; at 1.3 the track is over.
    h.RunFor(1.1f);
    EXPECT_EQ(stage()->skips, 0);
    h.RunFor(0.2f);
    EXPECT_EQ(stage()->skips, 1);
    EXPECT_EQ(label->text, "");

    // An empty track shows nothing and never ends the intro.
    SubTextControl* empty = Make("SubTextControlForIntro", "[]");
    empty->BeginTrack();
    h.RunFor(1);
    EXPECT_EQ(stage()->skips, 0);
    EXPECT_EQ(label->text, "");
}

TEST_F(SubtitlesTest, SwitchingTheCutsceneOffTakesItsLineDown) {
    SubTextControl* sub =
        Make("SubTextControl", R"([{"textSub": "L1", "startAfterTime": 0, "duration": 5}])");
    h.Step(2);
    ASSERT_EQ(label->text, "The door");
    sub->gameObject()->SetActive(false);
    // The text has to go during SetActive; no frame runs before this check.
    EXPECT_EQ(label->text, "");
}

}  // namespace

namespace {

// Every line a shipped track or timeline shows is a term of the table.
TEST(ShippedSubtitles, EveryLineIsATerm) {
    Harness h;
    engine::Localization::Reset();
    ASSERT_TRUE(engine::Localization::LoadTerms());
    int lines = 0;
    for (const auto& e : std::filesystem::directory_iterator(engine::Content::Path("timelines"))) {
        if (e.path().extension() != ".json") continue;
        auto tl = engine::TimelineAssets::Get(e.path().stem().string());
        ASSERT_TRUE(tl) << e.path();
        for (const auto& t : tl->tracks)
            for (const auto& s : t.subtitles) {
                ++lines;
                EXPECT_TRUE(engine::Localization::TermExists(s.term)) << e.path().filename() << ": " << s.term;
            }
    }
    auto intro = Assets::Scripts::SubData::Load("sub_intro");
    ASSERT_TRUE(intro);
    for (const auto& s : intro->subs) {
        ++lines;
        EXPECT_TRUE(engine::Localization::TermExists(s.textSub)) << "sub_intro: " << s.textSub;
    }
    // With an empty folder or tracks without subtitles the loops would pass having checked
    // nothing; the floor on the count rules that out.
    EXPECT_GT(lines, 30);
}

}  // namespace
