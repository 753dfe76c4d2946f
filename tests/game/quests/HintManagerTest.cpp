// The hint system: completion, unlocking, the screens' view models and the location marker.
#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/i18n/Localization.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/quests/HintDataModel.h"
#include "game/quests/HintManager.h"
#include "game/quests/LocationView.h"
#include "support/Harness.h"
#include "support/TempContent.h"

namespace {

using Assets::Scripts::HintDataModel;
using Assets::Scripts::HintManager;
using Assets::Scripts::QuestObject;

// Entries: 1 item needing 1; 2 puzzle needing 1 and 3, related 1 and 3; 3 item needing itself;
// 4 needing nothing; 5 named in this scene but with no object; 6 with a term that does not exist.
const char* kHints = R"({"type": "DataForHint", "hintItems": [
  {"id": 1, "scene": "Lab", "name": "N1", "isItem": true, "descriptionItem": "T1", "hintContentItem": "X1", "listItemCanInteract": [1]},
  {"id": 2, "scene": "Lab", "name": "N2", "isItem": false, "descriptionItem": "T2", "hintContentItem": "X2",
   "listItemForShowHint": [1, 3], "listItemCanInteract": [1, 3]},
  {"id": 3, "scene": "Lab", "name": "N3", "isItem": true, "descriptionItem": "T3", "hintContentItem": "X3", "listItemCanInteract": [3]},
  {"id": 4, "scene": "Lab", "name": "N4", "isItem": false, "descriptionItem": "T4", "hintContentItem": "X4"},
  {"id": 5, "scene": "Lab", "name": "N1", "isItem": true, "descriptionItem": "T1", "hintContentItem": "X1"},
  {"id": 6, "scene": "Lab", "name": "Nope", "isItem": true, "descriptionItem": "T1", "hintContentItem": "X1"}
]})";

// Each test gets its own scratch content folder, a harness with the scene "Lab" loaded, and two
// borrowed pointers into that scene. The scene owns what m and model point to, so they hold good
// just as long as h does.
struct Hints : ::testing::Test {
    std::unique_ptr<wmtest::TempContent> content;
    std::unique_ptr<wmtest::Harness> h;
    HintManager* m = nullptr;
    HintDataModel* model = nullptr;

    // The files are written before the scene is loaded because the model goes through the hint
    // table while the scene comes up: the errors about entries 5 and 6 are in the log before a
    // test does anything.
    void SetUp() override {
        content = std::make_unique<wmtest::TempContent>(std::string(WM_TEST_TMP_DIR) + "/content-hints");
        content->Write("config/DataForHint.json", kHints);
        // One term per key, so N1 reads "N1 text". "Nope" is left out on purpose, which leaves
        // entry 6 without a term.
        std::string csv = "Term,English\n";
        for (const char* t : {"N1", "N2", "N3", "N4", "T1", "T2", "T3", "T4", "X1", "X2", "X3", "X4"})
            csv += std::string(t) + "," + t + " text\n";
        content->Write("i18n/terms.csv", csv);
        // Terms and loaded assets outlive a single test in this process, so both are refreshed
        // here. Without it the scene could be built from tables that an earlier test had read.
        engine::Localization::LoadTerms();
        engine::Resources::ClearCache();
        h = std::make_unique<wmtest::Harness>();
        // Two objects share quest 1: the key and its twin.
        h->LoadSceneText("Lab", R"({"objects": [
          {"name": "Hints", "components": [{"type": "HintManager"}, {"type": "HintDataModel"}]},
          {"name": "Key", "components": [{"type": "QuestObject", "fields": {"questID": 1}}]},
          {"name": "KeyTwin", "active": false, "components": [{"type": "QuestObject", "fields": {"questID": 1}}]},
          {"name": "Altar", "components": [{"type": "QuestObject", "fields": {"questID": 2}}]},
          {"name": "Gem", "components": [{"type": "QuestObject", "fields": {"questID": 3}}]},
          {"name": "Note", "components": [{"type": "QuestObject", "fields": {"questID": 4}}]},
          {"name": "Loose", "components": [{"type": "QuestObject", "fields": {"questID": 0}}]}
        ]})");
        h->Step(1);
        m = HintManager::Instance();
        model = wmtest::Harness::Find("Hints")->GetComponent<HintDataModel>();
        // A fatal failure in SetUp keeps gtest from running the test body, so the tests use m and
        // model without checking them.
        ASSERT_TRUE(m && model);
    }
    void TearDown() override {
        // The scene goes before the content it was built from. Once the scratch folder is gone,
        // terms are read again and the cache is dropped, so the next test does not inherit this
        // small table.
        h.reset();
        content.reset();
        engine::Localization::LoadTerms();
        engine::Resources::ClearCache();
    }
    // Finds inactive objects too, as KeyTwin shows. There is no null check, so the name must
    // belong to a scene object with a QuestObject.
    static QuestObject* Q(const char* name) { return wmtest::Harness::Find(name)->GetComponent<QuestObject>(); }
};

TEST_F(Hints, AQuestIsCompleteExactlyWhenEveryRequiredObjectIsUsed) {
    // The check is not a pure query: when it finds a quest complete it also sets isCompleteQuest
    // on the quest's object, which the next line reads.
    EXPECT_TRUE(m->CheckQuestComplete(4)) << "nothing required: complete at the first check";
    EXPECT_TRUE(Q("Note")->isCompleteQuest);
    EXPECT_TRUE(m->CheckQuestComplete(99)) << "no entry at all: complete";

    // Quest 1 requires id 1, and two objects carry that id. With Key used and KeyTwin not, the
    // answer is still false; with both used it turns true.
    EXPECT_FALSE(m->CheckQuestComplete(1));
    Q("Key")->isUsed = true;
    EXPECT_FALSE(m->CheckQuestComplete(1)) << "its twin, inactive, counts too";
    Q("KeyTwin")->isUsed = true;
    EXPECT_TRUE(m->CheckQuestComplete(1));
    EXPECT_TRUE(Q("Key")->isCompleteQuest);
    EXPECT_FALSE(Q("KeyTwin")->isCompleteQuest) << "only the first found is marked";

    // Quest 2 requires ids 1 and 3. Both objects of id 1 are used by now, so the gem alone holds
    // it back. Altar's own isUsed plays no part, since 2 is not in its list.
    EXPECT_FALSE(m->CheckQuestComplete(2)) << "needs the gem as well";
    Q("Gem")->isUsed = true;
    EXPECT_TRUE(m->CheckQuestComplete(2));
    // With the gem unused again, going through the list afresh would give false. The true answer
    // has to come from the flag set when the quest was first found complete.
    Q("Gem")->isUsed = false;
    EXPECT_TRUE(m->CheckQuestComplete(2)) << "once complete, always complete";
}

TEST_F(Hints, ARequiredObjectThatIsNotInTheSceneNeverCountsAsUsed) {
    // No object carries id 42. A check that merely looked for an unused object among those found
    // would find none and call the quest complete, so a missing object has to count as unmet.
    content->Write("config/DataForHint.json", R"({"type": "DataForHint", "hintItems": [
      {"id": 7, "scene": "Elsewhere", "name": "N1", "descriptionItem": "T1", "hintContentItem": "X1", "listItemCanInteract": [42]}]})");
    // The cached table is dropped before the field is set by name; otherwise the name could lead
    // back to the table already loaded.
    engine::Resources::ClearCache();
    engine::SetField(*m, "hintData", engine::Value("DataForHint"));
    EXPECT_FALSE(m->CheckQuestComplete(7));
}

TEST_F(Hints, UnlockingMarksTheFirstObjectAndListsItsRowOnce) {
    std::vector<int> unlocked;
    auto sub = m->OnSetInteractedItem.Subscribe([&](int id) { unlocked.push_back(id); });
    // The repeat of 1 raises the event again, so a listener has to cope with duplicates. Id 0 is
    // ignored although Loose carries it, and 77 is ignored because no object has it.
    m->SetInteractedItem(1);
    m->SetInteractedItem(2);
    m->SetInteractedItem(1);
    m->SetInteractedItem(0);
    m->SetInteractedItem(77);
    EXPECT_EQ(unlocked, (std::vector<int>{1, 2, 1}));
    EXPECT_TRUE(Q("Key")->isShowHintActive);
    EXPECT_FALSE(Q("KeyTwin")->isShowHintActive);
    EXPECT_FALSE(Q("Loose")->isShowHintActive);
    ASSERT_EQ(model->GetListHintItemModelForShow().size(), 1u) << "a hint unlocked twice is listed once";
    EXPECT_EQ(model->GetListHintItemModelForShow()[0]->QuestID, 1);
    ASSERT_EQ(model->GetListHintPuzzeModelForShow().size(), 1u);
    EXPECT_EQ(model->GetListHintPuzzeModelForShow()[0]->QuestID, 2);
    // The third call adds no row but still counts as the latest unlock, so this is 1 and not 2.
    // The ignored ids 0 and 77 leave it alone.
    EXPECT_EQ(model->LastInteractedQuestID(), 1);
    EXPECT_TRUE(m->CheckInteractedItem(1));
    EXPECT_FALSE(m->CheckInteractedItem(3));
}

TEST_F(Hints, ASceneLoadListsTheHintsAlreadyUnlockedInSceneOrderItemsAndPuzzlesApart) {
    // The flags are set directly, with no unlock event, so LoadAllData has to build the lists from
    // the objects. They are set in reverse scene order, so the expected order cannot come from the
    // order of unlocking.
    for (const char* n : {"Note", "Gem", "Altar", "Key"}) Q(n)->isShowHintActive = true;
    model->LoadAllData();
    auto ids = [](const auto& rows) {
        std::vector<int> out;
        for (auto& r : rows) out.push_back(r->QuestID);
        return out;
    };
    EXPECT_EQ(ids(model->GetListHintItemModelForShow()), (std::vector<int>{1, 3}));
    EXPECT_EQ(ids(model->GetListHintPuzzeModelForShow()), (std::vector<int>{2, 4}));
    EXPECT_EQ(model->GetHintItemModel(0), nullptr) << "id 0 is never listed";
}

TEST_F(Hints, EntriesTheScreensCannotShowAreNamedAndSkipped) {
    // Entry 5 has a good term but no object. Entry 6 has neither, and the missing term is what
    // gets reported for it.
    EXPECT_TRUE(h->log().ContainsError("Hint entry 5: no quest object with that id in Lab; skipped"));
    EXPECT_TRUE(h->log().ContainsError("Hint entry 6: no term 'Nope'; skipped"));
    EXPECT_FALSE(model->dictHintItem.count(5));
    EXPECT_FALSE(model->dictHintItem.count(6));
    // Entry 4 has no item lists at all, yet its term and object exist, so it stays.
    EXPECT_TRUE(model->dictHintItem.count(4));
}

TEST_F(Hints, ACompleteRelatedHintLeavesTheDetailView) {
    // Asks the model afresh on each call, so a change to an object between two calls can show.
    auto ids = [&] {
        std::vector<int> out;
        for (auto& d : model->GetListHintItemDetailModelForShow(2)) out.push_back(d->QuestID);
        return out;
    };
    // The related ids of entry 2 in the table's order; hint 2 itself is not among them.
    EXPECT_EQ(ids(), (std::vector<int>{1, 3}));
    Q("Gem")->isUsed = true;
    EXPECT_EQ(ids(), (std::vector<int>{1})) << "the gem's quest is complete";
    // Reading is recorded twice, on the scene object and on the model's row, and the two have to
    // agree.
    model->SetReadedHintItem(2);
    EXPECT_TRUE(Q("Altar")->isReaded);
    EXPECT_TRUE(model->GetHintItemModel(2)->IsHadRead);
    auto d = model->GetHintItemDetailModel(2);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->HintContentItem, "X2");
    // An unknown id gives null, so callers must check the result.
    EXPECT_EQ(model->GetHintItemDetailModel(77), nullptr);
}

TEST_F(Hints, SortingPutsCompleteQuestsLast) {
    auto items = m->GetAllHintItems();
    // Keeps ids 1 to 4 and turns them round to 4, 3, 2, 1, so the sort has real work to do.
    items.resize(4);
    std::reverse(items.begin(), items.end());
    // The used gem completes quest 3, and quest 4 requires nothing; 1 and 2 stay open. Moving
    // complete ones back without looking at names would give 2, 1, 4, 3, so the expected 1, 2, 3,
    // 4 also proves the order by name.
    Q("Gem")->isUsed = true;
    m->SortInteractedItemsByCompleteQuest(items);
    std::vector<int> ids;
    for (auto& e : items) ids.push_back(e.id);
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 4})) << "names N1, N2 open; N3, N4 complete";
}

TEST(LocationMarker, BehindThePlayerItSitsAtTheOppositeEdgeAndNearbyItLeaves) {
    wmtest::Harness h;
    // The expected positions below are pixels, so the window size is fixed before the scene is
    // loaded.
    engine::Screen::width = 1280;
    engine::Screen::height = 720;
    h.LoadSceneText("Lab", R"({"objects": [
      {"name": "Hints", "components": [{"type": "HintManager"}]},
      {"name": "Eye", "components": [{"type": "Camera"}]},
      {"name": "Target", "transform": {"position": [0, 0, 10]}, "components": [{"type": "QuestObject", "fields": {"questID": 9}}]},
      {"name": "HUD", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
        {"name": "Marker", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [40, 40]}}, {"type": "LocationView"}]}]}
    ]})");
    h.Step(1);
    auto* view = Assets::Scripts::LocationView::Instance();
    ASSERT_TRUE(view);
    auto* rect = wmtest::Harness::Find("HUD/Marker")->GetComponent<engine::RectTransform>();
    view->ShowHint(9);
    ASSERT_TRUE(view->isShow);
    // The marker's player is its own transform (no player here), facing +z. A point behind
    // the camera projects mirrored: world right lands left of the middle.
    struct Case {
        engine::Vector3 at;
        float x;
    };
    // Half the marker's 40 units, turned into pixels by the canvas scale. The two edges differ: on
    // the left screenPos stops half a marker in, on the right it goes to 1280 itself.
    float hw = 20 * engine::Canvas::Of(rect)->ScaleFactor();
    // A target at x = 3 behind the camera projects left of the middle, so the marker belongs at
    // the right edge, 1280. At x = -3 it belongs at the left one.
    for (Case c : {Case{{3, 0, -10}, 1280}, Case{{-3, 0, -10}, hw}}) {
        wmtest::Harness::Find("Target")->transform()->SetPosition(c.at);
        h.Step(1);
        EXPECT_NEAR(view->screenPos.x, c.x, 0.5f) << c.at.x;
    }
    // At 0.99 units from the player the marker gives up, while the earlier distances of 10 and
    // more kept it showing.
    wmtest::Harness::Find("Target")->transform()->SetPosition({0, 0, 0.99f});
    h.Step(1);
    EXPECT_FALSE(view->isShow);
    // isShow drops in a frame that still positions the marker; the move off screen comes one frame
    // later. anchoredPosition is in canvas units, so 1280 pixels is divided by the scale to
    // compare.
    EXPECT_LT(rect->anchoredPosition.x, 1280 / engine::Canvas::Of(rect)->ScaleFactor()) << "placed once more";
    h.Step(1);
    EXPECT_GT(rect->anchoredPosition.x * engine::Canvas::Of(rect)->ScaleFactor(), 1280.0f) << "then off the right edge";
    // No object carries 404, so asking for it must not switch the marker on again.
    view->ShowHint(404);
    EXPECT_FALSE(view->isShow);
}

}  // namespace
