/*
 * Plays the altar puzzle in separate game processes, each fed a text script and answering with a
 * list of replies that the tests check by position. Runs that share a home directory share its
 * save file and analytics database, which is how a second process can continue what the first one
 * did. The scripts drive the player as the buttons would, by setting the interacting object and
 * then calling pick up or use. Two tests cover continuing from a save, one the sound of the
 * shards, and one the ending through to the credits.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/services/Analytics.h"
#include "support/Harness.h"
#include "support/RunGame.h"

namespace wmtest {
namespace {

// Reads the database from disk after a run has ended and counts the matching rows. The count
// covers every run made with this home, so a test that starts a second process has to compare with
// the count taken before it.
int Sent(const std::string& home, const std::string& event) {
    int n = 0;
    for (const auto& r : engine::LocalAnalytics::ReadAll(home + "/data/services/analytics.db"))
        if (r.kind == "event" && r.name == event) ++n;
    return n;
}

// Half-way through the altar in the dark floors: the first mirror mended while the red
// beam shines (so it passes it on), one shard set in the third. A new process that
// continues from the save file finds the mirrors, their pieces and the lit segments as
// they were, and the beam still answers the ruby being taken.
TEST(AltarContinue, AHalfMendedAltarComesBackFromTheSaveFileInANewProcess) {
    // Both runs get this same directory; with a new one the second process would have no save to
    // continue.
    const std::string home = MakeTestHome();
    // The wiper and then the alcohol mend the first mirror, and one shard goes into the third. No
    // command here asks for a save, so the second run depends on what the game writes by itself
    // during play.
    auto first = RunGameScript(home, R"(wait 3
prefs set SlotInventory int 3
scene load DARKFLOORS
step 3
set PLAYER#PlayerController.interactingObject chamois_wiper
call PLAYER#PlayerController.PickUpItem
set PLAYER#PlayerController.interactingObject mirror_1
call PLAYER#PlayerController.UseItem
set PLAYER#PlayerController.interactingObject bottle_alcohol
call PLAYER#PlayerController.PickUpItem
set PLAYER#PlayerController.interactingObject mirror_1
call PLAYER#PlayerController.UseItem
set PLAYER#PlayerController.interactingObject shard_1
call PLAYER#PlayerController.PickUpItem
set PLAYER#PlayerController.interactingObject mirror_3
call PLAYER#PlayerController.UseItem
find Objects/beam_1
wait 1
)");
    ASSERT_EQ(first.exitCode, 0) << first.raw;
    // The last reply belongs to "wait 1" and carries a frame number; the one before it answers
    // "find Objects/beam_1".
    ASSERT_TRUE(first.replies.back().Has("frame")) << first.raw;
    EXPECT_TRUE(first.replies[first.replies.size() - 2]["active"].AsBool())
        << "the mended mirror passed the red beam on";
    // Taken between the two processes, so that the events of the second can be told from those of
    // the first.
    const int sentBefore = Sent(home, "set_first_mirror");
    EXPECT_GE(sentBefore, 1);

    // The preference makes the scene load continue from the save. Everything restored is read
    // before the script's own "step 3", and only then is the ruby taken from the hand.
    auto second = RunGameScript(home, R"(wait 3
prefs set IsLoadSaveToContinuesGame int 1
scene load DARKFLOORS
get Objects/mirror_1#Mirror1.isCleanDirty
get Objects/mirror_1#Mirror1.isCleanBlood
find Objects/mirror_1/Model/Dirt
find Objects/mirror_1/Model/Blood
find Objects/beam_first
find Objects/beam_1
find Objects/beam_2
get Objects/mirror_3#MirrorNum3.numOfPart
get Objects/mirror_3#MirrorNum3.lstPartActive
find Objects/mirror_3/Model/Shard1
find Objects/mirror_3/Model/Shard2
get Objects/baphomet_hand#BaphometHand.hasRedRuby
step 3
set PLAYER#PlayerController.interactingObject baphomet_hand
call PLAYER#PlayerController.UseItem
find Objects/beam_first
find Objects/beam_1
get PLAYER#PlayerController.itemCaring
)");
    ASSERT_EQ(second.exitCode, 0) << second.raw;
    const auto& r = second.replies;
    // Each script line gives one reply, so the indexes below are line numbers counted from 0:
    // "wait 3" is 0, the first "get" is 3 and the last one is 20. A line added to the script
    // shifts all that follow it, and this count must change too.
    ASSERT_EQ(r.size(), 21u) << second.raw;
    EXPECT_TRUE(r[3]["value"].AsBool());
    EXPECT_TRUE(r[4]["value"].AsBool());
    EXPECT_FALSE(r[5]["active"].AsBool()) << "no dirt on a wiped mirror";
    EXPECT_FALSE(r[6]["active"].AsBool()) << "no blood on a cleaned mirror";
    EXPECT_TRUE(r[7]["active"].AsBool());
    EXPECT_TRUE(r[8]["active"].AsBool()) << "the segment the mended mirror lit";
    EXPECT_FALSE(r[9]["active"].AsBool()) << "the second mirror is still broken";
    EXPECT_EQ(r[10]["value"].AsInt(), 1);
    // Fatal, since the next line reads element 0.
    ASSERT_EQ(r[11]["value"].AsArray().size(), 1u);
    EXPECT_EQ(r[11]["value"].AsArray()[0].AsInt(), 1);
    EXPECT_TRUE(r[12]["active"].AsBool()) << "the shard set before is back in its place";
    EXPECT_FALSE(r[13]["active"].AsBool());
    EXPECT_TRUE(r[14]["value"].AsBool());
    // Segments lit by the load still go dark with the first one.
    EXPECT_FALSE(r[18]["active"].AsBool());
    EXPECT_FALSE(r[19]["active"].AsBool());
    // With the ruby out of the hand the player is now carrying it.
    EXPECT_EQ(r[20]["value"].AsString(), "ruby_red");
    // Strictly greater, because the rows of the first run are still in the database and would
    // satisfy a plain "at least one".
    EXPECT_GT(Sent(home, "set_first_mirror"), sentBefore)
        << "the mirror's check runs again on load and says so";
}

}  // namespace
}  // namespace wmtest

namespace wmtest {
namespace {

// Gives four complete script lines, the last with its newline, so calls can be joined with each
// other and with plain lines. Each call therefore adds four replies, which matters wherever
// replies are counted.
std::string Use(const std::string& item, const std::string& target) {
    return "set PLAYER#PlayerController.interactingObject " + item +
           "\ncall PLAYER#PlayerController.PickUpItem\n" + "set PLAYER#PlayerController.interactingObject " +
           target + "\ncall PLAYER#PlayerController.UseItem\n";
}

// The quartz set and four mirrors mended in the lab, saved; the next process loads the
// lab's objects from the file: the quartz is back in the palm, the pale beam reaches the
// fifth mirror, and the moon disc then completes the light.
TEST(AltarContinue, ThePaleBeamComesBackWithTheQuartzAndTheLastMirrorCompletesTheLight) {
    const std::string home = MakeTestHome();
    // The first use of the hand gives out the ruby, which leaves the ruby as the carried item, so
    // the quartz has to be made active again before the second use sets it. The pliers are picked
    // up before shard_4 because its bracket keeps it locked without them. The save is asked for
    // explicitly at the end.
    auto first =
        RunGameScript(home, "wait 3\nprefs set SlotInventory int 3\nscene load PuzzleLab\nstep 2\n" +
                                Use("lab_quartz_ruby", "baphomet_hand") +
                                "call PLAYER#PlayerController.SetAcitveItemCaring Item_Quartz\n"
                                "set PLAYER#PlayerController.interactingObject baphomet_hand\n"
                                "call PLAYER#PlayerController.UseItem\n" +
                                Use("chamois_wiper", "mirror_1") + Use("bottle_alcohol", "mirror_1") +
                                Use("mirror_piece_boy", "mirror_2") + Use("shard_1", "mirror_3") +
                                Use("shard_2", "mirror_3") + Use("shard_3", "mirror_3") +
                                "set PLAYER#PlayerController.interactingObject pliers_utility\n"
                                "call PLAYER#PlayerController.PickUpItem\n" +
                                Use("shard_4", "mirror_3") + Use("lab_glass_picture_group", "mirror_4") +
                                Use("lab_silver_bottle", "mirror_4") +
                                "get baphomet_hand#BaphometHand.HasQuartzRuby\n"
                                "find beam_4\n"
                                "call SaveLoadGameHandle#SaveLoadGameHandle.SaveGame\nwait 1\n");
    ASSERT_EQ(first.exitCode, 0) << first.raw;
    ASSERT_GE(first.replies.size(), 3u);
    // Counted from the end, the replies are the wait, the save call, beam_4 and the quartz flag.
    // Both checks are fatal because a save of an unfinished state would make the second run
    // meaningless.
    ASSERT_TRUE(first.replies[first.replies.size() - 4]["value"].AsBool()) << first.raw;
    ASSERT_TRUE(first.replies[first.replies.size() - 3]["active"].AsBool()) << first.raw;

    // Here the scene is loaded as new and LoadSceneObjects then puts the saved state on its
    // objects, without the continue preference used in the test above.
    auto second = RunGameScript(home,
                                "wait 3\nprefs set SlotInventory int 3\nscene load PuzzleLab\n"
                                "call SaveLoadGameHandle#SaveLoadGameHandle.LoadSceneObjects\n"
                                "get baphomet_hand#BaphometHand.HasQuartzRuby\n"
                                "find baphomet_hand/Model/QuartzInHand\n"
                                "find beam_4\n"
                                "find beam_final\n"
                                "get mirror_4#Mirror4.hasGlassComplete\n"
                                "find mirror_4/Model/GlassComplete\n"
                                "step 2\n" +
                                    Use("lab_mirror_disc_moon", "mirror_5") +
                                    "find beam_final\n"
                                    "get light_condition#LightBeamListCondition.isComplete\n");
    ASSERT_EQ(second.exitCode, 0) << second.raw;
    const auto& r = second.replies;
    // Ten lines up to "step 2" take indexes 0 to 9, the step is 10, the four lines of Use are 11
    // to 14, and the last two queries are 15 and 16.
    ASSERT_EQ(r.size(), 17u) << second.raw;
    EXPECT_TRUE(r[4]["value"].AsBool());
    EXPECT_TRUE(r[5]["active"].AsBool()) << "the quartz shows in the palm";
    EXPECT_TRUE(r[6]["active"].AsBool()) << "the pale beam reaches the fifth mirror";
    // Still dark before the disc is set, so the same segment found lit at index 15 is the disc's
    // doing.
    EXPECT_FALSE(r[7]["active"].AsBool());
    EXPECT_TRUE(r[8]["value"].AsBool());
    EXPECT_TRUE(r[9]["active"].AsBool());
    EXPECT_TRUE(r[15]["active"].AsBool());
    EXPECT_TRUE(r[16]["value"].AsBool()) << "the light condition is met after the continue";
}

}  // namespace
}  // namespace wmtest

namespace wmtest {
namespace {

// Each shard set into the third mirror sounds at the mirror.
TEST(AltarSound, EachShardSetIntoTheThirdMirrorSoundsAtTheMirror) {
    std::string script = "wait 3\nprefs set SlotInventory int 3\nscene load PuzzleLab\nstep 2\n";
    // The audio is dumped after each shard rather than once at the end, giving one dump per shard
    // to look through.
    for (const char* s : {"shard_1", "shard_2", "shard_3"})
        script +=
            "set PLAYER#PlayerController.interactingObject " + std::string(s) +
            "\ncall PLAYER#PlayerController.PickUpItem\n"
            "set PLAYER#PlayerController.interactingObject mirror_3\ncall PLAYER#PlayerController.UseItem\n"
            "step 1\naudio dump\nwait 1\n";
    auto run = RunGameScript(MakeTestHome(), script);
    ASSERT_EQ(run.exitCode, 0) << run.raw;
    // Counts dumps, not sources: a dump scores when it has an "item_drop" source at x -6.0, the
    // mirror's place in the lab. The same clip playing at another x does not count.
    int sounded = 0;
    for (const auto& r : run.replies)
        if (r.Has("sources"))
            for (const auto& src : r["sources"].AsArray())
                if (src["clip"].AsString() == "item_drop" &&
                    src["position"].AsArray()[0].AsDouble() == -6.0) {
                    ++sounded;
                    // One match is enough for a dump; without the break two matching sources would
                    // count twice and could hide a silent shard.
                    break;
                }
    EXPECT_EQ(sounded, 3) << run.raw;
}

}  // namespace
}  // namespace wmtest

namespace wmtest {
namespace {

// The end of the game in the dark floors: every mirror mended, the quartz from Agatha's
// statue set in the hand, the seals closed, the head cut off and the maiden set. The
// rescue plays, "finish_game" is sent, and the story goes on to the credits.
TEST(AltarEnd, TheAltarsFinishPlaysTheRescueAndTheCreditsFollow) {
    const std::string home = MakeTestHome();
    // Mirrors 2 to 5 are marked whole while no light reaches them, so finishing mirror 1 last
    // sends the beam down the whole chain. The demon hand goes to Agatha's statue before the
    // quartz is picked up. The seals' flag is set ahead of the statue, and the axe comes before
    // the maiden because the body refuses her while the head is on. Her placing is thus the last
    // condition met and starts the rescue.
    std::string script =
        "wait 3\n"
        "prefs set SlotInventory int 3\n"
        "scene load DARKFLOORS\n"
        "step 2\n"
        "set Objects/mirror_2#Mirror2Complete.isComplete true\n"
        "set Objects/mirror_3#MirrorNum3.numOfPart 4\n"
        "set Objects/mirror_4#Mirror4.hasGlassComplete true\n"
        "set Objects/mirror_5#Mirror5Complete.isComplete true\n"
        "call Objects/mirror_2#Mirror2Complete.CheckComplete\n"
        "call Objects/mirror_3#MirrorNum3.CheckComplete\n"
        "call Objects/mirror_4#Mirror4.CheckComplete\n"
        "call Objects/mirror_5#Mirror5Complete.CheckComplete\n"
        "set Objects/mirror_1#Mirror1.isCleanDirty true\n"
        "set Objects/mirror_1#Mirror1.isCleanBlood true\n"
        "call Objects/mirror_1#Mirror1.CheckComplete\n"
        "set PLAYER#PlayerController.interactingObject demon_hand\n"
        "call PLAYER#PlayerController.PickUpItem\n"
        "set PLAYER#PlayerController.interactingObject statue_hand_agatha\n"
        "call PLAYER#PlayerController.UseItem\n"
        "set PLAYER#PlayerController.interactingObject quartz_ruby\n"
        "call PLAYER#PlayerController.PickUpItem\n"
        "set PLAYER#PlayerController.interactingObject baphomet_hand\n"
        "call PLAYER#PlayerController.UseItem\n"
        "call PLAYER#PlayerController.SetAcitveItemCaring Item_Quartz\n"
        "set PLAYER#PlayerController.interactingObject baphomet_hand\n"
        "call PLAYER#PlayerController.UseItem\n"
        "set Objects/blood_condition#BloodListCondition.isComplete true\n"
        "set PLAYER#PlayerController.interactingObject axe_cell\n"
        "call PLAYER#PlayerController.PickUpItem\n"
        "set PLAYER#PlayerController.interactingObject baphomet_body\n"
        "call PLAYER#PlayerController.UseItem\n"
        "set PLAYER#PlayerController.interactingObject maiden_sculpture\n"
        "call PLAYER#PlayerController.PickUpItem\n"
        "set PLAYER#PlayerController.interactingObject baphomet_body\n"
        "call PLAYER#PlayerController.UseItem\n";
    // Asks for the active scene eight times over the cutscene and what follows, so the test does
    // not depend on the exact moment the credits appear.
    for (int i = 0; i < 8; ++i) script += "wait 5\nscene active\n";
    auto run = RunGameScript(home, script);
    ASSERT_EQ(run.exitCode, 0) << run.raw;
    // The cutscene is recognised by its log line in the raw output of the process.
    EXPECT_NE(run.raw.find("Cutscene: cs_rescue"), std::string::npos) << run.raw;
    bool credits = false;
    for (const auto& r : run.replies)
        if (r.Has("scene") && r["scene"].AsString() == "CREDITscene") credits = true;
    EXPECT_TRUE(credits) << run.raw;
    // The home is new to this test, so any such event was sent by this run.
    EXPECT_GE(Sent(home, "finish_game"), 1);
}

}  // namespace
}  // namespace wmtest
