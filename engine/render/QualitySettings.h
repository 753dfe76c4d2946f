#pragma once
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

// The quality levels of content/project.json ("qualityLevels", in order) and the
// current one. The renderer reads the current level's settings and listens for changes.
class QualitySettings {
public:
    static std::vector<std::string> names();
    static int levelCount();
    // The current level's index (the last level until one is chosen).
    static int GetQualityLevel();
    // An index outside the levels is logged and ignored.
    static void SetQualityLevel(int index, bool applyExpensiveChanges = true);
    static Event<int>& levelChanged();
    // Back to the default level (a new runtime, tests).
    static void Reset();
};

}  // namespace engine
