#pragma once
#include <string>
#include <vector>

#include "game/ui/PopupManager.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace Assets::Scripts {

// The settings screen: hosts the settings rows and opens the language and credits
// screens, the privacy policy, and grants a life point on request.
class UISetting : public PopupManager {
  public:
    engine::Ref<engine::Button> btnLanguage, btnCredits, btnPrivacy;
    engine::Ref<engine::Text> lifePointTxt;
    engine::Ref<engine::Button> btnWhatAdsLifePoint;
    engine::Ref<engine::GameObject> gGConnect;  // not used
    int lifePoint = 0;

    static inline engine::Event<UISetting*> OnShowUILanguage;
    static inline engine::Event<UISetting*> OnShowUICredits;
    static inline engine::Event<UISetting*> OnShowUIPrivacy;  // never raised
    static inline engine::Event<UISetting*> OnHidePopup;

    // "{0}: {1}/{2}" with the translated "LifePoint", the count and 3.
    static std::string LifePointText(int lifePoint);
    void ShowLifePoint();
    void OnClose() override;

    void Start() override;
    void OnEnable() override;
    void OnApplicationFocus(bool focused) override;
    void OnDestroy() override;
    void Describe(engine::Fields& f) override;

  private:
    void OnGetLifePointProcess();
    std::vector<engine::Subscription> subs_;
};

}  // namespace Assets::Scripts
