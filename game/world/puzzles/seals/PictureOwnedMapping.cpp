/*
 * Takes a displayed picture down and puts the real item back into play. PictureFrame::Use fills
 * ItemMapping when a picture is hung; Use here wakes that item, lets the item's own Use do the
 * taking, hides the model and empties the frame. With no item stored nothing happens.
 */
#include "game/world/puzzles/seals/PictureOwnedMapping.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/world/puzzles/seals/PictureFrame.h"
#include "game/world/puzzles/seals/SealSteps.h"

namespace Assets::Scripts::Seals {

engine::GameObject* PictureOwnedMapping::Use(engine::GameObject* itemCaring,
                                             engine::Transform* holdItemPosition, engine::Transform*) {
    engine::GameObject* item = ItemMapping.Get();
    if (!item) return nullptr;
    // A model whose collider is off stays: the seal is open, or it is the right one.
    if (auto* box = GetComponent<engine::BoxCollider>(); box && !box->enabled()) return nullptr;
    // SetDown left the item switched off, so it is switched on before its own Use is asked to take
    // it.
    item->SetActive(true);
    if (IUse* take = item->GetComponent<IUse>()) take->Use(itemCaring, holdItemPosition, nullptr);
    gameObject()->SetActive(false);
    // Clears the frame's lock and turns its collider on, so it accepts a picture again.
    if (pictureFrame) pictureFrame->EmptySlot();
    return nullptr;
}

void PictureOwnedMapping::Describe(engine::Fields& f) {
    f.Field("ItemMapping", ItemMapping);
    f.Field("pictureFrame", pictureFrame);
    f.Operation("UseWith", [this](std::string item) { PlayerUses(gameObject(), item); });
}

}  // namespace Assets::Scripts::Seals

WM_REGISTER_COMPONENT(Assets::Scripts::Seals::PictureOwnedMapping, "PictureOwnedMapping");
