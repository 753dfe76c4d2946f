#pragma once
#include <string>
#include <vector>

#include "engine/core/Fields.h"

namespace Assets::Scripts {

// One hint entry: names are localisation keys, turned into text when shown.
struct HintItem {
    std::string name;
    bool isItem = false;
    std::string itemIcon;
    int id = 0;
    std::string descriptionItem;
    std::string hintContentItem;
    std::vector<int> listItemForShowHint;  // related hints shown with this one
    std::vector<int> listItemCanInteract;  // ids that must all be used for the quest to count as complete
    std::string scene;                     // where its quest objects are; empty: any

    void Describe(engine::Fields& f);
};

// The game's hint entries (content/config/DataForHint.json).
struct DataForHint {
    static constexpr const char* kAssetType = "DataForHint";
    std::vector<HintItem> hintItems;
    void Describe(engine::Fields& f);
};

}  // namespace Assets::Scripts
