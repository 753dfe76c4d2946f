#pragma once
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Fields;
class GameObject;
struct Vector3;
}  // namespace engine

namespace Assets::Scripts::DevTools {

// The cheat panel's lists (content/config/CheatList.json): places to teleport to and items
// to bring, each "SCENE:object", and the story steps it offers to jump to.
struct CheatList {
    static constexpr const char* kAssetType = "CheatList";
    std::vector<std::string> places;
    std::vector<std::string> items;
    std::vector<int> storySteps;
    void Describe(engine::Fields& f);

    // The shipped list; an empty one when it is missing.
    static std::shared_ptr<CheatList> Load();
    // The object names listed for a scene, in order.
    static std::vector<std::string> In(const std::vector<std::string>& list, const std::string& scene);
};

// What the panel and the console's cheat commands do. Each returns false with the reason.
namespace Cheats {
// Puts the player on the walkable floor next to a listed place of the active scene.
bool Teleport(const std::string& place, std::string* why, engine::Vector3* at = nullptr);
// Brings a listed item of the active scene to the player's drop point.
bool Spawn(const std::string& item, std::string* why, engine::Vector3* at = nullptr);
// A listed object of the active scene by name, inactive ones included.
engine::GameObject* FindInActiveScene(const std::string& name);
}  // namespace Cheats

}  // namespace Assets::Scripts::DevTools
