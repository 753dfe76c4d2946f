#pragma once
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "game/core/ItemVisiableModeEnum.h"
#include "game/core/SingletonSingle.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Assets::Scripts {

// Coordinator of a play scene: turns what the player looks at into the HUD's
// context buttons and routes the buttons back to the player, pauses and continues
// the game, opens the death and end screens, hands out random item slots and
// starts the story's scene changes.
class GameManager : public SingletonSingle<GameManager> {
public:
    int lifePoint = 0;  // not used
    engine::Ref<engine::GameObject> ItemPointObject;
    float deltaTime = 0;  // not used
    std::vector<engine::Ref<engine::Transform>> LstPointItemVisiable;
    std::vector<engine::Ref<engine::Transform>> LstPointItemHide;
    bool isGamePause = false;
    bool isGamePauseOld = false;  // not used
    std::string currentTagActive;
    engine::RandomGenerator rdSystem{0};

    // Raised when the hint screen opens.
    static inline engine::Event<> OnShowHintUI;

    bool IsGamePause() const { return isGamePause; }

    // The look ray's report, every frame: nullptr when nothing interactive is looked at.
    void RaycastItemProcess(const char* tag);
    void RaycastItemProcess(const std::string& tag) { RaycastItemProcess(tag.c_str()); }
    void Use();
    void DropItem();
    void Attack();
    void ShowItemNameProcess(const char* name);
    void ShowHelpTextProcess(const std::string& content, float time = 0);
    void HideInBed();
    void GetOutBed();
    void SetCrouchState();
    void SetStandState();
    void HideDropBtn();
    void ShowDropBtn();
    void SetJoystickSize(float e);
    void PauseGameProcess() { PauseGame(); }
    void ContinuesGameProcess() { ContinuesGame(); }
    void PauseGame();
    void ContinuesGame();
    void ShowDeadUI();
    void ShowEndGameUI();
    void ShowHintUI();
    void ResumeGame();
    void ShowLocationViewProcess() { ResumeGame(); }
    void ShowPopupConfirmUI(bool isShow);
    void DuringPlayCutScene();
    void QuitToMainMenu(bool isSaveGame);
    void EndingBeta();
    // A free slot of the list for the mode, taken out of it; nullptr when none is left.
    engine::Transform* GetSlotItemRamdom(ItemVisiableModeEnum modeLevel);

    void Awake() override;
    void OnApplicationPause(bool paused) override;
    void Describe(engine::Fields& f) override;

private:
    bool CallPlayer(const char* op) const;
};

}  // namespace Assets::Scripts
