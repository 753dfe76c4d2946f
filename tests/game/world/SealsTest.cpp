/*
 * Plays five seal puzzles from taking an item in hand to the seal opening, then saves and
 * continues some of them half solved or already open. The free functions write scenes as JSON
 * text, and their object names and paths are what tie statues, displays, items, blood and
 * conditions together. A test hands that text to Build, moves items with Take and UseOn, and reads
 * the outcome from component fields, active flags and log lines. When blood objects go inactive
 * they report to a list condition, which reports to a counting probe. Loops that need a fresh run
 * call TearDown and SetUp themselves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "WorldFixture.h"
#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/quests/QuestObject.h"
#include "game/world/ItemBase.h"
#include "game/world/puzzles/seals/Blood1.h"
#include "game/world/puzzles/seals/BloodListCondition.h"
#include "game/world/puzzles/seals/BloodObjectCondition.h"
#include "game/world/puzzles/seals/BodyStatue.h"
#include "game/world/puzzles/seals/BodyStatue2.h"
#include "game/world/puzzles/seals/DemonHand.h"
#include "game/world/puzzles/seals/DoorCellBarNew.h"
#include "game/world/puzzles/seals/Necklace.h"
#include "game/world/puzzles/seals/PictureControl.h"
#include "game/world/puzzles/seals/PictureFrame.h"
#include "game/world/puzzles/seals/PictureOwnedMapping.h"
#include "game/world/puzzles/seals/StatueHand.h"
#include "game/world/puzzles/seals/StatueOwnedMapping.h"

namespace {
// Stands in for the end-game check: counts how often the blood condition reports.
class EndGameProbe : public engine::Component {
  public:
    // Counts reports instead of keeping a flag, so a test can tell one report from two.
    int checks = 0;
    void Describe(engine::Fields& f) override {
        f.Field("checks", checks);
        f.Operation("CheckCondition", [this] { ++checks; });
    }
};
}  // namespace
WM_REGISTER_COMPONENT(EndGameProbe, "EndGameProbe");

namespace wmtest {
namespace {

using namespace Assets::Scripts;
using namespace Assets::Scripts::Seals;

// Adds quotes without escaping, so the text must not itself contain quotes or backslashes.
std::string Q(const std::string& s) { return "\"" + s + "\""; }

// A carried item of a kind, with its model first and its name key.
std::string Item(const std::string& name, const std::string& type = "ItemBase",
                 const std::string& fields = "", int quest = 0) {
    // The quest id is written even when it is 0, so the extra fields can follow it after a comma
    // and empty extra fields leave no stray comma behind.
    std::string f = "\"questID\": " + std::to_string(quest) + (fields.empty() ? "" : ", " + fields);
    // The text has to start with the brace directly followed by the name: Frames and Hands insert
    // an inactive flag at index 1, just inside that brace.
    return "{\"name\": " + Q(name) +
           ", \"tag\": \"Item\", \"components\": [{\"type\": \"BoxCollider\"}, {\"type\": " + Q(type) +
           ", \"fields\": {" + f +
           "}}, {\"type\": \"ItemName\", \"fields\": {\"itemNameKey\": " + Q("Item_" + name) +
           "}}], \"children\": [{\"name\": \"Model\"}]}";
}

// The blood of a seal, reporting to the blood condition "blood_condition".
std::string Blood(const std::string& name, const std::string& children = "") {
    // The reference back to "blood_condition" needs a scene that also contains Condition, which in
    // turn lists this object by path. The fade of 0.4 seconds is why the tests run for one second
    // before expecting the blood to be gone.
    return "{\"name\": " + Q(name) +
           ", \"components\": [{\"type\": \"SealFade\", \"fields\": {\"fadeTime\": 0.4}},"
           "{\"type\": \"BloodObjectCondition\", \"fields\": {\"bloodListCondition\": "
           "\"blood_condition#BloodListCondition\"}}]" +
           (children.empty() ? "" : ", \"children\": [" + children + "]") + "}";
}

// A placement statue with one hidden display per accepted name; `displayType` goes on each display.
std::string Placer(const std::string& type, const std::string& name, const std::vector<std::string>& accepts,
                   const std::string& fields, const std::string& displayType = "",
                   const std::function<std::string(const std::string&)>& displayFields = {},
                   const std::function<std::string(const std::string&)>& mappingExtra = {}) {
    // The mapping list and the child objects grow in the same loop, so a mapping's display path
    // and the child it points to cannot drift apart.
    std::string list, kids;
    for (const auto& a : accepts) {
        // For "statue_body_1" accepting "goat_skull" this gives "statue_body_1/show_goat_skull",
        // the path the tests use to look at the placed model.
        const std::string d = name + "/show_" + a;
        list += std::string(list.empty() ? "" : ", ") + "{\"itemName\": " + Q(a) +
                ", \"itemDisplay\": " + Q(d) + (mappingExtra ? ", " + mappingExtra(a) : "") + "}";
        // The display has a box of its own, apart from the statue's. The tests read it to see
        // whether a placed item may still be taken back.
        std::string comps = "{\"type\": \"BoxCollider\"}";
        // Without a display type the display is a plain model with a box, and displayFields is not
        // called.
        if (!displayType.empty())
            comps += ", {\"type\": " + Q(displayType) + ", \"fields\": {" +
                     (displayFields ? displayFields(a) : "") + "}}";
        // Displays start inactive, so an active display means that its item has been placed.
        kids += std::string(kids.empty() ? "" : ", ") + "{\"name\": " + Q("show_" + a) +
                ", \"active\": false, \"components\": [" + comps + "]}";
    }
    // The statue's own box is passed to the component by reference; the tests expect it to go off
    // when an item is placed and, where the item can come back, on again when it is removed.
    return "{\"name\": " + Q(name) +
           ", \"components\": [{\"type\": \"BoxCollider\"}, {\"type\": \"QuestObject\", \"fields\": "
           "{\"questID\": 51}}, {\"type\": " +
           Q(type) + ", \"fields\": {\"listDataRequiredMapping\": [" + list +
           "], \"boxCollider\": " + Q(name + "#BoxCollider") + (fields.empty() ? "" : ", " + fields) +
           "}}], \"children\": [" + kids + "]}";
}

// The blood condition over the listed blood objects, reporting to a probe of the end-game check.
std::string Condition(const std::vector<std::string>& bloodPaths) {
    // The result is two objects joined by a comma with no brackets around them, so it only works
    // inside a longer object list. The paths must lead to objects made by Blood, and a nested one
    // needs its parent's name too.
    std::string list;
    for (const auto& p : bloodPaths)
        list += std::string(list.empty() ? "" : ", ") + Q(p + "#BloodObjectCondition");
    return R"({"name": "end_condition", "components": [{"type": "EndGameProbe"}]},
              {"name": "blood_condition", "components": [{"type": "BloodListCondition", "fields": {"endGameCondition": "end_condition", "lstBloodObjectConditions": [)" +
           list + "]}}]}";
}

// The positions matter: the body test picks offerings by index into this list.
const std::vector<std::string> kOfferings = {"buffalo_head", "goat_skull", "apple_red"};
const std::vector<std::string> kWeights = {"scale_feather", "scale_chalice", "scale_skull"};
// Together the three weights come to 2.4, the total from which the final statue heights are worked
// out.
const std::map<std::string, float> kWeightOf = {
    {"scale_feather", 0.4f}, {"scale_chalice", 0.8f}, {"scale_skull", 1.2f}};
// Four pictures for three frames: "picture_boy" is right in none of them and so serves as a wrong
// choice.
const std::vector<std::string> kPictures = {"picture_widow", "picture_child", "picture_house", "picture_boy"};

// Builds three statues that accept the same three offerings and share one Blood1. The blood is a
// child of that seal object, which also has a fade of its own, so its path in the condition starts
// with "blood_bodies/".
std::string Bodies() {
    std::string s = "{\"name\": \"Hold\"}";
    for (const auto& o : kOfferings) s += "," + Item(o, "ItemBase", "", 51);
    for (int i = 1; i <= 3; ++i)
        s += "," + Placer("BodyStatue2", "statue_body_" + std::to_string(i), kOfferings,
                          "\"mBlood\": \"blood_bodies#Blood1\"");
    s +=
        R"(, {"name": "blood_bodies", "components": [{"type": "Blood1"}, {"type": "SealFade", "fields": {"fadeTime": 0.4}}],
              "children": [)" +
        Blood("blood_bodies_pool") + "]}";
    return s + "," + Condition({"blood_bodies/blood_bodies_pool"});
}

// Three balance statues (high, mid, low) wired to the cell bars; `extraStatue` adds one of another set.
std::string Scales(bool extraStatue = false) {
    // All three statues accept all three weights, so wrong placements are possible;
    // itemNameCorrect alone tells them apart.
    std::string s = "{\"name\": \"Hold\"}";
    for (const auto& w : kWeights) s += "," + Item(w, "ItemBase", "", 52);
    const std::string correct[3] = {"scale_feather", "scale_chalice", "scale_skull"};
    const char* names[3] = {"statue_scale_high", "statue_scale_mid", "statue_scale_low"};
    // None of the statues is given a position, so they start level and one starting height serves
    // for all three.
    for (int i = 0; i < 3; ++i) {
        const std::string n = names[i];
        s += "," + Placer(
                       "BodyStatue", n, kWeights,
                       "\"doorCellBarNew\": \"cellbars_scales#DoorCellBarNew\", \"itemNameCorrect\": " +
                           Q(correct[i]),
                       "StatueOwnedMapping",
                       [&](const std::string& w) {
                           // The display points back to its statue and carries its weight, which
                           // is what lets a shown model be taken off again. The number is written
                           // with six decimals, 0.4 as "0.400000", and a name without a weight
                           // throws here instead of building a scene with none.
                           return "\"bodyStatue\": " + Q(n + "#BodyStatue") +
                                  ", \"Weight\": " + std::to_string(kWeightOf.at(w));
                       },
                       [](const std::string& w) { return "\"Statue\": " + Q(w + "#ItemBase"); });
    }
    // This statue belongs to other bars and is left empty by the test that asks for it. If the
    // bars looked at all statues in the scene instead of their own, they could not open.
    if (extraStatue)
        s += "," +
             Placer("BodyStatue", "statue_elsewhere", kWeights,
                    "\"doorCellBarNew\": \"cellbars_other#DoorCellBarNew\"") +
             R"(, {"name": "cellbars_other", "components": [{"type": "DoorCellBarNew"}]})";
    // Bars and blood are separate objects, both with a fade, so the tests check that both
    // disappear.
    s +=
        R"(, {"name": "cellbars_scales", "components": [{"type": "DoorCellBarNew", "fields": {"bloodObj": "blood_scales"}}, {"type": "SealFade", "fields": {"fadeTime": 0.4}}]},)" +
        Blood("blood_scales");
    return s + "," + Condition({"blood_scales"});
}

// Builds three frames that report to one control, with the reward bottle hidden until the control
// completes.
std::string Frames(bool extraFrame = false) {
    std::string s = "{\"name\": \"Hold\"}";
    for (const auto& p : kPictures) s += "," + Item(p, "PictureItem", "", 53);
    std::string bottle = Item("silver_bottle", "SilverBottle");
    // insert changes the bottle's text in place and returns it, so the inactive flag lands right
    // after the opening brace.
    s += "," + bottle.insert(1, "\"active\": false, ");
    const char* frames[3] = {"frame_widow", "frame_child", "frame_house"};
    const char* correct[3] = {"picture_widow", "picture_child", "picture_house"};
    for (int i = 0; i < 3; ++i) {
        const std::string n = frames[i];
        s += "," +
             Placer(
                 "PictureFrame", n, kPictures,
                 "\"pictureControl\": \"frames_control#PictureControl:frames\", \"pictureNameCorrect\": " +
                     Q(correct[i]),
                 "PictureOwnedMapping",
                 [&](const std::string&) { return "\"pictureFrame\": " + Q(n + "#PictureFrame"); },
                 [](const std::string& p) { return "\"PictureItem\": " + Q(p + "#PictureItem"); });
    }
    // As with the extra statue, this frame has its own control and stays empty, so it would hold
    // the seal shut if it were counted.
    if (extraFrame)
        s += "," +
             Placer("PictureFrame", "frame_elsewhere", kPictures,
                    "\"pictureControl\": \"other_control#PictureControl:frames\"") +
             R"(, {"name": "other_control", "components": [{"type": "PictureControl:frames"}]})";
    // The bottle is referenced twice, once as a SilverBottle component and once as an object;
    // renaming it means changing both.
    s +=
        R"(, {"name": "frames_control", "components": [{"type": "PictureControl:frames", "fields": {"bloodObj": "blood_portraits",
              "objSpawn": "silver_bottle#SilverBottle", "pictureSpawn": "silver_bottle", "bloodStoneAnim": "portrait_stone#Animator"}}]},
           {"name": "portrait_stone", "components": [{"type": "Animator", "fields": {"controller": "HingeIsOpen"}}]},)" +
        Blood("blood_portraits");
    return s + "," + Condition({"blood_portraits"});
}

// The necklace with `settings` stone settings, four stones (ids 1–4) and one of a wrong number.
std::string NecklaceScene(int settings, bool withHold = true) {
    // Without the hold point this also leaves out the blood condition, so the text can be joined
    // to Hands, which brings both. Two copies would give the scene duplicate names.
    std::string s = withHold ? "{\"name\": \"Hold\"}," : "";
    const char* stones[4] = {"ruby_red", "ruby_green", "ruby_blue", "ruby_amber"};
    for (int i = 0; i < 4; ++i)
        s += std::string(i ? "," : "") +
             Item(stones[i], "RubyStone", "\"partID\": " + std::to_string(i + 1), 50);
    // Part number 9 lies above the setting counts used here, so this stone has nowhere to go,
    // while the hammer is not a stone at all.
    s += "," + Item("ruby_stray", "RubyStone", "\"partID\": 9", 50) + "," + Item("hammer_df", "HammerItem");
    std::string parts, kids;
    // Settings are numbered from 1 to match the part numbers: the stone with partID 2 shows
    // "setting_2". The count also decides how many stones complete the necklace, so one setting
    // makes a seal that a single stone opens.
    for (int i = 1; i <= settings; ++i) {
        parts += std::string(i > 1 ? ", " : "") + Q("necklace_reliquary/setting_" + std::to_string(i));
        kids += std::string(i > 1 ? ", " : "") + "{\"name\": \"setting_" + std::to_string(i) +
                "\", \"active\": false}";
    }
    s +=
        R"(, {"name": "necklace_reliquary", "components": [{"type": "BoxCollider"}, {"type": "QuestObject", "fields": {"questID": 50}},
              {"type": "AssignAudio"}, {"type": "Necklace", "fields": {"assignAudio": "necklace_reliquary#AssignAudio",
              "mBoxCollider": "necklace_reliquary#BoxCollider", "bloodObj": "blood_necklace", "lstAnimators": ["niche_reliquary#Animator"],
              "stonePart": [)" +
        parts + "]}}], \"children\": [" + kids + "]}," +
        R"({"name": "niche_reliquary", "components": [{"type": "Animator", "fields": {"controller": "HingeIsOpen"}}]},)" +
        Blood("blood_necklace");
    return withHold ? s + "," + Condition({"blood_necklace"}) : s;
}

// The flag decides whether the quartz stands before or after the statue hand in the object list,
// and with it which of the two loads first on a continue.
std::string Hands(bool quartzFirst) {
    std::string quartz = Item("quartz_ruby", "QuartzRuby", "", 46);
    // The quartz starts hidden; giving the stone hand to the statue is what shows it.
    quartz.insert(1, "\"active\": false, ");
    std::string s =
        "{\"name\": \"Hold\"}," + (quartzFirst ? quartz + "," : std::string()) +
        Item("demon_hand", "DemonHand",
             "\"stoneBloodAnim\": \"seal_hand_stone#Animator\", \"bloodObj\": \"blood_hand\"", 48) +
        R"(, {"name": "seal_hand_stone", "components": [{"type": "Animator", "fields": {"controller": "HingeIsOpen"}}]},
                       {"name": "statue_hand_agatha", "components": [{"type": "StatueHand", "fields": {"itemNameRequired": "demon_hand", "quartzObj": "quartz_ruby"}}]},)" +
        Item("mirror_disc_moon", "Mirror5Item") + "," + Blood("blood_hand");
    if (!quartzFirst) s += "," + quartz;
    return s + "," + Condition({"blood_hand"});
}

// A cutscene manager whose seal slots are plain objects, so each play shows as a log line.
const char* kCutscenes = R"({"name": "cutscenes", "components": [{"type": "CutSceneManager", "fields": {
    "miniCutsceneSatanblood": "cs_satan_blood", "miniCutscenePaimonblood": "cs_paimon_blood", "miniCutsceneDungeonBlood": "cs_dungeon_blood",
    "miniCutsceneLibraryBlood": "cs_library_blood", "miniCutsceneValakBlood": "cs_valak_blood"}}]},
    {"name": "cs_satan_blood", "active": false}, {"name": "cs_paimon_blood", "active": false}, {"name": "cs_dungeon_blood", "active": false},
    {"name": "cs_library_blood", "active": false}, {"name": "cs_valak_blood", "active": false})";

// Calls Use on the components directly, with no aiming or input. A box that is switched off
// therefore does not stop a call, and a component that must refuse has to do so itself.
class SealsTest : public SaveFixture {
  protected:
    // Expects objects joined by commas, with no comma at either end. Passing false leaves out the
    // cutscene manager, for scenes that have to work without one or do not look at cutscenes.
    void Build(const std::string& objects, bool cutscenes = true) {
        StartDriver();
        Enter("DARKFLOORS", (cutscenes ? std::string(kCutscenes) + "," : std::string()) + objects);
        h->Step(1);
    }
    // The player's hand: the item taken to the hold point, then used on the target.
    engine::GameObject* Take(const std::string& item) {
        // Something already in hand is used as it is.
        if (engine::GameObject* held = Harness::Find("Hold/" + item)) return held;
        // Items are looked up as ItemBase whatever their own type, such as DemonHand or RubyStone.
        // A name that is not found gives null, which a target cannot tell from an empty hand, so a
        // mistyped item looks like a refusal.
        auto* i = Get<ItemBase>(item);
        return i ? i->Use(nullptr, T("Hold"), nullptr) : nullptr;
    }
    template <class C>
    engine::GameObject* UseOn(const std::string& target, const std::string& item) {
        // An empty item name means empty hands. The target must exist and have a component of type
        // C, because the pointer is used unchecked. The result is whatever the target hands back:
        // a refused item returns as itself.
        engine::GameObject* inHand = item.empty() ? nullptr : Take(item);
        return Get<C>(target)->Use(inHand, T("Hold"), nullptr);
    }
    // Counts lines and not occurrences within a line. The log begins anew with a continued run,
    // which the expected counts of 0 after Continue depend on.
    int Count(const std::string& fragment) const {
        return static_cast<int>(
            std::count_if(h->log().Lines().begin(), h->log().Lines().end(),
                          [&](const auto& l) { return l.text.find(fragment) != std::string::npos; }));
    }
    // A missing object gives false just like an inactive one, so a negative check also passes on a
    // wrong path. An inactive parent makes its children inactive here too.
    bool Active(const std::string& path) const {
        engine::GameObject* g = Harness::Find(path);
        return g && g->activeInHierarchy();
    }
    float Y(const std::string& path) const { return T(path)->localPosition().y; }
    // Continues the saved game in a new run with the same scene.
    void Continue(const std::string& objects, bool cutscenes = true) {
        // Saves at once without stepping, so fades and movements just started are caught at their
        // beginning. The continue flag has to be set before Enter loads the scene. Restart
        // replaces the run, so components must be fetched again afterwards.
        Get<SaveLoadGameHandle>("SaveSystem")->SaveGame();
        ReadSave();
        Restart();
        StartDriver();
        SetContinue(true);
        Enter("DARKFLOORS", (cutscenes ? std::string(kCutscenes) + "," : std::string()) + objects);
        h->Step(2);
    }
};

// ---- the seal of the bodies ----

TEST_F(SealsTest, EachBodyStatueTakesAnyOfferingOnlyOnceAndTheThirdOpensTheSeal) {
    // Every pairing of statues and offerings a player could choose opens the seal on the third.
    const std::vector<std::vector<int>> orders = {{0, 1, 2}, {2, 0, 1}, {1, 2, 0}};
    // The orders are rotations, so three passes are enough for each statue to receive each
    // offering once: the first statue gets 0, then 2, then 1.
    for (const auto& order : orders) {
        // Packs the order into one number for the failure message: {2, 0, 1} reads 201, while {0,
        // 1, 2} reads 12 because the leading zero is lost.
        SCOPED_TRACE(order[0] * 100 + order[1] * 10 + order[2]);
        Build(Bodies());
        for (int s = 0; s < 3; ++s) {
            const std::string statue = "statue_body_" + std::to_string(s + 1), item = kOfferings[order[s]];
            // Checked before the offering is placed, so the last pass shows that two offerings are
            // not enough.
            EXPECT_FALSE(Get<Blood1>("blood_bodies")->isComplete);
            UseOn<BodyStatue2>(statue, item);
            EXPECT_TRUE(Active(statue + "/show_" + item));
            EXPECT_FALSE(Active(item)) << "the offering now shows as the statue's model";
            EXPECT_EQ(Get<BodyStatue2>(statue)->itemNameActive, item);
            EXPECT_FALSE(Get<engine::BoxCollider>(statue)->enabled());
            EXPECT_TRUE(Get<QuestObject>(statue)->isUsed);
            EXPECT_TRUE(Get<ItemBase>(item)->isUsed);
        }
        auto* seal = Get<Blood1>("blood_bodies");
        EXPECT_TRUE(seal->isComplete);
        EXPECT_EQ(seal->itemCountActive, 3);
        EXPECT_EQ(Count("Cutscene: cs_satan_blood"), 1);
        h->RunFor(1);
        EXPECT_FALSE(Active("blood_bodies")) << "the stone and its blood fade away";
        EXPECT_TRUE(Get<BloodListCondition>("blood_condition")->isComplete);
        seal->UpdateConditions();  // an offering beyond the count
        EXPECT_EQ(Count("Cutscene: cs_satan_blood"), 1) << "an open seal does not play again";
        // Replaces the whole run between orders inside one test. The SetUp after the last order
        // leaves a live run for the TearDown that the test framework calls at the end.
        TearDown();
        SetUp();
    }
}

TEST_F(SealsTest, ABodyStatueRefusesEmptyHandsStrangersAndASecondOffering) {
    Build(Bodies() + "," + Item("mirror_disc_moon", "Mirror5Item"));
    auto* statue = Get<BodyStatue2>("statue_body_1");
    EXPECT_EQ(statue->Use(nullptr, T("Hold"), nullptr), nullptr);
    engine::GameObject* disc = Take("mirror_disc_moon");
    // Getting the same object back means that it stays in the hand.
    EXPECT_EQ(statue->Use(disc, T("Hold"), nullptr), disc);
    EXPECT_TRUE(disc->activeSelf());
    UseOn<BodyStatue2>("statue_body_1", "goat_skull");
    engine::GameObject* apple = Take("apple_red");
    statue->Use(apple, T("Hold"), nullptr);
    EXPECT_TRUE(apple->activeSelf()) << "a statue that holds an offering takes no other";
    EXPECT_EQ(statue->itemNameActive, "goat_skull");
    // The refusals must not reach the seal either, or three tries at one statue could open it.
    EXPECT_EQ(Get<Blood1>("blood_bodies")->itemCountActive, 1);
}

// ---- the seal of the scales ----

TEST_F(SealsTest, AWeightSinksItsStatueAndLiftsTheOthersByHalf) {
    Build(Scales());
    const float h0 = Y("statue_scale_high");
    UseOn<BodyStatue>("statue_scale_high", "scale_skull");  // 1.2 on the first
    // A statue sinks by its own weight and rises by half of the others': 1.2 takes this one down
    // 1.2 and lifts the two empty ones by 0.6.
    EXPECT_NEAR(Get<BodyStatue>("statue_scale_high")->targetHeight, h0 - 1.2f, 1e-4f);
    EXPECT_NEAR(Get<BodyStatue>("statue_scale_mid")->targetHeight, h0 + 0.6f, 1e-4f);
    EXPECT_NEAR(Get<BodyStatue>("statue_scale_low")->targetHeight, h0 + 0.6f, 1e-4f);
    // Long enough to see movement, yet short enough that the statue has not arrived; targetHeight
    // changes at once, the position only over time.
    h->RunFor(0.2f);
    EXPECT_LT(Y("statue_scale_high"), h0) << "the statue moves towards its height over time";
    EXPECT_GT(Y("statue_scale_high"), h0 - 1.2f);
    h->RunFor(6);
    EXPECT_NEAR(Y("statue_scale_high"), h0 - 1.2f, 0.01f);

    // A wrong weight comes back to the hand from its shown model, and the heights move back.
    auto* shown = Get<StatueOwnedMapping>("statue_scale_high/show_scale_skull");
    // The return value is null although the weight lands at the hold point, so success has to be
    // read from the hierarchy.
    EXPECT_EQ(shown->Use(nullptr, T("Hold"), nullptr), nullptr);
    EXPECT_TRUE(Active("Hold/scale_skull"));
    EXPECT_FALSE(Active("statue_scale_high/show_scale_skull"));
    EXPECT_TRUE(Get<engine::BoxCollider>("statue_scale_high")->enabled());
    // Removing the weight must undo exactly what placing it did, on all three statues, or errors
    // would add up over repeated tries.
    for (const char* s : {"statue_scale_high", "statue_scale_mid", "statue_scale_low"}) {
        EXPECT_NEAR(Get<BodyStatue>(s)->targetHeight, h0, 1e-4f) << s;
        EXPECT_FALSE(Get<BodyStatue>(s)->isActive) << s;
    }
    EXPECT_FALSE(Get<DoorCellBarNew>("cellbars_scales")->isComplete);
}

TEST_F(SealsTest, TheScalesOpenWhenEveryStatueHoldsItsOwnWeightAndThenNoWeightComesBack) {
    Build(Scales(true));
    const float h0 = Y("statue_scale_high");
    auto* bars = Get<DoorCellBarNew>("cellbars_scales");
    // One correct weight with the others empty: the empty statues stand in the scene and hold it shut.
    UseOn<BodyStatue>("statue_scale_mid", "scale_chalice");
    // The feather belongs on the high statue, so this is a wrong weight beside a right one, with
    // the high statue still empty.
    UseOn<BodyStatue>("statue_scale_low", "scale_feather");
    EXPECT_FALSE(bars->isComplete);
    Get<StatueOwnedMapping>("statue_scale_low/show_scale_feather")->Use(nullptr, T("Hold"), nullptr);
    // The feather is already at the hold point after being taken off, so Take finds it there and
    // does not use the item a second time.
    UseOn<BodyStatue>("statue_scale_high", "scale_feather");
    // Now two statues are right and the third is empty, the closest the scales can come without
    // opening.
    EXPECT_FALSE(bars->isComplete);
    UseOn<BodyStatue>("statue_scale_low", "scale_skull");
    EXPECT_TRUE(bars->isComplete) << "the empty statue of the other scales does not count";
    EXPECT_EQ(Count("Cutscene: cs_paimon_blood"), 1);
    // Each stops at its notch: 0.5 × 2.4 − 1.5 × its weight.
    h->RunFor(8);
    // A statue ends at half the other weights minus its own: the feather gives 0.5 × 2.0 − 0.4 =
    // +0.6, the chalice 0.5 × 1.6 − 0.8 = 0 and the skull 0.5 × 1.2 − 1.2 = −0.6.
    EXPECT_NEAR(Y("statue_scale_high"), h0 + 0.6f, 0.02f);
    EXPECT_NEAR(Y("statue_scale_mid"), h0, 0.02f);
    EXPECT_NEAR(Y("statue_scale_low"), h0 - 0.6f, 0.02f);
    EXPECT_FALSE(Active("cellbars_scales")) << "the bars are gone";
    EXPECT_FALSE(Active("blood_scales"));
    EXPECT_TRUE(Get<BloodListCondition>("blood_condition")->isComplete);
    for (const char* s : {"statue_scale_high/show_scale_feather", "statue_scale_mid/show_scale_chalice",
                          "statue_scale_low/show_scale_skull"}) {
        EXPECT_FALSE(Get<engine::BoxCollider>(s)->enabled()) << s << " can no longer be taken";
        // Cuts the path at the slash to get the statue's own name:
        // "statue_scale_high/show_scale_feather" becomes "statue_scale_high".
        EXPECT_TRUE(Get<QuestObject>(std::string(s).substr(0, std::string(s).find('/')))->isUsed);
    }
    EXPECT_TRUE(Get<ItemBase>("scale_skull")->isUsed);
    // This call bypasses the disabled box, so the mapping itself must refuse once the scales are
    // open.
    Get<StatueOwnedMapping>("statue_scale_low/show_scale_skull")->Use(nullptr, T("Hold"), nullptr);
    EXPECT_TRUE(Active("statue_scale_low/show_scale_skull")) << "not even when used without aiming";
    EXPECT_FALSE(Active("Hold/scale_skull"));
}

// ---- the seal of the hand and the statue hand ----

TEST_F(SealsTest, TakingTheStoneHandOpensItsSealOnlyTheFirstTime) {
    Build(Hands(false));
    auto* hand = Get<DemonHand>("demon_hand");
    EXPECT_TRUE(hand->isLock);
    // Returning its own object is how the hand says that it is now being carried.
    EXPECT_EQ(hand->Use(nullptr, T("Hold"), nullptr), hand->gameObject());
    EXPECT_FALSE(hand->isLock);
    EXPECT_TRUE(Get<engine::Animator>("seal_hand_stone")->GetBool("IsOpen"));
    EXPECT_TRUE(Active("Hold/demon_hand")) << "then it is carried like any item";
    h->RunFor(1);
    EXPECT_FALSE(Active("blood_hand"));
    // This scene lists only one blood, so its fading alone completes the condition and gives
    // exactly one report.
    EXPECT_EQ(Get<EndGameProbe>("end_condition")->checks, 1);
    // Dropping and taking the hand again goes through the same Use, this time with isLock already
    // false, so the cutscene must not run again.
    hand->Drop(T("Hold"));
    hand->Use(nullptr, T("Hold"), nullptr);
    EXPECT_EQ(Count("Cutscene: cs_dungeon_blood"), 1);
}

TEST_F(SealsTest, TheStatueHandTakesOnlyTheStoneHandAndShowsTheQuartz) {
    Build(Hands(false));
    auto* statue = Get<StatueHand>("statue_hand_agatha");
    EXPECT_EQ(statue->Use(nullptr, T("Hold"), nullptr), nullptr);
    engine::GameObject* disc = Take("mirror_disc_moon");
    statue->Use(disc, T("Hold"), nullptr);
    EXPECT_TRUE(disc->activeSelf());
    EXPECT_FALSE(Active("quartz_ruby"));
    // Taking the hand also opens its own seal on the way; only what the statue does with it is
    // checked here.
    engine::GameObject* hand = Take("demon_hand");
    statue->Use(hand, T("Hold"), nullptr);
    EXPECT_TRUE(statue->isHasQuartz);
    EXPECT_TRUE(Active("quartz_ruby"));
    EXPECT_FALSE(hand->activeSelf());
    // The quartz taken away and used up: the hand does not give a second one.
    Take("quartz_ruby");
    Harness::Find("Hold/quartz_ruby")->SetActive(false);
    statue->Use(nullptr, T("Hold"), nullptr);
    // Both places are checked, since a second quartz could turn up either in the hand or back at
    // the statue.
    EXPECT_FALSE(Active("Hold/quartz_ruby"));
    EXPECT_FALSE(Active("quartz_ruby"));
}

// The quartz shows in the statue's palm, inside the statue's box: once the hand is given (and
// after a continue) the look ray from in front of the palm finds the quartz, not the statue.
TEST_F(SealsTest, TheQuartzInTheStatuesPalmCanBeLookedAt) {
    // The statue's box reaches forward to z = 0.4, while the quartz's front face lies at 0.3 +
    // 0.06 = 0.36, inside it. A ray coming from z = 2 meets the statue first as long as its box is
    // on. The ray's height of 1.05 is the middle of the quartz: 1 for its position plus 0.05 for
    // its box centre.
    const std::string scene =
        R"({"name": "Hold"},
           {"name": "statue_hand_agatha", "components": [{"type": "BoxCollider", "fields": {"center": [0, 1, 0], "size": [0.7, 2, 0.8]}},
              {"type": "StatueHand", "fields": {"itemNameRequired": "demon_hand", "quartzObj": "statue_hand_agatha/quartz_ruby"}}],
            "children": [{"name": "quartz_ruby", "active": false, "tag": "Item", "transform": {"position": [0, 1, 0.3]},
              "components": [{"type": "BoxCollider", "fields": {"center": [0, 0.05, 0], "size": [0.12, 0.12, 0.12]}},
                             {"type": "Rigidbody", "fields": {"isKinematic": true, "useGravity": false}},
                             {"type": "QuartzRuby"}, {"type": "ItemName", "fields": {"itemNameKey": "Item_Quartz"}}]}]},)" +
        Item("demon_hand", "DemonHand", "", 48);
    auto looked = [] {
        engine::RaycastHit hit;
        if (!engine::Physics::Raycast({0, 1.05f, 2}, {0, 0, -1}, hit, 5)) return std::string("nothing");
        return hit.collider->gameObject()->name;
    };
    // This scene has no blood, sealing stone or cutscenes, so taking the hand must also work with
    // those references unset.
    Build(scene, false);
    h->Step(1);
    EXPECT_EQ(looked(), "statue_hand_agatha");
    Get<StatueHand>("statue_hand_agatha")->Use(Take("demon_hand"), T("Hold"), nullptr);
    h->Step(1);
    EXPECT_EQ(looked(), "quartz_ruby");
    // The quartz being active again is not enough: the statue must also stop blocking the ray
    // after loading.
    Continue(scene, false);
    EXPECT_EQ(looked(), "quartz_ruby");
}

// The quartz keeps its own record: after a continue it stays where the save left it,
// whether it loads before or after the statue hand.
TEST_F(SealsTest, AContinueDoesNotBringBackAQuartzThatWasUsedUp) {
    for (bool quartzFirst : {true, false}) {
        SCOPED_TRACE(quartzFirst ? "quartz first" : "statue first");
        Build(Hands(quartzFirst));
        Get<StatueHand>("statue_hand_agatha")->Use(Take("demon_hand"), T("Hold"), nullptr);
        Take("quartz_ruby");
        Harness::Find("Hold/quartz_ruby")
            ->SetActive(false);  // set in the altar's hand and switched off there
        Continue(Hands(quartzFirst));
        // The statue remembers having given the quartz. If it showed the quartz again on that
        // basis while loading, the used one would come back, in at least one of the two load
        // orders.
        EXPECT_TRUE(Get<StatueHand>("statue_hand_agatha")->isHasQuartz);
        EXPECT_FALSE(Active("quartz_ruby"));
        TearDown();
        SetUp();
    }
    // Still lying in the statue's palm, it is back there after the continue.
    Build(Hands(true));
    // The opposite case: the quartz was never taken, so leaving it hidden after every continue
    // would be wrong as well.
    Get<StatueHand>("statue_hand_agatha")->Use(Take("demon_hand"), T("Hold"), nullptr);
    Continue(Hands(true));
    EXPECT_TRUE(Active("quartz_ruby"));
}

// ---- the seal of the portraits ----

TEST_F(SealsTest, AWrongPortraitComesBackTheRightOneStaysAndTheThirdOpensTheSeal) {
    Build(Frames(true));
    auto* control = Get<PictureControl>("frames_control");
    UseOn<PictureFrame>("frame_child", "picture_boy");
    EXPECT_TRUE(Active("frame_child/show_picture_boy"));
    // An enabled box marks a picture that may be taken back; a right picture has its box switched
    // off.
    EXPECT_TRUE(Get<engine::BoxCollider>("frame_child/show_picture_boy")->enabled());
    EXPECT_FALSE(Get<PictureFrame>("frame_child")->IsCorrect);
    Get<PictureOwnedMapping>("frame_child/show_picture_boy")->Use(nullptr, T("Hold"), nullptr);
    EXPECT_TRUE(Active("Hold/picture_boy"));
    EXPECT_FALSE(Active("frame_child/show_picture_boy"));
    EXPECT_FALSE(Get<PictureFrame>("frame_child")->isActive);
    EXPECT_TRUE(Get<engine::BoxCollider>("frame_child")->enabled());

    for (const char* f : {"frame_house", "frame_child"}) {
        const std::string pic =
            std::string("picture_") + (std::string(f) == "frame_house" ? "house" : "child");
        UseOn<PictureFrame>(f, pic);
        EXPECT_FALSE(Get<engine::BoxCollider>(std::string(f) + "/show_" + pic)->enabled())
            << "the right one stays";
        // Called directly in spite of the disabled box, so the mapping must refuse by itself, as
        // with the scales.
        Get<PictureOwnedMapping>(std::string(f) + "/show_" + pic)->Use(nullptr, T("Hold"), nullptr);
        EXPECT_TRUE(Active(std::string(f) + "/show_" + pic));
        EXPECT_TRUE(Get<PictureFrame>(f)->IsCorrect);
    }
    EXPECT_FALSE(control->isComplete);
    // Two right frames out of three must not release the reward yet.
    EXPECT_FALSE(Active("silver_bottle"));
    UseOn<PictureFrame>("frame_widow", "picture_widow");
    EXPECT_TRUE(control->isComplete) << "the empty frame of another seal does not count";
    EXPECT_EQ(Count("Cutscene: cs_library_blood"), 1);
    EXPECT_TRUE(Active("silver_bottle"));
    EXPECT_TRUE(Get<engine::Animator>("portrait_stone")->GetBool("IsOpen"));
    h->RunFor(1);
    EXPECT_FALSE(Active("blood_portraits"));
}

// ---- the seal of the necklace ----

TEST_F(SealsTest, TheNecklaceSoundsForTheFirstFourStonesAndOpensWithTheLast) {
    // The scene's AssignAudio has no fields set, so the number of these lines stands for the
    // number of plays.
    const std::string sound = "Vui l";  // a source without a kind says so each time it would play
    // Five settings need a fifth stone, which the scene does not supply: its own go from part 1 to
    // part 4.
    Build(NecklaceScene(5) + "," + Item("ruby_fifth", "RubyStone", "\"partID\": 5", 50));
    auto* necklace = Get<Necklace>("necklace_reliquary");
    EXPECT_EQ(necklace->Use(nullptr, T("Hold"), nullptr), nullptr);
    for (const char* s : {"ruby_blue", "ruby_amber", "ruby_green", "ruby_red"})
        UseOn<Necklace>("necklace_reliquary", s);
    EXPECT_EQ(Count(sound), 4);
    EXPECT_FALSE(necklace->IsComplete());
    // The list holds part numbers in the order they were set, not sorted: blue is 3, amber 4,
    // green 2 and red 1.
    EXPECT_EQ(necklace->lstPartActive, (std::vector<int>{3, 4, 2, 1}));
    for (int i = 1; i <= 4; ++i) EXPECT_TRUE(Active("necklace_reliquary/setting_" + std::to_string(i)));
    EXPECT_FALSE(Active("ruby_red"));
    UseOn<Necklace>("necklace_reliquary", "ruby_fifth");
    EXPECT_EQ(Count(sound), 4) << "the fifth stone is set in silence";
    EXPECT_TRUE(necklace->IsComplete());
    EXPECT_EQ(Count("Cutscene: cs_valak_blood"), 1);
    EXPECT_TRUE(Get<engine::Animator>("niche_reliquary")->GetBool("IsOpen"));
    EXPECT_FALSE(Get<engine::BoxCollider>("necklace_reliquary")->enabled());
    EXPECT_TRUE(Get<QuestObject>("necklace_reliquary")->isUsed);
}

TEST_F(SealsTest, TheNecklaceKeepsWhatHasNoSettingInTheHand) {
    Build(NecklaceScene(4));
    auto* necklace = Get<Necklace>("necklace_reliquary");
    for (const char* s : {"ruby_stray", "hammer_df"}) {
        engine::GameObject* item = Take(s);
        EXPECT_EQ(necklace->Use(item, T("Hold"), nullptr), item);
        EXPECT_TRUE(item->activeSelf()) << s;
    }
    EXPECT_EQ(necklace->numOfPart, 0);
    // A stone without a setting is refused with an error in the log that names it.
    EXPECT_TRUE(h->log().ContainsError("no free setting for stone ruby_stray"));
}

// ---- the blood condition ----

TEST_F(SealsTest, TheBloodConditionCompletesWithTheLastBloodAndReportsEachTime) {
    Build(Condition({"b1", "b2", "b3"}) + "," + Blood("b1") + "," + Blood("b2") + "," + Blood("b3"), false);
    auto* cond = Get<BloodListCondition>("blood_condition");
    auto* probe = Get<EndGameProbe>("end_condition");
    Harness::Find("b2")->SetActive(false);
    // Disabling the component is not the same as the object going inactive, and only the latter
    // may mark the blood as gone. Enabling it again puts b1 back before it really goes.
    Get<BloodObjectCondition>("b1")->SetEnabled(false);  // the component alone is not the blood going
    EXPECT_FALSE(Get<BloodObjectCondition>("b1")->IsDisable);
    Get<BloodObjectCondition>("b1")->SetEnabled(true);
    Harness::Find("b1")->SetActive(false);
    // Two of the three are gone here, and the order b2, b1, b3 shows that the list order does not
    // matter.
    EXPECT_FALSE(cond->isComplete);
    EXPECT_EQ(probe->checks, 0);
    Harness::Find("b3")->SetActive(false);
    EXPECT_TRUE(cond->isComplete);
    EXPECT_EQ(probe->checks, 1);
    cond->CheckConditions();
    // Completion does not block later reports, so whatever receives them must cope with repeats.
    EXPECT_EQ(probe->checks, 2) << "each passing check reports again";
}

// A scene closing destroys its blood while it is still there: that is not the blood going.
TEST_F(SealsTest, DestroyedBloodDoesNotCountAsGone) {
    Build(Condition({"b1", "b2"}) + "," + Blood("b1") + "," + Blood("b2"), false);
    Harness::Find("b1")->SetActive(false);
    // With b1 already gone, b2 is the last one holding the condition back, so treating destruction
    // as going inactive would complete it here. The object is looked up again only after a step,
    // once it has been removed.
    engine::Object::Destroy(Harness::Find("b2"));
    h->Step(1);
    EXPECT_EQ(Harness::Find("b2"), nullptr);
    EXPECT_FALSE(Get<BloodListCondition>("blood_condition")->isComplete);
    EXPECT_EQ(Get<EndGameProbe>("end_condition")->checks, 0);
}

// ---- continuing in the middle of each seal ----

TEST_F(SealsTest, AContinueRestoresEachSealHalfWay) {
    {
        SCOPED_TRACE("bodies");
        Build(Bodies());
        UseOn<BodyStatue2>("statue_body_2", "apple_red");
        UseOn<BodyStatue2>("statue_body_3", "goat_skull");
        Continue(Bodies());
        // The count must match the two statues already filled; starting again from 0 would leave
        // the seal shut after the third offering.
        EXPECT_EQ(Get<Blood1>("blood_bodies")->itemCountActive, 2);
        EXPECT_TRUE(Active("statue_body_2/show_apple_red"));
        EXPECT_TRUE(Active("statue_body_3/show_goat_skull"));
        EXPECT_FALSE(Active("apple_red"));
        UseOn<BodyStatue2>("statue_body_1", "buffalo_head");
        EXPECT_TRUE(Get<Blood1>("blood_bodies")->isComplete)
            << "the third offering after the continue opens it";
        TearDown();
        SetUp();
    }
    {
        SCOPED_TRACE("scales");
        Build(Scales());
        const float h0 = Y("statue_scale_mid");
        UseOn<BodyStatue>("statue_scale_high", "scale_skull");
        UseOn<BodyStatue>("statue_scale_mid", "scale_chalice");
        Continue(Scales());
        // The skull takes this statue down 1.2 and the chalice on the middle one lifts it 0.4,
        // giving −0.8. The low statue rises by 0.6 + 0.4 = 1.0. The save happens before the
        // statues have moved, so these targets must come from the starting heights.
        EXPECT_NEAR(Get<BodyStatue>("statue_scale_high")->targetHeight, h0 - 1.2f + 0.4f, 1e-4f);
        EXPECT_NEAR(Get<BodyStatue>("statue_scale_low")->targetHeight, h0 + 1.0f, 1e-4f);
        EXPECT_TRUE(Get<BodyStatue>("statue_scale_mid")->IsCorrect);
        EXPECT_TRUE(Active("statue_scale_high/show_scale_skull"));
        // The wrong weight still comes back after the continue, and the scales move with it.
        Get<StatueOwnedMapping>("statue_scale_high/show_scale_skull")->Use(nullptr, T("Hold"), nullptr);
        EXPECT_TRUE(Active("Hold/scale_skull"));
        // Without the skull only the chalice's lift of 0.4 remains, which shows that the loaded
        // weights are still subtracted correctly.
        EXPECT_NEAR(Get<BodyStatue>("statue_scale_high")->targetHeight, h0 + 0.4f, 1e-4f);
        TearDown();
        SetUp();
    }
    {
        SCOPED_TRACE("scales open");
        Build(Scales());
        UseOn<BodyStatue>("statue_scale_high", "scale_feather");
        UseOn<BodyStatue>("statue_scale_mid", "scale_chalice");
        UseOn<BodyStatue>("statue_scale_low", "scale_skull");
        // Saved at the moment of opening, before the fades have run. Two steps after loading, the
        // bars and blood must already be gone and not fade out again.
        Continue(Scales());
        EXPECT_FALSE(Active("cellbars_scales"));
        EXPECT_FALSE(Active("blood_scales"));
        EXPECT_FALSE(Get<engine::BoxCollider>("statue_scale_low/show_scale_skull")->enabled())
            << "after a continue the weights stay fixed too";
        EXPECT_EQ(Count("Cutscene: cs_paimon_blood"), 0) << "an opened seal is not replayed";
        TearDown();
        SetUp();
    }
    {
        SCOPED_TRACE("portraits");
        Build(Frames());
        UseOn<PictureFrame>("frame_widow", "picture_widow");
        // A right picture in one frame and a wrong one in another, since the two must load with
        // opposite box states.
        UseOn<PictureFrame>("frame_child", "picture_house");
        Continue(Frames());
        EXPECT_TRUE(Get<PictureFrame>("frame_widow")->IsCorrect);
        EXPECT_FALSE(Get<engine::BoxCollider>("frame_widow/show_picture_widow")->enabled());
        EXPECT_TRUE(Get<engine::BoxCollider>("frame_child/show_picture_house")->enabled());
        Get<PictureOwnedMapping>("frame_child/show_picture_house")->Use(nullptr, T("Hold"), nullptr);
        EXPECT_TRUE(Active("Hold/picture_house")) << "the wrong portrait still comes back";
        TearDown();
        SetUp();
    }
    {
        SCOPED_TRACE("necklace");
        Build(NecklaceScene(4));
        UseOn<Necklace>("necklace_reliquary", "ruby_green");
        UseOn<Necklace>("necklace_reliquary", "ruby_amber");
        Continue(NecklaceScene(4));
        auto* n = Get<Necklace>("necklace_reliquary");
        EXPECT_EQ(n->numOfPart, 2);
        // The order of setting survives the save, and the settings shown follow the part numbers 2
        // and 4, not the first two places.
        EXPECT_EQ(n->lstPartActive, (std::vector<int>{2, 4}));
        EXPECT_TRUE(Active("necklace_reliquary/setting_2"));
        EXPECT_FALSE(Active("necklace_reliquary/setting_1"));
        TearDown();
        SetUp();
    }
    {
        SCOPED_TRACE("hand and necklace open");
        // Hands supplies the hold point and the blood condition for both seals, and its condition
        // lists only the hand's blood. With a single setting, the red stone with part number 1 is
        // enough to open the necklace.
        Build(Hands(false) + "," + NecklaceScene(1, false));
        Get<DemonHand>("demon_hand")->Use(nullptr, T("Hold"), nullptr);
        UseOn<Necklace>("necklace_reliquary", "ruby_red");
        Continue(Hands(false) + "," + NecklaceScene(1, false));
        EXPECT_FALSE(Get<DemonHand>("demon_hand")->isLock);
        // An opened seal must bring its animator back to the open side after loading, not only
        // restore its own flags.
        EXPECT_EQ(Get<engine::Animator>("seal_hand_stone")->GetCurrentAnimatorStateInfo().name, "Opening");
        EXPECT_FALSE(Active("blood_hand"));
        EXPECT_EQ(Get<engine::Animator>("niche_reliquary")->GetCurrentAnimatorStateInfo().name, "Opening");
        EXPECT_FALSE(Active("blood_necklace"));
        EXPECT_FALSE(Get<engine::BoxCollider>("necklace_reliquary")->enabled());
        // Matches cutscene lines of any name, so neither of the two opened seals may replay.
        EXPECT_EQ(Count("Cutscene:"), 0);
    }
}

}  // namespace
}  // namespace wmtest
