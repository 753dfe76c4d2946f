#pragma once
#include <string>

#include "engine/core/Component.h"

namespace Assets::Scripts {

// The story's scene changes that start outside the play scenes' own doors: a new
// game, a continue, the ends of the intro and the credits, the rescue, a restart of
// the dark floors and the way back to the menu. Each stores what the change needs
// and loads through the scene loader; without a loader nothing changes.
// The component lets scenes bind buttons and timelines to them.
class SceneFlow : public engine::Component {
public:
    // New game from the game-mode screen.
    static void NewGame();
    // Continue of the saved game; an empty or blank stored scene means the house.
    static void ContinueGame();
    // The scene a continue opens.
    static std::string ContinueScene();
    static void IntroEnded();
    static void DaughterRescued();
    // The dark floors' time ran out and the player starts again from the save point.
    static void RestartDarkFloors(bool isReloadToLastPoint);
    static void CreditsEnded();
    static void BackToMenu();

    void Describe(engine::Fields& f) override;
};

}  // namespace Assets::Scripts
