#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/Subsystem.h"

namespace engine {

class World;
class SceneManager;

// Owns the object world, the scene manager and the subsystems, and runs frames.
class Runtime {
public:
    struct Options {
        std::string home;         // --home; empty keeps the current setting
        uint64_t seed = 0x5eed;   // --seed
        bool headless = true;
    };
    Runtime();
    explicit Runtime(const Options& opt);
    ~Runtime();
    static Runtime* Current();

    // One frame of dt seconds, in the engine's frame order.
    void Step(float dt);
    void StepFrames(int n, float dt);
    // Frames until Time.time has advanced by seconds.
    void RunFor(float seconds, float dt);

    // Application events.
    void SetApplicationPaused(bool paused);
    void SetApplicationFocused(bool focused);
    // The quit path: OnApplicationQuit everywhere, subsystems stopped, settings flushed. Runs once.
    void Quit();
    bool hasQuit() const { return quit_; }

    World& world() { return *world_; }
    SceneManager& scenes() { return *scenes_; }

    template <class T>
    T* Get() const {
        for (auto& s : subsystems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Subsystem>>& Subsystems() const { return subsystems_; }

private:
    void Init(const Options& opt);
    std::unique_ptr<World> world_;
    std::unique_ptr<SceneManager> scenes_;
    std::vector<std::unique_ptr<Subsystem>> subsystems_;
    double fixedAccumulator_ = 0;
    bool quit_ = false;
};

}  // namespace engine
