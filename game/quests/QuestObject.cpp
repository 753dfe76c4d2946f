/*
 * Turns one quest object's id, hint flags and unlock time into a save record and back. OnSave and
 * OnLoad must use the same field names, and OnLoad finds its record through GetKey, so all three
 * have to change together.
 */
#include "game/quests/QuestObject.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "game/saveload/SaveLoadGameHandle.h"

WM_REGISTER_COMPONENT(Assets::Scripts::QuestObject, "QuestObject");

namespace Assets::Scripts {

// The key follows the object's name: renaming the object loses touch with its earlier record, and
// two objects of one name share a record.
std::string QuestObject::GetKey() { return "QuestObject_" + name(); }

SaveRecord QuestObject::OnSave() {
    SaveRecord r;
    r.Set("questID", questID);
    r.Set("isShowHintActive", isShowHintActive);
    r.Set("isHadShowAd", isHadShowAd);
    r.Set("isCompleteQuest", isCompleteQuest);
    r.Set("TimeActive", TimeActive);
    r.Set("isUsed", isUsed);
    r.Set("isReaded", isReaded);
    return r;
}

void QuestObject::OnLoad() {
    SaveLoadGameHandle* handle = SaveLoadGameHandle::Instance();
    if (!handle) return;
    auto record = handle->LoadGameDataByKey(GetKey());
    // With no record under this key the object keeps the values it already has.
    if (!record) return;
    // Read everything first so a bad field leaves the object as it was.
    int id = record->Get("questID", questID);
    bool hint = record->Get("isShowHintActive", isShowHintActive);
    bool ad = record->Get("isHadShowAd", isHadShowAd);
    bool complete = record->Get("isCompleteQuest", isCompleteQuest);
    engine::DateTime time = record->Get("TimeActive", TimeActive);
    bool used = record->Get("isUsed", isUsed);
    bool readed = record->Get("isReaded", isReaded);
    // Assignments start only after the last read, so the members never hold a mix of old and
    // loaded values.
    questID = id;
    isShowHintActive = hint;
    isHadShowAd = ad;
    isCompleteQuest = complete;
    TimeActive = time;
    isUsed = used;
    isReaded = readed;
}

void QuestObject::Describe(engine::Fields& f) {
    f.Field("questID", questID);
    f.Field("isShowHintActive", isShowHintActive);
    f.Field("isHadShowAd", isHadShowAd);
    f.Field("isCompleteQuest", isCompleteQuest);
    f.Field("isUsed", isUsed);
    f.Field("TimeActive", TimeActive);
    f.Field("isReaded", isReaded);
    f.Operation("SubcribleQuest", [this] { SubcribleQuest(); });
}

}  // namespace Assets::Scripts
