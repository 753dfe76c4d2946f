// The talking board of the puzzle lab: chairs that want their own object, candles lit
// with the lighter, the lights that dim with each object, and the board's one cutscene.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/render/Light.h"
#include "game/world/puzzles/house/TalkingBoard.h"
#include "PuzzleLabFixture.h"

namespace wmtest {
namespace {

using Assets::Scripts::CandleControl;
using Assets::Scripts::OuijaChair;
using Assets::Scripts::OuijaTable;

using Board = PuzzleLab;

TEST_F(Board, AChairTakesOnlyItsOwnObjectAndKeepsSayingWhatItWants) {
    auto* chair = Get<OuijaChair>("chair_doll");
    auto* table = Get<OuijaTable>("ouija_table");
    const std::string want = Term("Help_ChairDoll");
    ASSERT_FALSE(want.empty());
    ASSERT_NE(chair->itemDisplay.Get(), nullptr) << "a display built from the doll's look";
    EXPECT_FALSE(chair->itemDisplay->activeSelf());
    EXPECT_TRUE(Get<engine::BoxCollider>("chair_doll")->enabled());

    // The cases run in order on one chair and share its state. The third sets the doll, so the
    // last two show that a filled chair still says what it wants and takes nothing more.
    struct Case {
        const char* inHand;  // nullptr: empty hands
        bool sets;
    } cases[] = {{nullptr, false}, {"lighter", false}, {"doll_mandy", true}, {nullptr, false}, {"music_box", false}};
    for (const Case& c : cases) {
        HideHelpText();
        // An item from the case before may still be in hand, so a case with empty hands drops it
        // first.
        if (c.inHand) Take(c.inHand);
        else if (Hand()) pc->DropItem();
        // Remembered before Use, because a chair that accepts the item takes it out of the hand.
        engine::GameObject* item = Hand();
        Use("chair_doll");
        SCOPED_TRACE(c.inHand ? c.inHand : "empty hands");
        if (c.sets) {
            EXPECT_TRUE(chair->isActive);
            EXPECT_FALSE(item->activeSelf()) << "the doll leaves the hand for the chair";
            EXPECT_TRUE(chair->itemDisplay->activeSelf());
            EXPECT_EQ(HelpText(), "");
        } else {
            EXPECT_EQ(HelpText(), want);
            if (item) {
                EXPECT_TRUE(item->activeSelf());
            }
        }
    }
    // Five uses of the chair, of which only the one with the doll may count.
    EXPECT_EQ(table->numOfItem, 1) << "the doll counted once";
}

struct BoardOrder : PuzzleLab {
    // Lights candles 1 to n, with n at most 3. The lighter is taken once, since it stays in hand
    // from candle to candle, and it is still there when this returns.
    void Candles(int n) {
        Take("lighter");
        for (int i = 1; i <= n; ++i) Use("candle_" + std::to_string(i));
    }
    // Sets all four objects. The order inside matters: the hook has to be used on the buck before
    // the rabbit can be taken, just as the wrench comes before the globe.
    void Objects() {
        TakeAndUse("doll_mandy", "chair_doll");
        TakeAndUse("music_box", "chair_music");
        Take("wrench");  // frees the globe
        TakeAndUse("snow_globe", "chair_globe");
        TakeAndUse("stick_hook", "buck_trophy");
        TakeAndUse("rabbit_doll", "chair_rabbit");
    }
    // Started once; a candle lit again or a count bumped again starts nothing more.
    void ExpectStartedOnce() {
        EXPECT_TRUE(Get<OuijaTable>("ouija_table")->isComplete);
        EXPECT_EQ(CutscenesStarted(), 1);
        h.RunFor(1);
        EXPECT_TRUE(Get<engine::Animator>("ouija_table")->GetBool("isShow")) << "the planchette moves";
        // Tries to start the board a second time in both ways, by using a lit candle and by
        // raising the count directly. The number of cutscene lines in the log has to stay at 1.
        Take("lighter");
        Use("candle_1");
        Get<OuijaTable>("ouija_table")->CandelUpdate();
        EXPECT_EQ(CutscenesStarted(), 1);
    }
};

// Whichever of the last candle and the fourth object comes last starts the cutscene.
TEST_F(BoardOrder, ObjectsLast) {
    Candles(3);
    EXPECT_TRUE(Get<OuijaTable>("ouija_table")->isAllCandleLightUp);
    EXPECT_TRUE(Get<engine::Light>("ouija_table/Model/Glow")->enabled()) << "the candles' glow";
    // All three candles without an object are not enough. The four objects that follow complete
    // the board.
    EXPECT_EQ(CutscenesStarted(), 0);
    Objects();
    ExpectStartedOnce();
}

TEST_F(BoardOrder, CandlesLast) {
    Objects();
    // One candle short with all four objects set, so the board must still wait. Candles leaves the
    // lighter in hand, which is why candle_3 can be used below without taking it again.
    Candles(2);
    EXPECT_EQ(CutscenesStarted(), 0);
    EXPECT_FALSE(Get<OuijaTable>("ouija_table")->isComplete);
    Use("candle_3");
    ExpectStartedOnce();
}

TEST_F(Board, CandlesLightOnlyWithTheLighterAndThenGoOutOfReach) {
    auto* candle = Get<CandleControl>("candle_2");
    engine::GameObject* fire = Obj("candle_2/Model/Fire");
    Take("screwdriver");
    Use("candle_2");
    EXPECT_FALSE(candle->isActive);
    EXPECT_FALSE(fire->activeSelf());
    Take("lighter");
    Use("candle_2");
    EXPECT_TRUE(candle->isActive);
    EXPECT_TRUE(fire->activeSelf());
    EXPECT_EQ(Get<OuijaTable>("ouija_table")->numOfCandle, 1);
    // Lighting moves the candle's root to the layer of its Model child. candle_1 is still unlit
    // and shows the layer a usable candle has.
    EXPECT_EQ(Obj("candle_2")->layer, Obj("candle_2/Model")->layer);
    EXPECT_NE(Obj("candle_2")->layer, Obj("candle_1")->layer) << "a lit candle offers no use";
    EXPECT_TRUE(Obj("lighter")->activeSelf()) << "the lighter stays in hand";
    EXPECT_EQ(Hand(), Obj("lighter"));
}

// Each object dims the board's lights by its factor once the flicker is over; they compound.
TEST_F(Board, TheLightsDimByCompoundingFactorsAndGoOutWithTheFourthObject) {
    auto* lamp = Get<engine::Light>("ouija_table/Model/FlameA");
    // Read from the table and not written as a number, so the expected values follow if the lab's
    // base intensity changes.
    const float base = Get<OuijaTable>("ouija_table")->defaultInsensity;
    EXPECT_FLOAT_EQ(lamp->intensity, base);
    const std::pair<const char*, const char*> steps[] = {
        {"doll_mandy", "chair_doll"}, {"music_box", "chair_music"}, {"rabbit_doll", "chair_rabbit"}};
    // Shares of the base intensity after each object, in the order of the steps: 0.8, then 0.8 *
    // 0.6 = 0.48, then 0.48 * 0.5 = 0.24. A different order of objects may need different values.
    const float expected[] = {0.8f, 0.48f, 0.24f};
    for (int i = 0; i < 3; ++i) {
        // The rabbit hangs in the buck until the hook is used there, so this comes before it is
        // taken.
        if (std::string(steps[i].first) == "rabbit_doll") TakeAndUse("stick_hook", "buck_trophy");
        TakeAndUse(steps[i].first, steps[i].second);
        EXPECT_FALSE(lamp->enabled()) << "the flicker starts dark";
        // The intensity is compared only after the flicker, when the lamp is on again and has its
        // new value.
        h.RunFor(0.7f);
        EXPECT_TRUE(lamp->enabled());
        EXPECT_NEAR(lamp->intensity, base * expected[i], 1e-4f) << "after object " << i + 1;
    }
    Take("wrench");
    TakeAndUse("snow_globe", "chair_globe");
    EXPECT_FALSE(lamp->enabled()) << "all four there: the lights go out";
}

}  // namespace
}  // namespace wmtest
