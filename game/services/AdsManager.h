#pragma once
#include <string>

#include "engine/core/Event.h"
#include "game/core/BulletTypeEnum.h"
#include "game/core/Singleton.h"

namespace Assets::Scripts {

// The one place the game hands out its extras (a life point, bullets, an inventory
// slot, a continue, a restart from the save point). Each is granted at once; the
// advertising service is only asked whether the button offering it may be pressed.
class AdsManager : public Singleton<AdsManager> {
public:
    bool IsPlayingAds = false;
    static inline engine::Event<> GetLifePointSuccessed;
    static inline engine::Event<AdsManager*> ContinuesGameByAdsSuccessed;

    void Init();
    bool GetLifePointByAds();
    void GetBulletByAds(BulletTypeEnum bulletType);
    void GetSlotInventoryByAds();
    void ContinuesGameByAds();
    void ContinuesWithSavePointByAds();
    void StartGameAds() {}
    void ShowRandomAdsInGame() {}
    // The first advert network's answer, else the second's.
    bool isRewardedAdsReady(const std::string& placementName) const;

private:
    friend class Singleton<AdsManager>;
    AdsManager() = default;
};

}  // namespace Assets::Scripts
