/*
 * Opens the front door and leads into the house scene. Use starts a single coroutine, which swings
 * the door for a second, saves the score time and the scene to play, and then asks the scene
 * loader for the house. The opening_ flag spans the whole coroutine, so a second press has no
 * effect until it ends.
 */
#include "game/core/DoorOutDoor.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/audio/AssignAudio.h"
#include "game/core/FacadeHooks.h"
#include "game/core/GameConstant.h"
#include "game/core/GameManager.h"
#include "game/core/LoadScene.h"
#include "game/core/PlayerPrefsKey.h"
#include "game/core/Prefs.h"
#include "game/core/SceneLookup.h"

namespace Assets::Scripts {

engine::GameObject* DoorOutDoor::Use(engine::GameObject* itemCaring, engine::Transform*, engine::Transform*) {
    // One press opens it; more presses while it swings would load the house twice.
    if (!opening_) {
        opening_ = true;
        StartCoroutine(OpenDoor());
    }
    // The carried item goes back unchanged: opening this door neither takes nor swaps it.
    return itemCaring;
}

engine::Routine DoorOutDoor::OpenDoor() {
    const float start = engine::Time::time;
    if (assignAudio) assignAudio->Play();
    while (engine::Time::time - start < 1.0f) {
        // One step per frame until a second of game time has passed since the start.
        transform()->Rotate(engine::Vector3::up(), 1.0f, true);
        co_await engine::NextFrame{};
    }
    // Read before the managers stop with the game manager's object.
    const float score = static_cast<float>(SceneLookup::Number(SceneLookup::FindByTypeName("GameOptionsManager"), "scoreTime",
                                                               Prefs::GetFloat(PlayerPrefsKey::ScoreTime)));
    if (GameManager* gm = GameManager::Instance()) gm->gameObject()->SetActive(false);
    FacadeHooks::StartGameAds();
    // Both preferences are written before the load is requested, and also when there is no loader.
    Prefs::SetFloat(PlayerPrefsKey::ScoreTime, score);
    Prefs::SetString(PlayerPrefsKey::CurrentScenePlaying, GameConstant::SceneGamePlay);
    if (LoadScene* loader = LoadScene::Instance()) {
        FacadeHooks::LogEvent(GameConstant::InDoorOpen);
        loader->Load(GameConstant::SceneGamePlay);
    }
    // Cleared even when no loader was found, so the door can then be used again.
    opening_ = false;
}

void DoorOutDoor::Describe(engine::Fields& f) {
    f.Field("assignAudio", assignAudio);
    f.Operation("Use", [this] { Use(nullptr, nullptr, nullptr); });
}

}  // namespace Assets::Scripts

WM_REGISTER_COMPONENT(Assets::Scripts::DoorOutDoor, "DoorOutDoor");
