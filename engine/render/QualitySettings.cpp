/*
 * Keeps the quality levels read from the project settings and the index of the chosen one.
 * Accessors load the list on first use, and constructing QualitySubsystem resets the choice and
 * reloads. Reload starts each level from Defaults, overlays the project's values and clamps them;
 * SetQualityLevel moves the index and raises levelChanged when it differs. g_level must stay a
 * valid index into g_levels, since current() uses it unchecked.
 */
#include "engine/render/QualitySettings.h"

#include <algorithm>

#include "engine/assets/Project.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/runtime/Subsystem.h"

namespace engine {

namespace {
std::vector<QualityLevel> g_levels;
// -1 means nothing is chosen yet; Reload turns it into the last level.
int g_level = -1;
bool g_loaded = false;

QualityLevel Defaults(int index, int count) {
    QualityLevel q;
    // Spread the defaults over the list: the first level cheapest, the last the richest.
    float t = count <= 1 ? 1.0f : static_cast<float>(index) / static_cast<float>(count - 1);
    // Four levels give t = 0, 0.333, 0.667 and 1, hence counts of 4, 4, 8 and 16. A lone level has
    // t = 1 and gets the richest values.
    q.pixelLightCount = t < 0.34f ? 4 : (t < 0.67f ? 8 : 16);
    q.postProcessing = t >= 0.34f;
    q.renderScale = t < 0.34f ? 0.75f : 1.0f;
    q.particleFraction = t < 0.34f ? 0.5f : 1.0f;
    q.fog = true;
    q.outlines = true;
    q.shadowLights = t < 0.34f ? 0 : (t < 0.67f ? 2 : 3);
    q.shadowViews = t < 0.34f ? 0 : (t < 0.67f ? 7 : 13);
    q.shadowMapSize = t < 0.34f ? 0 : (t < 0.67f ? 256 : 512);
    return q;
}

void EnsureLoaded() {
    if (!g_loaded) QualitySettings::Reload();
}

// Each runtime starts at the default level, with the levels of its project file.
class QualitySubsystem : public Subsystem {
public:
    QualitySubsystem() {
        g_level = -1;
        QualitySettings::Reload();
    }
};
}  // namespace

WM_REGISTER_SUBSYSTEM(QualitySubsystem, "quality", 6);

Event<int>& QualitySettings::levelChanged() {
    static Event<int> e;
    return e;
}

void QualitySettings::Reload() {
    g_loaded = true;
    g_levels.clear();
    const Value& arr = ProjectSettings::Current().qualityLevels;
    int n = arr.IsArray() ? static_cast<int>(arr.size()) : 0;
    for (int i = 0; i < n; ++i) {
        const Value& v = arr[static_cast<size_t>(i)];
        QualityLevel q = Defaults(i, n);
        if (!v.IsObject()) continue;
        // A key that is missing or has the wrong type leaves the default in place, here and for
        // the keys below.
        if (auto* x = v.Find("name"); x && x->IsString()) q.name = x->AsString();
        if (auto* x = v.Find("pixelLightCount"); x && x->IsNumber()) q.pixelLightCount = static_cast<int>(x->AsDouble());
        if (auto* x = v.Find("postProcessing"); x && x->IsBool()) q.postProcessing = x->AsBool();
        if (auto* x = v.Find("renderScale"); x && x->IsNumber()) q.renderScale = static_cast<float>(x->AsDouble());
        bool hasFloor = false;
        if (auto* x = v.Find("minRenderScale"); x && x->IsNumber()) {
            q.minRenderScale = static_cast<float>(x->AsDouble());
            hasFloor = true;
        }
        if (auto* x = v.Find("particleFraction"); x && x->IsNumber()) q.particleFraction = static_cast<float>(x->AsDouble());
        if (auto* x = v.Find("fog"); x && x->IsBool()) q.fog = x->AsBool();
        if (auto* x = v.Find("outlines"); x && x->IsBool()) q.outlines = x->AsBool();
        if (auto* x = v.Find("shadowLights"); x && x->IsNumber()) q.shadowLights = static_cast<int>(x->AsDouble());
        if (auto* x = v.Find("shadowViews"); x && x->IsNumber()) q.shadowViews = static_cast<int>(x->AsDouble());
        if (auto* x = v.Find("shadowMapSize"); x && x->IsNumber()) q.shadowMapSize = static_cast<int>(x->AsDouble());
        q.shadowLights = std::clamp(q.shadowLights, 0, 2);  // the renderer's kMaxFrameShadowLights
        q.shadowViews = std::clamp(q.shadowViews, 0, 16);  // the renderer's kMaxFrameShadowViews
        q.shadowMapSize = std::clamp(q.shadowMapSize, 0, 4096);
        // Shadows need all three values, so one unusable value clears the others: a shadowMapSize
        // of 8 also sets the lights and views to 0.
        if (q.shadowLights == 0 || q.shadowViews == 0 || q.shadowMapSize < 16) q.shadowLights = q.shadowViews = q.shadowMapSize = 0;
        q.pixelLightCount = std::clamp(q.pixelLightCount, 0, 16);
        q.renderScale = Mathf::Clamp(q.renderScale, 0.25f, 2.0f);
        // The derived floor is 70% of the clamped scale: 1.0 gives 0.7, while 0.3 gives 0.21,
        // which the next line lifts to 0.25. As renderScale is at least 0.25 by now, that clamp's
        // range is never reversed.
        if (!hasFloor) q.minRenderScale = q.renderScale * 0.7f;
        q.minRenderScale = Mathf::Clamp(q.minRenderScale, 0.25f, q.renderScale);
        q.particleFraction = Mathf::Clamp01(q.particleFraction);
        g_levels.push_back(q);
    }
    // The list must not stay empty: current() indexes it, and SetQualityLevel clamps to its size
    // minus one.
    if (g_levels.empty()) {
        QualityLevel q = Defaults(0, 1);
        q.name = "Default";
        g_levels.push_back(q);
    }
    // A choice that is still in range survives the reload; otherwise the last level is taken,
    // index 2 of three. levelChanged is not raised here.
    if (g_level < 0 || g_level >= static_cast<int>(g_levels.size())) g_level = static_cast<int>(g_levels.size()) - 1;
}

// The reference is to the live list, which the next Reload clears and refills, so don't hold on to
// its elements.
const std::vector<QualityLevel>& QualitySettings::Levels() {
    EnsureLoaded();
    return g_levels;
}

std::vector<std::string> QualitySettings::names() {
    std::vector<std::string> out;
    for (auto& l : Levels()) out.push_back(l.name);
    return out;
}

int QualitySettings::GetQualityLevel() {
    EnsureLoaded();
    return g_level;
}

void QualitySettings::SetQualityLevel(int level) {
    EnsureLoaded();
    int clamped = std::clamp(level, 0, static_cast<int>(g_levels.size()) - 1);
    if (clamped != level)
        Debug::LogWarning("Quality level " + std::to_string(level) + " does not exist; using " + std::to_string(clamped));
    bool changed = clamped != g_level;
    // Stored before the event is raised, so a handler that asks for the current level sees the new
    // one.
    g_level = clamped;
    if (changed) levelChanged().Invoke(clamped);
}

const QualityLevel& QualitySettings::current() {
    EnsureLoaded();
    return g_levels[static_cast<size_t>(g_level)];
}

}  // namespace engine
