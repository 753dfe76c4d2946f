#pragma once
#include <string>
#include <vector>

namespace engine {

// Quality levels from content/project.json ("qualityLevels": [{"name", ...}]).
// Each level says what the renderer draws and how; missing values follow the level's
// place in the list (the first is the cheapest).
struct QualityLevel {
    std::string name;
    int pixelLightCount = 8;      // lights shading each pixel, the brightest nearest first
    bool postProcessing = true;   // grain, aberration and vignette
    float renderScale = 1.0f;     // scene resolution relative to the screen
    float particleFraction = 1.0f;
    bool fog = true;
    bool outlines = true;
};

class QualitySettings {
public:
    static const std::vector<QualityLevel>& Levels();
    static std::vector<std::string> names();
    static int GetQualityLevel();
    // Out-of-range levels are clamped.
    static void SetQualityLevel(int level);
    static const QualityLevel& current();
    // Re-reads the levels from the project settings (after ProjectSettings::Load).
    static void Reload();
};

}  // namespace engine
