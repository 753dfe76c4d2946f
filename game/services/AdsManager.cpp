/*
 * Applies each reward straight to the options, player and game singletons, skipping one that does
 * not exist at that moment. Other code can enter through the facade hooks filled in at load time.
 * The bullet and slot grants finish by resuming the game, while the life point and continue grants
 * announce themselves through static events.
 */
#include "game/services/AdsManager.h"

#include "engine/core/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/services/RewardedAds.h"
#include "game/core/FacadeHooks.h"
#include "game/core/GameManager.h"
#include "game/core/GameOptionsManager.h"
#include "game/core/PlayerPrefsKey.h"
#include "game/player/PlayerController.h"

namespace Assets::Scripts {

namespace {
// Exists so the lambda runs during static initialisation. The hooks look the singleton up when
// called, so none is created here.
const bool g_hooked = [] {
    FacadeHooks::initAds = [] { AdsManager::Instance().Init(); };
    FacadeHooks::isRewardAvailable = [](const std::string& placement) {
        return AdsManager::Instance().isRewardedAdsReady(placement);
    };
    FacadeHooks::getBulletByAds = [](int type) { AdsManager::Instance().GetBulletByAds(static_cast<BulletTypeEnum>(type)); };
    FacadeHooks::startGameAds = [] { AdsManager::Instance().StartGameAds(); };
    return true;
}();
}  // namespace

void AdsManager::Init() { engine::Debug::Log("Init AdsManager"); }

bool AdsManager::GetLifePointByAds() {
    if (GameOptionsManager* o = GameOptionsManager::Instance()) o->GetLifePointSuccessed();
    GetLifePointSuccessed.Invoke();
    return true;
}

void AdsManager::GetBulletByAds(BulletTypeEnum bulletType) {
    if (PlayerController* p = PlayerController::Instance()) p->UpdateBulletCount(bulletType, 3);
    if (GameManager* g = GameManager::Instance()) g->ContinuesGame();
}

// With nothing stored the count is taken as 1, so the first grant writes 2. Both settings are
// written before the player refreshes, so a refresh reading them sees the new count.
void AdsManager::GetSlotInventoryByAds() {
    int slots = engine::PlayerPrefs::GetInt(PlayerPrefsKey::SlotInventory, 1);
    engine::PlayerPrefs::SetInt(PlayerPrefsKey::SlotInventory, slots + 1);
    engine::PlayerPrefs::SetInt(PlayerPrefsKey::IsOpenSlotInventoryAds, 1);
    if (PlayerController* p = PlayerController::Instance()) p->RefreshSlotInventoryCount();
    if (GameManager* g = GameManager::Instance()) g->ContinuesGame();
}

// The flag is raised first, so listeners already see it set.
void AdsManager::ContinuesGameByAds() {
    IsPlayingAds = true;
    ContinuesGameByAdsSuccessed.Invoke(this);
}

void AdsManager::ContinuesWithSavePointByAds() {
    if (GameOptionsManager* o = GameOptionsManager::Instance()) o->ResetToSavePointByMode();
}

bool AdsManager::isRewardedAdsReady(const std::string& placementName) const {
    engine::IRewardedAds& ads = engine::RewardedAds::Get();
    return ads.IsReady(placementName, 0) || ads.IsReady(placementName, 1);
}

}  // namespace Assets::Scripts
