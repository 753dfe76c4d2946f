#include "design/WalkthroughChecker.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <set>
#include <string>

using nlohmann::json;

namespace {

std::string Joined(const std::vector<std::string>& errors) {
    std::string out;
    for (const auto& e : errors) out += "  " + e + "\n";
    return out;
}

json LoadDesign() {
    std::ifstream in(std::string(WM_DEFAULT_CONTENT_DIR) + "/design/walkthrough.json");
    EXPECT_TRUE(in.good()) << "content/design/walkthrough.json is missing";
    return json::parse(in);
}

// A one-room-and-a-vault world: a key opens the vault door, a cabinet in the
// vault holds a gem, the gem completes the altar, whose cutscene ends the game.
const char* kBase = R"({
  "sceneFlow": ["MainMenu", "GamePlay", "CREDITscene"],
  "maxSlots": 3,
  "scenes": {
    "MainMenu": {"play": false, "objects": [{"name": "ui_game_mode", "class": "UIGameMode", "leadsTo": "GamePlay"}]},
    "CREDITscene": {"play": false, "objects": []},
    "GamePlay": {
      "play": true, "startRoom": "hall", "slots": 1, "startCarried": [], "boss": {"object": "boss"}, "countdown": false,
      "rooms": [{"id": "hall", "name": "Hall", "level": 0, "beds": ["bed_hall"], "waypoints": ["wp_hall"]},
                {"id": "vault", "name": "Vault", "level": 0}],
      "links": [{"between": ["hall", "vault"], "via": "door_vault"}],
      "itemSlots": {"Hide": [], "Visiable": []},
      "objects": [
        {"name": "key_vault", "class": "KeyItem", "room": "hall", "item": true, "quest": 5, "nameKey": "Item_Key"},
        {"name": "torch", "class": "ItemBase", "room": "hall", "item": true, "nameKey": "Item_Torch"},
        {"name": "door_vault", "class": "DoorController", "room": "hall", "door": true, "locked": true,
         "requires": ["key_vault"], "quest": 5, "config": {"IDDoor": 1}},
        {"name": "cabinet", "class": "CabinetMulti", "room": "vault", "effects": {"reveals": ["gem"]}},
        {"name": "gem", "class": "RubyStone", "room": "vault", "item": true, "quest": 6, "nameKey": "Item_Gem"},
        {"name": "altar", "class": "Necklace", "room": "hall", "quest": 6, "needs": ["gem"], "effects": {"plays": "cs_end"}}
      ]
    }
  },
  "cutscenes": [
    {"id": "cs_end", "scene": "GamePlay", "component": "EndGameCutScene", "leadsTo": "CREDITscene"},
    {"id": "cs_slap", "scene": "GamePlay", "component": "SlapCutscene", "conditional": "boss"}
  ],
  "contingencies": [{"scene": "GamePlay", "when": "caught", "cutscenes": ["cs_slap"]}],
  "families": [{"id": "door-key", "classes": ["DoorController"], "kind": "step"},
               {"id": "necklace", "classes": ["Necklace"], "kind": "step"}],
  "hints": [
    {"id": 5, "scene": "GamePlay", "isItem": true, "name": {"en": "Key"}, "title": {"en": "Vault"}, "text": {"en": "Open it."},
     "related": [6], "required": [5]},
    {"id": 6, "scene": "GamePlay", "isItem": false, "name": {"en": "Altar"}, "title": {"en": "Gem"}, "text": {"en": "Set it."},
     "related": [], "required": [6]}
  ],
  "steps": [
    {"scene": "MainMenu", "action": "changeScene", "object": "ui_game_mode", "to": "GamePlay"},
    {"scene": "GamePlay", "action": "take", "object": "key_vault", "quest": 5},
    {"scene": "GamePlay", "action": "use", "object": "door_vault", "item": "key_vault", "quest": 5},
    {"scene": "GamePlay", "action": "use", "object": "cabinet"},
    {"scene": "GamePlay", "action": "take", "object": "gem", "quest": 6},
    {"scene": "GamePlay", "action": "use", "object": "altar", "item": "gem", "quest": 6},
    {"scene": "GamePlay", "action": "wait", "object": "cs_end"},
    {"scene": "GamePlay", "action": "changeScene", "object": "cs_end", "to": "CREDITscene"}
  ]
})";

json& Steps(json& j) { return j["steps"]; }
json& Objects(json& j) { return j["scenes"]["GamePlay"]["objects"]; }

json Step(const char* action, const char* object, const char* item = nullptr, int quest = 0) {
    json s = {{"scene", "GamePlay"}, {"action", action}, {"object", object}, {"quest", quest}};
    if (item) s["item"] = item;
    return s;
}

struct BrokenCase {
    const char* name;
    std::function<void(json&)> breakIt;
    const char* expected;  // part of the error that names the fault
};

}  // namespace

TEST(WalkthroughChecker, AcceptsTheSmallestCompleteChain) {
    auto errors = design_test::CheckWalkthrough(json::parse(kBase));
    EXPECT_TRUE(errors.empty()) << Joined(errors);
}

TEST(WalkthroughChecker, RejectsEachBrokenChainForItsReason) {
    const std::vector<BrokenCase> cases = {
        {"item used but never taken", [](json& j) { Steps(j).erase(1); }, "key_vault is not carried: it was never taken"},
        {"item used after it was consumed",
         [](json& j) { Steps(j).insert(Steps(j).begin() + 3, Step("use", "altar", "key_vault", 5)); },
         "key_vault was already consumed"},
        {"one slot: the first item is dropped by the second take",
         [](json& j) { Steps(j).insert(Steps(j).begin() + 2, Step("take", "torch")); },
         "key_vault is not carried: it was dropped when torch was taken"},
        {"room behind a locked door visited first",
         [](json& j) { std::swap(Steps(j)[2], Steps(j)[3]); }, "cannot reach yet (closed: door_vault)"},
        {"container emptied before it is opened", [](json& j) { std::swap(Steps(j)[3], Steps(j)[4]); },
         "gem is still hidden"},
        {"door opened with the wrong item",
         [](json& j) {
             Steps(j)[1] = Step("take", "torch");
             Steps(j)[2]["item"] = "torch";
         },
         "door_vault does not open with torch"},
        {"scene change before its cutscene has finished", [](json& j) { Steps(j).erase(6); },
         "comes while cutscene cs_end is still playing"},
        {"scene change before its condition",
         [](json& j) {
             Steps(j).erase(Steps(j).begin() + 1, Steps(j).begin() + 7);
         },
         "cs_end, which has not finished"},
        {"scene change to a scene out of the flow",
         [](json& j) { Steps(j)[0]["to"] = "CREDITscene"; }, "leads to 'GamePlay', not 'CREDITscene'"},
        {"step in a scene the player is not in", [](json& j) { Steps(j)[1]["scene"] = "DARKFLOORS"; },
         "happens in DARKFLOORS but the player is in GamePlay"},
        {"walkthrough stops before the credits", [](json& j) { Steps(j).erase(7); },
         "ends in GamePlay instead of CREDITscene"},
        {"quest id without a hint entry", [](json& j) { j["hints"].erase(1); }, "quest 6 of GamePlay/gem has no hint entry"},
        {"hint entry without an object",
         [](json& j) {
             j["hints"].push_back({{"id", 7}, {"scene", "GamePlay"}, {"isItem", true}, {"name", {{"en", "x"}}},
                                   {"title", {{"en", "x"}}}, {"text", {{"en", "x"}}}, {"related", json::array()},
                                   {"required", json::array()}});
         },
         "hint 7 has no object carrying its quest id"},
        {"hint requiring a quest of another scene",
         [](json& j) {
             j["scenes"]["MainMenu"]["objects"][0]["quest"] = 8;
             j["hints"].push_back({{"id", 8}, {"scene", "MainMenu"}, {"isItem", false}, {"name", {{"en", "x"}}},
                                   {"title", {{"en", "x"}}}, {"text", {{"en", "x"}}}, {"related", json::array()},
                                   {"required", json::array()}});
             j["hints"][0]["required"].push_back(8);
             j["steps"][0]["quest"] = 8;
         },
         "hint 5 lists quest 8 of another scene as required"},
        {"hint requiring an object that never gets marked used",
         [](json& j) {
             Objects(j)[3]["quest"] = 6;
             Steps(j)[3]["quest"] = 6;
         },
         "requires quest 6, and cabinet (CabinetMulti) is never marked used"},
        {"step naming the wrong quest", [](json& j) { Steps(j)[4]["quest"] = 5; }, "claims quest 5 but serves quest 6"},
        {"puzzle family missing from the chain",
         [](json& j) { j["families"].push_back({{"id", "goat-head"}, {"classes", {"GoatHead"}}, {"kind", "step"}}); },
         "puzzle family goat-head is missing from the chain"},
        {"cutscene missing from the chain",
         [](json& j) { j["cutscenes"].push_back({{"id", "cs_meet"}, {"scene", "GamePlay"}, {"component", "MeetMomCutScene"}}); },
         "cutscene cs_meet never plays in the chain"},
        {"failure cutscene with no contingency", [](json& j) { j["contingencies"] = json::array(); },
         "cutscene cs_slap plays only on boss but no contingency names it"},
        {"two carried items share a name key", [](json& j) { Objects(j)[4]["nameKey"] = "Item_Key"; },
         "shares the name key Item_Key with key_vault"},
        {"door whose save key would be ambiguous",
         [](json& j) {
             Objects(j)[2]["name"] = "door_2";
             j["scenes"]["GamePlay"]["links"][0]["via"] = "door_2";
             Steps(j)[2]["object"] = "door_2";
         },
         "door_2 ends in a digit"},
        {"more random items than slots",
         [](json& j) {
             Objects(j)[1].erase("room");
             Objects(j)[1]["itemLoad"] = "Hide";
         },
         "1 items draw from the Hide slots but there are only 0"},
        {"random slot in a room not yet open",
         [](json& j) {
             Objects(j)[0].erase("room");
             Objects(j)[0]["itemLoad"] = "Hide";
             j["scenes"]["GamePlay"]["itemSlots"]["Hide"] = {{{"name", "slot_a"}, {"room", "vault"}}};
         },
         "key_vault may be drawn into slot slot_a in room vault, which the player cannot reach yet"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        json j = json::parse(kBase);
        c.breakIt(j);
        auto errors = design_test::CheckWalkthrough(j);
        bool found = false;
        for (const auto& e : errors) found = found || e.find(c.expected) != std::string::npos;
        EXPECT_TRUE(found) << "expected an error containing: " << c.expected << "\ngot:\n" << Joined(errors);
    }
}

TEST(WalkthroughChecker, FollowsPuzzleOrderAndLocks) {
    struct Case {
        const char* name;
        std::function<void(json&)> setUp;
        const char* expected;
    };
    auto addObject = [](json& j, json o) { Objects(j).push_back(std::move(o)); };
    const std::vector<Case> cases = {
        {"ordered repair out of order",
         [&](json& j) {
             addObject(j, {{"name", "mirror"}, {"class", "Mirror4"}, {"room", "hall"}, {"needs", {"torch", "key_vault"}}, {"ordered", true}});
             Steps(j).insert(Steps(j).begin() + 2, Step("use", "mirror", "key_vault"));
         },
         "mirror needs torch next, not key_vault"},
        {"container opened before its lock",
         [&](json& j) {
             addObject(j, {{"name", "rope"}, {"class", "TheRope"}, {"room", "hall"}, {"requires", {"torch"}}, {"consumes", false}});
             Objects(j)[3]["after"] = {"rope"};
         },
         "cabinet cannot be used yet: rope is not done"},
        {"code lock with the wrong code",
         [&](json& j) {
             Objects(j)[3]["code"] = "1907";
             Steps(j)[3]["code"] = "1970";
         },
         "cabinet does not open with code '1970'"},
        {"door that opens only from the far side",
         [&](json& j) {
             Objects(j)[2].erase("requires");
             Objects(j)[2]["unlockSide"] = "vault";
             Steps(j).erase(1);
             Steps(j)[1].erase("item");
             Steps(j)[1]["quest"] = 5;
         },
         "door_vault opens only from vault, which the player cannot reach"},
        {"electric door before the power is cut",
         [&](json& j) { Objects(j)[2]["electric"] = true; }, "door_vault is held shut by power"},
        {"held-fast item taken without its tool",
         [&](json& j) {
             Objects(j)[4]["locked"] = true;
             Objects(j)[4]["requires"] = {"torch"};
         },
         "gem is held fast: it needs torch in hand"},
        {"trigger entered twice",
         [&](json& j) {
             addObject(j, {{"name", "scare"}, {"class", "JumpScareTrigger"}, {"room", "hall"}, {"trigger", true}});
             Steps(j).insert(Steps(j).begin() + 1, Step("enter", "scare"));
             Steps(j).insert(Steps(j).begin() + 1, Step("enter", "scare"));
         },
         "scare has already fired"},
        {"waiting for a cutscene nothing started",
         [&](json& j) { Steps(j).insert(Steps(j).begin() + 1, Step("wait", "cs_end")); }, "waits for cs_end, which is not playing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        json j = json::parse(kBase);
        c.setUp(j);
        auto errors = design_test::CheckWalkthrough(j);
        bool found = false;
        for (const auto& e : errors) found = found || e.find(c.expected) != std::string::npos;
        EXPECT_TRUE(found) << "expected an error containing: " << c.expected << "\ngot:\n" << Joined(errors);
    }
}

TEST(WalkthroughChecker, WantsAHidingPlaceWhereTheBossWalks) {
    json j = json::parse(kBase);
    auto& scene = j["scenes"]["GamePlay"];
    scene["rooms"].push_back({{"id", "yard"}, {"name", "Yard"}, {"level", 0}, {"waypoints", {"wp_yard"}}});
    scene["links"].push_back({{"between", {"vault", "yard"}}});
    auto errors = design_test::CheckDesignRules(j);
    bool found = false;
    for (const auto& e : errors) found = found || e.find("the boss walks through yard") != std::string::npos;
    EXPECT_TRUE(found) << Joined(errors);
    for (const auto& e : errors) EXPECT_EQ(e.find("walks through hall"), std::string::npos) << e;
    for (const auto& e : errors) EXPECT_EQ(e.find("walks through vault"), std::string::npos) << e;
}

TEST(WalkthroughDesign, TheChainIsCompleteFromMenuToCredits) {
    json design = LoadDesign();
    auto errors = design_test::CheckWalkthrough(design);
    EXPECT_TRUE(errors.empty()) << Joined(errors);
}

TEST(WalkthroughDesign, TheHouseKeepsItsShape) {
    json design = LoadDesign();
    auto errors = design_test::CheckDesignRules(design);
    EXPECT_TRUE(errors.empty()) << Joined(errors);
}

TEST(WalkthroughDesign, ListsEveryMechanismAndEveryStoryCutscene) {
    json design = LoadDesign();
    // Every puzzle mechanism of the interactive world must belong to a listed
    // family, so the chain check above covers it.
    const std::set<std::string> mechanisms = {
        "DoorController", "StoneDoor", "DoorHidden", "ElectricBoxControl", "Drawers", "CabinetMulti", "Chest",
        "TheRope", "BigWardrobe", "GlassBreak", "TubeControl", "WallBreak", "LockControl", "Gun", "Bullet",
        "BaphometHand", "Mirror1", "Mirror2Complete", "MirrorNum3", "MirrorNum3PartLock", "Mirror4",
        "Mirror5Complete", "LightBeamListCondition", "BaphometBody", "EndGameCondition", "BodyStatue2", "Blood1",
        "BodyStatue", "DoorCellBarNew", "DemonHand", "PictureFrame", "PictureControl:frames", "Necklace",
        "StatueHand", "BloodListCondition", "OuijaTable", "OuijaChair", "CandleControl", "DemonBookShelf",
        "DemonBookShelfSlot", "GoatHead", "PictureGroup", "Screw", "PictureControl:loose", "BuckControl",
        "WoodStair", "Carpet", "LittleGirlControl", "JumpScareDoor", "JumpScareHeat", "RandomOnOffLinght"};
    std::set<std::string> listed;
    for (const auto& f : design["families"])
        for (const auto& c : f["classes"]) listed.insert(c.get<std::string>());
    for (const auto& m : mechanisms) EXPECT_TRUE(listed.count(m)) << m << " belongs to no puzzle family";

    const std::set<std::string> components = {
        "IntroCutScene", "BlackScreenCutScene", "LostDaughterCutScene", "MeetMomCutScene", "BanCauCoCutScene",
        "EndBetaCutScene", "WakeUpCutScene", "MeetTheBoyCutScene", "MiniCutscene", "EvilGirlCutscene",
        "EndGameCutScene", "SlapCutscene", "UseSprayCutScene", "KillMomCutScene", "CreditCutScene"};
    const std::set<std::string> miniFields = {"miniCutsceneFreshlookDf", "miniCutsceneLibraryBlood",
                                              "miniCutsceneValakBlood",  "miniCutsceneSatanblood",
                                              "miniCutsceneDungeonBlood", "miniCutscenePaimonblood"};
    std::set<std::string> seenComponents, seenFields;
    for (const auto& c : design["cutscenes"]) {
        seenComponents.insert(c["component"].get<std::string>());
        if (c.contains("field")) seenFields.insert(c["field"].get<std::string>());
    }
    for (const auto& c : components) EXPECT_TRUE(seenComponents.count(c)) << c << " is not placed";
    for (const auto& f : miniFields) EXPECT_TRUE(seenFields.count(f)) << f << " is not placed";
}
