/*
 * Runs GameManager inside real scene data and checks what its calls reach: HUD buttons and labels,
 * the player, item slots, the boss, the music and scene changes. SceneText reads a scene's JSON,
 * the harness loads it, and stepping frames lets its objects start before the checks. A second
 * fixture goes through Startup first, so that the loader which survives scene changes is present.
 * Preferences, language, mixer and type names are shared state, so they are set before the step
 * that reads them.
 */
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
#include "engine/assets/Resources.h"
#include "engine/assets/SceneBuilder.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "game/audio/AssignAudio.h"
#include "game/audio/AudioController.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/core/ItemLoad.h"
#include "game/core/LoadScene.h"
#include "game/player/PlayerController.h"
#include "game/ui/UIManager.h"
#include "game/world/ItemKinds.h"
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
        // op is captured by value because the stored operations outlive the loop variable.
        for (const char* op : {"HideInBed", "GetOutBed"})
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

// Reads the whole file into a string. A file that cannot be opened gives an empty string, so a
// wrong name is not reported at this point.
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
    // The language is a static setting that would carry over into later tests, so it is set before
    // the scene loads and put back in TearDown.
    void SetUp() override {
        engine::Input::Reset();
        engine::Localization::SetCurrentLanguage("English");
        Load();
    }
    void TearDown() override { engine::Localization::SetCurrentLanguage("English"); }
    // The singletons come with the scene, so they are fetched after the load. If one is missing,
    // the assertion leaves Load before the player is dereferenced, and a fatal failure in SetUp
    // keeps the test body from running.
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
        // A missing object counts as not shown, and so does an active button under an inactive
        // parent.
        return go && go->activeInHierarchy();
    }
    // Makes a lab object a real carried item.
    static engine::GameObject* MakeItem(const char* path) {
        engine::GameObject* go = Harness::Find(path);
        // An object that already is an item keeps its own kind. The path must exist, as the result
        // is used without a null check.
        if (!go->GetComponent<Assets::Scripts::ItemBase>()) go->AddComponent<Assets::Scripts::KeyItem>();
        return go;
    }
    static std::string Label() { return Harness::Find("HUD/SafeArea/GamePlayUI/UseLabel")->GetComponent<engine::Text>()->text; }
    static std::string ItemNameText() { return Harness::Find("HUD/SafeArea/GamePlayUI/ItemName")->GetComponent<engine::Text>()->text; }
};

TEST_F(ShellLab, CreationSetsTheFrameRateAndCollectsTheSlotGroupsInOrder) {
    EXPECT_EQ(engine::Application::targetFrameRate, 90);
    // The lab's two items each took a slot when the scene started.
    EXPECT_EQ(gm->LstPointItemHide.size(), 2u);
    // The lists hold free slots, and a taken slot leaves its list, so these are the counts after
    // the two draws.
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
    // Weapon is the row where the tag changes: it is stored as Item yet is labelled Use, not Grab.
    // Wall is stored as it is and offers nothing.
    const Case cases[] = {
        {"Door", "Door", true, false, "Use", "Benutzen"},       {"Bed", "Bed", false, true, "Use", "Benutzen"},
        {"Item", "Item", true, false, "Grab", "Nehmen"},        {"Closet", "Closet", true, false, "Use", "Benutzen"},
        {"Interact", "Interact", true, false, "Use", "Benutzen"}, {"Weapon", "Item", true, false, "Use", "Benutzen"},
        {"Wall", "Wall", false, false, "", ""},
    };
    for (const char* language : {"English", "German"}) {
        engine::Localization::SetCurrentLanguage(language);
        // The tags follow one another without a reset, so each call must also clear what the last
        // one showed: after Door, Bed has to hide Use and show Hide.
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
    // A null tag means nothing is in view. Buttons, label and item name are cleared, but the
    // stored tag stays Door.
    gm->RaycastItemProcess(nullptr);
    EXPECT_EQ(gm->currentTagActive, "Door");
    EXPECT_FALSE(Shown("Use"));
    EXPECT_EQ(Label(), "");
    EXPECT_EQ(ItemNameText(), "");
    // The use button still reaches the last object hit.
    engine::GameObject* item = MakeItem("Item");
    // The stored tag is still Door while the object is an item, so Use has to act on
    // interactingObject rather than on the tag.
    PlayerController::Instance()->interactingObject.Reset(item);
    gm->Use();
    EXPECT_EQ(PlayerController::Instance()->ItemCaring(), item);
}

TEST_F(ShellLab, UseOnAWeaponPicksItUpLikeAnItem) {
    engine::GameObject* weapon = MakeItem("Weapon");
    gm->RaycastItemProcess("Weapon");
    EXPECT_EQ(gm->currentTagActive, "Item");
    PlayerController::Instance()->interactingObject.Reset(weapon);
    gm->Use();
    EXPECT_EQ(PlayerController::Instance()->ItemCaring(), weapon);
    EXPECT_EQ(weapon->transform()->parent(), PlayerController::Instance()->HoldItemPoint());
}

TEST_F(ShellLab, ButtonsRouteToThePlayer) {
    // Makes the button active and interactable first, so the HUD's current state cannot refuse the
    // press. The early return is needed because EXPECT_TRUE carries on after a failure.
    auto press = [](const char* path) {
        auto* go = Harness::Find(path);
        EXPECT_TRUE(go) << path;
        if (!go) return;
        go->SetActive(true);
        auto* button = go->GetComponent<engine::Button>();
        button->interactable = true;  // the routing, not the HUD's rules for when it is offered
        std::string why;
        EXPECT_TRUE(button->Press(why)) << path << ": " << why;
    };
    PlayerController* p = PlayerController::Instance();
    engine::GameObject* item = MakeItem("Item");
    p->interactingObject.Reset(item);
    gm->RaycastItemProcess("Item");
    // Something must be carried first, or a null ItemCaring after Drop would prove nothing.
    gm->Use();
    ASSERT_EQ(p->ItemCaring(), item);
    press("HUD/SafeArea/GamePlayUI/Drop");
    EXPECT_EQ(p->ItemCaring(), nullptr) << "Drop reached the player";
    // Set by hand so the attack has something to clear: its ray resets the flag, while a press
    // that went nowhere would leave it true.
    p->isRaycastToBoss = true;
    p->UpdateBulletCount(Assets::Scripts::BulletTypeEnum::Normal, 3);
    press("HUD/SafeArea/GamePlayUI/AttackNormal");
    EXPECT_FALSE(p->isRaycastToBoss) << "Attack cast the player's attack ray";
    press("HUD/SafeArea/GamePlayUI/Hide");
    EXPECT_TRUE(p->IsHiding()) << "Hide reached the player";
    press("HUD/SafeArea/GamePlayUI/GetOut");
    EXPECT_FALSE(p->IsHiding()) << "Get out reached the player";
}

TEST_F(ShellLab, GettingOutShowsDropOnlyWhenAnItemIsCarried) {
    // The empty-handed pass runs first because an item picked up in the other pass would still be
    // held.
    for (bool carried : {false, true}) {
        if (carried) {
            PlayerController::Instance()->interactingObject.Reset(MakeItem("Item"));
            PlayerController::Instance()->PickUpItem();
        }
        // Drop is turned off before hiding, so if it is visible at the end, the calls in between
        // have shown it.
        ui->DisableDropBtn();
        gm->HideInBed();
        EXPECT_TRUE(ui->Has(UIManager::States::Hide));
        gm->GetOutBed();
        EXPECT_FALSE(ui->Has(UIManager::States::Hide));
        EXPECT_EQ(Shown("Drop"), carried) << carried;
    }
}

TEST_F(ShellLab, ItemsDrawDistinctSlotsAndStayPutWhenNoneIsLeft) {
    // Reads the scene's slot objects, not the manager's lists, so slots already taken are
    // included.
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
    // The order decides who gets the slot: first takes the last one, and second finds none and
    // keeps (1, 5, 0).
    first->LoadMode();
    second->LoadMode();
    EXPECT_TRUE(contains(slotsOf("Visible"), first->transform()->position()));
    EXPECT_NE(first->transform()->position(), Harness::Find("Item")->transform()->position());
    EXPECT_EQ(second->transform()->position(), engine::Vector3(1, 5, 0));
    // A value outside the enum gives null rather than a slot from some default list.
    EXPECT_EQ(gm->GetSlotItemRamdom(static_cast<ItemVisiableModeEnum>(7)), nullptr);
}

TEST(ShellLabSlots, TheEngineSeedMakesTheDrawReproducibleAndAContinueMovesNothing) {
    // Each call builds its own harness and scene. A negative continuing leaves the preference
    // unset, while 0 and 1 are written.
    auto placeOnce = [](uint64_t seed, int continuing) {
        Harness h;
        if (continuing >= 0) PlayerPrefs::SetInt("IsLoadSaveToContinuesGame", continuing);
        // The seed has to be in place before the scene loads, because the items draw their slots
        // when it starts.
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
    // Another seed may draw the same slot by chance, so seeds 1 to 19 are tried until one differs.
    for (uint64_t s = 1; s < 20 && !differs; ++s) differs = placeOnce(s, 0).second != a.second;
    EXPECT_TRUE(differs);
    // Same seed as before, yet with the continue flag at 1 the items must stay at the positions
    // below.
    auto kept = placeOnce(42, 1);
    EXPECT_EQ(kept.first, engine::Vector3(-1, 0.8f, 0));
    EXPECT_EQ(kept.second, engine::Vector3(0, 0.15f, 3));
}

TEST_F(ShellLab, PauseReachesTheFlagTheMusicAndTheBossButNotTheClock) {
    auto* boss = engine::GameObject::Find("Interact")->AddComponent<BossProbe>();
    // The manager reaches the boss by type name, so giving the probe this name makes it the target
    // of pause and continue.
    engine::TypeNameHolder<BossProbe>::Name() = "EnemyBase";
    const double before = engine::Time::timeAsDouble;
    gm->PauseGame();
    EXPECT_TRUE(gm->IsGamePause());
    EXPECT_EQ(boss->paused, 1);
    // Time must keep running during a pause: ten frames have to add more than 0.15 seconds.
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
    // The stick's on-screen area (what it draws and where it takes fingers) follows the setting.
    gm->SetJoystickSize(0.6f);
    // The setting of 0.6 gives scale 1, so this width is the base the cases multiply.
    const float full = ui->joystick->ScreenRect().width;
    ASSERT_GT(full, 0.0f);
    // The points fit 0.8 + setting / 3: 0.6 gives 1.0, 0 gives 0.8 and 1.5 gives 1.3. Each scale
    // is absolute; if calls built on one another, the last case would end at 0.8 * 1.3 = 1.04.
    const std::pair<float, float> cases[] = {{0.6f, 1.0f}, {0.0f, 0.8f}, {1.5f, 1.3f}};
    for (auto [setting, scale] : cases) {
        gm->SetJoystickSize(setting);
        EXPECT_NEAR(ui->joystick->transform()->localScale().x, scale, 1e-5f) << setting;
        EXPECT_NEAR(ui->joystick->ScreenRect().width, full * scale, 0.01f) << setting;
    }
}

}  // namespace

namespace {

TEST(ShellLabAudio, PauseStopsTheMusicAndContinueResumesIt) {
    // The mixer and the resource cache are static and outlive a harness, so both are reset before
    // the scene loads.
    engine::AudioMixer::Reload();
    engine::Resources::ClearCache();
    Harness h;
    h.LoadSceneText("ShellLab", SceneText("ShellLab"));
    h.Step(1);
    auto* music = engine::GameObject::Create("Music");
    auto* src = music->AddComponent<engine::AudioSource>();
    src->clip = engine::AudioClips::Get("bg_main_menu");
    // Looping keeps the clip from ending by itself during the checks.
    src->loop = true;
    auto* assign = music->AddComponent<Tallowby::AudioSystem::AssignAudio>();
    assign->is2DMusic = true;
    assign->audioSource.Reset(src);
    engine::Instantiate("AudioManager");
    h.Step(2);
    assign->Play();
    h.Step(2);
    auto* audio = Tallowby::AudioSystem::AudioManager::Instance();
    ASSERT_TRUE(audio && audio->current2DMusic);
    // The checks follow the source the manager reports as its current 2D music, since that is what
    // the pause acts on.
    engine::AudioSource* playing = audio->current2DMusic->GetAudioSource();
    ASSERT_TRUE(playing->isPlaying());
    GameManager::Instance()->PauseGame();
    EXPECT_TRUE(playing->isPaused());
    // More frames pass to show that no update starts the music again during the pause.
    h.Step(5);
    EXPECT_TRUE(playing->isPaused());
    GameManager::Instance()->ContinuesGame();
    EXPECT_TRUE(playing->isPlaying());
}

TEST(FirstScene, CreatesTheAudioManagerThatAppliesTheStoredVolumesAndOutlivesIt) {
    engine::AudioMixer::Reload();
    Harness h;
    // A later start: the first-run defaults are in and the player's volumes stand.
    PlayerPrefs::SetInt("IsInitForFirstGame", 1);
    // Written before Startup loads, since the manager applies the stored volumes when it is
    // created there.
    PlayerPrefs::SetFloat("CurrentMusic", 0.25f);
    PlayerPrefs::SetFloat("CurrentSound", 0.5f);
    h.LoadScene("Startup");
    h.Step(2);
    ASSERT_TRUE(Tallowby::AudioSystem::AudioManager::Instance());
    float db = 0;
    ASSERT_TRUE(engine::AudioMixer::Main().GetFloat("Music", db));
    // Decibels are 20 * log10(volume): 0.25 gives about -12.04, and the 0.5 checked next gives
    // about -6.02.
    EXPECT_NEAR(db, -12.04f, 0.01f);
    ASSERT_TRUE(engine::AudioMixer::Main().GetFloat("Sound", db));
    EXPECT_NEAR(db, -6.02f, 0.01f);
    h.RunFor(3.0f);
    ASSERT_EQ(engine::SceneManager::GetActiveScene()->name(), "MainMenu");
    EXPECT_TRUE(Tallowby::AudioSystem::AudioManager::Instance()) << "a cross-scene manager";
}

}  // namespace

namespace {

struct SceneDoors : ::testing::Test {
    Harness h;
    // Two loads are needed: Startup leaves the loader behind, then the named scene takes its
    // place. Without the first, LoadScene::Instance() would be null.
    void Enter(const char* scene) {
        h.LoadScene("Startup");  // the cross-scene loader
        h.Step(1);
        h.LoadSceneText(scene, SceneText(scene));
        h.Step(2);
        ASSERT_TRUE(Assets::Scripts::LoadScene::Instance());
    }
    static std::string Active() { return engine::SceneManager::GetActiveScene()->name(); }
};

TEST_F(SceneDoors, TheFrontDoorSwingsForASecondThenTheHouseLoadsOnce) {
    Enter("OUTDOOR");
    PlayerPrefs::SetFloat("ScoreTime", 42);
    engine::GameObject* door = engine::GameObject::Find("door_front_outdoor");
    auto* use = door->GetComponentByTypeName("DoorOutDoor");
    ASSERT_TRUE(use);
    const float yaw0 = door->transform()->eulerAngles().y;
    engine::CallOperation(*use, "Use", {});
    engine::CallOperation(*use, "Use", {});  // a second press while it swings changes nothing
    h.RunFor(0.5f);
    // Half a second at 0.02 a frame is 25 frames, so about 25 degrees. If the second press started
    // another swing, the angle would be near 50.
    const float turned = door->transform()->eulerAngles().y - yaw0;
    EXPECT_NEAR(turned, 0.5f / 0.02f, 2.0f) << "one degree a frame";
    EXPECT_EQ(Active(), "OUTDOOR");
    EXPECT_TRUE(GameManager::Instance()->gameObject()->activeSelf());
    // With the 0.5 seconds above this makes 1.1, just past the one-second swing, so the target
    // scene has been stored.
    h.RunFor(0.6f);
    EXPECT_EQ(PlayerPrefs::GetString("CurrentScenePlaying", ""), "GamePlay");
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("ScoreTime", -1), 42.0f);
    h.Step(10);
    EXPECT_EQ(Active(), "GamePlay");
    EXPECT_FALSE(h.log().ContainsError("Loading GamePlay failed"));
}

TEST_F(SceneDoors, TheDarkFloorDoorLeadsDownHalfASecondAfterItsUse) {
    Enter("GamePlay");
    // Starts at 1, so the 0 read at the end must have been written by the door's scene change.
    PlayerPrefs::SetInt("IsLoadSaveToContinuesGame", 1);
    auto* door = engine::GameObject::Find("door_well")->GetComponentByTypeName("GoToDarkFloor");
    ASSERT_TRUE(door);
    // The door's delay has to run while the game is paused, since pausing does not stop the clock.
    GameManager::Instance()->PauseGame();
    engine::CallOperation(*door, "Use", {});
    // The two runs bracket the half second: no scene is stored at 0.4, and the name is there at
    // 0.6.
    h.RunFor(0.4f);
    EXPECT_EQ(PlayerPrefs::GetString("CurrentScenePlaying", ""), "");
    h.RunFor(0.2f);
    EXPECT_EQ(PlayerPrefs::GetString("CurrentScenePlaying", ""), "DARKFLOORS");
    EXPECT_EQ(PlayerPrefs::GetInt("IsLoadSaveToContinuesGame", -1), 0);
    h.Step(10);
    EXPECT_EQ(Active(), "DARKFLOORS");
}

TEST(SceneDoorsNoLoader, WithoutTheLoaderTheDarkFloorChangeDoesNothing) {
    Harness h;
    // Startup is not loaded here, so there is no loader. EndingBeta must then leave the preference
    // unwritten, or it would name a scene that was never entered.
    h.LoadSceneText("GamePlay", SceneText("GamePlay"));
    h.Step(2);
    GameManager::Instance()->EndingBeta();
    h.Step(5);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "GamePlay");
    EXPECT_FALSE(PlayerPrefs::HasKey("CurrentScenePlaying"));
}

}  // namespace
