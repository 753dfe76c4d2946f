/*
 * Loads a small scene, lets the quest list be rebuilt from it, and checks who hears a hint notice.
 */
#include <gtest/gtest.h>

#include "game/quests/IQuestObject.h"
#include "game/quests/QuestManager.h"
#include "support/Harness.h"

using namespace Assets::Scripts;

namespace {

TEST(QuestManager, ListsEveryCarrierAndAnnouncesHints) {
    wmtest::Harness h;
    h.LoadSceneText("Q", R"({"objects": [
      {"name": "Quests", "components": [{"type": "QuestManager"}]},
      {"name": "Key", "components": [{"type": "QuestObject", "fields": {"questID": 3}}]},
      {"name": "Hidden", "active": false, "components": [{"type": "IQuestObject", "fields": {"questID": 4}}]}
    ]})");
    QuestManager* m = QuestManager::Instance();
    ASSERT_NE(m, nullptr);
    m->UpdateQuest();
    // Stops the test on a wrong count, because the next line indexes the second entry.
    ASSERT_EQ(m->quests.size(), 2u) << "inactive carriers and kinds of QuestObject count";
    EXPECT_EQ(m->quests[1]->questID, 4);

    int heard = 0;
    m->GetNewHintNotify(false);  // nobody listening: nothing happens
    auto sub = QuestManager::OnHasNewHint.Subscribe([&](QuestManager* sender) {
        EXPECT_EQ(sender, m);
        ++heard;
    });
    m->GetNewHintNotify(false);
    m->GetNewHintNotify(true);  // no sound set: still announced
    // The call made before subscribing is not counted later, so three calls give 2; the flag
    // passed makes no difference to the announcement.
    EXPECT_EQ(heard, 2);

    EXPECT_EQ(m->GetKey(), "");
    EXPECT_TRUE(m->OnSave().IsNull());
}

}  // namespace
