#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/core/SingletonSingle.h"
#include "game/quests/HintItem.h"
#include "game/quests/QuestObject.h"

namespace engine {
class Scene;
}

namespace Tallowby::AudioSystem {
class AssignAudio;
}

namespace Assets::Scripts {

// Knows which quest objects of the scene the player has met, which quests are
// complete, and announces hints as they unlock. Keeps nothing of its own: the
// flags live on the quest objects and are saved with them.
class HintManager : public SingletonSingle<HintManager> {
public:
    std::shared_ptr<DataForHint> hintData;
    std::vector<engine::Ref<QuestObject>> questObjects;
    engine::Ref<Tallowby::AudioSystem::AssignAudio> assignAudio;
    static inline engine::Event<HintManager*> OnHasNewHint;
    engine::Ref<QuestObject> interactedQuestObj;
    std::unordered_map<int, engine::Ref<QuestObject>> dictQuestObject;
    engine::Event<int> OnSetInteractedItem;

    const std::vector<engine::Ref<QuestObject>>& GetAllQuestObjects();
    bool CheckQuestComplete(int questID);
    void SetInteractedItem(int questID);
    void GetNewHintNotify(bool playSound);
    bool CheckInteractedItem(int questID);
    QuestObject* GetQuestObjectByID(int questID);
    bool CheckQuestObjectComplete(int questID) const;
    void SetQuestObjectComplete(int questID);
    void SetQuestComplete(int questID);
    std::vector<HintItem> GetAllHintItems() const;
    std::vector<HintItem> GetAllItemForShowHint(int questID) const;
    std::vector<HintItem> GetAllInteractedItems();
    std::vector<HintItem>& SortInteractedItemsByCompleteQuest(std::vector<HintItem>& items);
    const DataForHint* HintData() const { return hintData.get(); }
    const HintItem* FindHint(int questID) const;

    void Awake() override;
    void Describe(engine::Fields& f) override;

private:
    std::string hintDataName_ = "DataForHint";
    // What the last walk of the scene found, and the state it was made in.
    bool collected_ = false;
    const engine::Scene* collectedScene_ = nullptr;
    uint64_t collectedVersion_ = 0;
    std::vector<int> collectedIds_;
    void LoadHintData();
};

}  // namespace Assets::Scripts
