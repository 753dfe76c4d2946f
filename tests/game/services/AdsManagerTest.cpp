// Extras granted at once, and the readiness question behind the buttons offering them.
#include <gtest/gtest.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/services/RewardedAds.h"
#include "game/core/GameManager.h"
#include "game/core/GameOptionsManager.h"
#include "game/player/PlayerController.h"
#include "game/core/PlayerPrefsKey.h"
#include "game/services/AdsManager.h"
#include "game/services/PlacementKeyConst.h"
#include "support/Harness.h"

namespace {

using Assets::Scripts::AdsManager;
using Assets::Scripts::PlayerPrefsKey;

// The numbers depend on the key being absent at the start: an absent count stands for 1, so the
// first grant stores 2 and the second 3.
TEST(AdsManager, ASlotGrantCountsUpFromOneAndOpensTheSlot) {
    wmtest::Harness h;
    h.runtime().scenes().CreateScene("S");
    ASSERT_FALSE(engine::PlayerPrefs::HasKey(PlayerPrefsKey::SlotInventory));
    AdsManager::Instance().GetSlotInventoryByAds();
    EXPECT_EQ(engine::PlayerPrefs::GetInt(PlayerPrefsKey::SlotInventory), 2);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(PlayerPrefsKey::IsOpenSlotInventoryAds), 1);
    AdsManager::Instance().GetSlotInventoryByAds();
    EXPECT_EQ(engine::PlayerPrefs::GetInt(PlayerPrefsKey::SlotInventory), 3);
}

TEST(AdsManager, ALifePointIsGrantedWithOrWithoutGameOptions) {
    wmtest::Harness h;
    h.runtime().scenes().CreateScene("Menu");
    int raised = 0;
    auto sub = AdsManager::GetLifePointSuccessed.Subscribe([&] { ++raised; });
    // The grant reports success even without options; the event is then its visible effect.
    EXPECT_TRUE(AdsManager::Instance().GetLifePointByAds()) << "no game options in the menu: only the event";
    EXPECT_EQ(raised, 1);
    // In a play scene the options add the point first and spend a request.
    auto* options = engine::GameObject::Create("Options")->AddComponent<Assets::Scripts::GameOptionsManager>();
    // The fields set below only matter if the singleton is this very component.
    ASSERT_EQ(Assets::Scripts::GameOptionsManager::Instance(), options);
    // From 0 points and 2 requests, one grant should leave 1 point and 1 request.
    options->lifePoint = 0;
    options->requestGetLifePointCount = 2;
    EXPECT_TRUE(AdsManager::Instance().GetLifePointByAds());
    EXPECT_EQ(raised, 2);
    EXPECT_EQ(options->lifePoint, 1) << "no player lying dead: the point is kept";
    EXPECT_EQ(options->requestGetLifePointCount, 1);
    // The save-point restart goes to the options, which ask for the dark floors.
    options->levelSavePointInfo.isReloadToLastPoint = true;
    // The restart shows up as a stored preference, so the check reads the flag there rather than
    // from the options.
    AdsManager::Instance().ContinuesWithSavePointByAds();
    EXPECT_EQ(engine::PlayerPrefs::GetInt(PlayerPrefsKey::IsLoadSaveToContinuesGame), 1);
    Assets::Scripts::GameOptionsManager::ResetForNewGame();
}

TEST(AdsManager, AContinueIsGrantedAtOnce) {
    wmtest::Harness h;
    AdsManager& ads = AdsManager::Instance();
    // Cleared first so that the true seen inside the callback must come from this grant.
    ads.IsPlayingAds = false;
    int raised = 0;
    auto sub = AdsManager::ContinuesGameByAdsSuccessed.Subscribe([&](AdsManager* m) {
        EXPECT_TRUE(m->IsPlayingAds) << "set before the screens hear of it";
        ++raised;
    });
    ads.ContinuesGameByAds();
    // Also proves that the callback ran; otherwise its inner check could be skipped unnoticed.
    EXPECT_EQ(raised, 1);
    // The manager is reached through a shared instance, so the flag is put back for whatever test
    // runs next.
    ads.IsPlayingAds = false;
}

TEST(AdsManager, ReadinessComesFromThePlacementsTableOnEitherNetwork) {
    // One placement is listed as ready, one as not ready, and the default is no, so a yes can only
    // come from the table entry.
    engine::RewardedPlacements table;
    table.defaultReady = false;
    table.ready = {{Assets::Scripts::PlacementKeyConst::GetLifePointPlacement, true},
                   {Assets::Scripts::PlacementKeyConst::GetNormalBullet, false}};
    engine::RewardedAds::SetProvider(std::make_unique<engine::LocalRewardedAds>(table));
    AdsManager& ads = AdsManager::Instance();
    // The question uses the literal name while the table uses the constant, so changing the life
    // point constant alone would fail here. The normal bullet reads false either way, from its
    // entry or from the default.
    EXPECT_TRUE(ads.isRewardedAdsReady("getlifepoint"));
    EXPECT_FALSE(ads.isRewardedAdsReady("normal_bullet"));
    EXPECT_FALSE(ads.isRewardedAdsReady("special_bullet")) << "unlisted placements take the default";

    // The first network that says yes is enough.
    struct SecondOnly : engine::IRewardedAds {
        // Says yes for network 1 alone, so asking just network 0 would give the wrong answer.
        bool IsReady(const std::string&, int network) const override { return network == 1; }
    };
    engine::RewardedAds::SetProvider(std::make_unique<SecondOnly>());
    EXPECT_TRUE(ads.isRewardedAdsReady("continues_game"));
    // Null removes the stub and returns to the built-in answers, which also keeps SecondOnly from
    // leaking into later tests.
    engine::RewardedAds::SetProvider(nullptr);
    EXPECT_TRUE(ads.isRewardedAdsReady("continues_game")) << "the shipped table has every placement ready";
}

}  // namespace


namespace {
TEST(AdsManager, ABulletGrantResumesTheGameWhateverPausedIt) {
    wmtest::Harness h;
    h.LoadScene("ShellLab");
    h.Step(2);
    auto* gm = Assets::Scripts::GameManager::Instance();
    ASSERT_TRUE(gm);
    gm->PauseGame();
    // An assertion, because the resume check further down would prove nothing if the game had
    // never paused.
    ASSERT_TRUE(gm->isGamePause);
    auto* player = Assets::Scripts::PlayerController::Instance();
    // Taken before the grant so the test does not depend on how much ammunition the scene hands
    // out.
    const int before = player->GetBulletCount(Assets::Scripts::BulletTypeEnum::Normal);
    AdsManager::Instance().GetBulletByAds(Assets::Scripts::BulletTypeEnum::Normal);
    EXPECT_FALSE(gm->isGamePause);
    EXPECT_EQ(player->GetBulletCount(Assets::Scripts::BulletTypeEnum::Normal), before + 3);
    // The three rounds go to the type asked for; this relies on the scene starting with no special
    // bullets.
    EXPECT_EQ(player->GetBulletCount(Assets::Scripts::BulletTypeEnum::Special), 0);
}
}  // namespace
