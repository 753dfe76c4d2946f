#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/quests/HintItem.h"
#include "game/quests/QuestObject.h"

namespace Assets::Scripts {

// One row of the hint list.
struct HintItemModel {
    int QuestID = 0;
    bool IsItem = false;
    std::string ItemIcon;
    std::string ItemName;
    bool IsComplete = false;
    bool IsHadRead = false;
    bool IsInteracted = false;
    std::vector<int> ListHintItemDetailQuestID;
    HintItemModel() = default;
    HintItemModel(const QuestObject* q, const HintItem* e);
};

// One block of a hint's detail view.
struct HintItemDetailModel {
    int QuestID = 0;
    bool IsComplete = false;
    std::string ItemName;
    std::string DescriptionItem;
    std::string HintContentItem;
    HintItemDetailModel() = default;
    HintItemDetailModel(const QuestObject* q, const HintItem* e);
};

// The hint screens' view of the scene: rows for the items and puzzles tabs in unlock
// order, and the detail blocks. Rebuilt whenever a scene has loaded.
class HintDataModel : public engine::Component {
public:
    std::unordered_map<int, std::shared_ptr<HintItemModel>> dictHintItemModel;
    std::unordered_map<int, std::shared_ptr<HintItemDetailModel>> dictHintItemDetailModel;
    std::unordered_map<int, engine::Ref<QuestObject>> dictQuestObject;
    std::unordered_map<int, HintItem> dictHintItem;
    std::vector<engine::Ref<QuestObject>> listQuestObject;
    std::vector<std::shared_ptr<HintItemModel>> listHintItemModelForShow;
    std::vector<std::shared_ptr<HintItemModel>> listHintPuzzeModelForShow;
    int lastInteractedQuestID = 0;
    // A stand-in scene lacks the design's objects: its entries without one are left out quietly.
    bool standIn = false;
    int LastInteractedQuestID() const { return lastInteractedQuestID; }

    void InitAllData();
    void LoadAllData();
    void AddNewHintItemModelToList(int questID);
    void SetReadedHintItem(int questID);
    std::shared_ptr<HintItemDetailModel> GetHintItemDetailModel(int questID);
    std::vector<std::shared_ptr<HintItemDetailModel>> GetListHintItemDetailModelForShow(int questID);
    std::vector<std::shared_ptr<HintItemModel>>& GetListHintItemModelForShow() { return listHintItemModelForShow; }
    std::vector<std::shared_ptr<HintItemModel>>& GetListHintPuzzeModelForShow() { return listHintPuzzeModelForShow; }
    std::shared_ptr<HintItemModel> GetHintItemModel(int questID) const;
    QuestObject* GetQuestObject(int questID) const;
    std::vector<std::shared_ptr<HintItemModel>> GetListHintItemModel() const;

    // Raised after the rows changed (a load, a new hint, a hint read).
    engine::Event<> changed;

    void OnEnable() override;
    void OnDisable() override;
    void Describe(engine::Fields& f) override;

private:
    engine::Subscription loadedSub_, interactedSub_;
};

}  // namespace Assets::Scripts
