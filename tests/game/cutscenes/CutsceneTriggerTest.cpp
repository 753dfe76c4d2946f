// Trigger volumes that start story cutscenes once and remember it in the save.
#include <gtest/gtest.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/physics/Collider.h"
#include "game/cutscenes/BossPresence.h"
#include "game/cutscenes/CutSceneManager.h"
#include "game/cutscenes/CutsceneTrigger.h"
#include "game/saveload/SaveFixture.h"

namespace {

using namespace Assets::Scripts;
using wmtest::Harness;

// Carries no behaviour. The name it is registered under has to match both the Boss entry in the
// scene text and BossPresence::typeName, because those strings are all that link the three.
struct StandInBoss : engine::Component {};
WM_REGISTER_COMPONENT(StandInBoss, "CutsceneTestBoss");

struct CutsceneTriggerTest : wmtest::SaveFixture {
    void SetUp() override {
        SaveFixture::SetUp();
        BossPresence::typeName = "CutsceneTestBoss";
    }
    void TearDown() override {
        BossPresence::typeName = "EnemyBase";
        SaveFixture::TearDown();
    }
    // The house: the manager with its slots, a boss switched off, the four triggers and a player.
    void EnterHouse() {
        // All four slots start switched off, so an active slot later means that a trigger started
        // its cutscene. The boss is off as well, and only MomTrigger names it in a field. Player
        // and Crate have the same kind of collider and differ in their tag.
        Enter("GamePlay", R"(
          {"name": "Cutscenes", "components": [{"type": "CutSceneManager", "fields": {
             "cutSceneMeetMom": "Slots/MeetMom", "cutSceneMeetTheBoy": "Slots/MeetTheBoy",
             "miniCutsceneFreshlookDf": "Slots/FreshLook", "cutSceneLostDaughter": "Slots/LostDaughter"}}]},
          {"name": "Slots", "children": [{"name": "MeetMom", "active": false}, {"name": "MeetTheBoy", "active": false},
             {"name": "FreshLook", "active": false}, {"name": "LostDaughter", "active": false}]},
          {"name": "Boss", "active": false, "components": [{"type": "CutsceneTestBoss"}]},
          {"name": "MomTrigger", "components": [{"type": "BoxCollider", "fields": {"isTrigger": true}},
             {"type": "TriggerMeetmomCutScene", "fields": {"boss": "Boss"}}]},
          {"name": "BoyTrigger", "components": [{"type": "BoxCollider", "fields": {"isTrigger": true}},
             {"type": "TriggerMeetTheBoyCutScene"}]},
          {"name": "FreshTrigger", "components": [{"type": "BoxCollider", "fields": {"isTrigger": true}},
             {"type": "TriggerFreshLookDF"}]},
          {"name": "DaughterTrigger", "components": [{"type": "BoxCollider", "fields": {"isTrigger": true}},
             {"type": "TriggerLostDaughterCutScene"}]},
          {"name": "Player", "tag": "Player", "components": [{"type": "BoxCollider"}]},
          {"name": "Crate", "tag": "Item", "components": [{"type": "BoxCollider"}]})");
        h->Step(1);
    }
    static engine::Collider* ColliderOf(const std::string& path) {
        return Harness::Find(path)->GetComponent<engine::Collider>();
    }
    // Looks the component up by its base type, so one call serves all four kinds of trigger. The
    // path must exist in the scene, since the result of Find is used unchecked.
    static CutsceneTrigger* TriggerOf(const std::string& path) {
        return Harness::Find(path)->GetComponent<CutsceneTrigger>();
    }
    static bool Active(const std::string& path) { return Harness::Find(path)->activeSelf(); }
};

// Each slot here must agree with the manager's fields in EnterHouse: MomTrigger, for example,
// leads to cutSceneMeetMom, which is bound to Slots/MeetMom.
const struct {
    const char* trigger;
    const char* slot;
} kTriggers[] = {{"MomTrigger", "Slots/MeetMom"},
                 {"BoyTrigger", "Slots/MeetTheBoy"},
                 {"FreshTrigger", "Slots/FreshLook"},
                 {"DaughterTrigger", "Slots/LostDaughter"}};

TEST_F(CutsceneTriggerTest, OnlyThePlayerStartsTheCutsceneAndOnlyOnce) {
    StartDriver();
    EnterHouse();
    for (const auto& t : kTriggers) {
        SCOPED_TRACE(t.trigger);
        // The crate goes first because a player entry uses the trigger up, after which a crate
        // that wrongly counted would go unnoticed. The handler is called directly, without
        // physics, so a disabled collider does not block these calls.
        TriggerOf(t.trigger)->OnTriggerEnter(ColliderOf("Crate"));
        EXPECT_FALSE(Active(t.slot));
        EXPECT_TRUE(ColliderOf(t.trigger)->enabled());
        TriggerOf(t.trigger)->OnTriggerEnter(ColliderOf("Player"));
        EXPECT_TRUE(Active(t.slot));
        EXPECT_FALSE(ColliderOf(t.trigger)->enabled()) << "the trigger switches its own collider off";
    }
    // With their colliders back on, the remembering ones still start nothing.
    for (const auto& t : kTriggers) {
        // The slot is switched off before the second entry, so if it is active afterwards, that
        // entry must have started it.
        Harness::Find(t.slot)->SetActive(false);
        ColliderOf(t.trigger)->SetEnabled(true);
        TriggerOf(t.trigger)->OnTriggerEnter(ColliderOf("Player"));
    }
    EXPECT_FALSE(Active("Slots/MeetMom"));
    EXPECT_FALSE(Active("Slots/MeetTheBoy"));
    EXPECT_FALSE(Active("Slots/FreshLook"));
    EXPECT_FALSE(Active("Slots/LostDaughter")) << "the lost-daughter trigger remembers too: a second call loop must not start";
}

TEST_F(CutsceneTriggerTest, AContinuedGameKeepsFiredTriggersAndBringsTheBossBack) {
    struct Case {
        const char* what;
        const char* fire;       // trigger walked into before the save
        bool afterFirstEnding;  // the first ending had started when the game was saved
        // Expected state of the boss after continuing. The boy and fresh-look rows expect it back
        // although their triggers have no boss field, while a save made after the first ending
        // keeps it away.
        bool bossBack;
    } cases[] = {
        {"nothing fired", nullptr, false, false},
        {"met the boss", "MomTrigger", false, true},
        {"met the boss, saved after the first ending", "MomTrigger", true, false},
        {"met the boy", "BoyTrigger", false, true},
        {"fresh look", "FreshTrigger", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        auto* handle = StartDriver();
        SetContinue(false);
        EnterHouse();
        if (c.fire) TriggerOf(c.fire)->OnTriggerEnter(ColliderOf("Player"));
        // Set by hand instead of playing the ending, and before SaveGame so that the save includes
        // it.
        CutSceneManager::Instance()->IsFinishCutSceneEngdingBeta = c.afterFirstEnding;
        handle->SaveGame();

        SetContinue(true);
        // Loads the same scene text again, with the boss off and every slot off, so an active boss
        // can only come from continuing the save. The continue flag is set before the scene is
        // entered.
        EnterHouse();
        EXPECT_EQ(Active("Boss"), c.bossBack);
        if (c.fire) {
            TriggerOf(c.fire)->OnTriggerEnter(ColliderOf("Player"));
            EXPECT_FALSE(CutSceneManager::Instance()->inCutscene())
                << "a trigger that fired before the save starts nothing";
        }
    }
}

}  // namespace
