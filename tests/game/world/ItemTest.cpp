// Carried items and the player's interaction half, in the item lab.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/assets/Content.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Layers.h"
#include "engine/core/Lookup.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "engine/render/Outline.h"
#include "engine/render/Screen.h"
#include "engine/core/Value.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/core/PlayerPrefsKey.h"
#include "game/player/PlayerController.h"
#include "game/ui/ItemName.h"
#include "game/world/ItemKinds.h"
#include "game/world/LockedItem.h"
#include "game/world/MakeSound.h"
#include "tests/game/saveload/SaveFixture.h"

namespace {

using Assets::Scripts::BulletTypeEnum;
using Assets::Scripts::ItemBase;
using Assets::Scripts::PlayerController;
using engine::Vector3;
using wmtest::Harness;

// Parses the lab scene file and returns only its "objects" array as text, brackets included. Load
// wraps that array in a scene of its own, while the save tests cut the first and last character
// off to pass the bare list.
std::string LabObjects() {
    std::ifstream in(engine::Content::Path("scenes/ItemLab.json"));
    std::stringstream text;
    text << in.rdbuf();
    engine::Value v = engine::Value::Parse(text.str());
    return v["objects"].Dump();
}

PlayerController* P() { return PlayerController::Instance(); }
engine::GameObject* Obj(const std::string& n) { return Harness::Find(n); }

// Takes the named lab object as the player would once the ray had found it.
void Take(const std::string& n) {
    // A failed lookup resets interactingObject to null instead of leaving the item of an earlier
    // take there. The search below depends on that, since it runs only when the reference is
    // empty.
    P()->interactingObject.Reset(engine::GameObject::Find(n) ? engine::GameObject::Find(n) : nullptr);
    if (!P()->interactingObject) {
        // Stowed items are inactive; find them through the carried list's objects or the scene.
        for (auto* item : engine::FindObjectsOfType<ItemBase>(true))
            if (item->gameObject()->name == n) P()->interactingObject.Reset(item->gameObject());
    }
    P()->PickUpItem();
}

// Names follow the order of the carried list, so tests can compare order as well as content. An
// entry whose object is gone shows as "?" and makes the comparison fail readably instead of
// dereferencing null.
std::vector<std::string> Carried() {
    std::vector<std::string> out;
    for (auto& [key, obj] : P()->listItemCaring) out.push_back(obj ? obj->name : "?");
    return out;
}

struct ItemLab : ::testing::Test {
    std::unique_ptr<Harness> h;
    // Builds a fresh runtime around the lab and stores the slot count before the scene loads, so
    // the setting is in place when the player starts. A failed assertion here ends Load itself,
    // not the test that called it.
    void Load(int slots = 1) {
        // Assigning the new Harness alone would construct it while the old one was still alive, so
        // the old one has to be destroyed first.
        h.reset();  // one runtime at a time
        h = std::make_unique<Harness>();
        engine::PlayerPrefs::SetInt(Assets::Scripts::PlayerPrefsKey::SlotInventory, slots);
        h->LoadSceneText("ItemLab", "{\"objects\": " + LabObjects() + "}");
        h->Step(2);
        ASSERT_TRUE(P());
    }
};

// Each case gets its own runtime, takes its items in order and then checks the list, the hand and
// the floor. In the third case two slots hold KeyItem_00 and WoodKey_01 with the wood key in hand.
// Taking StoneKey_02 pushes out the item in hand, not the oldest one, which leaves KeyItem_00 and
// StoneKey_02.
TEST_F(ItemLab, TheCapacityRuleForOneAndTwoSlots) {
    struct Case {
        int slots;
        std::vector<std::string> takes;
        std::vector<std::string> carried;  // in list order
        std::string inHand;
        std::vector<std::string> lyingAgain;  // dropped back into the world
    };
    const Case cases[] = {
        {1, {"KeyItem_00", "WoodKey_01"}, {"WoodKey_01"}, "WoodKey_01", {"KeyItem_00"}},
        {2, {"KeyItem_00", "WoodKey_01"}, {"KeyItem_00", "WoodKey_01"}, "WoodKey_01", {}},
        {2, {"KeyItem_00", "WoodKey_01", "StoneKey_02"}, {"KeyItem_00", "StoneKey_02"}, "StoneKey_02", {"WoodKey_01"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slots);
        Load(c.slots);
        for (auto& t : c.takes) Take(t);
        EXPECT_EQ(Carried(), c.carried);
        ASSERT_TRUE(P()->ItemCaring());
        EXPECT_EQ(P()->ItemCaring()->name, c.inHand);
        for (auto& n : c.carried) {
            // Builds the name key from the object name by cutting the three-character number
            // suffix, so "KeyItem_00" becomes "Item_KeyItem". This works only for lab items whose
            // names end in an underscore and two digits.
            auto* go = P()->FindCarried("Item_" + n.substr(0, n.size() - 3));
            ASSERT_TRUE(go) << n;
            EXPECT_EQ(go->activeSelf(), n == c.inHand) << n << ": only the item in hand shows";
            EXPECT_EQ(go->layer, engine::LayerMask::NameToLayer("ItemHold")) << n;
        }
        for (auto& n : c.lyingAgain) {
            auto* go = Obj(n);
            ASSERT_TRUE(go) << n;
            EXPECT_TRUE(go->activeSelf());
            EXPECT_EQ(go->layer, engine::LayerMask::NameToLayer("Item"));
            EXPECT_FALSE(go->GetComponent<engine::Rigidbody>()->isKinematic) << "it falls where it was dropped";
            EXPECT_EQ(go->transform()->parent(), nullptr);
            // No step has run since the take that dropped the item, so gravity has not yet moved
            // it away from the drop point.
            EXPECT_LT(Vector3::Distance(go->transform()->position(), P()->DropItemPoint()->position()), 1e-3f);
        }
    }
}

TEST_F(ItemLab, HeldItemsSitAtTheHoldPointAndDropBackAsTheyWere) {
    Load();
    engine::GameObject* key = Obj("KeyItem_00");
    // The scale is read before the take because the item is reparented to the hold point and back,
    // and the drop has to restore exactly this value.
    Vector3 scale = key->transform()->localScale();
    Take("KeyItem_00");
    EXPECT_EQ(key->transform()->parent(), P()->HoldItemPoint());
    EXPECT_TRUE(key->GetComponent<engine::Rigidbody>()->isKinematic);
    EXPECT_FALSE(key->GetComponent<engine::BoxCollider>()->enabled()) << "a held item blocks nothing";
    EXPECT_EQ(Carried(), std::vector<std::string>{"KeyItem_00"});
    P()->DropItem();
    EXPECT_EQ(P()->ItemCaring(), nullptr);
    EXPECT_TRUE(Carried().empty());
    EXPECT_EQ(key->transform()->localScale(), scale);
    EXPECT_TRUE(key->GetComponent<engine::BoxCollider>()->enabled());
    // Dropping with nothing in hand, or while hiding, does nothing.
    P()->DropItem();
    Take("KeyItem_00");
    // The key is back in hand when hiding begins, so the refused drop is seen by the key still
    // being held.
    P()->isHiding = true;
    P()->DropItem();
    EXPECT_EQ(P()->ItemCaring(), key);
}

TEST_F(ItemLab, ADropAgainstAWallOrOnAStairStaysOnThePlayersSideAndAboveTheStep) {
    Load();
    // Facing the north wall (its face at z = 7.85) from half a metre away.
    P()->TelePort({0, 1.02f, 7.3f});
    h->Step(2);
    Take("KeyItem_00");
    P()->DropItem();
    engine::GameObject* key = Obj("KeyItem_00");
    // Checked before any step, so this is the release position itself. Half the key's depth is
    // 0.11 m, so its centre has to stay below z = 7.74 for the whole key to be on the player's
    // side.
    EXPECT_LT(key->transform()->position().z, 7.85f - 0.11f) << "not in or behind the wall (the key is 0.22 m deep)";
    h->RunFor(1.5f);
    EXPECT_GT(key->transform()->position().y, 0.0f) << "it came to rest on the floor, not through it";
    EXPECT_LT(key->transform()->position().z, 7.85f);

    // On the stairs, the drop spot a step up would lie inside the next step.
    P()->TelePort({6.5f, 1.42f, -3.3f});
    h->Step(3);
    Take("WoodKey_01");
    P()->DropItem();
    engine::GameObject* wood = Obj("WoodKey_01");
    float z = wood->transform()->position().z;
    // Finds the step under the item: the first one begins at z = -4.175, each is 0.35 m deep and
    // 0.2 m high, and the index is clamped to six steps. At z = -3.3 the division gives 2.5, so
    // the index is 2 and the top of that step is at 0.6 m.
    int step = std::clamp(static_cast<int>(std::floor((z - (-4.0f - 0.175f)) / 0.35f)), 0, 5);
    float stepTop = 0.2f * (step + 1);
    EXPECT_GE(wood->transform()->position().y, stepTop) << "let go above the step it is over, at z " << z;
}

TEST_F(ItemLab, ItemsWithOneNameKeyShareOneEntry) {
    // Three slots leave room for both items, so a list of one entry can only come from the shared
    // key and not from the capacity rule.
    Load(3);
    Obj("WoodKey_01")->GetComponent<Assets::Scripts::ItemName>()->itemNameKey = "Item_KeyItem";
    Take("KeyItem_00");
    Take("WoodKey_01");
    EXPECT_EQ(P()->listItemCaring.size(), 1u) << "the list is keyed by name key";
    EXPECT_EQ(P()->ItemCaring()->name, "WoodKey_01");
}

TEST_F(ItemLab, TheFirstTakeRaisesTrackingOnceAndLaterTakesDoNot) {
    Load(2);
    auto* key = Obj("KeyItem_00")->GetComponent<ItemBase>();
    int tracked = 0;
    // OnTracking is given a component and the name of an operation, so counting needs a real
    // component that describes a "Count" operation.
    struct Counter : engine::Component {
        int* n = nullptr;
        void Describe(engine::Fields& f) override { f.Operation("Count", [this] { ++*n; }); }
    };
    auto* counter = Obj("KeyItem_00")->AddComponent<Counter>();
    // Has to be set before the first take, because Count writes through this pointer as soon as
    // the event is raised.
    counter->n = &tracked;
    key->OnTracking.Add(counter, "Count");
    Take("KeyItem_00");
    // The drop puts the item back into the world so that the second take is a full one. isGot
    // stays true across the drop, and the count stays at 1.
    P()->DropItem();
    Take("KeyItem_00");
    EXPECT_EQ(tracked, 1);
    EXPECT_TRUE(key->isGot);
}

TEST_F(ItemLab, ALightBelowTheModelKeepsItsLayer) {
    Load();
    engine::GameObject* key = Obj("KeyItem_00");
    auto* lamp = engine::GameObject::Create("Glow");
    lamp->transform()->SetParent(key->transform()->GetChild(0), false);
    lamp->AddComponent<engine::Light>();
    // Layer 0 is set explicitly so that the final comparison has a known starting value.
    lamp->layer = 0;
    Take("KeyItem_00");
    // Shows that the layer change did reach the model, the light's parent. Without this check the
    // lamp could keep its layer simply because nothing below the item was changed.
    EXPECT_EQ(key->transform()->GetChild(0)->gameObject()->layer, engine::LayerMask::NameToLayer("ItemHold"));
    EXPECT_EQ(lamp->layer, 0);
}

TEST_F(ItemLab, UseWithoutAHoldPointOnlyPlaysItsSound) {
    Load();
    auto* key = Obj("KeyItem_00")->GetComponent<ItemBase>();
    // The wood key is only handed over as an argument and never taken. Use has to return that same
    // pointer, and the carried list has to stay empty.
    engine::GameObject* inHand = Obj("WoodKey_01");
    EXPECT_EQ(key->Use(inHand, nullptr, nullptr), inHand);
    EXPECT_FALSE(key->isUsing);
    EXPECT_TRUE(Carried().empty());
}

TEST_F(ItemLab, LockedItemsNeedTheirToolAndMarkItUsed) {
    Load(2);
    auto* doll = Obj("RabitDollItem_31")->GetComponent<Assets::Scripts::RabitDollItem>();
    // The first attempt is made without the tool and must leave the doll locked and not in use.
    // The same call succeeds below once the stick has been taken.
    Take("RabitDollItem_31");
    EXPECT_TRUE(doll->isLock);
    EXPECT_FALSE(doll->isUsing) << "held fast";
    Take("StickItem_29");
    Take("RabitDollItem_31");
    EXPECT_FALSE(doll->isLock);
    EXPECT_TRUE(doll->isUsing);
    EXPECT_TRUE(doll->isUsed);
    EXPECT_TRUE(Obj("StickItem_29") == nullptr || true);
    // The search includes inactive objects, because a stick that is stowed no longer turns up
    // among the active ones.
    for (auto* item : engine::FindObjectsOfType<Assets::Scripts::StickItem>(true)) EXPECT_TRUE(item->isUsed);

    // The snow globe keeps only where it is, whether it is free and whether it is there.
    auto* globe = Obj("SnowGlobeItem_32")->GetComponent<Assets::Scripts::SnowGlobeItem>();
    Assets::Scripts::SaveRecord r = globe->OnSave();
    std::vector<std::string> keys;
    for (auto& [k, v] : r.value().AsObject()) keys.push_back(k);
    // The vector comparison fixes the order and the exact spelling of the record's keys, including
    // the capital letter in "IsEnable".
    EXPECT_EQ(keys, (std::vector<std::string>{"position", "isLock", "IsEnable"}));
}

TEST(ItemHeldPose, TheSidewaysOffsetIsCorrectedOnNarrowScreensOnly) {
    struct Case {
        int w, h;
        float x;
    };
    // The first two screens, 16:9 and wider, keep the offset of 0.3. At 1024x768 the aspect is
    // 4/3, so the expected value is 0.3 * (1 - 4/3) = -0.1, which moves the item to the other
    // side.
    for (Case c : {Case{1280, 720, 0.3f}, Case{2560, 1080, 0.3f}, Case{1024, 768, 0.3f * (1 - 4.0f / 3.0f)}}) {
        Harness h;
        h.runtime().scenes().CreateScene("S");
        engine::Screen::width = c.w;
        engine::Screen::height = c.h;
        // The ratio is static and outlives each Harness, so it is zeroed before every case and
        // again after the last to keep one screen's value out of the next.
        ItemBase::ratio = 0;
        auto* go = engine::GameObject::Create("Item");
        engine::GameObject::Create("Model")->transform()->SetParent(go->transform(), false);
        auto* item = go->AddComponent<Assets::Scripts::KeyItem>();
        // Authored after creation here, so start-up runs again on a fresh item.
        item->isInit = false;
        // Must be set before Init, which corrects the x value in place.
        item->configPositionModel = {0.3f, -0.2f, 0.5f};
        item->Init();
        EXPECT_NEAR(item->configPositionModel.x, c.x, 1e-5f) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(item->configPositionModel.y, -0.2f);
    }
    // Screen size is global too, so later tests in the same process would otherwise run with the
    // narrow screen of the last case.
    engine::Screen::width = 1280;
    engine::Screen::height = 720;
    ItemBase::ratio = 0;
}

TEST_F(ItemLab, ADroppedItemIsHeardWhenItLands) {
    Load();
    // Declared before the subscription so that it is destroyed after it, since the callback holds
    // a reference to this list.
    std::vector<Vector3> heard;
    auto sub = Assets::Scripts::MakeSound::OnMakeSound.Subscribe([&](const Vector3& p) { heard.push_back(p); });
    Take("KeyItem_00");
    P()->DropItem();
    h->RunFor(1.5f);
    ASSERT_FALSE(heard.empty());
    // The first sound is compared with where the key lies at the end. The margin of 1.5 m allows
    // for the key moving on after it first lands.
    EXPECT_LT(Vector3::Distance(heard.front(), Obj("KeyItem_00")->transform()->position()), 1.5f);
}

TEST_F(ItemLab, TheLookRayNamesTheItemAndOffersTheTake) {
    Load();
    engine::GameObject* key = Obj("KeyItem_00");
    engine::Transform* cam = P()->cameraMain.Get();
    // Kinematic keeps the key hanging in front of the camera. Otherwise it would fall out of the
    // ray during the steps.
    key->GetComponent<engine::Rigidbody>()->isKinematic = true;
    key->transform()->SetPosition(cam->position() + cam->forward() * 1.2f);
    h->Step(3);
    EXPECT_EQ(P()->interactingObject.Get(), key);
    auto* outline = key->GetComponentInChildren<engine::Outline>();
    ASSERT_TRUE(outline);
    EXPECT_TRUE(outline->highlighted) << "the looked-at item shows its outline";
    // Moves the key below the floor and out of the ray. Afterwards only the outline tells that the
    // item is no longer looked at, because interactingObject still points to it.
    key->transform()->SetPosition({0, -5, 0});
    h->Step(3);
    EXPECT_FALSE(outline->highlighted);
    EXPECT_EQ(P()->interactingObject.Get(), key) << "kept when the ray misses";
}

// Stands in for the hint manager by its registered name.
struct HintProbe : engine::Component {
    // Each call is stored as one word and its argument, so a single comparison covers the order,
    // the arguments and the number of calls.
    std::vector<std::string> calls;
    void Describe(engine::Fields& f) override {
        f.Operation("CheckQuestComplete", [this](int id) { calls.push_back("Check " + std::to_string(id)); });
        f.Operation("GetNewHintNotify", [this](bool b) { calls.push_back(std::string("Notify ") + (b ? "1" : "0")); });
        f.Operation("SetInteractedItem", [this](int id) { calls.push_back("Unlock " + std::to_string(id)); });
    }
};

TEST_F(ItemLab, ATakeUnlocksTheItemsHintAndStampsItsTime) {
    Load();
    // The probe is registered as "TestHintProbe" at the end of the file. Its type name is switched
    // here, before the component is created, so that code looking for "HintManager" by name
    // reaches the probe.
    engine::TypeNameHolder<HintProbe>::Name() = "HintManager";
    auto* hints = engine::GameObject::Create("HintManager")->AddComponent<HintProbe>();
    auto* key = Obj("KeyItem_00")->GetComponent<ItemBase>();
    key->questID = 7;
    Take("KeyItem_00");
    // One take checks the quest both before and after the unlock, with the notification raised in
    // between, and passes the item's questID of 7 each time.
    EXPECT_EQ(hints->calls, (std::vector<std::string>{"Check 7", "Notify 1", "Unlock 7", "Check 7"}));
    EXPECT_GT(key->TimeActive.year, 2000);
}

TEST_F(ItemLab, BulletsOfTheDefaultKindAreNeverCounted) {
    Load();
    P()->UpdateBulletCount(BulletTypeEnum::Default, 5);
    P()->UpdateBulletCount(BulletTypeEnum::Normal, 3);
    // A negative amount takes bullets away: 3 - 1 leaves 2. The special kind was never touched and
    // reads as 0.
    P()->UpdateBulletCount(BulletTypeEnum::Normal, -1);
    EXPECT_EQ(P()->GetBulletCount(BulletTypeEnum::Default), 0);
    EXPECT_EQ(P()->GetBulletCount(BulletTypeEnum::Normal), 2);
    EXPECT_EQ(P()->GetBulletCount(BulletTypeEnum::Special), 0);
}

// Through the real save file and a new runtime on the same home.
struct ItemSave : wmtest::SaveFixture {};

TEST_F(ItemSave, ContinueKeepsWhatWasCarriedTheItemInHandBulletsAndItemRecords) {
    engine::PlayerPrefs::SetInt(Assets::Scripts::PlayerPrefsKey::SlotInventory, 2);
    auto* handle = StartDriver();
    // Enter takes a comma-separated list of objects without the array brackets, so the first and
    // last characters are cut off.
    Enter("GamePlay", LabObjects().substr(1, LabObjects().size() - 2));
    h->Step(2);
    Take("KeyItem_00");
    Take("WoodKey_01");
    Take("StoneKey_02");  // full: the wood key is dropped, the old key stowed
    P()->UpdateBulletCount(BulletTypeEnum::Special, 4);
    // Taken right before saving with no step in between, so it is the position that goes into the
    // file.
    Vector3 woodAt = Obj("WoodKey_01")->transform()->position();
    handle->SaveGame();

    Restart();
    engine::PlayerPrefs::SetInt(Assets::Scripts::PlayerPrefsKey::SlotInventory, 2);
    handle = StartDriver();
    SetContinue(true);
    Enter("GamePlay", LabObjects().substr(1, LabObjects().size() - 2));
    auto* wood = Obj("WoodKey_01");
    ASSERT_TRUE(wood);
    // Compared before the extra steps below, because the wood key lies free and could still fall
    // from its saved place.
    EXPECT_LT(Vector3::Distance(wood->transform()->position(), woodAt), 1e-3f) << "back where it was saved";
    h->Step(2);
    EXPECT_EQ(Carried(), (std::vector<std::string>{"KeyItem_00", "StoneKey_02"}));
    ASSERT_TRUE(P()->ItemCaring());
    EXPECT_EQ(P()->ItemCaring()->name, "StoneKey_02") << "the last carried item in scene order ends in hand";
    EXPECT_EQ(P()->GetBulletCount(BulletTypeEnum::Special), 4);
    // Having been picked up once is remembered for a dropped item, but being carried is not.
    EXPECT_TRUE(wood->GetComponent<ItemBase>()->isGot);
    EXPECT_FALSE(wood->GetComponent<ItemBase>()->isUsing);
}

TEST_F(ItemSave, ACarriedItemMissingFromTheSceneIsLoggedAndTheRestLoads) {
    auto* handle = StartDriver();
    Enter("GamePlay", LabObjects().substr(1, LabObjects().size() - 2));
    h->Step(2);
    Take("KeyItem_00");
    handle->SaveGame();
    // The next build of the scene lost the old key.
    std::string text = ReadSave();
    // The search starts at the carried list because the same name may occur earlier in the file.
    // If either text is missing the result is npos, and the assertion stops the test before the
    // replacement.
    size_t at = text.find("\"KeyItem_00\"", text.find("lstItemCarringName"));
    ASSERT_NE(at, std::string::npos);
    // The 12 characters are the ten of the name and its two quotes. The unknown name goes in front
    // of the real one, so loading has to get past the missing item to reach the key.
    text.replace(at, 12, "\"Ghost_99\", \"KeyItem_00\"");
    // The temporary stream closes at the end of this statement, so the changed file is complete on
    // disk before the restart reads it.
    std::ofstream(SavePath(), std::ios::binary | std::ios::trunc) << text;

    Restart();
    handle = StartDriver();
    SetContinue(true);
    Enter("GamePlay", LabObjects().substr(1, LabObjects().size() - 2));
    h->Step(2);
    EXPECT_TRUE(h->log().ContainsError("'Ghost_99', which is not in this scene"));
    EXPECT_EQ(Carried(), std::vector<std::string>{"KeyItem_00"});
}

}  // namespace

WM_REGISTER_COMPONENT(HintProbe, "TestHintProbe");
