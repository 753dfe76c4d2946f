// The hint screens and the carried-item bar as the player works them: in the shell
// lab's HUD, with one quest object per hint of the game's hint data.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "engine/assets/Content.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerPrefsKey.h"
#include "game/core/Prefs.h"
#include "game/player/PlayerController.h"
#include "game/quests/HintDataModel.h"
#include "game/quests/HintManager.h"
#include "game/quests/HintsItem.h"
#include "game/quests/InfoItem.h"
#include "game/quests/ItemDisplayIconItem.h"
#include "game/quests/ItemDisplayManager.h"
#include "game/quests/LocationView.h"
#include "game/quests/ScrollListForShowHint.h"
#include "game/quests/ScrollListHintItem.h"
#include "game/quests/UIHint.h"
#include "game/saveload/JsonManager.h"
#include "game/saveload/SaveLoadGameHandle.h"
#include "game/ui/UIManager.h"
#include "support/Harness.h"

namespace Assets::Scripts::testing {
namespace {

using engine::GameObject;
using wmtest::Harness;

// Scene paths of the parts the tests look up. The list panel holds the ScrollListHintItem and its
// Scroll child the RecyclingList, so the two need separate paths.
const char* kList = "HUD/HintUI/SafeArea/HintList";
const char* kRows = "HUD/HintUI/SafeArea/HintList/Scroll";
const char* kDetail = "HUD/HintUI/SafeArea/Detail/Panel";
const char* kBlocks = "HUD/HintUI/SafeArea/Detail/Panel/Scroll";
const char* kDot = "HUD/SafeArea/GamePlayUI/Hint/Notify";
const char* kBar = "HUD/SafeArea/GamePlayUI/ListItemCaring";

std::string ReadContent(const std::string& rel) {
    std::ifstream in(engine::Content::Path(rel));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Builds the JSON of one item that can be picked up. Its KeyItem carries the quest id in place of
// a separate QuestObject, and the hint manager finds it by that id: Q(10) is the hammer's. The key
// given here is what the bar later shows as the item's name.
std::string Item(const std::string& name, int quest, const std::string& key, float x) {
    return R"({"name": ")" + name + R"(", "tag": "Item", "layer": "Item", "transform": {"position": [)" + std::to_string(x) +
           R"(, 0.8, -3]}, "components": [{"type": "BoxCollider", "fields": {"size": [0.3, 0.1, 0.1]}},
             {"type": "ItemName", "fields": {"itemNameKey": ")" + key + R"("}},
             {"type": "KeyItem", "fields": {"questID": )" + std::to_string(quest) + R"(}}],
           "children": [{"name": "Mesh", "components": [{"type": "MeshRenderer", "fields": {"mesh": "Cube"}}]}]})";
}

// The shell lab with a quest object for every hint; the hints of 10 and 12 are carried items.
std::string LabText() {
    std::string text = ReadContent("scenes/ShellLab.json");
    // The ids come from the game's own hint data, so the lab keeps up when hints are added or
    // removed.
    auto data = engine::Resources::Load<DataForHint>("DataForHint");
    // Ids 10 and 12 are made here as items and skipped in the loop below, so neither gets a second
    // object.
    std::string extra = Item("Hammer", 10, "Item_Hammer", 1) + "," + Item("LibraryKey", 12, "Item_KeyLibrary", 2) + ",";
    for (const HintItem& e : data->hintItems)
        if (e.id != 10 && e.id != 12)
            extra += R"({"name": "Q)" + std::to_string(e.id) + R"(", "components": [{"type": "QuestObject", "fields": {"questID": )" +
                     std::to_string(e.id) + "}}]},";
    // The additions go in front of the lab's own objects, which is why they may end in a comma.
    // This also fixes the scene order: hammer, library key, then the others as the data lists
    // them.
    const std::string at = "\"objects\": [";
    text.insert(text.find(at) + at.size(), extra);
    return text;
}

// Gives null both when the path leads nowhere and when the object lacks the component.
template <class T>
T* C(const std::string& path) {
    GameObject* g = Harness::Find(path);
    return g ? g->GetComponent<T>() : nullptr;
}

class HintScreen : public ::testing::Test {
protected:
    // JsonManager is a singleton that outlives a harness, so it is reset first. The slot settings
    // go in before the scene is entered, so the player starts with three open slots; the tests of
    // the slot bar change this for themselves.
    void SetUp() override {
        JsonManager::Instance().Reset();
        h = std::make_unique<Harness>();
        Prefs::SetInt(PlayerPrefsKey::SlotInventory, 3);
        Prefs::SetInt(PlayerPrefsKey::IsOpenSlotInventoryAds, 1);
        Prefs::SetInt(PlayerPrefsKey::IsOpenSlotInventoryBlock, 1);
        Enter();
    }
    void TearDown() override {
        // The scene goes first, then the save data it may have been using.
        h.reset();
        JsonManager::Instance().Reset();
    }
    // Loads the same lab text under any scene name; the continue test enters it as "GamePlay".
    void Enter(const std::string& scene = "ShellLab") {
        h->LoadSceneText(scene, LabText());
        h->Step(3);
    }

    // These look their object up on every call instead of keeping a pointer, because entering a
    // scene again or replacing the harness destroys the old objects.
    static HintManager* M() { return HintManager::Instance(); }
    static HintDataModel* Model() { return C<HintDataModel>("Hints"); }
    static UIHint* U() { return C<UIHint>("HUD/HintUI"); }
    static ScrollListHintItem* List() { return C<ScrollListHintItem>(kList); }
    static engine::RecyclingList* Rows() { return C<engine::RecyclingList>(kRows); }
    static engine::RecyclingList* Blocks() { return C<engine::RecyclingList>(kBlocks); }
    static PlayerController* P() { return PlayerController::Instance(); }
    static bool DetailShown() { return Harness::Find(kDetail)->activeInHierarchy(); }
    static bool DotShown() { return Harness::Find(kDot)->activeSelf(); }
    static QuestObject* Q(int id) { return M()->GetQuestObjectByID(id); }

    // Unlocks hints without the player having to touch their objects. The ids go in the order
    // given, which need not be the order of the rows on the screen.
    static void Unlock(std::initializer_list<int> ids) {
        for (int id : ids) {
            M()->GetNewHintNotify(false);
            M()->SetInteractedItem(id);
        }
    }
    // The extra frame lets the screen open and fill its list before a test reads it.
    void Open() {
        GameManager::Instance()->ShowHintUI();
        h->Step(1);
    }
    void Close() {
        UIManager::Instance()->ResumeGame();
        h->Step(1);
    }
    // Holds the key for one frame and lets it go in the next, so the game sees a single press. Two
    // frames have passed when it returns.
    void Tap(const std::string& key) {
        engine::Input::SetKey(key, true);
        h->Step(1);
        engine::Input::SetKey(key, false);
        h->Step(1);
    }
    // Tries a Toggle before a Button. A missing object gives false without a message, while a
    // refused press prints the reason.
    static bool Press(const std::string& path) {
        std::string why;
        GameObject* g = Harness::Find(path);
        if (!g) return false;
        bool ok = false;
        if (auto* t = g->GetComponent<engine::Toggle>()) ok = t->Press(why);
        else if (auto* b = g->GetComponent<engine::Button>()) ok = b->Press(why);
        if (!ok) std::cerr << path << ": " << why << "\n";
        return ok;
    }
    // The row must have an object at the moment, so it has to be in or near the view. The function
    // returns nothing because gtest's ASSERT macros need that.
    static void PressRow(int index) {
        std::string why;
        ASSERT_TRUE(Rows()->RowAt(index)) << index;
        EXPECT_TRUE(Rows()->RowAt(index)->GetComponent<engine::Toggle>()->Press(why)) << why;
    }
    static HintsItem* Row(int index) {
        GameObject* g = Rows()->RowAt(index);
        return g ? g->GetComponent<HintsItem>() : nullptr;
    }
    // The new mark and the done mark share this image, so true does not tell which one is shown;
    // for that a test compares the sprite.
    static bool MarkShown(int index) { return Row(index)->hintItemIcon->gameObject()->activeSelf(); }
    // Reads the list's data, so rows scrolled out of sight are included.
    static std::vector<int> ShownRows() {
        std::vector<int> ids;
        for (int i = 0; i < List()->scrollHintItems->count(); ++i) ids.push_back(List()->GetItemDataByIndex(i)->QuestID);
        return ids;
    }
    // Unlike ShownRows this reads the row objects, so a block without one at the moment is missing
    // from the result.
    static std::vector<int> ShownBlocks() {
        std::vector<int> ids;
        for (int i = 0; i < Blocks()->count(); ++i)
            if (GameObject* g = Blocks()->RowAt(i)) ids.push_back(g->GetComponent<InfoItem>()->questID);
        return ids;
    }
    // Hands the item to the player directly, with no walking or aiming, and then uses the game's
    // own pick-up.
    void TakeItem(const std::string& name) {
        P()->interactingObject.Reset(GameObject::Find(name));
        P()->PickUpItem();
        h->Step(1);
    }

    std::unique_ptr<Harness> h;
};

TEST_F(HintScreen, ListsUnlockedHintsOpenFirstAndTheDotShowsUntilTheScreenOpens) {
    EXPECT_FALSE(DotShown());
    Unlock({10, 11, 12});
    Q(10)->isUsed = true;  // 10 needs only itself: now complete
    EXPECT_TRUE(DotShown());
    Open();
    EXPECT_FALSE(DotShown());
    EXPECT_EQ(UIManager::Instance()->state, UIManager::States::GamePlayAndPause);
    // Hint 10 was unlocked first but is done, so it drops below 12. Hint 11 is a puzzle's and
    // belongs to the other tab.
    EXPECT_EQ(ShownRows(), (std::vector<int>{12, 10})) << "the items tab, open hints before done ones";
    EXPECT_TRUE(MarkShown(0)) << "unread: the new mark";
    EXPECT_EQ(Row(0)->hintItemIcon->sprite, "ui/hint_new");
    EXPECT_TRUE(Row(1)->isComplete());
    EXPECT_EQ(Row(1)->hintItemIcon->sprite, "ui/hint_done");
    EXPECT_FALSE(Row(1)->mHintButton->interactable) << "a done hint is not chosen";
    EXPECT_EQ(Row(0)->hintItemTitle->text, "Carved wooden key");
    EXPECT_TRUE(Row(0)->itemAvatar->gameObject()->activeInHierarchy());

    ASSERT_TRUE(Press("HUD/HintUI/SafeArea/Tabs/Puzzles"));
    h->Step(1);
    EXPECT_EQ(ShownRows(), (std::vector<int>{11}));
    EXPECT_FALSE(Row(0)->itemAvatar->gameObject()->activeInHierarchy()) << "puzzle rows have no picture";
    EXPECT_EQ(C<engine::Text>("HUD/HintUI/SafeArea/Tabs/Puzzles/Label")->color, engine::Color(1, 1, 1, 1));

    // Reopened with the puzzles tab on: puzzles, though the last hint unlocked was an item.
    Close();
    // 14 is an item's hint. If the last unlock chose the tab, the screen would open on the items
    // and show it; instead 11 is still listed.
    Unlock({14});
    Open();
    EXPECT_EQ(ShownRows(), (std::vector<int>{11}));
    EXPECT_TRUE(DotShown() == false);
}

TEST_F(HintScreen, APuzzlesHintUnlocksWhenThePuzzleIsFirstUsedAndOnlyThen) {
    P()->interactingObject.Reset(GameObject::Find("Q11"));
    // Goes through the player's own use of the object, so this covers the path from using a puzzle
    // to its hint, which Unlock passes by.
    P()->UseItem();
    EXPECT_TRUE(Q(11)->isShowHintActive);
    EXPECT_TRUE(DotShown());
    Open();
    ASSERT_TRUE(Press("HUD/HintUI/SafeArea/Tabs/Puzzles"));
    h->Step(1);
    EXPECT_EQ(ShownRows(), (std::vector<int>{11}));
    Close();
    P()->interactingObject.Reset(GameObject::Find("Q11"));
    P()->UseItem();  // used again: no new hint, no dot
    EXPECT_FALSE(DotShown());
    EXPECT_EQ(Model()->GetListHintPuzzeModelForShow().size(), 1u);
}

TEST_F(HintScreen, AnEmptyTabShowsNoRowsAndChoosesNothing) {
    TakeItem("Hammer");  // carried, but its hint is an item's: the puzzles tab stays empty
    Open();
    ASSERT_TRUE(Press("HUD/HintUI/SafeArea/Tabs/Puzzles"));
    // A carried item's hint is chosen a fifth of a second after opening. Waiting twice as long
    // shows that nothing is chosen at all, not merely not yet.
    h->RunFor(0.4f);
    EXPECT_TRUE(ShownRows().empty());
    EXPECT_TRUE(Harness::Find("HUD/HintUI/SafeArea/HintList/Empty")->activeInHierarchy());
    EXPECT_FALSE(DetailShown());
    // 0 stands for no hint chosen.
    EXPECT_EQ(U()->SelectingShowAdID(), 0);
}

TEST_F(HintScreen, ChoosingAHintListsItFirstWithItsOpenRelatedHintsAndClearsItsNewMark) {
    Unlock({10, 26, 11});
    Q(26)->isUsed = true;  // 11's related hints are 10 and 26; 26 is now done
    Open();
    ASSERT_TRUE(Press("HUD/HintUI/SafeArea/Tabs/Puzzles"));
    h->Step(1);
    // 26 was unlocked before 11 but is done, so it comes last.
    ASSERT_EQ(ShownRows(), (std::vector<int>{11, 26}));
    PressRow(0);
    h->Step(1);
    EXPECT_TRUE(DetailShown());
    EXPECT_EQ(U()->SelectingShowAdID(), 11);
    // Hint 10 is an item's, yet it appears here while the puzzles tab is on: related hints are not
    // filtered by tab.
    EXPECT_EQ(ShownBlocks(), (std::vector<int>{11, 10})) << "the chosen hint, then its open related ones";
    auto* first = Blocks()->RowAt(0)->GetComponent<InfoItem>();
    auto* second = Blocks()->RowAt(1)->GetComponent<InfoItem>();
    EXPECT_FALSE(first->listBtn->activeSelf()) << "the chosen hint is open already";
    EXPECT_TRUE(second->listBtn->activeSelf());
    EXPECT_TRUE(first->showLocationBtn->activeSelf());
    EXPECT_EQ(first->itemTitle->text, "The doll behind glass");
    EXPECT_FALSE(first->itemHintContent->text.empty());
    EXPECT_FALSE(MarkShown(0)) << "viewed: the new mark goes";
    EXPECT_TRUE(Row(0)->selectArrowImage->gameObject()->activeSelf());
    EXPECT_TRUE(Q(11)->isReaded);

    // A related hint opens on its own.
    std::string why;
    ASSERT_TRUE(second->listBtn->GetComponent<engine::Button>()->Press(why)) << why;
    h->Step(1);
    EXPECT_EQ(U()->SelectingShowAdID(), 10);
    // The detail view is rebuilt around 10, and 11 is gone from it. The choice need not be a row
    // of the tab that is on, as 10 belongs to the items.
    EXPECT_EQ(ShownBlocks(), (std::vector<int>{10}));

    // Filled again: read hints carry no mark.
    Close();
    Open();
    // The puzzles tab is still on, so row 0 is hint 11, which was read above.
    EXPECT_FALSE(MarkShown(0));
}

TEST_F(HintScreen, TheCarriedItemsOpenHintIsChosenAFifthOfASecondAfterOpening) {
    TakeItem("Hammer");  // the player's take unlocks hint 10
    ASSERT_TRUE(Q(10)->isShowHintActive);
    ASSERT_EQ(P()->ItemCaring(), GameObject::Find("Hammer"));
    Unlock({12});
    Open();
    h->RunFor(0.1f);
    EXPECT_FALSE(DetailShown()) << "not yet";
    // 0.1 and 0.2 seconds make 0.3 since opening, past the fifth of a second; the check before it
    // was made at about half that time.
    h->RunFor(0.2f);
    EXPECT_TRUE(DetailShown());
    EXPECT_EQ(U()->SelectingShowAdID(), 10);
    // The row is looked up by id, so the test does not depend on how 10 and 12 are sorted.
    const int at = List()->IndexOf(10);
    EXPECT_TRUE(Row(at)->selectArrowImage->gameObject()->activeSelf());
    EXPECT_TRUE(MarkShown(at)) << "chosen for the player: the mark stays until the list is filled again";

    // A done hint is not chosen.
    Close();
    // The hammer is still in the hand, so being done is the one thing that keeps its hint from
    // being chosen this time.
    Q(10)->isUsed = true;
    Open();
    h->RunFor(0.4f);
    EXPECT_FALSE(DetailShown());
}

TEST_F(HintScreen, KeysAndPadWorkTheScreen) {
    Unlock({12, 14, 11});
    // Being done puts 14 at the end of the items, where it serves as the row that the keys must
    // not choose.
    Q(14)->isUsed = true;
    Tap("Tab");  // the hint button's shortcut
    EXPECT_TRUE(Harness::Find("HUD/HintUI")->activeSelf());
    EXPECT_EQ(ShownRows(), (std::vector<int>{12, 14})) << "the tab that is on";
    // With nothing chosen yet, the first press goes to the top row.
    Tap("DownArrow");
    EXPECT_EQ(U()->SelectingShowAdID(), 12);
    Tap("DownArrow");  // 14 is done: nothing further to choose
    EXPECT_EQ(U()->SelectingShowAdID(), 12);
    // The shoulder button and the arrows switch tabs alike: to the puzzles, back to the items, and
    // to the puzzles again.
    Tap("GamepadRightShoulder");
    EXPECT_EQ(ShownRows(), (std::vector<int>{11}));
    Tap("LeftArrow");
    EXPECT_EQ(ShownRows(), (std::vector<int>{12, 14}));
    Tap("RightArrow");
    EXPECT_EQ(ShownRows(), (std::vector<int>{11}));
    Tap("GamepadDpadDown");
    EXPECT_EQ(U()->SelectingShowAdID(), 11);
    // One key does three things that are checked below: it closes the screen, sets the marker on
    // the chosen hint's object and returns the game to play.
    Tap("L");  // show where: the marker aims at the quest's object and play goes on
    EXPECT_FALSE(Harness::Find("HUD/HintUI")->activeSelf());
    EXPECT_TRUE(LocationView::Instance()->isShow);
    EXPECT_EQ(LocationView::Instance()->objectForShowHint.Get(), Q(11)->gameObject());
    EXPECT_EQ(UIManager::Instance()->state, UIManager::States::GamePlay);
}

TEST_F(HintScreen, EveryHintUnlockedScrollsToTheEndWithOnlyTheRowsInSight) {
    for (const HintItem& e : M()->GetAllHintItems()) Unlock({e.id});
    Open();
    engine::RecyclingList* rows = Rows();
    const int n = rows->count();
    // The two tabs together must hold all 41 hints, so none is dropped and none is listed twice.
    ASSERT_EQ(n + static_cast<int>(Model()->GetListHintPuzzeModelForShow().size()), 41);
    auto* scroll = rows->GetComponent<engine::ScrollRect>();
    const float viewH = scroll->ViewportRect()->LocalRect().height;
    // The view's height over 108, the height taken for a row, plus one for a row cut at the edge.
    // A view 540 high gives 5 + 1 = 6, and the check below then allows 9 row objects.
    const int inSight = static_cast<int>(viewH / 108) + 1;
    int seenLast = -1;
    // The limit of 200 turns of the wheel ends the loop if the list stops moving, so the check
    // after it fails instead of the test hanging.
    for (int step = 0; step < 200 && seenLast < n - 1; ++step) {
        // The pointer is put over the list because the wheel is meant for what lies under it.
        engine::Input::SetMousePosition(scroll->ViewportRect()->ScreenRect().center());
        engine::Input::AddScroll({0, -1});
        h->Step(1);
        // The number of row objects has to follow the view and not the number of hints; that is
        // what recycling the rows is for.
        EXPECT_LE(rows->RowObjects(), inSight + 3) << "step " << step;
        for (int i = rows->firstVisible(); i <= rows->lastVisible(); ++i) {
            HintsItem* r = Row(i);
            ASSERT_TRUE(r) << i;
            // A row object is used again for other hints while scrolling, so it must have been
            // filled with the data of the index it now stands for.
            EXPECT_EQ(r->questID, List()->GetItemDataByIndex(i)->QuestID) << i;
        }
        seenLast = std::max(seenLast, rows->lastVisible());
    }
    EXPECT_EQ(seenLast, n - 1) << "the wheel reaches the last row";
    // The last open row chosen by key from the top scrolls back into sight.
    scroll->SetScrollOffset({0, 0});
    h->Step(1);
    int lastOpen = -1;
    // Looks for the highest index that is still open, since a done row cannot be chosen.
    for (int i = 0; i < n; ++i)
        if (!List()->GetItemDataByIndex(i)->IsComplete) lastOpen = i;
    ASSERT_TRUE(List()->SelectIndex(lastOpen, false));
    // The list was back at the top, so a row object at this index shows that choosing the row
    // scrolled it into view.
    EXPECT_TRUE(Rows()->RowAt(lastOpen));
    EXPECT_EQ(U()->SelectingShowAdID(), List()->GetItemDataByIndex(lastOpen)->QuestID);
}

TEST_F(HintScreen, TheScreenAfterAContinueShowsTheSameRows) {
    // Startup: the save driver, as the first scene has it.
    auto startup = [&] {
        h->LoadSceneText("Startup", R"({"objects": [{"name": "SaveSystem", "components": [{"type": "SaveLoadGameHandle"}]}]})");
        h->Step(1);
        // Finishes the read of the save file here, so the game scene is not entered while it is
        // still under way.
        JsonManager::Instance().CompletePendingRead();
        h->Step(1);
    };
    // The harness from SetUp entered the lab without the startup scene. It is replaced so that
    // both runs go through startup first, as the game does.
    h.reset();
    JsonManager::Instance().Reset();
    h = std::make_unique<Harness>();
    // A copy, because the harness that knows the folder is destroyed before the second run needs
    // it.
    const std::string home = h->home();
    startup();
    Enter("GamePlay");
    Unlock({12, 11, 10, 26});
    // With 10 done and 12 open, the saved state has one row of each kind, and their order can be
    // compared after loading.
    Q(10)->isUsed = true;
    Open();
    PressRow(0);  // 12, read
    h->Step(1);
    const std::vector<int> items = ShownRows();
    Close();
    ASSERT_TRUE(SaveLoadGameHandle::Instance());
    SaveLoadGameHandle::Instance()->SaveGame();

    // A new run on the same home folder continues the game.
    h.reset();
    // Empties the save data held in memory, so what the second run shows has to come from the
    // file.
    JsonManager::Instance().Reset();
    h = std::make_unique<Harness>(true, home);
    // Must be set before startup runs, so that the run counts as continuing a game and not as a
    // new one.
    Prefs::SetInt(PlayerPrefsKey::IsLoadSaveToContinuesGame, 1);
    startup();
    Enter("GamePlay");
    ASSERT_TRUE(Q(12)->isShowHintActive) << "the flags came back from the save file";
    Open();
    EXPECT_EQ(ShownRows(), items);
    EXPECT_FALSE(MarkShown(0)) << "12 was read";
    EXPECT_TRUE(Row(1)->isComplete());
    ASSERT_TRUE(Press("HUD/HintUI/SafeArea/Tabs/Puzzles"));
    h->Step(1);
    EXPECT_EQ(ShownRows(), (std::vector<int>{11, 26})) << "in the order the scene has their objects";
    EXPECT_TRUE(MarkShown(0) && MarkShown(1)) << "unread puzzles keep their marks";
}

// The bar's slots for each pair of slot flags, with two items carried.
TEST_F(HintScreen, TheCarriedItemBarFollowsTheSlotFlags) {
    TakeItem("Hammer");
    TakeItem("LibraryKey");
    auto* bar = C<ItemDisplayManager>(kBar);
    struct Case {
        bool ads, block;
        std::vector<std::string> slots;  // name key, or the picture of a slot without one
    };
    // The number of usable slots is 1 plus one for each flag. With both off, the second item is
    // carried but not shown, as its slot makes the offer instead. With block alone on there are 2
    // usable slots, so both items show and the offer moves to the third. With both on, the third
    // slot is open and empty.
    const Case cases[] = {
        {false, false, {"Item_Hammer", "WhatAds", "ui/slot_lock"}},
        {true, false, {"Item_Hammer", "Item_KeyLibrary", "ui/slot_lock"}},
        {true, true, {"Item_Hammer", "Item_KeyLibrary", "ui/slot_empty"}},
        {false, true, {"Item_Hammer", "Item_KeyLibrary", "WhatAds"}},
    };
    for (const Case& c : cases) {
        // The flags are changed on the player and the bar is refreshed by hand, so one scene
        // serves all the cases and no setting is written.
        P()->isOpenSlotInventoryAds = c.ads;
        P()->isOpenSlotInventoryBlock = c.block;
        UIManager::Instance()->RefreshListItemCaring();
        std::vector<std::string> got;
        for (int i = 0; i < 3; ++i) {
            std::string name, sprite;
            ASSERT_TRUE(bar->SlotContent(i, name, sprite));
            got.push_back(name.empty() ? sprite : name);
            auto* icon = Rows() ? bar->scrollView->RowAt(i)->GetComponent<ItemDisplayIconItem>() : nullptr;
            ASSERT_TRUE(icon);
            // What the slot draws must agree with what the bar reports for it, so both are
            // checked.
            EXPECT_EQ(icon->itemName, name);
            EXPECT_EQ(icon->imagesDisplay->sprite, sprite);
        }
        EXPECT_EQ(got, c.slots) << "ads " << c.ads << ", block " << c.block;
    }
    // The same three row objects serve all the cases; a refresh does not pile up new ones.
    EXPECT_EQ(bar->scrollView->RowObjects(), 3);
    std::string name, sprite;
    bar->SlotContent(0, name, sprite);
    EXPECT_EQ(sprite, "ui/key") << "a key without a picture of its own shows its kind's";
}

TEST_F(HintScreen, TappingASlotTakesItsItemOrGrantsTheSlotAndAnEmptyOneDoesNothing) {
    // Takes back the open slots that SetUp gave. The state is held both on the player and in the
    // settings, so both are changed, and then the player counts its slots again.
    P()->isOpenSlotInventoryAds = false;
    P()->isOpenSlotInventoryBlock = false;
    Prefs::SetInt(PlayerPrefsKey::SlotInventory, 1);
    Prefs::SetInt(PlayerPrefsKey::IsOpenSlotInventoryAds, 0);
    Prefs::SetInt(PlayerPrefsKey::IsOpenSlotInventoryBlock, 0);
    P()->RefreshSlotInventoryCount();
    auto* bar = C<ItemDisplayManager>(kBar);
    // Asks for the slot's object at each use, since the list may be filled again between two
    // presses.
    auto slot = [&](int i) { return bar->scrollView->RowAt(i); };
    auto press = [](GameObject* g) {
        std::string why;
        return g->GetComponent<engine::Toggle>()->Press(why);
    };

    // With one usable slot, slot 0 is open but empty, slot 1 makes the offer and slot 2 is locked.
    // Of the three just the offer can be pressed, and the refused presses leave the count at 1.
    EXPECT_FALSE(press(slot(0))) << "no item yet: an empty slot is not pressable";
    EXPECT_FALSE(press(slot(2))) << "the locked slot";
    EXPECT_EQ(Prefs::GetInt(PlayerPrefsKey::SlotInventory, 0), 1);

    ASSERT_TRUE(press(slot(1)));  // the slot on request
    h->Step(1);
    // The grant is written to the settings, where the count goes from 1 to 2, and to the player's
    // flag.
    EXPECT_EQ(Prefs::GetInt(PlayerPrefsKey::SlotInventory, 0), 2);
    EXPECT_TRUE(P()->IsOpenSlotInventoryAds());
    std::string name, sprite;
    bar->SlotContent(1, name, sprite);
    EXPECT_EQ(sprite, "ui/slot_empty") << "granted: an empty slot for a second item";

    TakeItem("Hammer");
    TakeItem("LibraryKey");
    // The item taken last is the one in the hand, so pressing slot 0 next brings a real change.
    EXPECT_EQ(P()->ItemCaring(), GameObject::Find("LibraryKey"));
    ASSERT_TRUE(press(slot(0)));
    h->Step(1);
    EXPECT_EQ(P()->ItemCaring(), GameObject::Find("Hammer")) << "the slot's item goes to the hand";
    EXPECT_TRUE(slot(0)->FindChild("Held")->activeSelf());
    EXPECT_FALSE(slot(1)->FindChild("Held")->activeSelf());
    Tap("2");
    EXPECT_EQ(P()->ItemCaring(), GameObject::Find("LibraryKey")) << "key 2 takes the second slot's item";
    // The library key is the last carried item, so one step to the right wraps round to the first,
    // the hammer.
    Tap("GamepadDpadRight");
    EXPECT_EQ(P()->ItemCaring(), GameObject::Find("Hammer")) << "the pad goes round the carried items";
}

TEST_F(HintScreen, TwoCarriedItemsWithOneNameKeyAreReported) {
    // The lab's key and hidden key are both called "Key".
    TakeItem("Item");
    TakeItem("HiddenItem");
    EXPECT_TRUE(h->log().ContainsError("share the name key 'Key'"));
    // The second item with the same key adds no entry, so the count stays at 1 after two takes.
    EXPECT_EQ(P()->listItemCaring.size(), 1u);
}

}  // namespace
}  // namespace Assets::Scripts::testing

namespace Assets::Scripts::testing {
namespace {

// The hint manager keeps its walk of the scene between queries: every change that
// would make a fresh walk find something else must show at the next query.
TEST_F(HintScreen, TheHintManagerSeesEveryChangeOfTheScenesQuestObjects) {
    // Makes sure the manager has already walked the scene once before anything changes.
    ASSERT_TRUE(M()->GetQuestObjectByID(11));
    struct Case {
        const char* what;
        std::function<void()> change;
        std::function<bool()> seen;
    };
    // The cases run one after another in the same scene, so each uses an object of its own and
    // leaves the others alone. A changed id must be found under 78 and gone from 13, while an
    // object switched off must still be found.
    const Case cases[] = {
        {"a quest object added", [] { GameObject::Find("Closet")->AddComponent<QuestObject>()->questID = 77; },
         [] { return M()->GetQuestObjectByID(77) == GameObject::Find("Closet")->GetComponent<QuestObject>(); }},
        {"an id changed", [] { GameObject::Find("Q13")->GetComponent<QuestObject>()->questID = 78; },
         [] { return M()->GetQuestObjectByID(78) && !M()->GetQuestObjectByID(13); }},
        {"switched off", [] { GameObject::Find("Q14")->SetActive(false); }, [] { return M()->GetQuestObjectByID(14) != nullptr; }},
        {"destroyed", [] { engine::Object::Destroy(GameObject::Find("Q15")); }, [] { return !M()->GetQuestObjectByID(15); }},
    };
    for (const Case& c : cases) {
        // Has the manager walk the scene and keep the result just before the change. Without this
        // the query after it might be the first walk, and an outdated result would go unnoticed.
        M()->GetAllQuestObjects();
        c.change();
        // A frame passes before the query so that the change has taken effect, the destruction of
        // Q15 included.
        h->Step(1);
        EXPECT_TRUE(c.seen()) << c.what;
    }
}

}  // namespace
}  // namespace Assets::Scripts::testing
