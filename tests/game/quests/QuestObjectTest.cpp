/*
 * Saves quest objects through the running save driver and checks what they look like in the file
 * and after the scene is entered again. Each test starts the driver first, then enters a scene
 * built from JSON text, changes the object's fields and saves. To load, the continue flag has to
 * be on before the scene is entered, since the records are handed out on entry. Objects must be
 * looked up again after each entry.
 */
#include <gtest/gtest.h>

#include "engine/core/Fields.h"
#include "game/quests/QuestObject.h"
#include "game/saveload/SaveFixture.h"

using Assets::Scripts::QuestObject;

namespace wmtest {
namespace {

std::string QuestCarrier(const std::string& name, const std::string& fields = "\"questID\": 4") {
    return "{\"name\": \"" + name + "\", \"components\": [{\"type\": \"QuestObject\", \"fields\": {" + fields + "}}]}";
}

QuestObject* Quest(const std::string& path) {
    engine::GameObject* g = Harness::Find(path);
    return g ? g->GetComponent<QuestObject>() : nullptr;
}

using QuestObjectTest = SaveFixture;

TEST_F(QuestObjectTest, SavesItsSevenFieldsInOrderUnderItsObjectName) {
    auto* handle = StartDriver();
    Enter("GamePlay", QuestCarrier("Hammer"));
    QuestObject* q = Quest("Hammer");
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->GetKey(), "QuestObject_Hammer");
    q->isShowHintActive = true;
    q->isUsed = true;
    // The last number is the offset in minutes: -300 / 60 gives the "-05:00" in the expected text.
    // The zero fraction of a second is left out of it.
    q->TimeActive = engine::DateTime{2025, 1, 31, 23, 59, 58, 0, true, -300};
    handle->SaveGame();
    const char* expected = R"({
  "GamePlay": {
    "QuestObject_Hammer": {
      "questID": 4,
      "isShowHintActive": true,
      "isHadShowAd": false,
      "isCompleteQuest": false,
      "TimeActive": "2025-01-31T23:59:58-05:00",
      "isUsed": true,
      "isReaded": false
    }
  }
})";
    EXPECT_EQ(ReadSave(), expected);
}

TEST_F(QuestObjectTest, ContinuingRestoresEveryFlag) {
    auto* handle = StartDriver();
    Enter("GamePlay", QuestCarrier("Glass", "\"questID\": 9"));
    QuestObject* q = Quest("Glass");
    q->isShowHintActive = q->isHadShowAd = q->isCompleteQuest = q->isUsed = q->isReaded = true;
    q->TimeActive = engine::DateTime::Now();
    const engine::DateTime when = q->TimeActive;
    handle->SaveGame();

    Restart();
    StartDriver();
    SetContinue(true);
    Enter("GamePlay", QuestCarrier("Glass", "\"questID\": 0"));  // authored state differs from the save
    q = Quest("Glass");
    EXPECT_EQ(q->questID, 9);
    EXPECT_TRUE(q->isShowHintActive && q->isHadShowAd && q->isCompleteQuest && q->isUsed && q->isReaded);
    EXPECT_EQ(q->TimeActive, when);
}

TEST_F(QuestObjectTest, WithoutARecordTheAuthoredStateStays) {
    auto* handle = StartDriver();
    Enter("GamePlay", QuestCarrier("Other"));
    handle->SaveGame();
    SetContinue(true);
    // The save holds only "QuestObject_Other", so the key of this object finds nothing and its
    // scene values must survive.
    Enter("GamePlay", QuestCarrier("Knob", "\"questID\": 3, \"isUsed\": true, \"TimeActive\": \"2024-02-29T08:00:00\""));
    QuestObject* q = Quest("Knob");
    EXPECT_EQ(q->questID, 3);
    EXPECT_TRUE(q->isUsed);
    EXPECT_FALSE(q->isShowHintActive);
    EXPECT_EQ(q->TimeActive, (engine::DateTime{2024, 2, 29, 8, 0, 0}));
}

TEST_F(QuestObjectTest, ABadRecordLeavesTheObjectAsItWas) {
    auto* handle = StartDriver();
    Enter("GamePlay", QuestCarrier("Knob"));
    handle->SaveGame();
    // A record damaged by hand: one field of the wrong type.
    auto& store = Assets::Scripts::JsonManager::Instance();
    store.GetCurrentData();  // the writer has built the saved document
    auto& doc = store.JObjectData;
    // The edits are made on local values and set back level by level, record into section and
    // section into document; doc is a reference, so the store sees the result.
    engine::Value record = doc["GamePlay"]["QuestObject_Knob"];
    // A valid change placed beside the bad one. If fields were applied one at a time, isUsed would
    // turn true before TimeActive failed; the last check expects false, so a record is applied
    // whole or not at all.
    record.Set("isUsed", true);
    record.Set("TimeActive", "yesterday");
    engine::Value section = doc["GamePlay"];
    section.Set("QuestObject_Knob", record);
    doc.Set("GamePlay", section);

    SetContinue(true);
    Enter("GamePlay", QuestCarrier("Knob", "\"questID\": 4"));
    EXPECT_TRUE(h->log().ContainsError("TimeActive"));
    EXPECT_FALSE(Quest("Knob")->isUsed);
}

TEST_F(QuestObjectTest, InactiveCarriersAreSavedAndRestoredToo) {
    auto* handle = StartDriver();
    std::string hidden = "{\"name\": \"Drawer\", \"active\": false, \"children\": [" + QuestCarrier("Ring") + "]}";
    Enter("GamePlay", hidden);
    // The parent is inactive, so both the save and the load have to search below inactive objects
    // to reach this one.
    Quest("Drawer/Ring")->isUsed = true;
    handle->SaveGame();
    SetContinue(true);
    Enter("GamePlay", hidden);
    EXPECT_TRUE(Quest("Drawer/Ring")->isUsed);
}

}  // namespace
}  // namespace wmtest
