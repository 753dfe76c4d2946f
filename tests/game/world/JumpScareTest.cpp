/*
 * Plays scares and lightning in small scenes written as JSON text and checks when they start, when
 * they end and whether they repeat. ScareScene places a trigger volume at the origin and a walker
 * outside it, and the fixture moves that walker by hand and then steps physics so that the contact
 * is noticed. Timed effects are checked shortly before and shortly after the moment they should
 * change. Where a test needs a fresh game it calls Restart, StartDriver and Enter in that order,
 * and a continue is requested before Enter.
 */
#include <gtest/gtest.h>

#include <vector>

#include "WorldFixture.h"
#include "engine/core/Layers.h"
#include "engine/physics/Collider.h"
#include "engine/render/Light.h"
#include "game/world/DoorController.h"
#include "game/world/JumpScareDoor.h"
#include "game/world/JumpScareHeat.h"
#include "game/world/JumpScareTrigger.h"
#include "game/world/RandomOnOffLinght.h"

namespace wmtest {
namespace {

using namespace Assets::Scripts;

// A trigger volume at the origin, its scare, and a body that can walk into it.
std::string ScareScene(const std::string& scareJson, const std::string& scareName, const std::string& walkerTag) {
    // The scare is referenced as object#Component, and its own JSON is appended last, so the
    // result is a bare list that fits Enter. The volume reaches from -1 to 1 on each axis and the
    // walker waits at z = -6, well clear of it. Being kinematic and without gravity, the walker
    // stays wherever a test puts it.
    return R"({"name": "trig", "layer": "Trigger", "components": [{"type": "BoxCollider", "fields": {"size": [2, 2, 2], "isTrigger": true}},
               {"type": "JumpScareTrigger", "fields": {"jumpScareObj": ")" + scareName + R"("}}]},
             {"name": "walker", "tag": ")" + walkerTag + R"(", "transform": {"position": [0, 1, -6]},
              "components": [{"type": "BoxCollider", "fields": {"size": [0.5, 1.8, 0.5]}},
                             {"type": "Rigidbody", "fields": {"isKinematic": true, "useGravity": false}}]},)" +
           scareJson;
}

class JumpScareTest : public SaveFixture {
protected:
    // Jumps straight to the centre of the volume. The steps are needed because the overlap is
    // noticed only when physics runs.
    void WalkIn() {
        T("walker")->SetPosition({0, 1, 0});
        h->Step(3);
    }
    // The steps outside let the exit register, so the second WalkIn counts as a new entry and not
    // as a continued stay.
    void WalkOutAndIn() {
        T("walker")->SetPosition({0, 1, -6});
        h->Step(3);
        WalkIn();
    }
};

TEST_F(JumpScareTest, AFigureShowsOnlyForThePlayerOnceAndNotAgainAfterAContinue) {
    const std::string heat = R"({"name": "scare", "components": [{"type": "JumpScareHeat", "fields": {"heatObj": "figure", "seconds": 15}}]},
                                {"name": "figure", "active": false})";
    // The enemy goes first and must neither show the figure nor use up the trigger. The remaining
    // checks are for the player only.
    for (const char* tag : {"Enemy", "Player"}) {
        Restart();
        auto* handle = StartDriver();
        Enter("GamePlay", ScareScene(heat, "scare#JumpScareHeat", tag));
        h->Step(2);
        WalkIn();
        const bool player = std::string(tag) == "Player";
        SCOPED_TRACE(tag);
        EXPECT_EQ(Harness::Find("figure")->activeSelf(), player);
        EXPECT_EQ(Get<JumpScareTrigger>("trig")->isPlayed, player);
        if (!player) continue;
        EXPECT_FALSE(Get<engine::BoxCollider>("trig")->enabled());
        // With seconds set to 15, the figure must still stand after 14.8 s and be gone after
        // another 0.4 s, at about 15.2 s.
        h->RunFor(14.8f);
        EXPECT_TRUE(Harness::Find("figure")->activeSelf());
        h->RunFor(0.4f);
        EXPECT_FALSE(Harness::Find("figure")->activeSelf());
        WalkOutAndIn();
        EXPECT_FALSE(Harness::Find("figure")->activeSelf());  // once per game
        handle->SaveGame();

        // The restart discards the running game, so the played state can reach the new one only
        // through the save file. The trigger must then refuse the player although the scene text
        // is unchanged.
        Restart();
        StartDriver();
        SetContinue(true);
        Enter("GamePlay", ScareScene(heat, "scare#JumpScareHeat", tag));
        h->Step(2);
        EXPECT_TRUE(Get<JumpScareTrigger>("trig")->isPlayed);
        WalkIn();
        EXPECT_FALSE(Harness::Find("figure")->activeSelf());
    }
}

TEST_F(JumpScareTest, TriggersOfOneNameWithDifferentScaresHaveDifferentKeys) {
    StartDriver();
    Enter("GamePlay", R"({"name": "a", "components": [{"type": "JumpScareHeat"}]}, {"name": "b", "components": [{"type": "JumpScareHeat"}]},
        {"name": "group1", "children": [{"name": "trig", "components": [{"type": "JumpScareTrigger", "fields": {"jumpScareObj": "a#JumpScareHeat"}}]}]},
        {"name": "group2", "children": [{"name": "trig", "components": [{"type": "JumpScareTrigger", "fields": {"jumpScareObj": "b#JumpScareHeat"}}]}]})");
    // The key is the trigger's own name followed by the name of the scare's object: "trig" and "a"
    // give "triga". The parent group is not part of it, so triggers of one name are told apart by
    // their scares.
    EXPECT_EQ(Get<JumpScareTrigger>("group1/trig")->GetKey(), "triga");
    EXPECT_EQ(Get<JumpScareTrigger>("group2/trig")->GetKey(), "trigb");
}

// An open door slams and is out of reach for 30 s; a shut one stays shut (using it would open it).
TEST_F(JumpScareTest, TheSlammingDoorShutsAnOpenDoorAndLeavesAShutOneShut) {
    const int doorLayer = engine::LayerMask::NameToLayer("Door");
    const int away = engine::LayerMask::NameToLayer("Ignore Raycast");
    for (bool open : {true, false}) {
        Restart();
        StartDriver();
        Enter("GamePlay", DoorJson("door_nursery", 0, "") + "," +
                              ScareScene(R"({"name": "scare", "components": [{"type": "JumpScareDoor", "fields": {"mDoorController": "door_nursery#DoorController"}}]})",
                                         "scare#JumpScareDoor", "Player"));
        auto* door = Get<DoorController>("door_nursery");
        // Set by hand so that the test knows which layer has to come back after the 30 s.
        door->gameObject()->layer = doorLayer;
        // Opens the door through its normal use, with the walker as the user, and the second that
        // follows gives it time to swing before the scare.
        if (open) door->Use(nullptr, nullptr, T("walker"));
        h->RunFor(1);
        WalkIn();
        SCOPED_TRACE(open ? "open" : "shut");
        EXPECT_FALSE(door->isDoorOpen);
        EXPECT_EQ(door->gameObject()->layer, away);
        // 29.5 s after the scare the door must still be out of reach, and the further 0.6 s passes
        // the 30 s mark, where the old layer returns.
        h->RunFor(29.5f);
        EXPECT_EQ(door->gameObject()->layer, away);
        h->RunFor(0.6f);
        EXPECT_EQ(door->gameObject()->layer, doorLayer);
        EXPECT_FALSE(door->isDoorOpen);
    }
}

// With the creation values the strike repeats every 1.5 s: flash, pause, flash, dark for 1 s.
TEST_F(JumpScareTest, LightningDoubleFlashesOnAFixedPattern) {
    StartDriver();
    Enter("GamePlay", R"({"name": "sky", "components": [{"type": "RandomOnOffLinght", "fields": {"lighting1": "sky/l1#Light", "lighting2": "sky/l2#Light"}}],
        "children": [{"name": "l1", "components": [{"type": "Light", "fields": {"type": "Directional", "intensity": 0.5}}]},
                     {"name": "l2", "components": [{"type": "Light", "fields": {"type": "Directional", "intensity": 0.5}}]}]})");
    auto* l1 = Get<engine::Light>("sky/l1");
    auto* l2 = Get<engine::Light>("sky/l2");
    const float dt = 0.01f;
    std::vector<std::pair<float, int>> changes;  // time, lit pattern (bit 0: l1 at 1, bit 1: l2 at 3)
    // No sampled pattern equals -1, so the first sample is always recorded as a change.
    int last = -1;
    // 560 steps of 0.01 s cover 5.6 s: one second of darkness first, then strikes starting at
    // about 1.0, 2.5, 4.0 and 5.5 s.
    for (int i = 0; i < 560; ++i) {
        h->Step(1, dt);
        int now = (l1->intensity == 1 ? 1 : 0) | (l2->intensity == 3 ? 2 : 0);
        // The scene gives the light an intensity of 0.5, which belongs to no phase of the strike.
        // Such samples are marked -2 and dropped when the pattern is built.
        if (l1->intensity != 0 && l1->intensity != 1) now = -2;
        if (now != last) changes.emplace_back(i * dt, now);
        last = now;
    }
    // Expected from the first strike: l1, both, dark, l1, both, dark — then the same 1.5 s later.
    std::vector<int> pattern;
    std::vector<float> times;
    for (auto& [t, p] : changes)
        if (p >= 0) {
            pattern.push_back(p);
            times.push_back(t);
        }
    // times[13] is read below, so at least 14 entries must exist before the comparisons.
    ASSERT_GE(pattern.size(), 14u);
    const std::vector<int> strike = {0, 1, 3, 0, 1, 3, 0, 1, 3, 0, 1, 3, 0};
    // After the opening darkness each strike adds six entries: 1, 3, 0, 1, 3, 0. Strikes therefore
    // begin at indices 1, 7 and 13, which the last two interval checks rely on.
    EXPECT_EQ(std::vector<int>(pattern.begin(), pattern.begin() + 13), strike);
    // The tolerance is one and a half steps, because a change can only be seen at a step boundary.
    EXPECT_NEAR(times[1], 1.0f, 0.015f);  // the first pause
    EXPECT_NEAR(times[2] - times[1], 0.1f, 0.015f);
    EXPECT_NEAR(times[3] - times[2], 0.1f, 0.015f);
    EXPECT_NEAR(times[7] - times[1], 1.5f, 0.015f);
    EXPECT_NEAR(times[13] - times[7], 1.5f, 0.015f);  // one whole strike and its dark second
}

}  // namespace
}  // namespace wmtest
