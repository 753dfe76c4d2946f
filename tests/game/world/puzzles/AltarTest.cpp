#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <functional>
#include <sstream>

#include "engine/assets/Content.h"
#include "engine/core/Fields.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/core/SceneLookup.h"
#include "game/cutscenes/CutSceneManager.h"
#include "game/player/PlayerController.h"
#include "game/world/puzzles/altar/BaphometBody.h"
#include "game/world/puzzles/altar/BaphometHand.h"
#include "game/world/puzzles/altar/BaphometSculptureItem.h"
#include "game/world/puzzles/altar/EndGameCondition.h"
#include "game/world/puzzles/altar/LightBeamFinal.h"
#include "game/world/puzzles/altar/LightBeamFirst.h"
#include "game/world/puzzles/altar/LightBeamListCondition.h"
#include "game/world/puzzles/altar/Mirror1.h"
#include "game/world/puzzles/altar/Mirror2Complete.h"
#include "game/world/puzzles/altar/Mirror4.h"
#include "game/world/puzzles/altar/Mirror5Complete.h"
#include "game/world/puzzles/altar/MirrorNum3.h"
#include "game/world/puzzles/altar/MirrorNum3PartLock.h"
#include "support/Harness.h"

namespace wmtest {
namespace {

using namespace Assets::Scripts;
using engine::GameObject;

const char* const kSegments[] = {"beam_first", "beam_1", "beam_2",    "beam_2_sigil",
                                 "beam_3",     "beam_4", "beam_final"};

// The puzzle lab's altar, driven the way the player's buttons drive it.
struct AltarLab {
    Harness h;
    PlayerController* player = nullptr;

    AltarLab() {
        std::ifstream in(engine::Content::Path("scenes/PuzzleLab.json"));
        std::stringstream text;
        text << in.rdbuf();
        h.LoadSceneText("PuzzleLab", text.str());
        h.Step(3);
        player = PlayerController::Instance();
        if (player) player->maxNumberItemCanGrab = 3;
    }
    // By path from the scene root, else by name wherever it is now (a carried item hangs off the player).
    static GameObject* Obj(const std::string& n) {
        if (GameObject* g = Harness::Find(n)) return g;
        std::function<GameObject*(GameObject*)> search = [&](GameObject* g) -> GameObject* {
            if (g->name == n) return g;
            for (size_t i = 0; i < g->childCount(); ++i)
                if (GameObject* f = search(g->GetChild(i))) return f;
            return nullptr;
        };
        for (engine::Scene* sc : engine::SceneManager::LoadedScenes())
            for (GameObject* root : sc->GetRootGameObjects())
                if (GameObject* f = search(root)) return f;
        return nullptr;
    }
    template <class T>
    static T* Get(const std::string& n) {
        GameObject* g = Obj(n);
        return g ? g->GetComponent<T>() : nullptr;
    }
    void Take(const std::string& item) {
        player->interactingObject.Reset(Obj(item));
        player->PickUpItem();
    }
    void UseOn(const std::string& target) {
        player->interactingObject.Reset(Obj(target));
        player->UseItem();
    }
    void Bring(const std::string& item, const std::string& target) {
        Take(item);
        UseOn(target);
    }
    // The names of the lit segments, in chain order.
    static std::vector<std::string> Lit() {
        std::vector<std::string> out;
        for (const char* s : kSegments)
            if (GameObject* g = Obj(s); g && g->activeSelf()) out.push_back(s);
        return out;
    }
    void MendMirror1() {
        Bring("chamois_wiper", "mirror_1");
        Bring("bottle_alcohol", "mirror_1");
    }
    void MendMirror3() {
        for (const char* s : {"shard_1", "shard_2", "shard_3"}) Bring(s, "mirror_3");
        Take("pliers_utility");
        Take("shard_4");
        UseOn("mirror_3");
    }
    void MendMirror4() {
        Bring("lab_glass_picture_group", "mirror_4");
        Bring("lab_silver_bottle", "mirror_4");
    }
    // The walkthrough's order: the quartz is in hand when the ruby comes out.
    void SwapRubyForQuartz() {
        Take("lab_quartz_ruby");
        UseOn("baphomet_hand");  // hands over the ruby
        player->SetAcitveItemCaring("Item_Quartz");
        UseOn("baphomet_hand");
    }
};

using Chain = std::vector<std::string>;

// The level design's order: ruby out, quartz in at once, then every mirror in turn,
// each extending the pale beam by one segment until it reaches the statue.
TEST(Altar, TheWalkthroughsOrderExtendsThePaleBeamMirrorByMirrorToTheStatue) {
    AltarLab lab;
    ASSERT_NE(lab.player, nullptr);
    EXPECT_FALSE(lab.h.log().ContainsError("")) << "the lab loads without errors";
    EXPECT_EQ(AltarLab::Lit(), Chain{"beam_first"}) << "the red ruby lights the way to the first mirror";
    auto* hand = AltarLab::Get<BaphometHand>("baphomet_hand");
    ASSERT_NE(hand->BeamMaterial(), nullptr);
    EXPECT_EQ(hand->BeamMaterial()->mainColor(), BaphometHand::kRed);

    lab.SwapRubyForQuartz();
    EXPECT_TRUE(hand->HasQuartzRuby);
    EXPECT_FALSE(hand->hasRedRuby);
    EXPECT_EQ(lab.player->FindCarried("Item_RubyRed"), AltarLab::Obj("lab_ruby_red"))
        << "the ruby went to the player";
    EXPECT_TRUE(AltarLab::Obj("baphomet_hand/Model/QuartzInHand")->activeSelf());
    EXPECT_EQ(hand->BeamMaterial()->mainColor(), BaphometHand::kPale);
    EXPECT_EQ(AltarLab::Lit(), Chain{"beam_first"});

    lab.MendMirror1();
    EXPECT_EQ(AltarLab::Lit(), (Chain{"beam_first", "beam_1"}));
    lab.Bring("mirror_piece_boy", "mirror_2");
    EXPECT_EQ(AltarLab::Lit(), (Chain{"beam_first", "beam_1", "beam_2", "beam_2_sigil"}))
        << "the second mirror splits";
    EXPECT_TRUE(AltarLab::Obj("mirror_2/Model/Piece")->activeSelf());
    lab.MendMirror3();
    EXPECT_EQ(AltarLab::Lit().back(), "beam_3");
    lab.player->SetAcitveItemCaring("Item_Pliers");  // the pliers stay with the player: room for the rest
    lab.player->DropItem();
    lab.MendMirror4();
    EXPECT_EQ(AltarLab::Lit().back(), "beam_4");
    auto* light = AltarLab::Get<LightBeamListCondition>("light_condition");
    EXPECT_FALSE(light->IsComplete());
    lab.Bring("lab_mirror_disc_moon", "mirror_5");
    EXPECT_EQ(AltarLab::Lit().size(), std::size(kSegments));
    EXPECT_TRUE(light->IsComplete()) << "the final segment lit while the hand holds the quartz";

    // The beam is drawn from mirror to mirror, the last piece onto the statue.
    auto* final = AltarLab::Get<LightBeamFinal>("beam_final");
    lab.h.Step(1);
    EXPECT_FALSE(final->blocked);
    EXPECT_NEAR(
        (final->drawnEnd - LightBeam::BeamPointOf(AltarLab::Obj("baphomet_body")->transform())).magnitude(),
        0, 1e-3);

    // The statue: the axe frees the head (and stays in hand), the maiden completes it.
    auto* body = AltarLab::Get<BaphometBody>("baphomet_body");
    auto* head = AltarLab::Get<BaphometSculptureItem>("baphomet_head");
    lab.Bring("maiden_sculpture", "baphomet_body");
    EXPECT_FALSE(body->IsComplete()) << "the head is still on";
    lab.Bring("lab_axe", "baphomet_body");
    EXPECT_FALSE(body->isHasHeadStatue);
    EXPECT_FALSE(head->isLock);
    EXPECT_FALSE(head->rigid->isKinematic) << "the head falls";
    EXPECT_EQ(lab.player->itemCaring.Get(), AltarLab::Obj("lab_axe"));
    lab.player->SetAcitveItemCaring("Item_Maiden");
    lab.UseOn("baphomet_body");
    EXPECT_TRUE(body->IsComplete());
    EXPECT_TRUE(AltarLab::Obj("baphomet_body/Model/Maiden")->activeSelf());
    EXPECT_FALSE(AltarLab::Obj("maiden_sculpture")->activeSelf());
    EXPECT_FALSE(lab.h.log().ContainsError(""));
}

// Mirrors may be mended before the light reaches them, and in any order: each check
// waits for its incoming segment, and lighting it later carries the beam on at once.
TEST(Altar, MirrorsMendedInTheDarkPassTheBeamOnOnceItReachesThem) {
    AltarLab lab;
    lab.Bring("lab_mirror_disc_moon", "mirror_5");
    lab.MendMirror4();
    lab.Bring("mirror_piece_boy", "mirror_2");
    lab.MendMirror3();
    EXPECT_EQ(AltarLab::Lit(), Chain{"beam_first"})
        << "mending lights nothing while the first mirror is dirty";
    EXPECT_FALSE(AltarLab::Get<LightBeamListCondition>("light_condition")->IsComplete());

    lab.MendMirror1();
    EXPECT_EQ(AltarLab::Lit().size(), std::size(kSegments)) << "the red beam runs the whole way in one go";
    EXPECT_FALSE(AltarLab::Get<LightBeamListCondition>("light_condition")->IsComplete())
        << "red light on the statue is no condition";

    // Taking the ruby darkens every segment; the quartz relights them all at once.
    lab.UseOn("baphomet_hand");
    EXPECT_TRUE(AltarLab::Lit().empty());
    lab.Take("lab_quartz_ruby");
    lab.UseOn("baphomet_hand");
    EXPECT_EQ(AltarLab::Lit().size(), std::size(kSegments));
    EXPECT_TRUE(AltarLab::Get<LightBeamListCondition>("light_condition")->IsComplete());
}

// The hand answers once for the ruby and once for the quartz, nothing else.
TEST(Altar, TheHandTakesOnlyTheQuartzAndOnlyOnce) {
    AltarLab lab;
    auto* hand = AltarLab::Get<BaphometHand>("baphomet_hand");
    lab.UseOn("baphomet_hand");
    ASSERT_FALSE(hand->hasRedRuby);
    lab.player->DropItem();
    lab.Take("shard_1");
    EXPECT_EQ(hand->Use(lab.player->itemCaring.Get(), nullptr, nullptr), nullptr) << "no quartz: nothing";
    EXPECT_EQ(hand->Use(nullptr, nullptr, nullptr), nullptr);
    EXPECT_FALSE(hand->HasQuartzRuby);
    EXPECT_TRUE(AltarLab::Lit().empty());

    lab.Take("lab_quartz_ruby");
    lab.UseOn("baphomet_hand");
    ASSERT_TRUE(hand->HasQuartzRuby);
    EXPECT_FALSE(hand->boxCollider->enabled()) << "the hand is out of the look ray's way";
    lab.Take("lab_ruby_red");
    EXPECT_EQ(hand->Use(lab.player->itemCaring.Get(), nullptr, nullptr), nullptr)
        << "a second use does nothing";
    EXPECT_EQ(lab.player->itemCaring.Get(), AltarLab::Obj("lab_ruby_red"));
}

// Each mirror takes only its own repair, in its own order.
TEST(Altar, EachMirrorTakesOnlyItsOwnRepair) {
    AltarLab lab;
    struct Case {
        const char* item;
        const char* mirror;
    };
    // Nothing of these is taken: wrong mirror, wrong order, or a locked shard.
    const Case refused[] = {{"lab_silver_bottle", "mirror_4"},  // the flask before the glass
                            {"shard_1", "mirror_1"},
                            {"chamois_wiper", "mirror_3"},
                            {"mirror_piece_boy", "mirror_5"},
                            {"lab_mirror_disc_moon", "mirror_2"}};
    for (const Case& c : refused) {
        lab.Bring(c.item, c.mirror);
        EXPECT_TRUE(AltarLab::Obj(c.item)->activeSelf()) << c.item << " on " << c.mirror;
        EXPECT_EQ(lab.player->itemCaring.Get(), AltarLab::Obj(c.item)) << c.item << " stays in hand";
    }
    EXPECT_FALSE(AltarLab::Get<Mirror4>("mirror_4")->hasGlassSimple);
    EXPECT_FALSE(AltarLab::Get<Mirror1>("mirror_1")->isCleanDirty);

    // The bracket holds its shard until the pliers are in hand.
    auto* locked = AltarLab::Get<MirrorNum3PartLock>("shard_4");
    lab.player->DropItem();
    lab.Take("shard_4");
    EXPECT_TRUE(locked->isLock);
    EXPECT_FALSE(lab.player->FindCarried("Item_Shard4"));
    lab.Take("pliers_utility");
    lab.Take("shard_4");
    EXPECT_FALSE(locked->isLock);
    EXPECT_TRUE(AltarLab::Get<QuestObject>("pliers_utility")->isUsed);
    EXPECT_EQ(lab.player->itemCaring.Get(), AltarLab::Obj("shard_4"));

    // Each shard shows in its own place; the mirror is whole only with all four.
    auto* m3 = AltarLab::Get<MirrorNum3>("mirror_3");
    lab.UseOn("mirror_3");
    lab.Bring("shard_2", "mirror_3");
    EXPECT_EQ(m3->lstPartActive, (std::vector<int>{4, 2}));
    EXPECT_TRUE(AltarLab::Obj("mirror_3/Model/Shard4")->activeSelf());
    EXPECT_TRUE(AltarLab::Obj("mirror_3/Model/Shard2")->activeSelf());
    EXPECT_FALSE(AltarLab::Obj("mirror_3/Model/Shard1")->activeSelf());
    EXPECT_FALSE(m3->mirrorComplete);
}

// The two conditions of the altar and the seals', met in every order: the rescue
// plays when the last of them is met, never before.
TEST(Altar, TheRescuePlaysWhenTheLastOfTheThreeConditionsIsMetInAnyOrder) {
    const char* kScene = R"({"objects": [
      {"name": "Cutscenes", "components": [{"type": "CutSceneManager", "fields": {"cutSceneRescuedaughter": "rescue"}}]},
      {"name": "rescue", "active": false},
      {"name": "seals", "components": [{"type": "LightBeamListCondition"}]},
      {"name": "light", "components": [{"type": "LightBeamListCondition", "fields": {"endGameCondition": "end"}}]},
      {"name": "body", "components": [{"type": "BaphometBody", "fields": {"endGameCondition": "end"}}]},
      {"name": "end", "components": [{"type": "EndGameCondition", "fields": {
          "bloodCondition": "seals", "lightCondition": "light", "baphometBodyStatue": "body"}}]}]})";
    std::array<int, 3> order = {0, 1, 2};
    do {
        Harness h;
        h.LoadSceneText("AltarEnd", kScene);
        h.Step(2);
        auto* end = Harness::Find("end")->GetComponent<EndGameCondition>();
        auto* body = Harness::Find("body")->GetComponent<BaphometBody>();
        std::string said;
        for (size_t i = 0; i < order.size(); ++i) {
            EXPECT_FALSE(Harness::Find("rescue")->activeSelf()) << said;
            switch (order[i]) {
                case 0:  // the seals' condition calls the check when it is met
                    Harness::Find("seals")->GetComponent<LightBeamListCondition>()->isComplete = true;
                    end->CheckCondition();
                    said += "seals ";
                    break;
                case 1:
                    Harness::Find("light")->GetComponent<LightBeamListCondition>()->CompleteLight();
                    said += "light ";
                    break;
                case 2:
                    body->isComplete = true;
                    end->CheckCondition();
                    said += "statue ";
                    break;
            }
        }
        EXPECT_TRUE(Harness::Find("rescue")->activeSelf()) << said;
        EXPECT_TRUE(h.log().Contains("Cutscene: rescue")) << said;
    } while (std::next_permutation(order.begin(), order.end()));
}

// A scene with no seals' condition never ends by the altar alone.
TEST(Altar, WithoutTheSealsConditionTheAltarAloneNeverEndsTheGame) {
    Harness h;
    h.LoadSceneText("AltarEnd", R"({"objects": [
      {"name": "light", "components": [{"type": "LightBeamListCondition", "fields": {"isComplete": true}}]},
      {"name": "body", "components": [{"type": "BaphometBody", "fields": {"isComplete": true}}]},
      {"name": "end", "components": [{"type": "EndGameCondition", "fields": {"lightCondition": "light", "baphometBodyStatue": "body"}}]}]})");
    h.Step(1);
    auto* end = Harness::Find("end")->GetComponent<EndGameCondition>();
    EXPECT_FALSE(end->BloodComplete());
}

// Someone standing in the beam cuts it short; when they step out it reaches its mirror again.
TEST(Altar, ABeamEndsOnWhoeverStandsInIt) {
    AltarLab lab;
    auto* first = AltarLab::Get<LightBeam>("beam_first");
    const engine::Vector3 mirror = LightBeam::BeamPointOf(AltarLab::Obj("mirror_1")->transform());
    lab.h.Step(1);
    EXPECT_FALSE(first->blocked);
    EXPECT_NEAR((first->drawnEnd - mirror).magnitude(), 0, 1e-3);
    const engine::Vector3 start = LightBeam::BeamPointOf(AltarLab::Obj("baphomet_hand")->transform());
    const engine::Vector3 middle = (start + mirror) * 0.5f;
    lab.player->TelePort(middle - engine::Vector3{0, 0.9f, 0});
    lab.h.Step(2);
    EXPECT_TRUE(first->blocked);
    EXPECT_LT((first->drawnEnd - start).magnitude(), (middle - start).magnitude());
    auto* line = AltarLab::Get<engine::LineRenderer>("beam_first");
    ASSERT_EQ(line->positionCount(), 2);
    EXPECT_EQ(line->positions[1], first->drawnEnd);
    lab.player->TelePort(engine::Vector3{0, 1.02f, -13});
    lab.h.Step(2);
    EXPECT_FALSE(first->blocked);
}

// The built dark floors: with every mirror mended the beam crosses the altar chamber
// unbroken, mirror to mirror, and the pale light then reaches the statue.
TEST(Altar, TheDarkFloorsBeamRunsUnbrokenFromTheHandToTheStatue) {
    Harness h;
    h.LoadScene("DARKFLOORS");
    h.Step(3);
    auto get = [](const char* n) { return Harness::Find(std::string("Objects/") + n); };
    get("mirror_2")->GetComponent<Mirror2Complete>()->isComplete = true;
    auto* m3 = get("mirror_3")->GetComponent<MirrorNum3>();
    ASSERT_EQ(m3->mirrorPart.size(), 4u);
    for (const auto& part : m3->mirrorPart) EXPECT_TRUE(part) << "every shard has its place in the model";
    m3->numOfPart = 4;
    get("mirror_4")->GetComponent<Mirror4>()->hasGlassComplete = true;
    get("mirror_5")->GetComponent<Mirror5Complete>()->isComplete = true;
    for (const char* m : {"mirror_2", "mirror_3", "mirror_4", "mirror_5"})
        get(m)->GetComponent<AltarMirror>()->CheckComplete();
    auto* m1 = get("mirror_1")->GetComponent<Mirror1>();
    m1->isCleanDirty = m1->isCleanBlood = true;
    m1->CheckComplete();
    h.Step(2);
    for (const char* s : kSegments) {
        auto* beam = get(s)->GetComponent<LightBeam>();
        EXPECT_TRUE(beam->gameObject()->activeSelf()) << s;
        EXPECT_FALSE(beam->blocked) << s << " is cut short at " << beam->drawnEnd.x << ", "
                                    << beam->drawnEnd.y << ", " << beam->drawnEnd.z;
    }
    auto* final = get("beam_final")->GetComponent<LightBeamFinal>();
    EXPECT_NEAR((final->drawnEnd - LightBeam::BeamPointOf(get("baphomet_body")->transform())).magnitude(), 0,
                1e-3);
    auto* light = get("light_condition")->GetComponent<LightBeamListCondition>();
    EXPECT_FALSE(light->IsComplete());

    auto* hand = get("baphomet_hand")->GetComponent<BaphometHand>();
    hand->Use(nullptr, nullptr, nullptr);
    EXPECT_FALSE(get("beam_final")->activeSelf());
    GameObject* quartz = AltarLab::Obj("quartz_ruby");
    ASSERT_NE(quartz, nullptr);
    hand->Use(quartz, nullptr, nullptr);
    EXPECT_TRUE(get("beam_final")->activeSelf());
    EXPECT_TRUE(light->IsComplete());

    // The seals closed and the statue mended: the rescue cutscene of the dark floors plays.
    engine::Component* seals = SceneLookup::FindByTypeName("BloodListCondition");
    ASSERT_NE(seals, nullptr);
    engine::SetField(*seals, "isComplete", engine::Value(true));
    auto* body = get("baphomet_body")->GetComponent<BaphometBody>();
    body->Use(AltarLab::Obj("axe_cell"), nullptr, nullptr);
    EXPECT_FALSE(h.log().Contains("Cutscene: cs_rescue"));
    body->Use(AltarLab::Obj("maiden_sculpture"), nullptr, nullptr);
    EXPECT_TRUE(body->IsComplete());
    auto* end = get("end_condition")->GetComponent<EndGameCondition>();
    EXPECT_TRUE(end->BloodComplete());
    // The scene's cutscene manager plays the rescue.
    ASSERT_NE(CutSceneManager::Instance(), nullptr);
    EXPECT_TRUE(h.log().Contains("Cutscene: cs_rescue"));
    EXPECT_FALSE(h.log().ContainsError("")) << "nothing of the altar logged an error";
}

}  // namespace
}  // namespace wmtest
