/*
 * Keeps an attack button in step with the player's bullets of one type and turns a press into
 * either an attack or a request for more bullets. Refresh asks the player for the count, stores it
 * in bulletCount and sets icon, text and interactable from it. Attack decides by that stored
 * number without asking again, so Refresh has to run after the count changes.
 */
#include "game/ui/GunAttackBtn.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/FacadeHooks.h"
#include "game/core/GameManager.h"
#include "game/core/SceneLookup.h"
#include "game/player/PlayerController.h"
#include "game/ui/UIManager.h"

namespace Assets::Scripts {

namespace {
// Any type but Special uses the normal placement.
const char* PlacementFor(BulletTypeEnum t) { return t == BulletTypeEnum::Special ? "special_bullet" : "normal_bullet"; }
}  // namespace

void GunAttackBtn::Awake() {
    if (!btnMain) btnMain.Reset(GetComponent<engine::Button>());
    if (btnMain) onClick_ = btnMain->onClick.AddListener([this] { Attack(); });
}

void GunAttackBtn::Refresh() {
    // Starts from zero, so without a player, a successful call or a numeric answer the button
    // counts as empty.
    bulletCount = 0;
    engine::Value r;
    PlayerController* p = PlayerController::Instance();
    if (p &&
        SceneLookup::Call(SceneLookup::WithOperation(p->gameObject(), "GetBulletCount"), "GetBulletCount",
                          {engine::Value(static_cast<int>(bulletType))}, &r) &&
        r.IsNumber())
        bulletCount = static_cast<int>(r.AsDouble());
    const bool empty = bulletCount <= 0;
    if (viewAdsImages) viewAdsImages->SetActive(empty);
    if (bulleImage) bulleImage->SetActive(!empty);
    if (bulletCountTxt) {
        bulletCountTxt->gameObject()->SetActive(!empty);
        bulletCountTxt->text = std::to_string(bulletCount);
    }
    // With bullets left the reward isn't asked about; at 0 Special bullets, the answer for
    // "special_bullet" decides whether the button can be pressed.
    if (btnMain) btnMain->interactable = !empty || FacadeHooks::IsRewardAvailable(PlacementFor(bulletType));
}

void GunAttackBtn::Attack() {
    if (bulletCount <= 0) {
        // The reward grants the bullets at once and continues the game.
        if (GameManager* gm = GameManager::Instance()) gm->PauseGame();
        FacadeHooks::GetBulletByAds(static_cast<int>(bulletType));
        return;
    }
    // The attack itself is left to the UI manager; bulletCount isn't lowered here.
    if (UIManager* ui = UIManager::Instance()) ui->Attack();
}

void GunAttackBtn::Describe(engine::Fields& f) {
    f.Field("bulleImage", bulleImage);
    f.Field("viewAdsImages", viewAdsImages);
    f.Field("bulletType", bulletType);
    f.Field("bulletCountTxt", bulletCountTxt);
    f.Field("btnMain", btnMain);
    f.Field("bulletCount", bulletCount);
    f.Operation("Refresh", [this] { Refresh(); });
    f.Operation("Attack", [this] { Attack(); });
}

}  // namespace Assets::Scripts

WM_REGISTER_COMPONENT(Assets::Scripts::GunAttackBtn, "GunAttackBtn");
