/*
 * Binds the members of a hint entry, and the entry list of the data asset, to engine::Fields under
 * keys equal to the member names.
 */
#include "game/quests/HintItem.h"

namespace Assets::Scripts {

void HintItem::Describe(engine::Fields& f) {
    f.Field("name", name);
    f.Field("isItem", isItem);
    f.Field("itemIcon", itemIcon);
    f.Field("id", id);
    f.Field("descriptionItem", descriptionItem);
    f.Field("hintContentItem", hintContentItem);
    f.Field("listItemForShowHint", listItemForShowHint);
    f.Field("listItemCanInteract", listItemCanInteract);
    f.Field("scene", scene);
}

void DataForHint::Describe(engine::Fields& f) { f.Field("hintItems", hintItems); }

}  // namespace Assets::Scripts
