#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "game/quests/HintDataModel.h"

namespace engine {
class RecyclingList;
}

namespace Assets::Scripts {

class UIHint;

// The detail list: the chosen hint's block, then the blocks of its related open hints.
class ScrollListForShowHint : public engine::Component {
public:
    engine::Ref<engine::RecyclingList> scrollForShowHintItems;
    engine::Ref<UIHint> uiHint;
    std::vector<HintItemDetailModel> listHintItemDetailModel;
    bool isListViewInited = false;

    void ViewScroll(const std::vector<std::shared_ptr<HintItemDetailModel>>& blocks);
    void RefreshScrollView(int count);
    const HintItemDetailModel* GetItemDataByIndex(int index) const;
    void Describe(engine::Fields& f) override;

private:
    void Init();
};

}  // namespace Assets::Scripts
