/*
 * Switches its own object off when blood is disabled, either by the per-object flag or by the
 * player's setting. Awake reads the setting once into isDisplay, and Update acts on that copy, so
 * a later change of the preference is not picked up here.
 */
#include "game/core/BloodDisplay.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "game/core/PlayerPrefsKey.h"
#include "game/core/Prefs.h"

WM_REGISTER_COMPONENT(Assets::Scripts::BloodDisplay, "BloodDisplay");

namespace Assets::Scripts {

void BloodDisplay::Awake() {
    // A missing preference counts as on; only a stored 0 hides the blood.
    isDisplay = !Prefs::Exist(PlayerPrefsKey::IsOnBloodConfig) || Prefs::GetInt(PlayerPrefsKey::IsOnBloodConfig, 1) != 0;
}

void BloodDisplay::Update() {
    if (isDisableBlood || !isDisplay) gameObject()->SetActive(false);
}

void BloodDisplay::Describe(engine::Fields& f) {
    f.Field("isDisableBlood", isDisableBlood);
    f.Field("isDisplay", isDisplay);
}

}  // namespace Assets::Scripts
