/*
 * Lets the player pick a star count and submit it. High ratings open the store page at once, while
 * the others swap the submit panel for the feedback panel, from which SendFeedBack opens a mail
 * link.
 */
#include "game/ui/Rating.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Url.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/ui/GameLinks.h"

WM_REGISTER_COMPONENT(Assets::Scripts::Rating, "Rating");

namespace Assets::Scripts {

// Each opening starts afresh with five stars and the submit panel, whatever was chosen last time.
void Rating::OnEnable() {
    idStar = 5;
    if (objFeedback) objFeedback->SetActive(false);
    if (objRateSubmit) objRateSubmit->SetActive(true);
    Paint();
}

// Stars count from 1 and the vector from 0: with idStar 3, indexes 0 to 2 get the active colour
// and the rest the inactive one.
void Rating::Paint() {
    for (size_t k = 0; k < btnStar.size(); ++k)
        if (btnStar[k])
            if (auto* img = btnStar[k]->GetComponent<engine::Image>())
                img->color = static_cast<int>(k) + 1 <= idStar ? active : deactive;
}

// The object is deactivated before the event, so listeners find the screen already closed.
void Rating::OnClose() {
    gameObject()->SetActive(false);
    OnHidePopup.Invoke(this);
}

void Rating::ClickStar(int id) {
    idStar = id;
    Paint();
}

// Four or five stars go to the store; three or fewer, three included, show the feedback panel.
void Rating::ClickSubmit() {
    if (idStar > 3) {
        RateUs();
        return;
    }
    if (objRateSubmit) objRateSubmit->SetActive(false);
    if (objFeedback) objFeedback->SetActive(true);
}

void Rating::RateUs() {
    const GameLinks links = GameLinks::Load();
    if (!links.storePage.empty()) engine::Url::Open(links.storePage);
}

// Without a support address no mail link is built.
void Rating::SendFeedBack() {
    const GameLinks links = GameLinks::Load();
    if (links.supportMail.empty()) return;
    engine::Url::Open(GameLinks::FeedbackMailLink(links.supportMail, GameLinks::FeedbackSubject));
}

void Rating::Describe(engine::Fields& f) {
    UIBase::Describe(f);
    f.Field("objRateSubmit", objRateSubmit);
    f.Field("objFeedback", objFeedback);
    f.Field("btnStar", btnStar);
    f.Field("idStar", idStar);
    f.Field("active", active);
    f.Field("deactive", deactive);
    f.Operation("ClickStar", [this](int id) { ClickStar(id); });
    f.Operation("ClickSubmit", [this] { ClickSubmit(); });
    f.Operation("RateUs", [this] { RateUs(); });
    f.Operation("SendFeedBack", [this] { SendFeedBack(); });
}

}  // namespace Assets::Scripts
