// Every house puzzle of the lab left half done, saved by one run of the game and
// continued by the next from the real save file, then finished there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/Harness.h"
#include "support/RunGame.h"

namespace wmtest {
namespace {

// A console script built command by command, each command's reply found by its index.
struct Script {
    // A command's index here is also the index of its reply in GameRun::replies. That holds only
    // while an entry is a single command without a line break, since Text() sends one line per
    // entry.
    std::vector<std::string> lines;
    // Returns the position of the command just added. Keep it for a command whose reply is checked
    // later and ignore it for the rest.
    size_t Add(const std::string& command) {
        lines.push_back(command);
        return lines.size() - 1;
    }
    std::string Text() const {
        std::string s;
        for (const auto& l : lines) s += l + "\n";
        return s;
    }
};

// The index comes from Script::Add. at() throws for a reply that is not there, so a short run
// fails instead of reading past the end. The result refers into the run, which has to outlive it.
const engine::Value& Value(const GameRun& run, size_t i) { return run.replies.at(i)["value"]; }
bool Active(const GameRun& run, size_t i) { return run.replies.at(i)["active"].AsBool(); }

TEST(HouseLab, EachPuzzleContinuesFromTheSaveFileInANewProcessAndCanBeFinished) {
    // Both runs are given this same home, which is how the second finds the save the first has
    // written.
    const std::string home = MakeTestHome();
    Script first;
    // Each Take has to come right before the Use that needs the item, because Use works with what
    // is in hand. The wait of 2.5 before SaveGame gives the screws and the picture time to finish
    // leaving, so the save holds a settled scene.
    for (const char* c : {
             "wait 2", "scene load PuzzleLab", "step 2",
             // Two candles and one chair of the talking board.
             "call lighter#Lighter.Take", "call candle_1#CandleControl.Use", "call candle_2#CandleControl.Use",
             "call doll_mandy#MandyDoll.Take", "call chair_doll#OuijaChair.Use",
             // A right book and a wrong one on the shelf.
             "call book_m#BookOfShelf.Take", "call slot_m#DemonBookShelfSlot.Use",
             "call book_r#BookOfShelf.Take", "call slot_o1#DemonBookShelfSlot.Use",
             // The rug taken away, its medal set; the crooked picture down.
             "call carpet_nursery#Carpet.Use", "call medal_goat_1#GoatHeadPart.Take", "call goat_head_chapel#GoatHead.Use",
             "call screwdriver#ScrewDriverItem.Take", "call picture_loose#PictureControlLoose.Use",
             // Two screws of four.
             "call screwdriver_df#ScrewDriverItem.Take", "call screw_1#Screw.Use", "call screw_2#Screw.Use",
             // The ladder mended.
             "call stair_part#StairItem.Take", "call stair_attic#WoodStair.Use",
             "wait 2.5", "call SaveLoadGameHandle#SaveLoadGameHandle.SaveGame", "wait 1"})
        first.Add(c);
    auto run1 = RunGameScript(home, first.Text());
    ASSERT_EQ(run1.exitCode, 0) << run1.raw;

    Script next;
    next.Add("wait 2");
    next.Add("scene load PuzzleLab");
    // The saved state is put back by this explicit call after the scene load, so each get and find
    // below has to come after it.
    next.Add("call SaveLoadGameHandle#SaveLoadGameHandle.LoadSceneObjects");
    // Nothing is checked while the script is built. The index is kept, and the reply is looked up
    // once the whole second run is over.
    const size_t candles = next.Add("get ouija_table#OuijaTable.numOfCandle");
    const size_t items = next.Add("get ouija_table#OuijaTable.numOfItem");
    const size_t lit1 = next.Add("get candle_1#CandleControl.isActive");
    const size_t lit3 = next.Add("get candle_3#CandleControl.isActive");
    const size_t chair = next.Add("get chair_doll#OuijaChair.isActive");
    const size_t slotM = next.Add("get slot_m#DemonBookShelfSlot.IsCorrect");
    const size_t slotO = next.Add("get slot_o1#DemonBookShelfSlot.IsCorrect");
    // The name is read as well because IsCorrect alone is false both for an empty slot and for one
    // holding a wrong book.
    const size_t slotOBook = next.Add("get slot_o1#DemonBookShelfSlot.bookNameActive");
    const size_t medals = next.Add("get goat_head_chapel#GoatHead.lstPartActive");
    const size_t screws = next.Add("get picture_group_screws#PictureGroup.numberScrew");
    const size_t carpet = next.Add("get carpet_nursery#Carpet.isCollect");
    const size_t stair = next.Add("get stair_attic#WoodStair.isComplete");
    next.Add("step 2");
    const size_t fire1 = next.Add("find candle_1/Model/Fire");
    const size_t display = next.Add("find chair_doll/ItemDisplay");
    const size_t medal1 = next.Add("find goat_head_chapel/Model/Medal1");
    const size_t screw1 = next.Add("find screw_1");
    const size_t screw3 = next.Add("find screw_3");
    const size_t rungs = next.Add("find stair_attic/Rungs");
    // A dropped picture is put away only after a delay, so it is looked up after a further wait
    // and not together with the objects above.
    next.Add("wait 1.2");
    const size_t picture = next.Add("find picture_loose");
    // Finish each one.
    for (const char* c : {
             "call lighter#Lighter.Take", "call candle_3#CandleControl.Use",
             "call screwdriver_df#ScrewDriverItem.Take", "call screw_3#Screw.Use", "call screw_1#Screw.Use"})
        next.Add(c);
    // Two screws were left. screw_3 brings the count to 1, and screw_1, out since the first run,
    // must not lower it. Were it counted, the count would reach 0 and the glass would show up
    // here, before screw_4 is turned.
    const size_t glassBefore = next.Add("find glass_picture_group");
    next.Add("call screw_4#Screw.Use");
    const size_t glassAfter = next.Add("find glass_picture_group");
    // book_r is taken out of slot_o1, where the first run put it, before book_o1 goes in there.
    // slot_m needs nothing, as its right book came back with the save. Medals 3 and 2 join the
    // restored medal 1.
    for (const char* c : {
             "call book_r#BookOfShelf.Take", "call slot_r#DemonBookShelfSlot.Use", "call book_o1#BookOfShelf.Take",
             "call slot_o1#DemonBookShelfSlot.Use", "call book_o2#BookOfShelf.Take", "call slot_o2#DemonBookShelfSlot.Use",
             "call medal_goat_3#GoatHeadPart.Take", "call goat_head_chapel#GoatHead.Use",
             "call medal_goat_2#GoatHeadPart.Take", "call goat_head_chapel#GoatHead.Use"})
        next.Add(c);
    const size_t shelf = next.Add("get shelf_moor#DemonBookShelf.isComplete");
    const size_t door = next.Add("get door_stone_frame/door_stone_chapel#StoneDoor.doorStatus");
    const size_t allCandles = next.Add("get ouija_table#OuijaTable.isAllCandleLightUp");
    auto run2 = RunGameScript(home, next.Text());
    ASSERT_EQ(run2.exitCode, 0) << run2.raw;
    // Indices match commands only if each command got one reply. With one missing, the checks
    // below would read the answer to another command.
    ASSERT_EQ(run2.replies.size(), next.lines.size()) << run2.raw;

    EXPECT_EQ(Value(run2, candles).AsInt(), 2);
    EXPECT_EQ(Value(run2, items).AsInt(), 1);
    EXPECT_TRUE(Value(run2, lit1).AsBool());
    EXPECT_FALSE(Value(run2, lit3).AsBool());
    EXPECT_TRUE(Value(run2, chair).AsBool());
    EXPECT_TRUE(Active(run2, fire1)) << "the lit candle burns again";
    EXPECT_TRUE(Active(run2, display)) << "the doll sits on its chair";
    EXPECT_TRUE(Value(run2, slotM).AsBool());
    EXPECT_FALSE(Value(run2, slotO).AsBool());
    EXPECT_EQ(Value(run2, slotOBook).AsString(), "book_r");
    // Dump gives the list as text, so this checks its length and content at once: medal 1 and no
    // other.
    EXPECT_EQ(Value(run2, medals).Dump(), "[1]");
    EXPECT_TRUE(Active(run2, medal1));
    EXPECT_EQ(Value(run2, screws).AsInt(), 2);
    EXPECT_FALSE(Active(run2, screw1)) << "a screw taken out stays out";
    EXPECT_TRUE(Active(run2, screw3));
    EXPECT_TRUE(Value(run2, carpet).AsBool());
    EXPECT_TRUE(Value(run2, stair).AsBool());
    EXPECT_TRUE(Active(run2, rungs));
    EXPECT_FALSE(Active(run2, picture)) << "the dropped picture is put away again";
    EXPECT_FALSE(Active(run2, glassBefore)) << "the screw out before the save counts nothing again";
    EXPECT_TRUE(Active(run2, glassAfter));
    EXPECT_TRUE(Value(run2, shelf).AsBool());
    // Read after the last two medals are set, so it depends on medal 1 having been restored as
    // well.
    EXPECT_EQ(Value(run2, door).AsInt(), 0) << "unlocked";
    EXPECT_TRUE(Value(run2, allCandles).AsBool());
}

}  // namespace
}  // namespace wmtest
