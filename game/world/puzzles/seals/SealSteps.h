#pragma once
// Steps every blood seal shares: starting its mini cutscene, saving the game,
// opening its stone, taking what the player sets on a mechanism, and removing its blood.
#include <string>

namespace engine {
class Animator;
class GameObject;
class Transform;
}  // namespace engine

namespace Assets::Scripts::Seals {

// The cutscene manager's play operation, when the scene has a manager.
void PlayMiniCutscene(const char* operation);
// A save when the save driver runs.
void SaveGame();
// Sets "IsOpen" on a seal's stone; settle puts it straight into its open pose (a continue).
void OpenStone(engine::Animator* anim, bool settle);
// The item put down at the mechanism, then switched off (it now shows as the mechanism's model).
void SetDown(engine::GameObject* item, engine::Transform* at);
// The player's drop of what is in hand, then the item switched off.
void PlayerSetsDown(engine::GameObject* item);
// The seal's blood goes: it flares and fades when it can, or goes off at once.
void RemoveBlood(engine::GameObject* blood, bool fade);
// The player takes the item at itemPath (when one is given), then uses target with what is
// in hand: what aiming at each and pressing use does (the console and tests drive it).
void PlayerUses(engine::GameObject* target, const std::string& itemPath);
// The name the mechanism matches: the object's scene name.
const std::string& NameOf(engine::GameObject* item);

}  // namespace Assets::Scripts::Seals
