#include "engine/render/QualitySettings.h"

#include "engine/assets/Project.h"
#include "engine/core/Log.h"
#include "engine/runtime/Subsystem.h"

namespace engine {

namespace {
int gLevel = -1;  // -1: not chosen yet

// Each runtime starts at the default level.
class QualitySubsystem : public Subsystem {
public:
    QualitySubsystem() { QualitySettings::Reset(); }
};
}  // namespace

WM_REGISTER_SUBSYSTEM(QualitySubsystem, "quality", 6);

std::vector<std::string> QualitySettings::names() {
    std::vector<std::string> out;
    const Value& levels = ProjectSettings::Current().qualityLevels;
    if (!levels.IsArray()) return out;
    for (size_t i = 0; i < levels.size(); ++i) {
        const Value& n = levels[i]["name"];
        out.push_back(n.IsString() ? n.AsString() : "Level " + std::to_string(i));
    }
    return out;
}

int QualitySettings::levelCount() { return static_cast<int>(names().size()); }

int QualitySettings::GetQualityLevel() {
    if (gLevel >= 0) return gLevel;
    int n = levelCount();
    return n > 0 ? n - 1 : 0;
}

void QualitySettings::SetQualityLevel(int index, bool /*applyExpensiveChanges*/) {
    int n = levelCount();
    if (index < 0 || index >= n) {
        Debug::LogWarning("Quality level " + std::to_string(index) + " does not exist (" + std::to_string(n) +
                          " levels)");
        return;
    }
    bool changed = index != GetQualityLevel();
    gLevel = index;
    if (changed) levelChanged().Invoke(index);
}

Event<int>& QualitySettings::levelChanged() {
    static Event<int> e;
    return e;
}

void QualitySettings::Reset() { gLevel = -1; }

}  // namespace engine
