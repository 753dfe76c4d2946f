#pragma once
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

// Quality levels from content/project.json ("qualityLevels": [{"name", ...}]).
// Each level says what the renderer draws and how; missing values follow the level's
// place in the list (the first is the cheapest).
struct QualityLevel {
    std::string name;
    int pixelLightCount = 8;      // lights shading each pixel, the brightest nearest first
    bool postProcessing = true;   // grain, aberration and vignette
    float renderScale = 1.0f;     // scene resolution relative to the screen
    // The lowest scale the dynamic render scale may drop to on software GL.
    float minRenderScale = 0.7f;
    float particleFraction = 1.0f;
    bool fog = true;
    bool outlines = true;
    // Shadow maps: how many lights cast them (the strongest near the camera), how many
    // depth views they may take in all (a spot or the moon takes one, a point lamp six,
    // which only fit at the richer levels) and the size of each view in texels. 0: none.
    int shadowLights = 0;
    int shadowViews = 0;
    int shadowMapSize = 0;
};

class QualitySettings {
public:
    static const std::vector<QualityLevel>& Levels();
    static std::vector<std::string> names();
    static int GetQualityLevel();
    static int levelCount() { return static_cast<int>(Levels().size()); }
    // Out-of-range levels are clamped (and logged): a stored index from an older
    // build with more levels still picks a level.
    static void SetQualityLevel(int level);
    // Raised with the new index when the level changes.
    static Event<int>& levelChanged();
    static const QualityLevel& current();
    // Re-reads the levels from the project settings (after ProjectSettings::Load).
    static void Reload();
};

}  // namespace engine
