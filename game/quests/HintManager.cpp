/*
 * Holds the hint entries and tracks the quest objects of the active scene, answering which hints
 * are unlocked and which quests are complete. The unlocked, used and complete flags live on the
 * quest objects themselves. Lookups that go through GetAllQuestObjects refresh the shared vector
 * and dictionary first, while CheckQuestObjectComplete and SetQuestObjectComplete rely on the last
 * walk. SetInteractedItem sets the flag and then raises the event on which the hint model lists
 * the row.
 */
#include "game/quests/HintManager.h"

#include <algorithm>

#include "engine/assets/Resources.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/audio/AssignAudio.h"

namespace Assets::Scripts {

void HintManager::Awake() {
    SingletonSingle<HintManager>::Awake();
    // Setting the hintData property already loads, so entries loaded that way are kept.
    if (!hintData) LoadHintData();
}

void HintManager::LoadHintData() {
    hintData = engine::Resources::Load<DataForHint>(hintDataName_);
    if (!hintData) {
        engine::Debug::LogError("HintManager: no hint data asset '" + hintDataName_ + "'");
        return;
    }
    // Entries the game cannot use are reported once, by id, and left out.
    std::vector<HintItem> kept;
    for (auto& e : hintData->hintItems) {
        if (e.id == 0) {
            engine::Debug::LogError("Hint entry '" + e.name + "' has quest id 0; skipped");
            continue;
        }
        if (std::any_of(kept.begin(), kept.end(), [&](const HintItem& k) { return k.id == e.id; })) {
            engine::Debug::LogError("Hint entry " + std::to_string(e.id) + " appears twice; the first is kept");
            continue;
        }
        kept.push_back(e);
    }
    // Ids 3, 0, 3, 5 leave 3 and 5. The shorter list goes into a copy, so the loaded asset object
    // stays unchanged for other holders; with nothing dropped, the asset itself is used.
    if (kept.size() != hintData->hintItems.size()) {
        auto copy = std::make_shared<DataForHint>(*hintData);
        copy->hintItems = std::move(kept);
        hintData = copy;
    }
}

const std::vector<engine::Ref<QuestObject>>& HintManager::GetAllQuestObjects() {
    // Walking the whole scene is the dear part (the screens ask once per row); while no
    // object was added, removed, moved or switched and no id changed, the walk would
    // find the same objects in the same order.
    engine::Scene* s = engine::SceneManager::GetActiveScene();
    const uint64_t version = engine::GameObject::HierarchyVersion();
    // Stored ids are compared one by one because the dictionary is keyed by them: with 4, 0, 7
    // stored, an object changing from 0 to 9 forces a new walk.
    if (collected_ && s == collectedScene_ && version == collectedVersion_ && collectedIds_.size() == questObjects.size()) {
        bool same = true;
        for (size_t i = 0; i < questObjects.size() && same; ++i)
            same = questObjects[i] && questObjects[i]->questID == collectedIds_[i];
        if (same) return questObjects;
    }
    questObjects.clear();
    dictQuestObject.clear();
    collectedIds_.clear();
    if (s)
        for (engine::GameObject* root : s->GetRootGameObjects())
            for (QuestObject* q : root->GetComponentsInChildren<QuestObject>(true)) {
                // Objects with id 0 stay in the vector but not in the dictionary; for a shared id
                // the dictionary keeps the first object met.
                if (q->questID != 0) dictQuestObject.try_emplace(q->questID, q);
                questObjects.emplace_back(q);
                collectedIds_.push_back(q->questID);
            }
    collected_ = true;
    collectedScene_ = s;
    collectedVersion_ = version;
    return questObjects;
}

const HintItem* HintManager::FindHint(int questID) const {
    if (!hintData) return nullptr;
    for (auto& e : hintData->hintItems)
        if (e.id == questID) return &e;
    return nullptr;
}

bool HintManager::CheckQuestComplete(int questID) {
    // Completion sticks: once the flag is set, the steps are not looked at again.
    if (auto it = dictQuestObject.find(questID); it != dictQuestObject.end() && it->second && it->second->isCompleteQuest)
        return true;
    GetAllQuestObjects();
    std::vector<int> required;
    if (const HintItem* e = FindHint(questID)) required = e->listItemCanInteract;
    // Every object sharing a required id must be used: with 3 and 5 required and two objects of id
    // 3, one of them unused, the answer is false. Nothing required, or no entry for the quest,
    // counts as complete.
    for (int id : required) {
        bool any = false;
        for (auto& q : questObjects) {
            if (!q || q->questID != id) continue;
            any = true;
            if (!q->isUsed) return false;
        }
        // A step needing an object that is not in this scene cannot be done here.
        if (!any) return false;
    }
    if (auto it = dictQuestObject.find(questID); it != dictQuestObject.end() && it->second)
        it->second->isCompleteQuest = true;
    return true;
}

void HintManager::SetInteractedItem(int questID) {
    if (questID == 0) return;  // 0 is "no quest": nothing to unlock
    GetAllQuestObjects();
    for (auto& q : questObjects) {
        if (!q || q->questID != questID) continue;
        q->isShowHintActive = true;
        interactedQuestObj = q;
        OnSetInteractedItem.Invoke(questID);
        // Leave at once: a handler may cause a new walk, which clears the vector this loop runs
        // over.
        return;
    }
}

void HintManager::GetNewHintNotify(bool playSound) {
    if (playSound && assignAudio) assignAudio->Play();
    OnHasNewHint.Invoke(this);
}

bool HintManager::CheckInteractedItem(int questID) {
    QuestObject* q = GetQuestObjectByID(questID);
    return q && q->isShowHintActive;
}

QuestObject* HintManager::GetQuestObjectByID(int questID) {
    GetAllQuestObjects();
    for (auto& q : questObjects)
        if (q && q->questID == questID) return q.Get();
    return nullptr;
}

// Reads the flag through the last walk's dictionary; it neither refreshes nor evaluates the steps,
// so it is false before the first walk.
bool HintManager::CheckQuestObjectComplete(int questID) const {
    auto it = dictQuestObject.find(questID);
    return it != dictQuestObject.end() && it->second && it->second->isCompleteQuest;
}

void HintManager::SetQuestObjectComplete(int questID) {
    auto it = dictQuestObject.find(questID);
    if (it != dictQuestObject.end() && it->second) it->second->isCompleteQuest = true;
}

void HintManager::SetQuestComplete(int questID) {
    // Goes first because the lookup refreshes the dictionary that the second call reads.
    if (QuestObject* q = GetQuestObjectByID(questID)) q->isCompleteQuest = true;
    SetQuestObjectComplete(questID);
}

std::vector<HintItem> HintManager::GetAllHintItems() const { return hintData ? hintData->hintItems : std::vector<HintItem>{}; }

std::vector<HintItem> HintManager::GetAllItemForShowHint(int questID) const {
    std::vector<HintItem> out;
    // Follows the order of the entry's list and drops ids without an entry. Finished hints stay
    // in, unlike in the model's detail list.
    if (const HintItem* e = FindHint(questID))
        for (int id : e->listItemForShowHint)
            if (const HintItem* r = FindHint(id)) out.push_back(*r);
    return out;
}

std::vector<HintItem> HintManager::GetAllInteractedItems() {
    std::vector<HintItem> out;
    for (auto& e : GetAllHintItems())
        if (CheckInteractedItem(e.id)) out.push_back(e);
    return out;
}

std::vector<HintItem>& HintManager::SortInteractedItemsByCompleteQuest(std::vector<HintItem>& items) {
    // Orders by the localisation key, not the translated text. The split below keeps that order
    // within both groups: a finished A with open B and C gives B, C, A.
    std::stable_sort(items.begin(), items.end(), [](const HintItem& a, const HintItem& b) { return a.name < b.name; });
    std::vector<HintItem> open, done;
    for (auto& e : items) (CheckQuestComplete(e.id) ? done : open).push_back(e);
    items = std::move(open);
    items.insert(items.end(), done.begin(), done.end());
    return items;
}

void HintManager::Describe(engine::Fields& f) {
    // The property's value is the asset name; setting it reloads the entries at once, and a failed
    // load leaves none.
    f.Property(
        "hintData", [this] { return hintDataName_; },
        [this](const std::string& name) {
            hintDataName_ = name;
            LoadHintData();
        });
    f.Field("assignAudio", assignAudio);
    f.Operation("CheckQuestComplete", [this](int id) { return CheckQuestComplete(id); });
    f.Operation("SetInteractedItem", [this](int id) { SetInteractedItem(id); });
    f.Operation("GetNewHintNotify", [this](bool sound) { GetNewHintNotify(sound); });
    f.Operation("CheckInteractedItem", [this](int id) { return CheckInteractedItem(id); });
    f.Operation("SetQuestComplete", [this](int id) { SetQuestComplete(id); });
    f.Operation("CheckQuestObjectComplete", [this](int id) { return CheckQuestObjectComplete(id); });
}

}  // namespace Assets::Scripts

WM_REGISTER_COMPONENT(Assets::Scripts::HintManager, "HintManager");
