/*
 * Runs the settings popup and keeps its life point count in step across the field, the label and
 * the saved preferences. Start connects the buttons and two outside events, and the subscriptions
 * stay in subs_ until OnDestroy. OnEnable reads the saved count, while a successful ad raises it
 * and saves it again.
 */
#include "game/ui/UISetting.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Url.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/PlayerPrefsKey.h"
#include "game/core/Prefs.h"
#include "game/i18n/I18nExtension.h"
#include "game/i18n/SetLanguage.h"
#include "game/services/AdsManager.h"
#include "game/services/PlacementKeyConst.h"
#include "game/ui/GameLinks.h"

WM_REGISTER_COMPONENT(Assets::Scripts::UISetting, "UISetting");

namespace Assets::Scripts {

// The word is looked up on each call, so calling again after a language change gives the new
// wording. A count of 2 ends in ": 2/3".
std::string UISetting::LifePointText(int lifePoint) {
    return I18nExtension::GetTextI18n("LifePoint") + ": " + std::to_string(lifePoint) + "/3";
}

void UISetting::ShowLifePoint() {
    if (lifePointTxt) lifePointTxt->SetText(LifePointText(lifePoint));
}

void UISetting::Start() {
    FindCanvas();
    // Each button is optional; one that is not assigned is simply left unconnected.
    if (btnLanguage)
        subs_.push_back(btnLanguage->onClick.AddListener([this] { OnShowUILanguage.Invoke(this); }));
    if (btnCredits)
        subs_.push_back(btnCredits->onClick.AddListener([this] { OnShowUICredits.Invoke(this); }));
    if (btnPrivacy)
        subs_.push_back(btnPrivacy->onClick.AddListener([] {
            // Loaded at click time, and an empty link opens nothing.
            const GameLinks links = GameLinks::Load();
            if (!links.privacyPolicy.empty()) engine::Url::Open(links.privacyPolicy);
        }));
    if (btnWhatAdsLifePoint)
        subs_.push_back(
            btnWhatAdsLifePoint->onClick.AddListener([] { AdsManager::Instance().GetLifePointByAds(); }));
    // The button above only asks for the reward; the count changes when this event arrives.
    subs_.push_back(AdsManager::GetLifePointSuccessed.Subscribe([this] { OnGetLifePointProcess(); }));
    subs_.push_back(SetLanguage::OnSetCurrentLanguage().Subscribe([this](SetLanguage*) { ShowLifePoint(); }));
}

void UISetting::OnEnable() {
    // Without a saved value the field keeps the count it already has.
    if (Prefs::Exist(PlayerPrefsKey::LifePoint)) lifePoint = Prefs::GetInt(PlayerPrefsKey::LifePoint, 0);
    ShowLifePoint();
}

void UISetting::OnGetLifePointProcess() {
    // A count of 1 becomes 2, is shown, then saved, so the next OnEnable reads 2.
    lifePoint += 1;
    ShowLifePoint();
    Prefs::SetInt(PlayerPrefsKey::LifePoint, lifePoint);
}

void UISetting::OnApplicationFocus(bool focused) {
    if (focused && btnWhatAdsLifePoint)
        btnWhatAdsLifePoint->interactable =
            AdsManager::Instance().isRewardedAdsReady(PlacementKeyConst::ContinuesGame);
}

void UISetting::OnClose() {
    // Listeners of OnHidePopup run after the object is already inactive. The subscriptions survive
    // closing.
    gameObject()->SetActive(false);
    OnHidePopup.Invoke(this);
}

void UISetting::OnDestroy() { subs_.clear(); }

void UISetting::Describe(engine::Fields& f) {
    PopupManager::Describe(f);
    f.Field("btnLanguage", btnLanguage);
    f.Field("btnCredits", btnCredits);
    f.Field("btnPrivacy", btnPrivacy);
    f.Field("lifePointTxt", lifePointTxt);
    f.Field("btnWhatAdsLifePoint", btnWhatAdsLifePoint);
    f.Field("gGConnect", gGConnect);
    f.Field("lifePoint", lifePoint);
}

}  // namespace Assets::Scripts
