#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace Assets::Scripts::DevTools {

class AutoPlayer;

// The developer cheat panel: a key opens it over any scene; it lists the places of the
// scene to teleport to, the items to bring, the story steps to jump to (the bot plays a
// new game up to the step) and switches the frame-rate display.
class CheatPanel : public engine::Component {
public:
    std::string toggleKey = "F1";

    // Puts one panel in the persistent scene (developer builds do at start).
    static CheatPanel* Install();
    static void SetFpsShown(bool shown);
    static bool FpsShown() { return fpsShown_; }
    // Frames a second over the last half second of real time.
    static float FramesPerSecond() { return fps_; }

    bool IsOpen() const;
    void Open(bool open);
    // Starts the bot on a new game from the main menu up to the step (it runs with the frames).
    void JumpToStory(int step);
    bool JumpInProgress() const { return bot_ != nullptr; }

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void Describe(engine::Fields& f) override;

private:
    void Rebuild();
    engine::GameObject* AddButton(engine::GameObject* parent, const std::string& name, const std::string& label,
                                  float x, float y, float w);
    void Status(const std::string& text);
    engine::Ref<engine::GameObject> canvas_, panel_, fpsLabel_, status_;
    std::string builtFor_;
    std::unique_ptr<AutoPlayer> bot_;
    std::vector<engine::Subscription> clicks_;
    float fpsTime_ = 0;
    int fpsFrames_ = 0;
    static inline bool fpsShown_ = false;
    static inline float fps_ = 0;
};

}  // namespace Assets::Scripts::DevTools
