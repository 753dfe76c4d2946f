/*
 * Solves the seal puzzles in two ways. The first test sends command scripts to two game processes
 * that share one home directory: the first leaves the seals unfinished and saves, the second loads
 * that save, reads the restored state and then completes them. Replies come back as a plain
 * sequence and ByCommand pairs them with the script lines, so the expectations can name the
 * command they check. The second test loads the built DARKFLOORS scene in a Harness and uses items
 * on the seals directly. In both, the order of uses matters, because the checks between them
 * expect a seal to be still closed or already open.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/core/Fields.h"
#include "game/world/puzzles/seals/SealSteps.h"
#include "support/Harness.h"
#include "support/RunGame.h"

namespace wmtest {
namespace {

// Replies of `get`/`find` commands by the text of the command, in a script whose
// commands are one per line.
std::map<std::string, engine::Value> ByCommand(const std::string& script, const GameRun& run) {
    // Pairs the nth command with the nth reply. Blank lines and lines starting with # are left out
    // of the count, so adding one to a script does not shift the pairing. A command that appears
    // twice keeps only its last reply, so a value that is checked needs a line of text found once
    // in the script.
    std::map<std::string, engine::Value> out;
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < script.size()) {
        size_t end = script.find('\n', start);
        // Lets the last line count even when the script does not end in a line break.
        if (end == std::string::npos) end = script.size();
        std::string l = script.substr(start, end - start);
        if (!l.empty() && l[0] != '#') lines.push_back(l);
        start = end + 1;
    }
    // Stops at the shorter of the two lists, so a run that ended early leaves its later commands
    // out of the map.
    for (size_t i = 0; i < lines.size() && i < run.replies.size(); ++i) out[lines[i]] = run.replies[i];
    return out;
}

// One run leaves every seal of the lab half-way and saves; a second process continues
// from the file, finds each where it was, and finishes them in the level design's order.
TEST(SealLab, AContinueInANewProcessFindsEverySealHalfWayAndTheyStillOpen) {
    const std::string home = MakeTestHome();
    // Two of the three body statues get their items, two scale statues get weights and the
    // necklace gets two stones. The skull on the high statue and picture_house in the widow's
    // frame are wrong on purpose, so the second run has to take them out again.
    const std::string first = R"(wait 3
scene load PuzzleLab
step 2
call Seals/statue_body_1#BodyStatue2.UseWith Seals/apple_red
call Seals/statue_body_2#BodyStatue2.UseWith Seals/buffalo_head
call Seals/statue_scale_high#BodyStatue.UseWith Seals/scale_skull
call Seals/statue_scale_mid#BodyStatue.UseWith Seals/scale_chalice
call Seals/demon_hand#DemonHand.UseWith ""
call Seals/statue_hand_agatha#StatueHand.UseWith ""
call Seals/necklace_reliquary#Necklace.UseWith Seals/ruby_blue
call Seals/necklace_reliquary#Necklace.UseWith Seals/ruby_amber
call Seals/frame_child#PictureFrame.UseWith Seals/picture_child
call Seals/frame_widow#PictureFrame.UseWith Seals/picture_house
wait 3
call SaveLoadGameHandle#SaveLoadGameHandle.SaveGame
wait 1
)";
    auto r1 = RunGameScript(home, first);
    // A fatal check, because without a finished first run there is no save for the second process
    // to continue from.
    ASSERT_EQ(r1.exitCode, 0) << r1.raw;

    // LoadSceneObjects restores the saved state after the scene is loaded. The first group of get
    // and find lines must stay ahead of the later UseWith calls, since those change the values
    // being read. From there the skull moves from the high statue to the low one, picture_house
    // moves from the widow's frame to its own, and the missing items are added.
    const std::string second = R"(wait 3
scene load PuzzleLab
call SaveLoadGameHandle#SaveLoadGameHandle.LoadSceneObjects
step 2
get Seals/blood_bodies#Blood1.itemCountActive
find Seals/statue_body_2/show_buffalo_head
get Seals/statue_scale_high#BodyStatue.targetHeight
get Seals/statue_scale_low#BodyStatue.targetHeight
get Seals/statue_scale_mid#BodyStatue.IsCorrect
find Seals/statue_scale_high/show_scale_skull
get Seals/demon_hand#DemonHand.isLock
find Seals/seal_hand_stone/blood_hand
find Seals/statue_hand_agatha/quartz_ruby
get Seals/necklace_reliquary#Necklace.lstPartActive
find Seals/necklace_reliquary/setting_3
find Seals/necklace_reliquary/setting_1
get Seals/frame_child#PictureFrame.IsCorrect
get Seals/frame_widow#PictureFrame.pictureNameActive
call Seals/statue_body_3#BodyStatue2.UseWith Seals/goat_skull
get Seals/blood_bodies#Blood1.isComplete
call Seals/statue_scale_high/show_scale_skull#StatueOwnedMapping.UseWith ""
get PLAYER#PlayerController.itemCaring
call Seals/statue_scale_low#BodyStatue.UseWith ""
call Seals/statue_scale_high#BodyStatue.UseWith Seals/scale_feather
get Seals/cellbars_scales#DoorCellBarNew.isComplete
call Seals/necklace_reliquary#Necklace.UseWith Seals/ruby_green
call Seals/necklace_reliquary#Necklace.UseWith Seals/statue_hand_agatha/quartz_ruby
get Seals/necklace_reliquary#Necklace.numOfPart
call Seals/necklace_reliquary#Necklace.UseWith Seals/ruby_red
call Seals/frame_widow/show_picture_house#PictureOwnedMapping.UseWith ""
call Seals/frame_house#PictureFrame.UseWith ""
call Seals/frame_widow#PictureFrame.UseWith Seals/picture_widow
get Seals/frames_control#PictureControl:frames.isComplete
wait 4
get Seals/blood_condition#BloodListCondition.isComplete
)";
    auto r2 = RunGameScript(home, second);
    ASSERT_EQ(r2.exitCode, 0) << r2.raw;
    auto at = ByCommand(second, r2);
    // The text must match the script line character for character. A command that is not in the
    // map yields an empty value instead of an error at the lookup.
    auto value = [&](const std::string& cmd) { return at[cmd]["value"]; };
    auto active = [&](const std::string& cmd) { return at[cmd]["activeInHierarchy"].AsBool(); };

    // The items given to body statues 1 and 2 are counted again after loading, and the third is
    // still to come.
    EXPECT_EQ(value("get Seals/blood_bodies#Blood1.itemCountActive").AsInt(), 2);
    EXPECT_TRUE(active("find Seals/statue_body_2/show_buffalo_head"));
    // The high statue keeps the height it had with the skull on it, while the low statue, which
    // has received nothing yet, aims at 1.0.
    EXPECT_NEAR(value("get Seals/statue_scale_high#BodyStatue.targetHeight").AsDouble(), -0.8, 1e-4);
    EXPECT_NEAR(value("get Seals/statue_scale_low#BodyStatue.targetHeight").AsDouble(), 1.0, 1e-4);
    EXPECT_TRUE(value("get Seals/statue_scale_mid#BodyStatue.IsCorrect").AsBool());
    EXPECT_TRUE(active("find Seals/statue_scale_high/show_scale_skull"));
    EXPECT_FALSE(value("get Seals/demon_hand#DemonHand.isLock").AsBool());
    EXPECT_FALSE(active("find Seals/seal_hand_stone/blood_hand"));
    EXPECT_TRUE(active("find Seals/statue_hand_agatha/quartz_ruby"));
    // The blue and amber stones were used in the first run. Two numbers are restored, and the
    // settings agree with them: setting_3 shows and setting_1 does not.
    EXPECT_EQ(value("get Seals/necklace_reliquary#Necklace.lstPartActive").Dump(), "[3, 4]");
    EXPECT_TRUE(active("find Seals/necklace_reliquary/setting_3"));
    EXPECT_FALSE(active("find Seals/necklace_reliquary/setting_1"));
    EXPECT_TRUE(value("get Seals/frame_child#PictureFrame.IsCorrect").AsBool());
    EXPECT_EQ(value("get Seals/frame_widow#PictureFrame.pictureNameActive").AsString(), "picture_house");

    // And each seal still opens after the continue.
    EXPECT_TRUE(value("get Seals/blood_bodies#Blood1.isComplete").AsBool());
    // Using the shown skull with an empty item name puts it into the player's hand. The next
    // command can therefore place it on the low statue without naming an item.
    EXPECT_EQ(value("get PLAYER#PlayerController.itemCaring").AsString(), "scale_skull");
    EXPECT_TRUE(value("get Seals/cellbars_scales#DoorCellBarNew.isComplete").AsBool());
    // Read after blue, amber, green and the quartz were offered but before the red stone, so three
    // accepted stones are expected.
    EXPECT_EQ(value("get Seals/necklace_reliquary#Necklace.numOfPart").AsInt(), 3)
        << "the quartz is no stone of the necklace";
    EXPECT_TRUE(value("get Seals/frames_control#PictureControl:frames.isComplete").AsBool());
    // Read after a wait of 4 s in the script, which gives the blood of the finished seals time to
    // go.
    EXPECT_TRUE(value("get Seals/blood_condition#BloodListCondition.isComplete").AsBool()) << r2.raw;
}

}  // namespace
}  // namespace wmtest

namespace wmtest {
namespace {

// The built dark floors, solved seal by seal in the level design's order through the
// player's hands: the builder's wiring (mappings, weights, blood, stones) holds together.
TEST(SealsBuilt, TheDarkFloorsSealsOpenInTheLevelDesignsOrder) {
    Harness h;
    h.LoadScene("DARKFLOORS");
    h.Step(3);
    using Assets::Scripts::Seals::PlayerUses;
    auto find = [](const std::string& p) { return Harness::Find(p); };
    // Splits a path such as "Objects/blood_bodies#Blood1" at the hash into the object and the
    // component type. Everything after the hash is passed on whole, including a suffix like
    // ":frames".
    auto get = [&](const std::string& path, const std::string& field) {
        const size_t hash = path.find('#');
        engine::GameObject* g = find(path.substr(0, hash));
        // A fatal assertion cannot be used in a lambda that returns a value, so the failure is
        // recorded here and the null check below avoids the dereference. The caller then gets an
        // empty value.
        EXPECT_NE(g, nullptr) << path;
        engine::Value v;
        if (g) engine::GetField(*g->GetComponentByTypeName(path.substr(hash + 1)), field, v);
        return v;
    };
    // An empty item name stands for using the target without bringing an item. The trace names
    // target and item, because all uses fail at the same line otherwise.
    auto use = [&](const std::string& target, const std::string& item) {
        SCOPED_TRACE(target + " <- " + item);
        ASSERT_NE(find(target), nullptr);
        PlayerUses(find(target), item);
    };

    use("Objects/statue_scale_high", "Objects/scale_feather");
    use("Objects/statue_scale_mid", "Objects/scale_chalice");
    // Two correct weights must not be enough. The bars may open only with the third one, which is
    // checked right after it.
    EXPECT_FALSE(get("Doors/cellbars_scales#DoorCellBarNew", "isComplete").AsBool());
    use("Objects/statue_scale_low", "Objects/scale_skull");
    EXPECT_TRUE(get("Doors/cellbars_scales#DoorCellBarNew", "isComplete").AsBool());

    // The component is looked up before the hand is used, and its lock is then read from that same
    // component afterwards.
    engine::Component* hand = find("Objects/demon_hand")->GetComponentByTypeName("DemonHand");
    use("Objects/demon_hand", "");
    engine::Value locked;
    engine::GetField(*hand, "isLock", locked);
    EXPECT_FALSE(locked.AsBool());
    use("Objects/statue_hand_agatha", "");
    EXPECT_TRUE(find("Objects/statue_hand_agatha/quartz_ruby")->activeSelf());

    use("Objects/statue_body_1", "Objects/apple_red");
    use("Objects/statue_body_2", "Objects/buffalo_head");
    use("Objects/statue_body_3", "Objects/goat_skull");
    EXPECT_TRUE(get("Objects/blood_bodies#Blood1", "isComplete").AsBool());

    find("Objects/ruby_blue")->SetActive(true);  // the glass case is another family's
    use("Objects/necklace_reliquary", "Objects/ruby_blue");
    use("Objects/frame_child", "Objects/picture_child");
    use("Objects/frame_widow", "Objects/picture_widow");
    use("Objects/necklace_reliquary", "Objects/ruby_amber");
    use("Objects/necklace_reliquary", "Objects/ruby_green");
    use("Objects/necklace_reliquary", "Objects/ruby_red");
    // All four stones, blue, amber, green and red, have been accepted by now.
    EXPECT_EQ(get("Objects/necklace_reliquary#Necklace", "numOfPart").AsInt(), 4);
    use("Objects/frame_house", "Objects/picture_house");
    EXPECT_TRUE(get("Objects/frames_control#PictureControl:frames", "isComplete").AsBool());
    // The bottle is checked after the last picture is in place and the frames report complete.
    EXPECT_TRUE(find("Objects/silver_bottle")->activeSelf());

    // The blood does not have to vanish at the moment a seal opens, so time is run before looking
    // for what is left.
    h.RunFor(3);
    for (const char* blood :
         {"Objects/blood_bodies", "Doors/cellbars_scales", "Objects/seal_hand_stone/blood_hand",
          "Objects/frames_control/blood_portraits", "Objects/necklace_reliquary/blood_necklace"}) {
        engine::GameObject* g = find(blood);
        // Blood counts as gone when its object no longer exists, or when it or a parent is
        // switched off.
        EXPECT_TRUE(!g || !g->activeInHierarchy()) << blood << " is still there";
    }
    // Checked last, after every seal is solved and the blood has had its time to disappear.
    EXPECT_TRUE(get("Objects/blood_condition#BloodListCondition", "isComplete").AsBool());
}

}  // namespace
}  // namespace wmtest
