#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Value.h"

namespace engine {

// content/project.json: names, layers, tags, the physics layer-collision matrix,
// quality levels, the fixed time step and the first scene.
struct ProjectSettings {
    std::string companyName = "Tallowby";
    std::string productName = "Wraithmoor";
    std::string version = "1.0.0";
    std::string firstScene;
    float fixedTimeStep = 0.02f;
    int targetFrameRate = 90;
    std::vector<std::string> layers;        // 32 names, "" for unnamed
    std::vector<std::string> tags;
    std::vector<uint32_t> collisionMatrix;  // row per layer: bit j set = layers collide
    Value qualityLevels;                    // array of {"name", ...settings}
    Value raw;                              // the whole file, for subsystems' own sections

    // Loads content/project.json (logged error and defaults when unreadable) and
    // applies layers and tags.
    static ProjectSettings& Load();
    static ProjectSettings& Current();
    bool LayersCollide(int a, int b) const;
};

}  // namespace engine
