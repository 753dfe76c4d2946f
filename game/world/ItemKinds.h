#pragma once
// The carried-item kinds. Most add nothing to ItemBase: the targets that want them
// ask for them by kind. Kinds with behaviour of their own have their own files.
#include "game/world/ItemBase.h"

namespace Assets::Scripts {

#define WM_PLAIN_ITEM(Kind) \
    class Kind : public ItemBase {};
WM_PLAIN_ITEM(KeyItem)
WM_PLAIN_ITEM(WoodKey)
WM_PLAIN_ITEM(StoneKey)
WM_PLAIN_ITEM(RubyKey)
WM_PLAIN_ITEM(WrenchItem)
WM_PLAIN_ITEM(HammerItem)
WM_PLAIN_ITEM(AxeItem)
WM_PLAIN_ITEM(KnobDoorHidden)
WM_PLAIN_ITEM(Alcohol)
WM_PLAIN_ITEM(Wiper)
WM_PLAIN_ITEM(Mirror2Item)
WM_PLAIN_ITEM(Mirror5Item)
WM_PLAIN_ITEM(UtilityPliers)
WM_PLAIN_ITEM(PictureGroupGlass)
WM_PLAIN_ITEM(QuartzRuby)
WM_PLAIN_ITEM(MaidenSculpture)
WM_PLAIN_ITEM(PictureItem)
WM_PLAIN_ITEM(StairItem)
WM_PLAIN_ITEM(FireExtinguisherItem)
WM_PLAIN_ITEM(BuffaloHead)
WM_PLAIN_ITEM(GoatHeadItem)
#undef WM_PLAIN_ITEM

// A numbered part: a shard of mirror 3, a stone of the necklace.
class MirrorNum3Part : public ItemBase {
public:
    int partID = 0;
    void Describe(engine::Fields& f) override;
};
class RubyStone : public ItemBase {
public:
    int partID = 0;
    void Describe(engine::Fields& f) override;
};

// Appears when a puzzle is solved: activated, and falls into place.
class SpawnedItem : public ItemBase {
public:
    void Spawn();
    void Describe(engine::Fields& f) override;
};
class SilverBottle : public SpawnedItem {};
class BookOfDemon : public SpawnedItem {};

// Kinds whose only extra is the analytics event of their first take.
class MandyDoll : public ItemBase {
protected:
    const char* FirstTakeEvent() const override;
};
class ScrewDriverItem : public ItemBase {
protected:
    const char* FirstTakeEvent() const override;
};
class StickItem : public ItemBase {
protected:
    const char* FirstTakeEvent() const override;
};
class GoatHeadPart : public ItemBase {
public:
    int partID = 0;
    void Describe(engine::Fields& f) override;

protected:
    const char* FirstTakeEvent() const override;
};

// Goes with the code lock: reading it marks it used.
class PasswordPaper : public ItemBase {
public:
    engine::GameObject* Use(engine::GameObject* itemCaring, engine::Transform* holdItemPosition,
                            engine::Transform* charactorPos) override;
};

}  // namespace Assets::Scripts
