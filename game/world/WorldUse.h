#pragma once
// Small steps shared by the doors, locks and containers: help texts, quest marks,
// hint checks, sounds and the saved record of an object.
#include <optional>
#include <string>

#include "game/saveload/SaveRecord.h"

namespace engine {
class Animator;
class GameObject;
class Transform;
}  // namespace engine

namespace Tallowby::AudioSystem {
class AssignAudio;
}

namespace Assets::Scripts::WorldUse {

// Shown through the game manager when the scene has one.
void ShowHelpText(const std::string& term, float time);
// Only the player's body gets refusal texts; the boss and puzzles never do.
bool IsPlayer(const engine::Transform* user);
// Sets isUsed on the object's quest object, when it has one.
void MarkUsed(engine::GameObject* obj);
// The quest id of the object's quest object, 0 without one.
int QuestIdOf(engine::GameObject* obj);
// The hint manager's completion check, when the scene has one.
void CheckQuestComplete(int questID);
// Plays when set; a source without a kind is logged, not thrown.
void Play(Tallowby::AudioSystem::AssignAudio* audio);
// The record stored under key in the active scene's section, if any.
std::optional<SaveRecord> Record(const std::string& key);
// The layer a door sits on while out of the player's reach, and its usual layer.
int OutOfReachLayer();
int DoorLayer();
// Puts an open/close animator straight into its open pose (a continue replays nothing).
void SettleOpen(engine::Animator* anim);

}  // namespace Assets::Scripts::WorldUse
