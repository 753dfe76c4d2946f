/*
 * Joins the manager's hint entries with the scene's quest objects by id and keeps the result as
 * rows and detail blocks. A load clears these, filters the entries, then builds one row and one
 * block per matched id; later unlocks and reads change the rows in place. The same shared row sits
 * in the dictionary and in a tab list, so a change through one shows in the other.
 */
#include "game/quests/HintDataModel.h"

#include <set>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/i18n/Localization.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/quests/HintManager.h"

namespace Assets::Scripts {

// Copies values, so the row does not follow the quest object afterwards: this class updates
// IsInteracted and IsHadRead itself, while IsComplete stays as it was at the load.
HintItemModel::HintItemModel(const QuestObject* q, const HintItem* e) {
    if (!q || !e) return;
    QuestID = q->questID;
    IsItem = e->isItem;
    ItemIcon = e->itemIcon;
    ItemName = e->name;
    IsComplete = q->isCompleteQuest;
    IsHadRead = q->isReaded;
    IsInteracted = q->isShowHintActive;
    ListHintItemDetailQuestID = e->listItemForShowHint;
}

HintItemDetailModel::HintItemDetailModel(const QuestObject* q, const HintItem* e) {
    if (!q || !e) return;
    QuestID = q->questID;
    IsComplete = q->isCompleteQuest;
    ItemName = e->name;
    DescriptionItem = e->descriptionItem;
    HintContentItem = e->hintContentItem;
}

void HintDataModel::OnEnable() {
    loadedSub_ = engine::SceneManager::sceneLoaded().Subscribe([this](engine::Scene*) { LoadAllData(); });
    // Unlocks are subscribed to here only, so the manager instance must exist before this
    // component is enabled.
    if (HintManager* m = HintManager::Instance())
        interactedSub_ = m->OnSetInteractedItem.Subscribe([this](int id) { AddNewHintItemModelToList(id); });
    LoadAllData();
}

void HintDataModel::OnDisable() {
    loadedSub_.Cancel();
    interactedSub_.Cancel();
}

// Leaves lastInteractedQuestID alone, so the kind of the last unlocked hint outlasts a reload.
void HintDataModel::InitAllData() {
    dictHintItemModel.clear();
    dictHintItemDetailModel.clear();
    dictQuestObject.clear();
    dictHintItem.clear();
    listQuestObject.clear();
    listHintItemModelForShow.clear();
    listHintPuzzeModelForShow.clear();
}

void HintDataModel::LoadAllData() {
    InitAllData();
    HintManager* m = HintManager::Instance();
    if (!m) return;
    listQuestObject = m->GetAllQuestObjects();
    std::set<int> present;
    for (auto& q : listQuestObject)
        if (q) present.insert(q->questID);
    const std::string scene = engine::SceneManager::GetActiveScene() ? engine::SceneManager::GetActiveScene()->name() : "";
    if (const DataForHint* data = m->HintData())
        for (const HintItem& e : data->hintItems) {
            // An entry the screens could not show is named once and left out.
            std::string missing;
            // Empty keys are allowed. The loop runs on after a miss, so the last one is reported:
            // with name and hintContentItem both unknown, the log names hintContentItem.
            for (const std::string* key : {&e.name, &e.descriptionItem, &e.hintContentItem})
                if (!key->empty() && !engine::Localization::TermExists(*key)) missing = *key;
            if (!missing.empty()) {
                engine::Debug::LogError("Hint entry " + std::to_string(e.id) + ": no term '" + missing + "'; skipped");
                continue;
            }
            // An entry of another scene needs no object here. It is kept in dictHintItem but gets
            // a row only if an object with its id turns up below.
            if (e.scene == scene && !present.count(e.id)) {
                if (standIn) continue;
                engine::Debug::LogError("Hint entry " + std::to_string(e.id) + ": no quest object with that id in " +
                                        scene + "; skipped");
                continue;
            }
            dictHintItem.try_emplace(e.id, e);
        }
    if (listQuestObject.empty()) {
        changed.Invoke();
        return;
    }
    for (auto& q : listQuestObject) {
        if (!q || q->questID == 0) continue;
        // When objects share an id, the first in the manager's order wins: with two objects of id
        // 7, the second adds no row, no block and no list entry, even if it is the unlocked one.
        dictQuestObject.try_emplace(q->questID, q);
        auto it = dictHintItem.find(q->questID);
        if (it == dictHintItem.end()) continue;
        auto row = std::make_shared<HintItemModel>(q.Get(), &it->second);
        auto [rowIt, added] = dictHintItemModel.try_emplace(q->questID, row);
        dictHintItemDetailModel.try_emplace(q->questID, std::make_shared<HintItemDetailModel>(q.Get(), &it->second));
        // Rows already unlocked come back in walk order; those unlocked afterwards are appended by
        // AddNewHintItemModelToList.
        if (added && row->IsInteracted) (row->IsItem ? listHintItemModelForShow : listHintPuzzeModelForShow).push_back(row);
    }
    changed.Invoke();
}

void HintDataModel::AddNewHintItemModelToList(int questID) {
    auto e = dictHintItem.find(questID);
    auto row = dictHintItemModel.find(questID);
    // Both are needed: the entry picks the tab, the row is what gets listed. Returning here leaves
    // lastInteractedQuestID as it was.
    if (e == dictHintItem.end() || row == dictHintItemModel.end()) return;
    row->second->IsInteracted = true;
    // A hint unlocked a second time is listed once.
    auto& list = e->second.isItem ? listHintItemModelForShow : listHintPuzzeModelForShow;
    if (std::find(list.begin(), list.end(), row->second) == list.end()) list.push_back(row->second);
    lastInteractedQuestID = questID;
    changed.Invoke();
}

void HintDataModel::SetReadedHintItem(int questID) {
    auto q = dictQuestObject.find(questID);
    if (q == dictQuestObject.end() || !q->second) return;
    // Set on the quest object as well as the row, because a reload builds new rows from the
    // object's flags.
    q->second->isReaded = true;
    if (auto row = dictHintItemModel.find(questID); row != dictHintItemModel.end()) row->second->IsHadRead = true;
    changed.Invoke();
}

std::shared_ptr<HintItemDetailModel> HintDataModel::GetHintItemDetailModel(int questID) {
    if (dictHintItemDetailModel.empty()) return nullptr;
    auto q = dictQuestObject.find(questID);
    auto e = dictHintItem.find(questID);
    if (q == dictQuestObject.end() || e == dictHintItem.end() || !dictHintItemDetailModel.count(questID)) return nullptr;
    // Built anew on each call so that IsComplete matches the quest object now; anyone holding the
    // earlier block keeps the old values.
    auto fresh = std::make_shared<HintItemDetailModel>(q->second.Get(), &e->second);
    dictHintItemDetailModel[questID] = fresh;
    return fresh;
}

std::vector<std::shared_ptr<HintItemDetailModel>> HintDataModel::GetListHintItemDetailModelForShow(int questID) {
    std::vector<std::shared_ptr<HintItemDetailModel>> out;
    auto e = dictHintItem.find(questID);
    HintManager* m = HintManager::Instance();
    if (e == dictHintItem.end() || !m) return out;
    for (int id : e->second.listItemForShowHint) {
        auto d = dictHintItemDetailModel.find(id);
        // Finished hints are left out, as are ids with no block in this scene. CheckQuestComplete
        // can itself set the completion flag on the object, so asking for this list may change
        // quest state.
        if (d != dictHintItemDetailModel.end() && !m->CheckQuestComplete(id)) out.push_back(d->second);
    }
    return out;
}

std::shared_ptr<HintItemModel> HintDataModel::GetHintItemModel(int questID) const {
    auto it = dictHintItemModel.find(questID);
    return it == dictHintItemModel.end() ? nullptr : it->second;
}

QuestObject* HintDataModel::GetQuestObject(int questID) const {
    auto it = dictQuestObject.find(questID);
    return it == dictQuestObject.end() ? nullptr : it->second.Get();
}

std::vector<std::shared_ptr<HintItemModel>> HintDataModel::GetListHintItemModel() const {
    std::vector<std::shared_ptr<HintItemModel>> out;
    // The map is unordered, so the order of the result is unspecified, unlike that of the tab
    // lists.
    for (auto& [id, row] : dictHintItemModel) out.push_back(row);
    return out;
}

void HintDataModel::Describe(engine::Fields& f) {
    f.Field("lastInteractedQuestID", lastInteractedQuestID);
    f.Field("standIn", standIn);
    f.Operation("LoadAllData", [this] { LoadAllData(); });
    f.Operation("SetReadedHintItem", [this](int id) { SetReadedHintItem(id); });
    // Gives the ids in list order; the setter ignores its argument, so writing has no effect. The
    // puzzles property works the same way.
    f.Property(
        "items",
        [this] {
            std::vector<int> ids;
            for (auto& r : listHintItemModelForShow) ids.push_back(r->QuestID);
            return ids;
        },
        [](const std::vector<int>&) {});
    f.Property(
        "puzzles",
        [this] {
            std::vector<int> ids;
            for (auto& r : listHintPuzzeModelForShow) ids.push_back(r->QuestID);
            return ids;
        },
        [](const std::vector<int>&) {});
}

}  // namespace Assets::Scripts

WM_REGISTER_COMPONENT(Assets::Scripts::HintDataModel, "HintDataModel");
