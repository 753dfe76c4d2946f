/*
 * Links the look ray, the HUD, the player, the music and the scene loader during play. The ray's
 * tag goes through RaycastItemProcess, which picks the button to offer and stores the tag, and Use
 * later reads that stored tag to choose between picking up and using. Pausing is shared state:
 * PauseGame and ContinuesGame change the flag, the music and the enemy together, and the dead,
 * end, hint and cut-scene paths build on PauseGame. The HUD, player, audio and loader are looked
 * up at each call and skipped when absent, so a scene may lack some of them.
 */
#include "game/core/GameManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/i18n/Localization.h"
#include "engine/runtime/Application.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/audio/AudioManager.h"
#include "game/core/FacadeHooks.h"
#include "game/core/GameConstant.h"
#include "game/core/LoadScene.h"
#include "game/core/PlayerPrefsKey.h"
#include "game/core/Prefs.h"
#include "game/core/SceneLookup.h"
#include "game/i18n/LanguageManager.h"
#include "game/player/PlayerController.h"
#include "game/saveload/SaveLoadGameHandle.h"
#include "game/ui/UIManager.h"

namespace Assets::Scripts {

namespace {
// Tags the look ray reports and what the HUD offers for them. The label terms
// are translated once per language and kept, since this runs every frame.
enum class Offer { Use, Hide };
// One row per known tag. The term is a translation key, and becomesItem makes the stored tag
// "Item", so that Use picks the object up.
struct TagRow {
    const char* tag;
    Offer offer;
    const char* term;
    bool becomesItem;
};
// "Weapon" shows the "Use" label but is picked up like an item, because its row rewrites the tag.
constexpr TagRow kTags[] = {
    {"Door", Offer::Use, "Use", false},     {"Bed", Offer::Hide, "Use", false},
    {"Item", Offer::Use, "Grab", false},    {"Closet", Offer::Use, "Use", false},
    {"Interact", Offer::Use, "Use", false}, {"Weapon", Offer::Use, "Use", true},
};

// Starts stale, so the first request fetches both labels. A language change only sets the flag,
// and the texts are fetched again at the next request. The subscription holds a pointer to this
// object, so the cache must not be copied or moved.
struct LabelCache {
    bool stale = true;
    std::string use, grab;
    engine::Subscription onLanguage = engine::Localization::languageChanged().Subscribe([this] { stale = true; });
    const std::string& For(const char* term) {
        if (stale) {
            auto& lm = LanguageManager::Instance();
            use = lm.GetResourceByKey("Use");
            grab = lm.GetResourceByKey("Grab");
            stale = false;
        }
        // Chosen by first letter: "Grab" gives the grab label and every other term gives the use
        // label. A new term in the table needs its own member and a branch here.
        return term[0] == 'G' ? grab : use;
    }
};
// A function-local static gives the cache a fixed address, and it subscribes to language changes
// only at the first call.
LabelCache& Labels() {
    static LabelCache c;
    return c;
}

Tallowby::AudioSystem::AudioManager* Audio() { return Tallowby::AudioSystem::AudioManager::Instance(); }
}  // namespace

void GameManager::Awake() {
    SingletonSingle<GameManager>::Awake();
    // A second manager stops here and leaves the frame rate and its own slot lists alone.
    if (Instance() != this) return;
    engine::Application::targetFrameRate = 90;
    // Drawn from the engine's generator, so --seed makes the slot draw reproducible.
    rdSystem = engine::RandomGenerator(engine::Random::NextBits());
    LstPointItemHide.clear();
    LstPointItemVisiable.clear();
    if (engine::GameObject* points = ItemPointObject.Get()) {
        auto addChildrenOf = [](engine::GameObject* group, std::vector<engine::Ref<engine::Transform>>& list) {
            // Covers a points object with fewer than two children: the matching list simply stays
            // empty.
            if (!group) return;
            for (size_t i = 0; i < group->childCount(); ++i) list.emplace_back(group->GetChild(i)->transform());
        };
        // The order of the children is the contract: the first group holds the hidden slots and
        // the second the visible ones.
        addChildrenOf(points->childCount() > 0 ? points->GetChild(0) : nullptr, LstPointItemHide);
        addChildrenOf(points->childCount() > 1 ? points->GetChild(1) : nullptr, LstPointItemVisiable);
    }
}

// The player's interaction half answers these by name (its operations may live on
// the controller or on a component beside it).
bool GameManager::CallPlayer(const char* op) const {
    PlayerController* p = PlayerController::Instance();
    // Gives false without a player; HideInBed and GetOutBed ignore the result.
    return p && SceneLookup::Call(SceneLookup::WithOperation(p->gameObject(), op), op);
}

// A null tag means that nothing usable is in view: the button is reset, but currentTagActive keeps
// its last value. An unlisted tag is stored and also resets the button.
void GameManager::RaycastItemProcess(const char* tag) {
    UIManager* ui = UIManager::Instance();
    if (!tag) {
        if (ui) ui->ResetInteractButton();
        return;
    }
    currentTagActive = tag;
    for (const TagRow& row : kTags) {
        if (currentTagActive != row.tag) continue;
        // Done before the HUD check, so Use picks the right action even when there is no HUD.
        if (row.becomesItem) currentTagActive = "Item";
        if (!ui) return;
        const std::string& label = Labels().For(row.term);
        if (row.offer == Offer::Hide)
            ui->ShowHideButton(label);
        else
            ui->ShowUseButton(label);
        return;
    }
    if (ui) ui->ResetInteractButton();
}

// Depends on the tag left by the last RaycastItemProcess call. Anything other than "Item", an
// empty tag included, goes to UseItem.
void GameManager::Use() {
    PlayerController* p = PlayerController::Instance();
    if (!p) return;
    if (currentTagActive == "Item")
        p->PickUpItem();
    else
        p->UseItem();
}

void GameManager::DropItem() {
    if (PlayerController* p = PlayerController::Instance()) p->DropItem();
}

void GameManager::Attack() {
    if (PlayerController* p = PlayerController::Instance()) p->Attack();
}

void GameManager::ShowItemNameProcess(const char* name) {
    if (!name) return;
    if (UIManager* ui = UIManager::Instance()) ui->ShowItemName(name);
}

// The content is a translation key, not finished text, and the number passed with it is ignored.
void GameManager::ShowHelpTextProcess(const std::string& content, float) {
    if (UIManager* ui = UIManager::Instance()) ui->ShowHelpText(LanguageManager::Instance().GetResourceByKey(content));
}

void GameManager::HideInBed() {
    if (UIManager* ui = UIManager::Instance()) ui->OnHiding();
    CallPlayer("HideInBed");
}

namespace {
bool PlayerCarriesItem() {
    PlayerController* p = PlayerController::Instance();
    return p && p->ItemCaring();
}
}  // namespace

void GameManager::GetOutBed() {
    if (UIManager* ui = UIManager::Instance()) {
        ui->OnGetOut();
        // The drop button is offered only if the player is carrying something at this moment.
        if (PlayerCarriesItem()) ui->ShowDropItem();
    }
    CallPlayer("GetOutBed");
}

void GameManager::SetCrouchState() {
    if (UIManager* ui = UIManager::Instance()) ui->OnCrouching();
    if (PlayerController* p = PlayerController::Instance()) p->SetPlayerCrouchState();
}

void GameManager::SetStandState() {
    if (UIManager* ui = UIManager::Instance()) ui->OnStanding();
    if (PlayerController* p = PlayerController::Instance()) p->SetPlayerStandState();
}

void GameManager::HideDropBtn() {
    if (UIManager* ui = UIManager::Instance()) ui->DisableDropBtn();
}

void GameManager::ShowDropBtn() {
    if (UIManager* ui = UIManager::Instance()) ui->ShowDropItem();
}

void GameManager::SetJoystickSize(float e) {
    // Turns the setting into a scale that never reaches zero for settings from 0 up: 0 gives 0.8,
    // 0.6 gives 1.0 and 1.5 gives 1.3.
    if (UIManager* ui = UIManager::Instance()) ui->SetJoystickSize(e / 3.0f + 0.8f);
}

// Stops the music and the enemy and sets the flag, but shows no panel; callers add their own.
// ContinuesGame is the counterpart and must reverse each step added here.
void GameManager::PauseGame() {
    if (auto* a = Audio()) a->PauseMusic();
    isGamePause = true;
    SceneLookup::Call(SceneLookup::FindByTypeName("EnemyBase"), "PauseEnemy");
}

void GameManager::ContinuesGame() {
    if (auto* a = Audio()) a->UnPauseMusic();
    isGamePause = false;
    SceneLookup::Call(SceneLookup::FindByTypeName("EnemyBase"), "ContinuesEnemy");
}

void GameManager::ShowDeadUI() {
    PauseGame();
    if (UIManager* ui = UIManager::Instance()) ui->ShowDeadUI();
    SceneLookup::Call(SceneLookup::FindByTypeName("GameOptionsManager"), "CheckConditionGameOver");
}

// The saved-game flag is cleared first and without needing a HUD, so a finished run is no longer
// marked as one to continue.
void GameManager::ShowEndGameUI() {
    Prefs::SetInt(PlayerPrefsKey::HasSaveGame, 0);
    if (UIManager* ui = UIManager::Instance()) ui->ShowEndGameUI();
    PauseGame();
}

void GameManager::ShowHintUI() {
    PauseGame();
    if (UIManager* ui = UIManager::Instance()) ui->ShowHintUI();
    // Raised last, so listeners find the game already paused and the hint panel already requested.
    OnShowHintUI.Invoke();
}

// Only tells the HUD. The pause flag, the music and the enemy are restored by ContinuesGame.
void GameManager::ResumeGame() {
    if (UIManager* ui = UIManager::Instance()) ui->ResumeGame();
}

void GameManager::ShowPopupConfirmUI(bool isShow) {
    if (UIManager* ui = UIManager::Instance()) ui->ShowPopupConfirmUI(isShow);
}

// Nothing here ends the pause, so ContinuesGame has to be called once the cut scene is over.
void GameManager::DuringPlayCutScene() {
    PauseGame();
    if (UIManager* ui = UIManager::Instance()) {
        ui->DisableGamePlayUI();
        ui->ResetJoystick();
    }
}

void GameManager::QuitToMainMenu(bool isSaveGame) {
    engine::Scene* scene = engine::SceneManager::GetActiveScene();
    const std::string name = scene ? scene->name() : std::string();
    // With no active scene the name is empty and nothing is saved. Quitting from OUTDOOR also
    // skips the save, even when isSaveGame is true.
    const bool savingScene = name == GameConstant::SceneGamePlay || name == GameConstant::SceneDarkfloors;
    if (isSaveGame && savingScene)
        if (SaveLoadGameHandle* save = SaveLoadGameHandle::Instance()) save->SaveGame();
    LoadScene* loader = LoadScene::Instance();
    // The save above has already been made by now; without a loader the scene and the paused music
    // stay as they are.
    if (!loader) return;
    // Paused music also stops every tween; the menu and its loading bar need them.
    if (auto* a = Audio()) a->UnPauseMusic();
    loader->Load(GameConstant::SceneMainMenu);
}

void GameManager::EndingBeta() {
    LoadScene* loader = LoadScene::Instance();
    // Checked before the preferences are touched, so a missing loader doesn't leave them pointing
    // at a scene that was never requested.
    if (!loader) return;
    Prefs::SetInt(PlayerPrefsKey::IsLoadSaveToContinuesGame, 0);
    Prefs::SetString(PlayerPrefsKey::CurrentScenePlaying, GameConstant::SceneDarkfloors);
    loader->Load(GameConstant::SceneDarkfloors);
    ContinuesGame();
}

// Draws without replacement: each slot is handed out at most once until Awake fills the lists
// again. With three slots in a list, the fourth call for it returns null, as does a mode that is
// neither Hide nor Visiable, so callers must check. Both lists share one generator, so a
// repeatable draw needs the same order of calls as well as the same seed.
engine::Transform* GameManager::GetSlotItemRamdom(ItemVisiableModeEnum modeLevel) {
    std::vector<engine::Ref<engine::Transform>>* list = nullptr;
    if (modeLevel == ItemVisiableModeEnum::Hide) list = &LstPointItemHide;
    else if (modeLevel == ItemVisiableModeEnum::Visiable) list = &LstPointItemVisiable;
    if (!list || list->empty()) return nullptr;
    const int index = rdSystem.Next(0, static_cast<int>(list->size()));
    // Taken before the erase, which shifts the later entries down and would leave another slot at
    // this index.
    engine::Transform* slot = (*list)[index].Get();
    list->erase(list->begin() + index);
    return slot;
}

void GameManager::OnApplicationPause(bool paused) {
    // A game left in the background comes back on its pause screen, not mid-chase.
    if (!paused) return;
    if (UIManager* ui = UIManager::Instance()) ui->ShowPauseGameUI();
}

void GameManager::Describe(engine::Fields& f) {
    f.Field("lifePoint", lifePoint);
    f.Field("ItemPointObject", ItemPointObject);
    f.Field("deltaTime", deltaTime);
    // The empty setter makes this count read-only: a written value is accepted and dropped. The
    // visible count and IsGamePause work the same way.
    f.Property("freeHideSlots", [this] { return static_cast<int>(LstPointItemHide.size()); }, [](int) {});
    f.Property("freeVisibleSlots", [this] { return static_cast<int>(LstPointItemVisiable.size()); }, [](int) {});
    f.Field("isGamePause", isGamePause);
    f.Field("isGamePauseOld", isGamePauseOld);
    f.Field("currentTagActive", currentTagActive);
    // An operation passes a string and can't pass null, so an empty one stands for nothing in
    // view.
    f.Operation("RaycastItemProcess", [this](std::string tag) { RaycastItemProcess(tag.empty() ? nullptr : tag.c_str()); });
    f.Operation("Use", [this] { Use(); });
    f.Operation("DropItem", [this] { DropItem(); });
    f.Operation("Attack", [this] { Attack(); });
    f.Operation("ShowItemNameProcess", [this](std::string name) { ShowItemNameProcess(name.c_str()); });
    f.Operation("ShowHelpTextProcess", [this](std::string content) { ShowHelpTextProcess(content); });
    f.Operation("HideInBed", [this] { HideInBed(); });
    f.Operation("GetOutBed", [this] { GetOutBed(); });
    f.Operation("SetCrouchState", [this] { SetCrouchState(); });
    f.Operation("SetStandState", [this] { SetStandState(); });
    f.Operation("HideDropBtn", [this] { HideDropBtn(); });
    f.Operation("ShowDropBtn", [this] { ShowDropBtn(); });
    f.Operation("SetJoystickSize", [this](float e) { SetJoystickSize(e); });
    f.Operation("PauseGameProcess", [this] { PauseGameProcess(); });
    f.Operation("ContinuesGameProcess", [this] { ContinuesGameProcess(); });
    f.Operation("PauseGame", [this] { PauseGame(); });
    f.Operation("ContinuesGame", [this] { ContinuesGame(); });
    f.Operation("ShowDeadUI", [this] { ShowDeadUI(); });
    f.Operation("ShowEndGameUI", [this] { ShowEndGameUI(); });
    f.Operation("ShowHintUI", [this] { ShowHintUI(); });
    f.Operation("ResumeGame", [this] { ResumeGame(); });
    f.Operation("ShowLocationViewProcess", [this] { ShowLocationViewProcess(); });
    f.Operation("ShowPopupConfirmUI", [this](bool isShow) { ShowPopupConfirmUI(isShow); });
    f.Operation("DuringPlayCutScene", [this] { DuringPlayCutScene(); });
    f.Operation("QuitToMainMenu", [this](bool isSaveGame) { QuitToMainMenu(isSaveGame); });
    f.Operation("EndingBeta", [this] { EndingBeta(); });
    // Calling this uses the slot up just like a call from code. The result is the slot object's
    // name, or an empty string when none is left.
    f.Operation("GetSlotItemRamdom", [this](int mode) {
        engine::Transform* t = GetSlotItemRamdom(static_cast<ItemVisiableModeEnum>(mode));
        return t ? t->gameObject()->name : std::string();
    });
    f.Property("IsGamePause", [this] { return isGamePause; }, [](bool) {});
}

// The settings sliders reach the play scene through these, when it has a HUD or a player.
const bool kHooks = [] {
    // These functions are stored during static initialisation, before a scene exists, so each one
    // looks up its target when called. That also keeps them valid when a new scene brings a new
    // manager or player.
    FacadeHooks::setJoystickSize = [](float v) {
        if (GameManager* gm = GameManager::Instance()) gm->SetJoystickSize(v);
    };
    FacadeHooks::setPlayerSensitivity = [](float v) {
        // Without a player the value is dropped here, not kept for one that appears later.
        if (PlayerController* p = PlayerController::Instance()) p->sensitivity = v;
    };
    // The value itself means nothing; initialising the constant is what makes the assignments
    // above run.
    return true;
}();

}  // namespace Assets::Scripts

WM_REGISTER_COMPONENT(Assets::Scripts::GameManager, "GameManager");
