// The built house and dark floors, the house puzzles solved through the player's hands in
// the level design's own order of steps: the builder's wiring holds them together.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/Content.h"
#include "engine/core/Fields.h"
#include "engine/core/Lookup.h"
#include "game/player/PlayerController.h"
#include "game/world/DoorController.h"
#include "game/world/ItemBase.h"
#include "support/Harness.h"

namespace wmtest {
namespace {

using Assets::Scripts::PlayerController;

// Replays the steps of design/walkthrough.json on a loaded scene and then checks the state the
// puzzles are left in. Built loads the design and the scene, and PlayHouseSteps picks out the
// steps that concern the classes listed here, passing them to Take and Use. Both act with whatever
// the player holds at that moment, so the hand carries state from one step to the next and the
// design's order matters. Field then reads the results by type and field name.
const std::set<std::string> kHouseClasses = {"OuijaChair", "CandleControl", "DemonBookShelfSlot", "GoatHead", "PictureControl",
                                             "Carpet",     "BuckControl",   "WoodStair",          "Screw"};

struct Built {
    Harness h;
    PlayerController* pc = nullptr;
    nlohmann::json design;

    // The player is looked up only after the scene has loaded and run three steps. It may still be
    // null here, so each test asserts it before playing any step.
    explicit Built(const std::string& scene) {
        std::ifstream in(engine::Content::Path("design/walkthrough.json"));
        design = nlohmann::json::parse(in);
        h.LoadScene(scene);
        h.Step(3);
        pc = PlayerController::Instance();
    }
    // Tries the two scene groups first, then the first transform anywhere with that name; null
    // when nothing matches.
    static engine::GameObject* Object(const std::string& name) {
        for (const char* group : {"Objects/", "Doors/"})
            if (engine::GameObject* g = Harness::Find(group + name)) return g;
        // A carried item hangs under the player's hold point.
        for (engine::Transform* t : engine::FindObjectsOfType<engine::Transform>(true))
            if (t->gameObject()->name == name) return t->gameObject();
        return nullptr;
    }
    // Takes it as the grab button does; an item still shut away elsewhere is brought out first.
    void Take(const std::string& name) {
        engine::GameObject* g = Object(name);
        ASSERT_NE(g, nullptr) << name;
        // An item already in hand is left alone, so a step may ask for it again.
        if (pc->itemCaring.Get() == g) return;
        g->SetActive(true);
        auto* item = g->GetComponent<Assets::Scripts::ItemBase>();
        ASSERT_NE(item, nullptr) << name;
        item->Use(pc->itemCaring.Get(), pc->holdItemPoint.Get(), pc->transform());
        // Use returns nothing that is checked here, so the hand itself is compared to prove the
        // take worked.
        ASSERT_EQ(pc->itemCaring.Get(), g) << name << " did not come to hand";
    }
    void Use(const std::string& name) {
        engine::GameObject* g = Object(name);
        ASSERT_NE(g, nullptr) << name;
        auto* target = g->GetComponent<Assets::Scripts::IUse>();
        ASSERT_NE(target, nullptr) << name;
        target->Use(pc->itemCaring.Get(), pc->holdItemPoint.Get(), pc->transform());
    }
    // Every step of the design that a house puzzle takes part in, in the design's order.
    void PlayHouseSteps(const std::string& scene) {
        std::map<std::string, std::string> classOf;
        for (const auto& o : design["scenes"][scene]["objects"]) classOf[o["name"]] = o["class"];
        // Gathered in a pass of its own, because an item is taken before the step that uses it,
        // and the main loop must already know it is needed.
        std::set<std::string> wanted;  // items the house puzzles are used with
        for (const auto& s : design["steps"])
            if (s["scene"] == scene && s["action"] == "use" && kHouseClasses.count(classOf[s["object"]]) && s.contains("item"))
                wanted.insert(s["item"]);
        for (const auto& s : design["steps"]) {
            if (s["scene"] != scene) continue;
            const std::string object = s["object"], action = s["action"];
            const std::string item = s.value("item", std::string());
            SCOPED_TRACE(action + " " + object + (item.empty() ? "" : " with " + item));
            if (action == "take" && (wanted.count(object) || object == "medal_goat_1" || object == "medal_goat_3")) {
                if (!item.empty()) Take(item);  // a tool to free it first
                Take(object);
            } else if (action == "use" && kHouseClasses.count(classOf[object])) {
                if (!item.empty() && (!pc->itemCaring || pc->itemCaring->name != item)) Take(item);
                // A step that names no item is played with an empty hand, so a tool left from an
                // earlier step is not passed to the target.
                if (item.empty() && pc->itemCaring) pc->DropItem();
                Use(object);
            }
            // A failed ASSERT in Take or Use returns only from that method, so the replay has to
            // stop itself here.
            if (HasFatalFailure()) return;
            h.RunFor(0.7f);  // a falling picture, a flicker
        }
    }
    // Accepts a bool or a number, where any nonzero number counts as true. The null check is an
    // EXPECT because ASSERT cannot be used in a method that returns a value.
    bool Field(const std::string& path, const std::string& type, const std::string& field) {
        engine::GameObject* g = Object(path);
        EXPECT_NE(g, nullptr) << path;
        engine::Value v;
        if (g) engine::GetField(*g->GetComponentByTypeName(type), field, v);
        return v.IsBool() ? v.AsBool() : v.AsInt() != 0;
    }
    static bool HasFatalFailure() { return ::testing::Test::HasFatalFailure(); }
};

TEST(HouseBuilt, TheHousePuzzlesOfGamePlayAreSolvedInTheLevelDesignsOrder) {
    Built b("GamePlay");
    ASSERT_NE(b.pc, nullptr);
    b.PlayHouseSteps("GamePlay");
    EXPECT_TRUE(b.Field("shelf_moor", "DemonBookShelf", "isComplete"));
    EXPECT_TRUE(Built::Object("book_moor")->activeSelf()) << "the ledger came out";
    EXPECT_TRUE(b.Field("carpet_nursery", "Carpet", "isCollect"));
    EXPECT_TRUE(b.Field("picture_loose", "PictureControlLoose", "isDropped"));
    auto* door = Built::Object("door_stone_chapel")->GetComponent<Assets::Scripts::DoorController>();
    EXPECT_EQ(door->doorStatus, Assets::Scripts::DoorController::DoorState::Unlock) << "the goat head opened the chapel";
    EXPECT_TRUE(b.Field("stair_attic", "WoodStair", "isComplete"));
    EXPECT_TRUE(b.Field("buck_trophy", "BuckControl", "isDisable"));
    EXPECT_TRUE(b.Field("ouija_table", "OuijaTable", "isAllCandleLightUp"));
    EXPECT_TRUE(b.Field("ouija_table", "OuijaTable", "isComplete")) << "the board spoke";
}

TEST(HouseBuilt, TheScrewedPictureOfTheDarkFloorsGivesUpItsGlass) {
    Built b("DARKFLOORS");
    ASSERT_NE(b.pc, nullptr);
    EXPECT_FALSE(Built::Object("glass_picture_group")->activeSelf());
    b.PlayHouseSteps("DARKFLOORS");
    // Checked before the Take below, which activates the object itself and would hide a group that
    // never came out.
    EXPECT_TRUE(Built::Object("glass_picture_group")->activeSelf());
    b.Take("glass_picture_group");
}

}  // namespace
}  // namespace wmtest
