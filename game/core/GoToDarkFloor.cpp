/*
 * Passes a use on to the door and then starts a delayed routine that stores the play time and lets
 * GameManager::EndingBeta change the scene.
 */
#include "game/core/GoToDarkFloor.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerPrefsKey.h"
#include "game/core/Prefs.h"
#include "game/core/SceneLookup.h"

namespace Assets::Scripts {

engine::GameObject* GoToDarkFloor::Use(engine::GameObject* itemCaring, engine::Transform*, engine::Transform*) {
    // The door's own use (the door issue's DoorController on this object) comes first.
    SceneLookup::Call(gameObject()->GetComponentByTypeName("DoorController"), "Use");
    // Further uses during the wait still work the door but do not start a second scene change.
    if (!leaving_) {
        leaving_ = true;
        StartCoroutine(ChangeScene());
    }
    // The carried item is handed back unchanged.
    return itemCaring;
}

engine::Routine GoToDarkFloor::ChangeScene() {
    co_await engine::WaitForSeconds(0.5f);
    // GameOptionsManager's Awake reads this setting in the next scene. The stored value is the
    // fallback, so a failed lookup leaves it as it was.
    Prefs::SetFloat(PlayerPrefsKey::ScoreTime,
                    static_cast<float>(SceneLookup::Number(SceneLookup::FindByTypeName("GameOptionsManager"), "scoreTime",
                                                           Prefs::GetFloat(PlayerPrefsKey::ScoreTime))));
    if (GameManager* gm = GameManager::Instance()) gm->EndingBeta();
    leaving_ = false;
}

void GoToDarkFloor::Describe(engine::Fields& f) { f.Operation("Use", [this] { Use(nullptr, nullptr, nullptr); }); }

}  // namespace Assets::Scripts

WM_REGISTER_COMPONENT(Assets::Scripts::GoToDarkFloor, "GoToDarkFloor");
