// The screwed picture and the loose picture: screws that turn out, the glass that drops
// once the last is out, and a continue that keeps screws and count in step.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/quests/QuestObject.h"
#include "game/world/puzzles/house/Pictures.h"
#include "PuzzleLabFixture.h"
#include "game/world/WorldFixture.h"

namespace wmtest {
namespace {

using Assets::Scripts::PictureGroup;
using Assets::Scripts::Screw;
using Assets::Scripts::House::PictureControl;

using Pictures = PuzzleLab;

// The screws are turned in the order 2, 4, 1, 3, so the glass has to follow the number still in
// and not a particular screw.
TEST_F(Pictures, TheGlassDropsWhenTheLastScrewIsOutAndNotBefore) {
    auto* group = Get<PictureGroup>("picture_group_screws");
    engine::GameObject* glass = Obj("glass_picture_group");
    Take("lighter");
    Use("screw_1");
    EXPECT_FALSE(Get<Screw>("screw_1")->IsOut()) << "only a screwdriver turns it";
    Take("screwdriver_df");
    // Taken before any turn, so that the distance measured later shows how far the screw has
    // moved.
    const engine::Vector3 at = Obj("screw_2")->transform()->position();
    // Each screw is used twice, but the count goes 4, 3, 2, 1. If second turns counted, it would
    // reach 0 at screw_4 and the glass would be out inside this loop.
    for (int i : {2, 4, 1}) {
        Use("screw_" + std::to_string(i));
        Use("screw_" + std::to_string(i));  // a second turn of the same screw counts nothing
        EXPECT_FALSE(glass->activeSelf()) << "after screw " << i;
    }
    EXPECT_EQ(group->numberScrew, 1);
    // The screw moves over time and not within Use, so the scene has to run before its position is
    // compared.
    h.RunFor(0.3f);
    EXPECT_GT(engine::Vector3::Distance(Obj("screw_2")->transform()->position(), at), 0.01f) << "it backs out";
    Use("screw_3");
    EXPECT_EQ(group->numberScrew, 0);
    EXPECT_TRUE(glass->activeSelf());
    // A kinematic body is not moved by gravity. The flag has to be cleared for the glass to fall.
    EXPECT_FALSE(Get<engine::Rigidbody>("glass_picture_group")->isKinematic) << "the glass drops out";
    EXPECT_TRUE(Get<Assets::Scripts::QuestObject>("picture_group_screws")->isUsed);
    EXPECT_TRUE(Get<Assets::Scripts::QuestObject>("screwdriver_df")->isUsed);
    // Screws are put away some time after they are turned. The wait is counted from screw_3, the
    // last one, and the other three have had longer.
    h.RunFor(2.1f);
    for (int i = 1; i <= 4; ++i) EXPECT_FALSE(Obj("screw_" + std::to_string(i))->activeSelf()) << "screw " << i << " is gone";
    EXPECT_EQ(Hand(), Obj("screwdriver_df")) << "the screwdriver stays in hand";
}

TEST_F(Pictures, TheLoosePictureFallsAndShowsWhatWasBehindIt) {
    auto* picture = Get<PictureControl>("picture_loose");
    // The hook is the wrong tool and must leave the picture hanging. The same Use with the
    // screwdriver then brings it down.
    Take("stick_hook");
    Use("picture_loose");
    EXPECT_FALSE(picture->isDropped);
    Take("screwdriver");
    Use("picture_loose");
    EXPECT_TRUE(picture->isDropped);
    EXPECT_FALSE(Get<engine::Rigidbody>("picture_loose")->isKinematic);
    EXPECT_TRUE(Get<Assets::Scripts::QuestObject>("picture_loose")->isUsed);
    // The waits add up from the drop: at 0.4 the medal is still hidden, at 0.6 it is shown with
    // the picture still there, and at 1.7 the picture is gone.
    h.RunFor(0.4f);
    EXPECT_FALSE(Obj("medal_goat_3")->activeSelf());
    h.RunFor(0.2f);
    EXPECT_TRUE(Obj("medal_goat_3")->activeSelf());
    EXPECT_TRUE(Obj("picture_loose")->activeSelf());
    h.RunFor(1.1f);
    EXPECT_FALSE(Obj("picture_loose")->activeSelf());
}

// A picture of four screws saved with two out, continued in a new run.
struct ScrewContinue : SaveFixture {
    // Builds the scene's objects as a comma-separated JSON list without enclosing brackets. The
    // names matter: each screw finds its group through mPicture, the group finds its glass by
    // name, and "group" is also the key the test reads in the save file.
    static std::string Scene() {
        std::string s = "{\"name\": \"group\", \"components\": [{\"type\": \"PictureGroup\", \"fields\": {\"numberScrew\": 4, "
                        "\"glassForSpawn\": \"glass\"}}]},"
                        "{\"name\": \"glass\", \"active\": false, \"components\": [{\"type\": \"Rigidbody\", \"fields\": {\"isKinematic\": true}},"
                        "{\"type\": \"ItemName\", \"fields\": {\"itemNameKey\": \"Item_PictureGlass\"}}, {\"type\": \"PictureGroupGlass\"}],"
                        "\"children\": [{\"name\": \"Model\"}]},"
                        "{\"name\": \"driver\", \"components\": [{\"type\": \"ItemName\", \"fields\": {\"itemNameKey\": \"Item_Screwdriver\"}},"
                        "{\"type\": \"ScrewDriverItem\"}], \"children\": [{\"name\": \"Model\"}]}";
        // Each screw starts with a comma because the text before it ends with a finished object.
        for (int i = 1; i <= 4; ++i)
            s += ",{\"name\": \"screw_" + std::to_string(i) + "\", \"components\": [{\"type\": \"BoxCollider\"}, "
                 "{\"type\": \"Rigidbody\", \"fields\": {\"isKinematic\": true}}, {\"type\": \"Screw\", \"fields\": {\"mPicture\": \"group\"}}]}";
        return s;
    }
    // Calls the screw directly with the driver object as the item in hand. These scenes have no
    // player taking it first, so the hold point and player are null.
    void Unscrew(int i) { Get<Screw>("screw_" + std::to_string(i))->Use(Harness::Find("driver"), nullptr, nullptr); }
    // Looked up on each call, so it gives the current group even after Continue has entered the
    // scene again. A pointer kept from before would not.
    PictureGroup* Group() { return Get<PictureGroup>("group"); }
    bool GlassOut() { return Harness::Find("glass")->activeSelf(); }
    // Enters the same scene again as a continued game. The continue flag has to be set before
    // Enter, so that it already holds when the scene comes up.
    void Continue() {
        Restart();
        StartDriver();
        SetContinue(true);
        Enter("GamePlay", Scene());
    }
};

TEST_F(ScrewContinue, TheScrewsTakenOutStayOutAndTheGlassIsReleasedOnce) {
    auto* handle = StartDriver();
    Enter("GamePlay", Scene());
    Unscrew(3);
    Unscrew(1);
    // Long enough for both screws to be put away, so the save is made after their movement has
    // ended.
    h->RunFor(2.5f);
    handle->SaveGame();
    // Read from the file by scene, object and field: four screws less two gives 2.
    EXPECT_EQ(engine::Value::Parse(ReadSave())["GamePlay"]["group"]["numberScrew"].AsInt(), 2);

    Continue();
    EXPECT_EQ(Group()->numberScrew, 2);
    for (int i = 1; i <= 4; ++i) {
        const bool out = i == 1 || i == 3;
        EXPECT_EQ(Harness::Find("screw_" + std::to_string(i))->activeSelf(), !out) << "screw " << i;
        EXPECT_EQ(Get<Screw>("screw_" + std::to_string(i))->IsOut(), out) << "screw " << i;
    }
    // The count starts at 2 here: screw_1 leaves it at 2, screw_2 makes it 1, and screw_4 makes it
    // 0 and releases the glass.
    Unscrew(1);  // gone already: counts nothing
    Unscrew(2);
    EXPECT_FALSE(GlassOut());
    Unscrew(4);
    EXPECT_TRUE(GlassOut());
    EXPECT_EQ(Group()->numberScrew, 0);

    // Saved with the glass out: no screw left to turn, and the count stays at 0.
    h->RunFor(2.5f);
    // The handle from the start of the test dates from before Continue, so the current one is
    // fetched.
    Assets::Scripts::SaveLoadGameHandle::Instance()->SaveGame();
    ReadSave();
    Continue();
    EXPECT_EQ(Group()->numberScrew, 0);
    for (int i = 1; i <= 4; ++i) EXPECT_FALSE(Harness::Find("screw_" + std::to_string(i))->activeSelf());
    // Calls the group directly, past the screws' own check for being out, to show that the count
    // itself stops at 0 and does not become -1.
    Group()->RemoveScrew(Harness::Find("driver"));
    EXPECT_EQ(Group()->numberScrew, 0) << "never below 0";
}

// A save from before the screws were written down: the screws out are worked out from the count.
TEST_F(ScrewContinue, AnOlderRecordWithOnlyTheCountTakesThatManyScrewsOut) {
    auto* handle = StartDriver();
    Enter("GamePlay", Scene());
    for (int i : {2, 3, 4}) Unscrew(i);
    handle->SaveGame();
    std::string text = ReadSave();
    // Written as before the screws were saved: the count alone.
    text = std::regex_replace(text, std::regex(R"(,\s*"screwsOut":\s*\[[^\]]*\])"), "");
    // The pattern needs a comma before the key. If the key came first in its object, nothing would
    // be removed and the test would run on a record that still lists the screws, so it stops here
    // instead.
    ASSERT_EQ(text.find("screwsOut"), std::string::npos);
    // The stream is a temporary, closed at the end of this statement, so the text is in the file
    // before Continue reads it.
    std::ofstream(SavePath(), std::ios::trunc) << text;

    Continue();
    EXPECT_EQ(Group()->numberScrew, 1);
    int out = 0;
    // Only the number is checked, 4 - 1 = 3. A bare count cannot tell which screws were out, so
    // the test does not expect 2, 3 and 4.
    for (int i = 1; i <= 4; ++i) out += Get<Screw>("screw_" + std::to_string(i))->IsOut() ? 1 : 0;
    EXPECT_EQ(out, 3);
    // Turns whichever screw was left in, which brings the count from 1 to 0.
    for (int i = 1; i <= 4; ++i)
        if (!Get<Screw>("screw_" + std::to_string(i))->IsOut()) Unscrew(i);
    EXPECT_TRUE(GlassOut());
}

// The built dark floors' glass has no body of its own: it still comes out with the last screw.
TEST_F(ScrewContinue, AGlassWithoutABodyStillComesOut) {
    StartDriver();
    std::string scene = Scene();
    // The text runs on into the ItemName component so that it matches the glass alone. The screws
    // have the same Rigidbody text, but a Screw component follows it.
    const std::string body = "{\"type\": \"Rigidbody\", \"fields\": {\"isKinematic\": true}},{\"type\": \"ItemName\"";
    ASSERT_NE(scene.find(body), std::string::npos);
    scene.replace(scene.find(body), body.size(), "{\"type\": \"ItemName\"");
    Enter("GamePlay", scene);
    // Makes sure the body is really gone, as otherwise this would only repeat the ordinary case.
    ASSERT_EQ(Harness::Find("glass")->GetComponent<engine::Rigidbody>(), nullptr);
    for (int i = 1; i <= 3; ++i) Unscrew(i);
    EXPECT_FALSE(GlassOut());
    Unscrew(4);
    EXPECT_TRUE(GlassOut());
}

}  // namespace
}  // namespace wmtest
