/*
 * Tests the walkthrough checkers from both sides: small built-in worlds show that a sound chain
 * passes and a broken one is reported for the right reason, and the last tests hold the real
 * design data to the same rules. A case parses a fresh copy of the base world, edits it in place,
 * hands it to a checker and searches the returned messages for an expected phrase. The edits
 * address steps and objects by position, so the order inside the base world is part of the
 * contract between the text and the cases. The real data is read from the content directory, and
 * its maps come from the design document beside it.
 */
#include "design/WalkthroughChecker.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>
#include <functional>
#include <set>
#include <string>

using nlohmann::json;

namespace {

// Puts every message on an indented line of its own, so a failed expectation shows the full list.
// An empty list gives an empty string.
std::string Joined(const std::vector<std::string>& errors) {
    std::string out;
    for (const auto& e : errors) out += "  " + e + "\n";
    return out;
}

// EXPECT_TRUE does not stop the function, and the ASSERT form cannot be used where a value is
// returned. With the file absent the test therefore records the message first, and then
// json::parse throws on the empty input, which gtest reports as a second failure.
json LoadDesign() {
    std::ifstream in(std::string(WM_DEFAULT_CONTENT_DIR) + "/design/walkthrough.json");
    EXPECT_TRUE(in.good()) << "content/design/walkthrough.json is missing";
    return json::parse(in);
}

// The path climbs one level out of the content directory, so docs must lie next to it. If the file
// cannot be opened the expectation fails and an empty string is returned, which CheckMaps then
// receives as a document without any maps.
std::string LoadDesignDocument() {
    std::ifstream in(std::string(WM_DEFAULT_CONTENT_DIR) + "/../docs/level-design.md");
    EXPECT_TRUE(in.good()) << "docs/level-design.md is missing";
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Matches a plain substring, so a case can quote just the telling part of a message. Rewording a
// message in the checker means changing the quoted part here as well.
bool Mentions(const std::vector<std::string>& errors, const std::string& part) {
    for (const auto& e : errors)
        if (e.find(part) != std::string::npos) return true;
    return false;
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

// Returns a reference into the document, so edits through it change the case's own copy. Positions
// in the base: 0 menu scene change, 1 take key, 2 open door, 3 open cabinet, 4 take gem, 5 use
// altar, 6 wait, 7 change to credits. An insert or erase shifts everything behind it.
json& Steps(json& j) { return j["steps"]; }
// Positions in the base: 0 key_vault, 1 torch, 2 door_vault, 3 cabinet, 4 gem, 5 altar. New
// objects must go at the end, or the numbered edits below would hit the wrong object.
json& Objects(json& j) { return j["scenes"]["GamePlay"]["objects"]; }

// Builds a GamePlay step, so it does not suit the menu step. The quest is written even when it is
// 0, the value for steps that serve no quest, while item is left out when the pointer is null,
// because a JSON string cannot be made from a null char pointer.
json Step(const char* action, const char* object, const char* item = nullptr, int quest = 0) {
    json s = {{"scene", "GamePlay"}, {"action", action}, {"object", object}, {"quest", quest}};
    if (item) s["item"] = item;
    return s;
}

// One fault and the message it must cause. breakIt changes the document it is given, so it has to
// receive a copy that no other case uses.
struct BrokenCase {
    const char* name;
    std::function<void(json&)> breakIt;
    const char* expected;  // part of the error that names the fault
};

}  // namespace

// The other chain tests look for one message among many, so they mean something only while the
// untouched base gives no message at all. When this test fails, look at it before the others.
TEST(WalkthroughChecker, AcceptsTheSmallestCompleteChain) {
    auto errors = design_test::CheckWalkthrough(json::parse(kBase));
    EXPECT_TRUE(errors.empty()) << Joined(errors);
}

// Every case makes one kind of mistake in the sound base and names the message for it. Where an
// edit would upset several rules at once, the case also adjusts the related entries so that the
// intended rule is the one to speak up.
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
             // Taking the torch instead of the key means the player really holds what is offered
             // to the door. The complaint is then about the wrong item and not about an item that
             // was never taken.
             Steps(j)[1] = Step("take", "torch");
             Steps(j)[2]["item"] = "torch";
         },
         "door_vault does not open with torch"},
        {"scene change before its cutscene has finished", [](json& j) { Steps(j).erase(6); },
         "comes while cutscene cs_end is still playing"},
        {"scene change before its condition",
         [](json& j) {
             // Removes positions 1 to 6, since the end of the range is not included, and leaves
             // the menu step and the change to the credits. Here cs_end was never started, whereas
             // the case above starts it and drops just the wait.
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
             // The entry has a name, title, text and both lists, so its form is complete and what
             // stands out is that no object carries quest 7.
             j["hints"].push_back({{"id", 7}, {"scene", "GamePlay"}, {"isItem", true}, {"name", {{"en", "x"}}},
                                   {"title", {{"en", "x"}}}, {"text", {{"en", "x"}}}, {"related", json::array()},
                                   {"required", json::array()}});
         },
         "hint 7 has no object carrying its quest id"},
        {"hint requiring a quest of another scene",
         [](json& j) {
             // Quest 8 is made sound within the menu first: an object carries it, a hint entry
             // describes it and the menu step claims it. What remains wrong is that hint 5, which
             // belongs to GamePlay, requires it.
             j["scenes"]["MainMenu"]["objects"][0]["quest"] = 8;
             j["hints"].push_back({{"id", 8}, {"scene", "MainMenu"}, {"isItem", false}, {"name", {{"en", "x"}}},
                                   {"title", {{"en", "x"}}}, {"text", {{"en", "x"}}}, {"related", json::array()},
                                   {"required", json::array()}});
             // Position 0 is hint 5. The new entry was appended behind the existing ones, so this
             // position has not moved.
             j["hints"][0]["required"].push_back(8);
             j["steps"][0]["quest"] = 8;
         },
         "hint 5 lists quest 8 of another scene as required"},
        {"hint requiring an object that never gets marked used",
         [](json& j) {
             // Hint 6 requires quest 6, so giving that quest to the cabinet makes the cabinet part
             // of the requirement. The step is changed along with it, because a step that claims
             // another quest than its object serves is a fault of its own.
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
             // The name is used in three places: the object, the link that passes through the door
             // and the step that opens it. All three change together, so the digit at the end is
             // the fault and not a dangling reference.
             Objects(j)[2]["name"] = "door_2";
             j["scenes"]["GamePlay"]["links"][0]["via"] = "door_2";
             Steps(j)[2]["object"] = "door_2";
         },
         "door_2 ends in a digit"},
        {"more random items than slots",
         [](json& j) {
             // The torch gives up its fixed room and asks for a Hide slot instead. The base has an
             // empty Hide list, so one item draws from zero slots.
             Objects(j)[1].erase("room");
             Objects(j)[1]["itemLoad"] = "Hide";
         },
         "1 items draw from the Hide slots but there are only 0"},
        {"random slot in a room not yet open",
         [](json& j) {
             // One item and one slot, so the count is right this time. The slot is in the vault,
             // though, and the vault door needs this very key, so the player could never get to
             // it.
             Objects(j)[0].erase("room");
             Objects(j)[0]["itemLoad"] = "Hide";
             // The outermost braces make an array and the next pair its single slot object. With
             // one pair fewer the list would become an object with the keys name and room.
             j["scenes"]["GamePlay"]["itemSlots"]["Hide"] = {{{"name", "slot_a"}, {"room", "vault"}}};
         },
         "key_vault may be drawn into slot slot_a in room vault, which the player cannot reach yet"},
    };
    for (const auto& c : cases) {
        // Adds the case name to any failure inside the loop body, which is otherwise reported at
        // the same line for every case.
        SCOPED_TRACE(c.name);
        // Parsing again for every case keeps one edit from leaking into the next.
        json j = json::parse(kBase);
        c.breakIt(j);
        auto errors = design_test::CheckWalkthrough(j);
        bool found = false;
        // One matching message is enough and others are allowed, since a single broken step can
        // upset the steps that depend on it.
        for (const auto& e : errors) found = found || e.find(c.expected) != std::string::npos;
        EXPECT_TRUE(found) << "expected an error containing: " << c.expected << "\ngot:\n" << Joined(errors);
    }
}

// Covers the mechanisms that the plain base does not use, such as ordered parts, codes, one-sided
// doors and triggers. A case here may first have to build the mechanism before it misuses it.
TEST(WalkthroughChecker, FollowsPuzzleOrderAndLocks) {
    struct Case {
        const char* name;
        std::function<void(json&)> setUp;
        const char* expected;
    };
    // Appending puts the first added object at position 6, so the numbered edits of positions 0 to
    // 5 still hold. The cases capture this lambda by reference, which works because it lives in
    // the same scope as the list and outlasts the loop.
    auto addObject = [](json& j, json o) { Objects(j).push_back(std::move(o)); };
    const std::vector<Case> cases = {
        {"ordered repair out of order",
         [&](json& j) {
             // The parts must go in as listed, torch and then key_vault. The step is inserted
             // right after the key is taken, so the player does hold the key and the order is the
             // thing that is wrong.
             addObject(j, {{"name", "mirror"}, {"class", "Mirror4"}, {"room", "hall"}, {"needs", {"torch", "key_vault"}}, {"ordered", true}});
             Steps(j).insert(Steps(j).begin() + 2, Step("use", "mirror", "key_vault"));
         },
         "mirror needs torch next, not key_vault"},
        {"container opened before its lock",
         [&](json& j) {
             // No step touches the rope, so it is still undone when the chain comes to the cabinet
             // that now waits for it.
             addObject(j, {{"name", "rope"}, {"class", "TheRope"}, {"room", "hall"}, {"requires", {"torch"}}, {"consumes", false}});
             Objects(j)[3]["after"] = {"rope"};
         },
         "cabinet cannot be used yet: rope is not done"},
        {"code lock with the wrong code",
         [&](json& j) {
             // The object and the step hold the same four digits in a different order, so a check
             // for the mere presence of a code would not be enough.
             Objects(j)[3]["code"] = "1907";
             Steps(j)[3]["code"] = "1970";
         },
         "cabinet does not open with code '1970'"},
        {"door that opens only from the far side",
         [&](json& j) {
             // The door no longer wants a key but can be unlocked from the vault alone, while the
             // player stands in the hall and has no other way round.
             Objects(j)[2].erase("requires");
             Objects(j)[2]["unlockSide"] = "vault";
             // With the key step gone, the door step moves from position 2 to position 1, which is
             // the one edited next. Its item has to go too, since nothing is carried any more.
             Steps(j).erase(1);
             Steps(j)[1].erase("item");
             Steps(j)[1]["quest"] = 5;
         },
         "door_vault opens only from vault, which the player cannot reach"},
        {"electric door before the power is cut",
         [&](json& j) { Objects(j)[2]["electric"] = true; }, "door_vault is held shut by power"},
        {"held-fast item taken without its tool",
         [&](json& j) {
             // The gem now needs the torch, and the chain never takes the torch, so the existing
             // step at position 4 fails without being edited.
             Objects(j)[4]["locked"] = true;
             Objects(j)[4]["requires"] = {"torch"};
         },
         "gem is held fast: it needs torch in hand"},
        {"trigger entered twice",
         [&](json& j) {
             // A trigger fires once. Both enter steps go in before the key is taken, where the
             // hall is already open, so the first is valid and the second is the fault.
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

// The rule looks at neighbouring rooms as well. The yard has a waypoint and no bed, and its one
// neighbour, the vault, has no bed either; the nearest bed is in the hall, two rooms away.
TEST(WalkthroughChecker, WantsAHidingPlaceWhereTheBossWalks) {
    json j = json::parse(kBase);
    auto& scene = j["scenes"]["GamePlay"];
    scene["rooms"].push_back({{"id", "yard"}, {"name", "Yard"}, {"level", 0}, {"waypoints", {"wp_yard"}}});
    // The link names no door, so the way from the vault to the yard is open.
    scene["links"].push_back({{"between", {"vault", "yard"}}});
    auto errors = design_test::CheckDesignRules(j);
    bool found = false;
    for (const auto& e : errors) found = found || e.find("the boss walks through yard") != std::string::npos;
    EXPECT_TRUE(found) << Joined(errors);
    // The rule must not overreach. The hall is patrolled but has its own bed, and the vault has no
    // bed but no waypoint either, so neither may be reported.
    for (const auto& e : errors) EXPECT_EQ(e.find("walks through hall"), std::string::npos) << e;
    for (const auto& e : errors) EXPECT_EQ(e.find("walks through vault"), std::string::npos) << e;
}


// The hall with its stair up: a trigger at the top wakes the boss, who then
// patrols the upper room.
void AddUpperFloor(json& j, bool backStair) {
    auto& scene = j["scenes"]["GamePlay"];
    // Replaces the boss entry as a whole: she now sleeps until cs_meet has played, where the base
    // has her without any such condition.
    scene["boss"] = {{"object", "boss"}, {"startsActive", false}, {"activatedBy", "cs_meet"}};
    // The stairhead has no waypoint and so is not on her patrol. It is the room with the trigger,
    // which the player must cross before the patrolled room behind it.
    scene["rooms"].push_back({{"id", "stairhead"}, {"name", "Stairhead"}, {"level", 1}, {"beds", {"bed_top"}}});
    scene["rooms"].push_back({{"id", "upper"}, {"name", "Upper room"}, {"level", 1}, {"beds", {"bed_up"}}, {"waypoints", {"wp_up"}}});
    scene["links"].push_back({{"between", {"hall", "stairhead"}}, {"kind", "stair"}});
    scene["links"].push_back({{"between", {"stairhead", "upper"}}});
    // Joins the hall straight to the upper room and so leads past the stairhead and its trigger.
    if (backStair) scene["links"].push_back({{"between", {"hall", "upper"}}, {"kind", "back stair"}});
    Objects(j).push_back({{"name", "trig_meet"}, {"class", "TriggerMeetmomCutScene"}, {"room", "stairhead"}, {"trigger", true},
                          {"effects", {{"plays", "cs_meet"}}}});
    j["cutscenes"].push_back({{"id", "cs_meet"}, {"scene", "GamePlay"}, {"component", "MeetMomCutScene"}});
    // Both steps are inserted at the same position, so the one inserted last comes first: the
    // player enters the trigger and then waits for the cutscene. Swapping these two lines would
    // wait for a cutscene that is not playing yet.
    Steps(j).insert(Steps(j).begin() + 1, Step("wait", "cs_meet"));
    Steps(j).insert(Steps(j).begin() + 1, Step("enter", "trig_meet"));
}

// The steps are the same in both worlds and the player walks into the trigger in each. Just the
// back stair differs, so the error must come from the rooms and links and not from the route the
// steps happen to take.
TEST(WalkthroughChecker, TheBossCannotBeSkipped) {
    json closed = json::parse(kBase);
    AddUpperFloor(closed, false);
    auto errors = design_test::CheckWalkthrough(closed);
    EXPECT_TRUE(errors.empty()) << Joined(errors);

    json open = json::parse(kBase);
    AddUpperFloor(open, true);
    errors = design_test::CheckWalkthrough(open);
    EXPECT_TRUE(Mentions(errors, "the boss can be skipped: upper, which she patrols, is reachable before cs_meet without crossing trig_meet"))
        << Joined(errors);
}

// The first use of the hand takes the ruby out and the quartz replaces it later. Between these two
// uses the beam is dark, and a mirror may not be repaired in that time.
TEST(WalkthroughChecker, NoMirrorIsMendedWhileTheBeamIsDark) {
    json j = json::parse(kBase);
    Objects(j).push_back({{"name", "hand"}, {"class", "BaphometHand"}, {"room", "hall"}, {"firstUse", {{"gives", "ruby"}}},
                          {"needs", {"quartz"}}, {"quest", 6}});
    Objects(j).push_back({{"name", "ruby"}, {"class", "RubyStone"}, {"room", "hall"}, {"item", true}, {"nameKey", "Item_Ruby"}});
    Objects(j).push_back({{"name", "quartz"}, {"class", "QuartzRuby"}, {"room", "hall"}, {"item", true}, {"nameKey", "Item_Quartz"}});
    Objects(j).push_back({{"name", "mirror"}, {"class", "Mirror5Complete"}, {"room", "hall"}, {"needs", {"torch"}}});
    // With the single slot of the base, a second take would drop the first item. Three slots leave
    // room for the torch, the quartz and the ruby together, so both orders can be played out.
    j["scenes"]["GamePlay"]["slots"] = 3;
    // Plays the given steps in front of the base chain, on a copy of the world, so that the two
    // orders do not affect each other.
    auto with = [&](std::vector<json> inserted) {
        json k = j;
        // The growing offset keeps the steps in the order they were given. The iterator is fetched
        // anew each time because an insert can invalidate the earlier one.
        for (size_t i = 0; i < inserted.size(); ++i) Steps(k).insert(Steps(k).begin() + 1 + i, inserted[i]);
        return design_test::CheckWalkthrough(k);
    };
    // The mirror is mended after the ruby has come out and before the quartz goes in, which is the
    // forbidden stretch.
    auto dark = with({Step("take", "torch"), Step("use", "hand", nullptr, 6), Step("use", "mirror", "torch"),
                      Step("take", "quartz"), Step("use", "hand", "quartz", 6)});
    EXPECT_TRUE(Mentions(dark, "mirror is repaired while the beam is dark")) << Joined(dark);
    // The same five steps, with the quartz set before the mirror is touched. The check below asks
    // just about the beam and does not require the list to be empty.
    auto lit = with({Step("take", "torch"), Step("take", "quartz"), Step("use", "hand", nullptr, 6), Step("use", "hand", "quartz", 6),
                     Step("use", "mirror", "torch")});
    EXPECT_FALSE(Mentions(lit, "beam is dark")) << Joined(lit);
}

TEST(WalkthroughChecker, RejectsEachBrokenDesignRule) {
    // The base world with the data the static rules read; each case breaks one.
    auto base = [] {
        json j = json::parse(kBase);
        // The line has 16 characters and stays for 2.0 seconds, so it runs at 8 a second. The
        // first case halves the time to 1.0 and gets the 16 a second quoted in its message.
        j["subtitles"] = {{"sub_end", {{{"key", "Sub_End_01"}, {"en", "The gem is home."}, {"startAfterTime", 0.5}, {"duration", 2.0}}}}};
        j["helpTexts"] = {{{"key", "Help_Gem"}, {"en", "It is stuck."}}};
        j["maps"] = {{"list", {{{"id", "vaults"}, {"cell", 1.0}}}}};
        auto& scene = j["scenes"]["GamePlay"];
        for (auto& r : scene["rooms"]) r["map"] = "vaults";
        // The altar at (1, 1) has the lamp one cell away at (2, 1). Even if the height of 1.5 is
        // counted, the distance is about 1.8 and within the range of 2.0; a range of 0.5 falls
        // short of it.
        Objects(j)[5]["needsLight"] = true;
        Objects(j)[5]["at"] = {1, 1};
        scene["lights"] = {{{"name", "lamp_hall"}, {"room", "hall"}, {"kind", "lamp"}, {"at", {2, 1}}, {"height", 1.5},
                            {"colour", "#ffcc88"}, {"intensity", 1.0}, {"range", 2.0}}};
        // The order runs from the mildest mode to the hardest and the arrays below follow it. The
        // rules compare neighbours, so a new mode has to go in at its proper place in all of them.
        const char* modes[] = {"Practice", "Easy", "Normal", "Hard", "Extreme"};
        // The boss gets faster while requests and minutes go down, with no two neighbours equal.
        // Several cases break this by making a pair equal, such as 0.55 for both Practice and
        // Easy.
        double chase[] = {0.55, 0.85, 1.0, 1.1, 1.2}, lives[] = {99, 5, 3, 1, 0}, minutes[] = {75, 60, 50, 35, 25};
        for (int i = 0; i < 5; ++i) {
            // The boss and time tables use keys with the Mode ending, such as EasyMode, while the
            // life-point table uses the bare name Easy.
            std::string m = std::string(modes[i]) + "Mode";
            j["modes"]["BossLevelConfig"][m] = {{"chasingSpeed", chase[i]}};
            j["modes"]["MaxLifePoint"][modes[i]] = lives[i];
            // The data holds seconds. Extreme gets 25 minutes or 1500 seconds; the case that sets
            // 2400 gives it 40 minutes, more than the 35 of Hard.
            j["modes"]["SavePointLevelConfig"][m] = {{"timeCountDown", minutes[i] * 60}};
        }
        // The upper figure of the range is what Normal is measured against. Its 50 minutes cover
        // the 45, while the 2100 seconds of the failing case are 35 minutes and do not.
        j["playTime"] = {{"firstTimeMinutes", {{"darkFloors", {35, 45}}}}};
        return j;
    };
    const std::vector<BrokenCase> cases = {
        {"a subtitle too fast to read", [](json& j) { j["subtitles"]["sub_end"][0]["duration"] = 1.0; },
         "subtitle Sub_End_01 of sub_end runs at 16 characters a second"},
        {"a clue out of the light's range", [](json& j) { j["scenes"]["GamePlay"]["lights"][0]["range"] = 0.5; },
         "altar needs light, but no lamp, candle or moonlight in hall reaches it"},
        {"a light of the wrong room", [](json& j) { j["scenes"]["GamePlay"]["lights"][0]["room"] = "vault"; },
         "altar needs light"},
        {"a light of an unknown kind", [](json& j) { j["scenes"]["GamePlay"]["lights"][0]["kind"] = "torch"; },
         "light lamp_hall is of unknown kind 'torch'"},
        {"a light without a colour", [](json& j) { j["scenes"]["GamePlay"]["lights"][0]["colour"] = "orange"; },
         "light lamp_hall has no colour as #rrggbb"},
        {"two modes with the same boss speed",
         [](json& j) { j["modes"]["BossLevelConfig"]["EasyMode"]["chasingSpeed"] = 0.55; },
         "EasyMode chases no faster than PracticeMode"},
        {"two modes with the same requests", [](json& j) { j["modes"]["MaxLifePoint"]["Hard"] = 3; },
         "HardMode grants as many life-point requests as NormalMode"},
        {"a harder mode with more time",
         [](json& j) { j["modes"]["SavePointLevelConfig"]["ExtremeMode"]["timeCountDown"] = 2400; },
         "ExtremeMode gives as much time as HardMode"},
        {"Normal's clock shorter than a first run",
         [](json& j) { j["modes"]["SavePointLevelConfig"]["NormalMode"]["timeCountDown"] = 2100; },
         "NormalMode gives 35 minutes on the dark floors, less than the 45"},
        {"a held-fast item that says nothing",
         [](json& j) {
             // The lock and its tool are set but no refusal text is, so the player would pull at
             // the gem and be told nothing.
             Objects(j)[4]["locked"] = true;
             Objects(j)[4]["requires"] = {"torch"};
         },
         "gem is held fast but says nothing"},
        {"a refusal text that is not listed",
         [](json& j) { Objects(j)[4]["config"]["refusalText"] = "Help_Nothing"; }, "gem shows help text Help_Nothing, which is not listed"},
        {"a dead end the boss patrols without a bed",
         [](json& j) { j["scenes"]["GamePlay"]["rooms"][1]["waypoints"] = {"wp_vault"}; },
         "vault is a dead end the boss patrols, and it has no bed of its own"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        json j = base();
        // Asks for the message before the fault is made. If the base already produced it, finding
        // it afterwards would prove nothing about the edit.
        EXPECT_FALSE(Mentions(design_test::CheckDesignRules(j), c.expected)) << "the sound base already fails";
        c.breakIt(j);
        auto errors = design_test::CheckDesignRules(j);
        EXPECT_TRUE(Mentions(errors, c.expected)) << "expected an error containing: " << c.expected << "\ngot:\n" << Joined(errors);
    }
}

// Hall and vault side by side; door 01 between them, the altar drawn as p1.
const char* kVaultMaps = R"(
```plan vaults
    0
  0 ##########
  1 ##p1  01  ##
  2 ##########
```

```rooms vaults
    0
  0 ##########
  1 ##haha++vv##
  2 ##########
```
)";

// Gives the base world positions that agree with the two drawings above. A cell is two characters
// wide, so in row 1 the hall covers columns 1 and 2, the door stands at column 3 and the vault is
// column 4.
json PlacedBase() {
    json j = json::parse(kBase);
    j["maps"] = {{"list", {{{"id", "vaults"}, {"cell", 1.0}}}}};
    auto& scene = j["scenes"]["GamePlay"];
    scene["rooms"][0]["map"] = "vaults";
    // The key must be the two letters that fill the room's cells in the rooms drawing. This is how
    // a position is matched to its room.
    scene["rooms"][0]["key"] = "ha";
    scene["rooms"][1]["map"] = "vaults";
    scene["rooms"][1]["key"] = "vv";
    // Columns and rows in the order of the objects: key and torch at (2, 1), door at (3, 1),
    // cabinet and gem at (4, 1), altar at (1, 1). Several things may share a cell.
    const std::vector<std::pair<int, int>> at = {{2, 1}, {2, 1}, {3, 1}, {4, 1}, {4, 1}, {1, 1}};
    for (size_t i = 0; i < at.size(); ++i) Objects(j)[i]["at"] = {at[i].first, at[i].second};
    Objects(j)[3]["at"] = {4, 1};
    Objects(j)[4]["at"] = {4, 1};
    // The mark is the door's number written with two digits, so IDDoor 1 is drawn as 01. Changing
    // one without the other is a fault.
    Objects(j)[2]["mark"] = "01";
    Objects(j)[5]["mark"] = "p1";
    // Gives a position to each bed and waypoint that the hall lists by name. The vault lists none
    // and so needs no such table.
    scene["rooms"][0]["places"] = {{"bed_hall", {2, 1}}, {"wp_hall", {1, 1}}};
    return j;
}

// The placed base must pass without a single message before the cases start. The cases change the
// data and leave the drawings alone, so a fault is always a disagreement between the two.
TEST(WalkthroughChecker, PlacesEverythingOnItsRoomsCells) {
    {
        auto errors = design_test::CheckMaps(PlacedBase(), kVaultMaps);
        EXPECT_TRUE(errors.empty()) << Joined(errors);
    }
    const std::vector<BrokenCase> cases = {
        {"an object on another room's cells", [](json& j) { Objects(j)[0]["at"] = {4, 1}; },
         "key_vault at (4, 1) is not on the cells of hall (the rooms map reads 'vv' there, hall is 'ha')"},
        {"an object in a wall", [](json& j) { Objects(j)[1]["at"] = {0, 1}; }, "torch at (0, 1) is not on the cells of hall"},
        {"an object without a position", [](json& j) { Objects(j)[1].erase("at"); }, "torch has no position on the map of hall"},
        {"a mark drawn elsewhere", [](json& j) { Objects(j)[5]["at"] = {2, 1}; }, "altar should be drawn as 'p1' at (2, 1)"},
        {"a door without its number", [](json& j) { Objects(j)[2]["mark"] = "02"; }, "door_vault must be drawn with its door number 01"},
        {"a door number on the map that no door has",
         [](json& j) { Objects(j)[2]["config"]["IDDoor"] = 2; }, "map vaults: door 01 at (3, 1) is no door of GamePlay"},
        {"a link whose door does not open onto its room",
         [](json& j) {
             // Column 1 touches the hall at column 2 and the wall at column 0. The vault's one
             // cell is at column 4, so the door can no longer open onto it.
             Objects(j)[2]["at"] = {1, 1};
             Objects(j)[2].erase("mark");
             Objects(j)[2]["config"].erase("IDDoor");
         },
         "door_vault links vault but does not open onto it on the map"},
        {"an item set on something far away", [](json& j) { Objects(j)[0]["on"] = "altar"; Objects(j)[0]["at"] = {3, 1}; },
         "key_vault is set on altar but stands 2"},
        {"a bed off its room", [](json& j) { j["scenes"]["GamePlay"]["rooms"][0]["places"]["bed_hall"] = {4, 1}; },
         "bed_hall at (4, 1) is not on the cells of hall"},
        {"a slot off its room",
         [](json& j) { j["scenes"]["GamePlay"]["itemSlots"]["Hide"] = {{{"name", "slot_a"}, {"room", "vault"}, {"at", {1, 1}}}}; },
         "slot slot_a at (1, 1) is not on the cells of vault"},
        {"a room whose key is on no cell", [](json& j) { j["scenes"]["GamePlay"]["rooms"][1]["key"] = "zz"; },
         "room vault: its key 'zz' is on no cell of map vaults"},
        {"a map missing from the document", [](json& j) { j["maps"]["list"].push_back({{"id", "attic"}}); },
         "map attic has no plan and rooms blocks"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for every case, for the positions are edited in place.
        json j = PlacedBase();
        c.breakIt(j);
        auto errors = design_test::CheckMaps(j, kVaultMaps);
        EXPECT_TRUE(Mentions(errors, c.expected)) << "expected an error containing: " << c.expected << "\ngot:\n" << Joined(errors);
    }
}

// Runs the real chain through the same checker as the small worlds. A failure here means the
// design data has a gap, provided that the tests above pass.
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

// Needs the data and the document together, so moving an object in one means redrawing it in the
// other.
TEST(WalkthroughDesign, EveryPlacedThingStandsOnItsRoomOfTheMaps) {
    json design = LoadDesign();
    auto errors = design_test::CheckMaps(design, LoadDesignDocument());
    EXPECT_TRUE(errors.empty()) << Joined(errors);
}

// The chain check can speak only for families and cutscenes that the data lists. This test
// compares those lists with fixed sets of names, so that an entry cannot quietly drop out of the
// data.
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
    // A set, because the same class may stand in more than one family.
    std::set<std::string> listed;
    for (const auto& f : design["families"])
        for (const auto& c : f["classes"]) listed.insert(c.get<std::string>());
    // Compares whole strings, so PictureControl:frames and PictureControl:loose are two entries
    // and the bare class name stands for neither. The test runs in one direction: a family may
    // list further classes, and a new mechanism is covered here once its name is added above.
    for (const auto& m : mechanisms) EXPECT_TRUE(listed.count(m)) << m << " belongs to no puzzle family";

    const std::set<std::string> components = {
        "IntroCutScene", "BlackScreenCutScene", "LostDaughterCutScene", "MeetMomCutScene", "BanCauCoCutScene",
        "EndBetaCutScene", "WakeUpCutScene", "MeetTheBoyCutScene", "MiniCutscene", "EvilGirlCutscene",
        "EndGameCutScene", "SlapCutscene", "UseSprayCutScene", "KillMomCutScene", "CreditCutScene"};
    // MiniCutscene is one component name, so a single entry would satisfy the component check. The
    // field names tell the six scenes apart and make sure that all of them are placed.
    const std::set<std::string> miniFields = {"miniCutsceneFreshlookDf", "miniCutsceneLibraryBlood",
                                              "miniCutsceneValakBlood",  "miniCutsceneSatanblood",
                                              "miniCutsceneDungeonBlood", "miniCutscenePaimonblood"};
    std::set<std::string> seenComponents, seenFields;
    for (const auto& c : design["cutscenes"]) {
        seenComponents.insert(c["component"].get<std::string>());
        // The field is optional, and reading an absent key from a const JSON object is not
        // allowed, so its presence is tested first. The component has no such test and must be
        // there in every cutscene.
        if (c.contains("field")) seenFields.insert(c["field"].get<std::string>());
    }
    // EXPECT rather than ASSERT lets the loops run on, so one run names every component and field
    // that is absent.
    for (const auto& c : components) EXPECT_TRUE(seenComponents.count(c)) << c << " is not placed";
    for (const auto& f : miniFields) EXPECT_TRUE(seenFields.count(f)) << f << " is not placed";
}
