/*
 * Gives a few kinds of carried item the behaviour that ItemBase lacks, and registers the kinds
 * under string names. Numbered parts publish their partID next to the base fields, and spawned
 * items gain an operation that activates them and frees their body. Other kinds only answer
 * FirstTakeEvent with an event name. SilverBottle and BookOfDemon are registered here and inherit
 * Spawn and Describe from SpawnedItem.
 */
#include "game/world/ItemKinds.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameConstant.h"

namespace Assets::Scripts {

void MirrorNum3Part::Describe(engine::Fields& f) {
    // The override replaces the base version, so without this call the ItemBase fields would no
    // longer be described.
    ItemBase::Describe(f);
    f.Field("partID", partID);
}
void RubyStone::Describe(engine::Fields& f) {
    ItemBase::Describe(f);
    f.Field("partID", partID);
}
void GoatHeadPart::Describe(engine::Fields& f) {
    ItemBase::Describe(f);
    f.Field("partID", partID);
}

void SpawnedItem::Spawn() {
    gameObject()->SetActive(true);
    // A kinematic body ignores gravity and forces; clearing the flag lets the item fall. An item
    // without a body is only activated.
    if (rigid) rigid->isKinematic = false;
}
void SpawnedItem::Describe(engine::Fields& f) {
    ItemBase::Describe(f);
    f.Operation("Spawn", [this] { Spawn(); });
}

// The pointer refers into the GameConstant string, so it is good only while that string exists
// unchanged.
const char* MandyDoll::FirstTakeEvent() const { return GameConstant::Mandy_Doll.c_str(); }
const char* ScrewDriverItem::FirstTakeEvent() const { return GameConstant::Screwdriver.c_str(); }
const char* StickItem::FirstTakeEvent() const { return GameConstant::Hook.c_str(); }
const char* GoatHeadPart::FirstTakeEvent() const {
    // Each medal part has its own event: partID 3 gives Goat_medal_No3. The default 0, or a number
    // such as 5, gives null, so callers must accept a null event.
    switch (partID) {
        case 1: return GameConstant::Goat_medal_No1.c_str();
        case 2: return GameConstant::Goat_medal_No2.c_str();
        case 3: return GameConstant::Goat_medal_No3.c_str();
        case 4: return GameConstant::Goat_medal_No4.c_str();
        default: return nullptr;
    }
}

engine::GameObject* PasswordPaper::Use(engine::GameObject* itemCaring, engine::Transform* holdItemPosition,
                                       engine::Transform*) {
    // The flag is set before the take, so it holds whatever TakeItem returns.
    if (!isUsed) isUsed = true;
    return TakeItem(itemCaring, holdItemPosition);
}

}  // namespace Assets::Scripts

using namespace Assets::Scripts;
// The quoted name is separate from the C++ type: renaming a class does not rename its
// registration.
WM_REGISTER_COMPONENT(KeyItem, "KeyItem");
WM_REGISTER_COMPONENT(WoodKey, "WoodKey");
WM_REGISTER_COMPONENT(StoneKey, "StoneKey");
WM_REGISTER_COMPONENT(RubyKey, "RubyKey");
WM_REGISTER_COMPONENT(WrenchItem, "WrenchItem");
WM_REGISTER_COMPONENT(HammerItem, "HammerItem");
WM_REGISTER_COMPONENT(AxeItem, "AxeItem");
WM_REGISTER_COMPONENT(KnobDoorHidden, "KnobDoorHidden");
WM_REGISTER_COMPONENT(Alcohol, "Alcohol");
WM_REGISTER_COMPONENT(Wiper, "Wiper");
WM_REGISTER_COMPONENT(Mirror2Item, "Mirror2Item");
WM_REGISTER_COMPONENT(Mirror5Item, "Mirror5Item");
WM_REGISTER_COMPONENT(UtilityPliers, "UtilityPliers");
WM_REGISTER_COMPONENT(PictureGroupGlass, "PictureGroupGlass");
WM_REGISTER_COMPONENT(QuartzRuby, "QuartzRuby");
WM_REGISTER_COMPONENT(MaidenSculpture, "MaidenSculpture");
WM_REGISTER_COMPONENT(PictureItem, "PictureItem");
WM_REGISTER_COMPONENT(StairItem, "StairItem");
WM_REGISTER_COMPONENT(FireExtinguisherItem, "FireExtinguisherItem");
WM_REGISTER_COMPONENT(BuffaloHead, "BuffaloHead");
WM_REGISTER_COMPONENT(GoatHeadItem, "GoatHeadItem");
WM_REGISTER_COMPONENT(MirrorNum3Part, "MirrorNum3Part");
WM_REGISTER_COMPONENT(RubyStone, "RubyStone");
WM_REGISTER_COMPONENT(SilverBottle, "SilverBottle");
WM_REGISTER_COMPONENT(BookOfDemon, "BookOfDemon");
WM_REGISTER_COMPONENT(MandyDoll, "MandyDoll");
WM_REGISTER_COMPONENT(ScrewDriverItem, "ScrewDriverItem");
WM_REGISTER_COMPONENT(StickItem, "StickItem");
WM_REGISTER_COMPONENT(GoatHeadPart, "GoatHeadPart");
WM_REGISTER_COMPONENT(PasswordPaper, "PasswordPaper");
