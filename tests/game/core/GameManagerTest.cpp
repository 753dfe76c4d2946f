#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/assets/Content.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Random.h"
#include "engine/i18n/Localization.h"
#include "engine/input/Input.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/runtime/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/core/ItemLoad.h"
#include "game/player/PlayerController.h"
#include "game/ui/UIManager.h"
#include "support/Harness.h"

namespace {

using Assets::Scripts::GameManager;
using Assets::Scripts::ItemLoad;
using Assets::Scripts::ItemVisiableModeEnum;
using Assets::Scripts::PlayerController;
using Assets::Scripts::UIManager;
using engine::PlayerPrefs;
using wmtest::Harness;

// Stands in for the player's interaction half: records which operation was reached.
struct InteractionProbe : engine::Component {
    std::vector<std::string> calls;
    std::string itemCaring;
    void Describe(engine::Fields& f) override {
        f.Field("itemCaring", itemCaring);
        for (const char* op : {"PickUpItem", "UseItem", "DropItem", "Attack", "HideInBed", "GetOutBed"})
            f.Operation(op, [this, op] { calls.emplace_back(op); });
        f.Operation("GetBulletCount", [](int type) { return type == 1 ? 7 : 0; });
    }
};

// Answers to the boss's registered name without registering a factory under it.
struct BossProbe : engine::Component {
    int paused = 0, continued = 0;
    void Describe(engine::Fields& f) override {
        f.Operation("PauseEnemy", [this] { ++paused; });
        f.Operation("ContinuesEnemy", [this] { ++continued; });
    }
};

std::string SceneText(const std::string& name) {
    std::ifstream in(engine::Content::Path("scenes/" + name + ".json"));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct ShellLab : ::testing::Test {
    Harness h;
    GameManager* gm = nullptr;
    UIManager* ui = nullptr;
    InteractionProbe* probe = nullptr;
    void SetUp() override {
        engine::Input::Reset();
        engine::Localization::SetCurrentLanguage("English");
        Load();
    }
    void TearDown() override { engine::Localization::SetCurrentLanguage("English"); }
    void Load() {
        h.LoadSceneText("ShellLab", SceneText("ShellLab"));
        gm = GameManager::Instance();
        ui = UIManager::Instance();
        ASSERT_TRUE(gm && ui && PlayerController::Instance());
        probe = PlayerController::Instance()->gameObject()->AddComponent<InteractionProbe>();
        h.Step(2);
    }
    static bool Shown(const char* button) {
        auto* go = Harness::Find("HUD/SafeArea/GamePlayUI/" + std::string(button));
        return go && go->activeInHierarchy();
    }
    static std::string Label() { return Harness::Find("HUD/SafeArea/GamePlayUI/UseLabel")->GetComponent<engine::Text>()->text; }
    static std::string ItemNameText() { return Harness::Find("HUD/SafeArea/GamePlayUI/ItemName")->GetComponent<engine::Text>()->text; }
};

TEST_F(ShellLab, CreationSetsTheFrameRateAndCollectsTheSlotGroupsInOrder) {
    EXPECT_EQ(engine::Application::targetFrameRate, 90);
    // The lab's two items each took a slot when the scene started.
    EXPECT_EQ(gm->LstPointItemHide.size(), 2u);
    EXPECT_EQ(gm->LstPointItemVisiable.size(), 1u);
    EXPECT_FALSE(gm->IsGamePause());
}

TEST_F(ShellLab, EachTagOffersItsButtonWithATranslatedLabel) {
    struct Case {
        const char* tag;
        const char* activeAfter;
        bool use, hide;
        const char* english;
        const char* german;
    };
    const Case cases[] = {
        {"Door", "Door", true, false, "Use", "Benutzen"},       {"Bed", "Bed", false, true, "Use", "Benutzen"},
        {"Item", "Item", true, false, "Grab", "Nehmen"},        {"Closet", "Closet", true, false, "Use", "Benutzen"},
        {"Interact", "Interact", true, false, "Use", "Benutzen"}, {"Weapon", "Item", true, false, "Use", "Benutzen"},
        {"Wall", "Wall", false, false, "", ""},
    };
    for (const char* language : {"English", "German"}) {
        engine::Localization::SetCurrentLanguage(language);
        for (const Case& c : cases) {
            gm->RaycastItemProcess(c.tag);
            EXPECT_EQ(gm->currentTagActive, c.activeAfter) << c.tag;
            EXPECT_EQ(Shown("Use"), c.use) << c.tag;
            EXPECT_EQ(Shown("Hide"), c.hide) << c.tag;
            EXPECT_EQ(Label(), std::string(language) == "English" ? c.english : c.german) << c.tag << " " << language;
        }
    }
}

TEST_F(ShellLab, LookingAwayAfterADoorKeepsTheDoorTagAndClearsTheButtons) {
    ui->ShowItemName("Key");
    gm->RaycastItemProcess("Door");
    gm->RaycastItemProcess(nullptr);
    EXPECT_EQ(gm->currentTagActive, "Door");
    EXPECT_FALSE(Shown("Use"));
    EXPECT_EQ(Label(), "");
    EXPECT_EQ(ItemNameText(), "");
    // The use button still reaches the door: the tag stayed.
    gm->Use();
    EXPECT_EQ(probe->calls, std::vector<std::string>{"UseItem"});
}

TEST_F(ShellLab, UseOnAWeaponPicksItUpLikeAnItem) {
    gm->RaycastItemProcess("Weapon");
    gm->Use();
    gm->RaycastItemProcess("Interact");
    gm->Use();
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"PickUpItem", "UseItem"}));
}

TEST_F(ShellLab, ButtonsRouteToThePlayer) {
    const std::pair<const char*, const char*> cases[] = {
        {"HUD/SafeArea/GamePlayUI/Drop", "DropItem"}, {"HUD/SafeArea/GamePlayUI/AttackNormal", "Attack"},
        {"HUD/SafeArea/GamePlayUI/Hide", "HideInBed"}, {"HUD/SafeArea/GamePlayUI/GetOut", "GetOutBed"}};
    for (auto [path, op] : cases) {
        probe->calls.clear();
        auto* go = Harness::Find(path);
        ASSERT_TRUE(go) << path;
        go->SetActive(true);
        std::string why;
        ASSERT_TRUE(go->GetComponent<engine::Button>()->Press(why)) << path << ": " << why;
        ASSERT_FALSE(probe->calls.empty()) << path;
        EXPECT_EQ(probe->calls.back(), op) << path;
    }
}

TEST_F(ShellLab, GettingOutShowsDropOnlyWhenAnItemIsCarried) {
    for (const char* carried : {"", "Key"}) {
        probe->itemCaring = carried;
        ui->DisableDropBtn();
        gm->HideInBed();
        EXPECT_TRUE(ui->Has(UIManager::States::Hide));
        gm->GetOutBed();
        EXPECT_FALSE(ui->Has(UIManager::States::Hide));
        EXPECT_EQ(Shown("Drop"), *carried != 0) << carried;
    }
}

TEST_F(ShellLab, ItemsDrawDistinctSlotsAndStayPutWhenNoneIsLeft) {
    auto slotsOf = [](const char* group) {
        std::vector<engine::Vector3> out;
        auto* g = Harness::Find(std::string("ItemPoints/") + group);
        for (size_t i = 0; i < g->childCount(); ++i) out.push_back(g->GetChild(i)->transform()->position());
        return out;
    };
    auto contains = [](const std::vector<engine::Vector3>& v, engine::Vector3 p) {
        for (auto& q : v)
            if (engine::Vector3::Distance(p, q) < 1e-4f) return true;
        return false;
    };
    EXPECT_TRUE(contains(slotsOf("Visible"), Harness::Find("Item")->transform()->position()));
    EXPECT_TRUE(contains(slotsOf("Hidden"), Harness::Find("HiddenItem")->transform()->position()));

    // One visible slot is left: the first newcomer takes it, the second stays where it was.
    auto make = [&](const char* name, engine::Vector3 at) {
        auto* item = engine::GameObject::Create(name);
        item->transform()->SetPosition(at);
        auto* load = item->AddComponent<ItemLoad>();
        load->modeLoadLevel = ItemVisiableModeEnum::Visiable;
        return load;
    };
    ItemLoad* first = make("First", {0, 5, 0});
    ItemLoad* second = make("Second", {1, 5, 0});
    first->LoadMode();
    second->LoadMode();
    EXPECT_TRUE(contains(slotsOf("Visible"), first->transform()->position()));
    EXPECT_NE(first->transform()->position(), Harness::Find("Item")->transform()->position());
    EXPECT_EQ(second->transform()->position(), engine::Vector3(1, 5, 0));
    EXPECT_EQ(gm->GetSlotItemRamdom(static_cast<ItemVisiableModeEnum>(7)), nullptr);
}

TEST(ShellLabSlots, TheEngineSeedMakesTheDrawReproducibleAndAContinueMovesNothing) {
    auto placeOnce = [](uint64_t seed, int continuing) {
        Harness h;
        if (continuing >= 0) PlayerPrefs::SetInt("IsLoadSaveToContinuesGame", continuing);
        engine::Random::InitState(seed);
        h.LoadSceneText("ShellLab", SceneText("ShellLab"));
        h.Step(2);
        return std::make_pair(Harness::Find("Item")->transform()->position(), Harness::Find("HiddenItem")->transform()->position());
    };
    auto a = placeOnce(42, -1), b = placeOnce(42, -1);
    EXPECT_EQ(a.first, b.first);
    EXPECT_EQ(a.second, b.second);
    // Some seed draws other slots.
    bool differs = false;
    for (uint64_t s = 1; s < 20 && !differs; ++s) differs = placeOnce(s, 0).second != a.second;
    EXPECT_TRUE(differs);
    auto kept = placeOnce(42, 1);
    EXPECT_EQ(kept.first, engine::Vector3(-1, 0.8f, 0));
    EXPECT_EQ(kept.second, engine::Vector3(0, 0.15f, 3));
}

TEST_F(ShellLab, PauseReachesTheFlagTheMusicAndTheBossButNotTheClock) {
    auto* boss = engine::GameObject::Find("Interact")->AddComponent<BossProbe>();
    engine::TypeNameHolder<BossProbe>::Name() = "EnemyBase";
    const double before = engine::Time::timeAsDouble;
    gm->PauseGame();
    EXPECT_TRUE(gm->IsGamePause());
    EXPECT_EQ(boss->paused, 1);
    h.Step(10);
    EXPECT_GT(engine::Time::timeAsDouble, before + 0.15);
    gm->ContinuesGame();
    EXPECT_FALSE(gm->IsGamePause());
    EXPECT_EQ(boss->continued, 1);
    // Without a boss only the music and the flag change.
    engine::Object::DestroyImmediate(boss);
    gm->PauseGame();
    EXPECT_TRUE(gm->IsGamePause());
}

TEST_F(ShellLab, JoystickSizeScalesTheStick) {
    const std::pair<float, float> cases[] = {{0.6f, 1.0f}, {0.0f, 0.8f}, {1.5f, 1.3f}};
    for (auto [setting, scale] : cases) {
        gm->SetJoystickSize(setting);
        EXPECT_NEAR(ui->joystick->sizeScale, scale, 1e-5f) << setting;
    }
}

}  // namespace
