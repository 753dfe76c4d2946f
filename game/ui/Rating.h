#pragma once
#include <vector>

#include "engine/math/Color.h"
#include "game/ui/UIBase.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace Assets::Scripts {

// The rating screen: more than three stars go to the store page, fewer to a feedback mail.
class Rating : public UIBase {
  public:
    engine::Ref<engine::GameObject> objRateSubmit, objFeedback;
    std::vector<engine::Ref<engine::Button>> btnStar;
    int idStar = 5;
    engine::Color active{1, 1, 1, 1};
    engine::Color deactive{53 / 255.f, 47 / 255.f, 41 / 255.f, 1};

    // Raised when the screen closes (the menu brings its panels back).
    static inline engine::Event<Rating*> OnHidePopup;

    void ClickStar(int id);
    void OnClose() override;
    void ClickSubmit();
    void RateUs();
    void SendFeedBack();

    void OnEnable() override;
    void Describe(engine::Fields& f) override;

  private:
    void Paint();
};

}  // namespace Assets::Scripts
