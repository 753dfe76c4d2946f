// Every cutscene slot of the lab through the manager: what starting pauses, what the
// end gives back, skipping at the first and the last frame, subtitles from the
// timeline, a damaged timeline.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>

#include "engine/anim/PlayableDirector.h"
#include "engine/anim/Timeline.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Time.h"
#include "engine/i18n/Localization.h"
#include "engine/input/Input.h"
#include "engine/platform/Paths.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/AssignAudio.h"
#include "game/audio/AudioController.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/cutscenes/CutSceneManager.h"
#include "game/cutscenes/CutSceneSlot.h"
#include "game/cutscenes/SubTextControl.h"
#include "support/Harness.h"
#include "support/TempContent.h"
#include "support/VideoClip.h"

namespace {

using namespace Assets::Scripts;
using wmtest::Harness;

// The boss as the game manager and the cutscenes reach it: by its registered name.
struct BossStandIn : engine::Component {
    bool paused = false, disabled = false;
    // Offers the boss's operations by name, which is how callers reach it without knowing the
    // class. Each one just sets a flag, so a test can see which call arrived, while the object
    // itself stays active.
    void Describe(engine::Fields& f) override {
        f.Operation("PauseEnemy", [this] { paused = true; });
        f.Operation("ContinuesEnemy", [this] { paused = false; });
        f.Operation("DisableEnemy", [this] { disabled = true; });
    }
};

// A snapshot of what a cutscene takes from the player and has to give back. It is compared as a
// whole, so a test cannot overlook one of the four.
struct GameState {
    bool pause, bossPaused, playControls, musicPlaying;
    bool operator==(const GameState&) const = default;
};
// Found by the test framework when a comparison fails; it prints the four flags by name instead of
// raw bytes.
std::ostream& operator<<(std::ostream& os, const GameState& s) {
    return os << "{pause " << s.pause << ", boss paused " << s.bossPaused << ", play controls "
              << s.playControls << ", music " << s.musicPlaying << "}";
}

struct Slot {
    const char* play;  // the manager's play operation
    const char* path;  // the cutscene's object
    bool skippable;
};
// The slots whose end gives the game back (the others lead to a screen or a scene).
const Slot kNormalSlots[] = {
    {"PlayCutSceneLostDaughter", "Cutscenes/LostDaughter", false},
    {"PlayCutSceneOuijaTable", "Cutscenes/KeyBlood", true},
    {"PlayCutSceneMeetMom", "Cutscenes/MeetMom", false},
    {"PlayCutSceneMeetTheBoy", "Cutscenes/MeetTheBoy", true},
    {"PlayCutsceneEvilgirl", "Cutscenes/Evilgirl", true},
    {"PlayMiniCutsceneFreshlookDf", "Cutscenes/FreshlookDf", false},
    {"PlayMiniCutsceneLibraryBlood", "Cutscenes/LibraryBlood", false},
    {"PlayMiniCutsceneValakBlood", "Cutscenes/ValakBlood", false},
    {"PlayMiniCutSceneSatanblood", "Cutscenes/Satanblood", false},
    {"PlayMiniCutsceneDungeonBlood", "Cutscenes/DungeonBlood", false},
    {"PlayMiniCutScenePaimonblood", "Cutscenes/Paimonblood", false},
    {"PlayCutSceneUsePepperSpray", "Cutscenes/UsePepperSpray", false},
    {"PlayCutSceneWakeUp", "Cutscenes/WakeUp", false},
};

// Loads the lab for each test and brings it into normal play with the music running. The pointers
// belong to objects of the loaded scene and are not owned here.
struct CutsceneLab : ::testing::Test {
    Harness h;
    CutSceneManager* m = nullptr;
    GameManager* gm = nullptr;
    BossStandIn* boss = nullptr;
    engine::AudioSource* music = nullptr;

    void SetUp() override {
        // Key states are static, so a key left down by an earlier test could skip the first
        // cutscene. TearDown resets them again for the same reason.
        engine::Input::Reset();
        engine::Localization::SetCurrentLanguage("English");
        h.LoadScene("CutsceneLab");
        m = CutSceneManager::Instance();
        gm = GameManager::Instance();
        ASSERT_TRUE(m && gm);
        engine::TypeNameHolder<BossStandIn>::Name() = "EnemyBase";
        boss = engine::GameObject::Create("HouseBoss")->AddComponent<BossStandIn>();
        h.Step(2);
        Harness::Find("Music")->GetComponent<Tallowby::AudioSystem::AssignAudio>()->Play();
        // Lets the music get under way before its source is fetched, as current2DMusic is read
        // right afterwards.
        h.RunFor(1.2f);
        auto* player = Tallowby::AudioSystem::AudioManager::Instance()->current2DMusic.Get();
        ASSERT_TRUE(player);
        music = player->GetAudioSource();
    }
    void TearDown() override { engine::Input::Reset(); }

    // Missing controls or a missing music source count as off, so a broken scene shows up as a
    // wrong state instead of a crash. activeInHierarchy also notices when a parent of the controls
    // is switched off.
    GameState State() const {
        auto* controls = Harness::Find("HUD/SafeArea/GamePlayUI");
        return {gm->IsGamePause(), boss->paused, controls && controls->activeInHierarchy(),
                music && music->isPlaying()};
    }
    // Calls the manager by operation name, which lets the tests run from the slot table instead of
    // from one written-out call per cutscene.
    void Play(const char* op) { engine::CallOperation(*m, op, {}); }
    static CutSceneSlot* SlotAt(const char* path) {
        return Harness::Find(path)->GetComponent<CutSceneSlot>();
    }
    // Frames until the cutscene's object goes off; false after the limit.
    bool RunUntilOff(const char* path, float limit) {
        auto* go = Harness::Find(path);
        // The object is checked before each frame, so one that is already off costs no step. A
        // limit of 10 means about 500 frames of 0.02 seconds.
        for (float t = 0; t < limit && go->activeSelf(); t += 0.02f) h.Step(1, 0.02f);
        return !go->activeSelf();
    }
};

// Runs the 13 slots in three ways each, without reloading the scene. Every run has to end in the
// state the first one began with, so something left over from one cutscene also shows up in the
// next.
TEST_F(CutsceneLab, StartPausesAndEndGivesBackExactlyWhatWasRunning) {
    const GameState playing{false, false, true, true};
    ASSERT_EQ(State(), playing);
    enum How { Full, SkipFirstFrame, SkipLastFrame };
    for (const Slot& s : kNormalSlots)
        for (How how : {Full, SkipFirstFrame, SkipLastFrame}) {
            SCOPED_TRACE(std::string(s.path) + (how == Full             ? " played"
                                                : how == SkipFirstFrame ? " skipped at once"
                                                                        : " skipped at its end"));
            CutSceneSlot* slot = SlotAt(s.path);
            Play(s.play);
            EXPECT_TRUE(Harness::Find(s.path)->activeSelf());
            // No frame has run since Play: pausing the game and the boss, hiding the controls and
            // stopping the music all happen within the call.
            EXPECT_EQ(State(), (GameState{true, true, false, false})) << "cutscene mode";
            const float length = slot->cutSceneTime;
            // The last-frame case needs frames before the end, and a zero length would turn it
            // into the first-frame case.
            ASSERT_GT(length, 1.f);
            if (how == SkipFirstFrame) {
                slot->SkipCutScene();
                h.Step(1, 0.02f);
                EXPECT_FALSE(Harness::Find(s.path)->activeSelf())
                    << "a skip ends the cutscene on the next frame";
            } else if (how == SkipLastFrame) {
                // Up to the frame in which the cutscene would end by itself, then the skip in that frame.
                const double end = engine::Time::timeAsDouble + length;
                while (engine::Time::timeAsDouble + 0.02 < end - 1e-6) h.Step(1, 0.02f);
                // The next step is now the one that reaches the end. With a length of 3 the loop
                // stops after 2.98 seconds, because 2.98 + 0.02 is no longer below 3 - 1e-6; the
                // small margin absorbs rounding in the summed time.
                if (s.skippable) {
                    engine::Input::SetKey("Escape", true);
                    h.Step(1, 0.02f);
                    engine::Input::SetKey("Escape", false);
                } else {
                    // A slot without a skip button ignores the key, so the skip is called on the
                    // slot directly to get the same collision with the natural end.
                    slot->SkipCutScene();
                    h.Step(1, 0.02f);
                }
                // Another frame after the skip and the natural end have met: if the ending ran
                // twice, its effect would have time to appear.
                h.Step(1, 0.02f);
            } else {
                // 0.1 seconds on top of the length leaves about five frames of slack for rounding.
                EXPECT_TRUE(RunUntilOff(s.path, length + 0.1f));
            }
            EXPECT_FALSE(Harness::Find(s.path)->activeSelf());
            EXPECT_EQ(State(), playing);
            EXPECT_FALSE(m->inCutscene());
            EXPECT_FALSE(Harness::Find("CutsceneUI/SafeArea/SkipPanel")->activeSelf());
            EXPECT_FALSE(Harness::Find("CutsceneUI/SafeArea/SubtitleBox")->activeSelf());
            // The game runs on: a few frames later nothing has changed back.
            h.Step(5, 0.02f);
            EXPECT_EQ(State(), playing);
        }
    // Every track found what it is bound to, every sound and term existed.
    for (const auto& l : h.log().Lines()) EXPECT_NE(l.level, engine::LogLevel::Error) << l.text;
}

TEST_F(CutsceneLab, SkipButtonShowsOnlyWhereTheCutsceneAllowsIt) {
    // Alternates the key by position: even slots get Escape, odd ones GamepadB. Of the skippable
    // slots, those at 1 and 3 are tried with the pad and the one at 4 with Escape, so both keys
    // are seen to skip.
    int n = 0;
    for (const Slot& s : kNormalSlots) {
        SCOPED_TRACE(s.path);
        Play(s.play);
        h.Step(1, 0.02f);
        auto* button = Harness::Find("CutsceneUI/SafeArea/SkipPanel/SkipButton");
        EXPECT_EQ(button->activeInHierarchy(), s.skippable);
        // Esc or the pad's B skips where the button shows, and does nothing where it does not.
        const char* key = n++ % 2 ? "GamepadB" : "Escape";
        engine::Input::SetKey(key, true);
        h.Step(1, 0.02f);
        // The key is released and another frame stepped, so that the next cutscene does not start
        // with it still held.
        engine::Input::SetKey(key, false);
        h.Step(1, 0.02f);
        EXPECT_EQ(Harness::Find(s.path)->activeSelf(), !s.skippable);
        // Cutscenes that ignored the key are still running and have to be ended here, as the next
        // slot is played in the same scene.
        if (Harness::Find(s.path)->activeSelf()) SlotAt(s.path)->SkipCutScene();
        h.Step(2, 0.02f);
        ASSERT_FALSE(Harness::Find(s.path)->activeSelf());
    }
}

TEST_F(CutsceneLab, SkipJumpsTheTimelineToItsEndState) {
    // The first look at a seal: the blood is gone only at the end of the shot.
    Play("PlayMiniCutsceneLibraryBlood");
    // Two frames into the shot the blood still has to be visible; otherwise its absence after the
    // skip would prove nothing.
    h.Step(2, 0.02f);
    auto* blood = Harness::Find("Cutscenes/LibraryBlood/Blood");
    EXPECT_TRUE(blood->activeSelf());
    // The skip works in two stages: the timeline's end state is applied within the call, so the
    // blood goes off at once, while the cutscene's own object goes off in the next frame.
    SlotAt("Cutscenes/LibraryBlood")->SkipCutScene();
    EXPECT_FALSE(blood->activeSelf()) << "the end state applies at the skip";
    h.Step(1, 0.02f);
    EXPECT_FALSE(Harness::Find("Cutscenes/LibraryBlood")->activeSelf());
}

TEST_F(CutsceneLab, TheEndingsLeadWhereTheyShould) {
    // The first ending hands over to the wake-up, which gives the game back.
    EXPECT_FALSE(m->IsFinishCutSceneEngdingBeta);
    Play("PlayCutSceneEndingBeta");
    // The boss is disabled when the first ending starts, not when it ends, and the finished mark
    // is set at the same moment.
    EXPECT_TRUE(boss->disabled);
    EXPECT_TRUE(m->IsFinishCutSceneEngdingBeta);
    SlotAt("Cutscenes/EndingBeta")->SkipCutScene();
    h.Step(1, 0.02f);
    EXPECT_FALSE(Harness::Find("Cutscenes/EndingBeta")->activeSelf());
    // The change to the wake-up happens within one frame and the pause holds throughout, so the
    // player never gets control between the two cutscenes.
    EXPECT_TRUE(Harness::Find("Cutscenes/WakeUp")->activeSelf());
    EXPECT_TRUE(gm->IsGamePause()) << "still in cutscene mode";
    SlotAt("Cutscenes/WakeUp")->SkipCutScene();
    h.Step(1, 0.02f);
    EXPECT_FALSE(gm->IsGamePause());

    // The game-over cutscene switches the boss off and ends on the end screen.
    Play("PlayCutSceneGameOver");
    EXPECT_FALSE(boss->gameObject()->activeSelf());
    EXPECT_TRUE(RunUntilOff("Cutscenes/GameOver", 10));
    EXPECT_TRUE(Harness::Find("HUD/EndGameUI")->activeSelf());
    // Unlike the normal slots, this one does not give the game back: the pause stays on behind the
    // end screen.
    EXPECT_TRUE(gm->IsGamePause());
}

TEST_F(CutsceneLab, SkipTakesTheSubtitleDownAtOnce) {
    auto* label = Harness::Find("CutsceneUI/SafeArea/SubtitleBox/Label")->GetComponent<engine::Text>();
    Play("PlayCutSceneMeetTheBoy");
    h.RunFor(1.5f);
    // Makes sure that a subtitle is really up after 1.5 seconds; without one the checks after the
    // skip would pass for nothing.
    ASSERT_FALSE(label->text.empty());
    SlotAt("Cutscenes/MeetTheBoy")->SkipCutScene();
    EXPECT_TRUE(label->text.empty());
    EXPECT_FALSE(Harness::Find("CutsceneUI/SafeArea/SubtitleBox")->activeSelf());
    h.Step(1, 0.02f);
    // Checked again after a frame, because the timeline now stands at its end and must not write
    // the text back.
    EXPECT_TRUE(label->text.empty());
}

TEST_F(CutsceneLab, SubtitlesFollowTheTimelineWithinAFrame) {
    auto* director = Harness::Find("Cutscenes/MeetMom")->GetComponent<engine::PlayableDirector>();
    // The expected terms and times are taken from the timeline asset, so retiming the cutscene
    // does not break the test as long as it keeps three subtitles.
    std::vector<engine::SubtitleEntry> want;
    for (const auto& t : director->asset()->tracks)
        if (t.type == engine::TimelineTrackType::Subtitle) want = t.subtitles;
    ASSERT_EQ(want.size(), 3u);
    auto* label = Harness::Find("CutsceneUI/SafeArea/SubtitleBox/Label")->GetComponent<engine::Text>();
    Play("PlayCutSceneMeetMom");
    // Records each change of the label, not each frame. A subtitle gives two entries, one when it
    // appears and one when it is cleared, so three of them give six.
    std::vector<std::pair<std::string, double>> changes;  // text, timeline time
    std::string last;
    while (Harness::Find("Cutscenes/MeetMom")->activeSelf()) {
        h.Step(1, 0.02f);
        if (label->text != last) {
            changes.emplace_back(label->text, director->time());
            last = label->text;
        }
    }
    ASSERT_GE(changes.size(), 6u);
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(want[i].term);
        // Subtitle i appears in entry 2 * i and is cleared in entry 2 * i + 1. This pairing needs
        // a gap between subtitles: two that followed directly would change the text without an
        // empty entry between them.
        EXPECT_EQ(changes[2 * i].first, engine::Localization::Translate(want[i].term));
        // A change is noticed at the end of the frame in which it happens, so it can be up to one
        // 0.02 frame late; the remaining 0.001 is for rounding.
        EXPECT_NEAR(changes[2 * i].second, want[i].start, 0.021);
        EXPECT_EQ(changes[2 * i + 1].first, "");
        EXPECT_NEAR(changes[2 * i + 1].second, want[i].start + want[i].duration, 0.021);
    }
}

TEST(CutsceneTimeline, DamagedTimelineIsNamedAndTheCutsceneSkipped) {
    wmtest::TempContent content(WM_TEST_TMP_DIR "/cutscene-content");
    // The JSON breaks off inside the first track, so the file exists but cannot be parsed.
    content.Write("timelines/cs_broken.json", R"({"duration": 3, "tracks": [{"type": "camera", )");
    std::string hud;
    // The temporary content does not contain the normal prefabs, so the HUD that the scene uses is
    // copied in from the default content.
    engine::ReadTextFile(std::string(WM_DEFAULT_CONTENT_DIR) + "/prefabs/HUD.json", hud);
    content.Write("prefabs/HUD.json", hud);
    // Timelines are cached statically. Clearing before the test forces a read from the temporary
    // folder, and clearing at the end keeps its entries away from later tests.
    engine::TimelineAssets::ClearCache();
    Harness h;
    h.LoadSceneText("Broken", R"({"objects": [
      {"name": "GameManager", "components": [{"type": "GameManager"}]},
      {"name": "HUD", "prefab": "HUD"},
      {"name": "Cutscenes", "components": [{"type": "CutSceneManager", "fields": {"cutSceneMeetMom": "Cutscenes/MeetMom"}}],
       "children": [{"name": "MeetMom", "active": false, "components": [
         {"type": "PlayableDirector", "fields": {"playableAsset": "cs_broken"}},
         {"type": "CutSceneSlot", "fields": {"cutScene": "Cutscenes/MeetMom#PlayableDirector"}}]}]}]})");
    h.Step(1);
    // The file is reported by path before the cutscene is played, although the object holding the
    // director is inactive.
    EXPECT_TRUE(h.log().ContainsError("content/timelines/cs_broken.json"));
    CutSceneManager::Instance()->PlayCutSceneMeetMom();
    // Even a cutscene that cannot run enters cutscene mode first. What counts is that the pause is
    // lifted again within the next two frames, or the player would be stuck.
    EXPECT_TRUE(GameManager::Instance()->IsGamePause());
    h.Step(2);
    EXPECT_FALSE(Harness::Find("Cutscenes/MeetMom")->activeSelf());
    EXPECT_FALSE(GameManager::Instance()->IsGamePause()) << "the game goes on";
    EXPECT_TRUE(h.log().ContainsError("the cutscene is skipped"));
    engine::TimelineAssets::ClearCache();
}

}  // namespace

namespace {

TEST_F(CutsceneLab, FirstEndingVideoHandsOverToTheWakeUp) {
    const auto& clip = wmtest::MadeVideoClip();
    ASSERT_TRUE(clip.ok) << clip.error;
    // The video is looked up under this name in the persistent data folder, so the generated clip
    // is put there before the object is switched on.
    std::filesystem::copy_file(clip.file, engine::Paths::PersistentDataPath() + "/ending_beta_cutscene.mp4");
    auto* video = Harness::Find("VideoEndingBeta");
    auto* picture = Harness::Find("VideoEndingBeta/Screen/Picture")->GetComponent<engine::RawImage>();
    video->SetActive(true);
    bool shown = false;
    // The limit is in real time and not in game time, so a video that never finishes ends in a
    // failed check instead of an endless loop.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (video->activeSelf() && std::chrono::steady_clock::now() < until) {
        h.Step(1, 0.02f);
        // Remembers that a picture was seen in some frame, since the texture need not be there any
        // more once the video has ended.
        shown |= picture->texture() != nullptr;
        // The steps run faster than real time; the short pause gives the video some real time
        // between them.
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    EXPECT_FALSE(video->activeSelf());
    EXPECT_TRUE(shown) << "the video was on the screen";
    EXPECT_TRUE(Harness::Find("Cutscenes/WakeUp")->activeSelf());
    EXPECT_TRUE(boss->disabled);
    EXPECT_TRUE(RunUntilOff("Cutscenes/WakeUp", 20));
    EXPECT_FALSE(gm->IsGamePause());
    EXPECT_TRUE(Harness::Find("HUD/SafeArea/GamePlayUI")->activeInHierarchy());
}

}  // namespace

namespace {

// The real boss of the enemy lab, reached by name: paused for a cutscene, continued
// after it, switched off by the first ending.
TEST(CutsceneWithTheBoss, BossIsPausedContinuedAndDisabled) {
    Harness h;
    ASSERT_NE(h.LoadScene("EnemyLab"), nullptr);
    h.Step(2);
    auto* boss = Harness::Find("Boss");
    ASSERT_TRUE(boss && boss->GetComponentByTypeName("EnemyBase"));
    auto* m = engine::GameObject::Create("Cutscenes")->AddComponent<CutSceneManager>();
    auto slot = [&](const char* name, const char* timeline, CutSceneSlot::Ending ending) {
        // Created inactive, so that the director and the slot get their asset and ending before
        // they are switched on by the manager.
        auto* go = engine::GameObject::CreateInactive(name, m->gameObject());
        auto* d = go->AddComponent<engine::PlayableDirector>();
        d->SetPlayableAsset(timeline);
        auto* s = go->AddComponent<CutSceneSlot>();
        s->cutScene = d;
        s->ending = ending;
        return go;
    };
    m->miniCutsceneDungeonBlood = slot("DungeonBlood", "cs_dungeon_blood", CutSceneSlot::Ending::Normal);
    m->cutSceneEndingBeta = slot("EndingBeta", "cs_ending_beta", CutSceneSlot::Ending::EndingBeta);
    // Not played directly, but the first ending hands over to the wake-up, so that slot has to be
    // filled as well.
    m->cutSceneWakeUp = slot("WakeUp", "cs_wake_up", CutSceneSlot::Ending::Normal);
    auto paused = [&] {
        engine::Value v;
        // Reads the flag by field name, without the boss's class. If the value is not a bool, the
        // boss counts as not paused, which the check right after the start would catch.
        engine::GetField(*boss->GetComponentByTypeName("EnemyBase"), "isPauseGame", v);
        return v.IsBool() && v.AsBool();
    };
    m->PlayMiniCutsceneDungeonBlood();
    EXPECT_TRUE(paused());
    h.RunFor(4.2f);
    EXPECT_FALSE(Harness::Find("Cutscenes/DungeonBlood")->activeSelf());
    EXPECT_FALSE(paused());
    EXPECT_TRUE(boss->activeSelf());
    m->PlayCutSceneEndingBeta();
    EXPECT_FALSE(boss->activeSelf()) << "the first ending switches the boss off";
}

}  // namespace
