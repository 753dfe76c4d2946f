/*
 * Reads project.json into one settings object shared by the whole process, then hands its layer
 * names and tags to the engine's own tables. Load starts from the defaults and fills the members
 * one after another, so a bad value further down leaves the earlier ones in place. Before the
 * first Load, Current returns the declared defaults with an empty collision matrix.
 */
#include "engine/assets/Project.h"

#include "engine/assets/Content.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
ProjectSettings& Instance() {
    static ProjectSettings p;
    return p;
}
}  // namespace

ProjectSettings& ProjectSettings::Current() { return Instance(); }

ProjectSettings& ProjectSettings::Load() {
    ProjectSettings& p = Instance();
    // Resets the object in place: references already handed out stay valid, and nothing from an
    // earlier load lingers.
    p = ProjectSettings();
    p.layers.assign(32, "");
    // Every bit set means all layers collide until pairs are taken out below.
    p.collisionMatrix.assign(32, 0xFFFFFFFFu);
    std::string path = Content::Path("project.json");
    std::string text;
    if (!Content::Read("project.json", text)) {
        Debug::LogError("Project settings not found: " + path);
        return p;
    }
    try {
        Value v = Value::Parse(text);
        p.raw = v;
        if (v["companyName"].IsString()) p.companyName = v["companyName"].AsString();
        if (v["productName"].IsString()) p.productName = v["productName"].AsString();
        if (v["version"].IsString()) p.version = v["version"].AsString();
        if (v["firstScene"].IsString()) p.firstScene = v["firstScene"].AsString();
        // A step of 1e-30 s would run the fixed loop forever, a rate of 0 divides by zero.
        if (v["fixedTimeStep"].IsNumber()) {
            const double step = v["fixedTimeStep"].AsDouble();
            if (step >= 0.001 && step <= 0.5)
                p.fixedTimeStep = static_cast<float>(step);
            else
                Debug::LogError(path + ": fixedTimeStep must be 0.001 to 0.5 s; using " +
                                std::to_string(p.fixedTimeStep));
        }
        if (v["targetFrameRate"].IsNumber()) {
            const double rate = v["targetFrameRate"].AsDouble();
            // The range is tested first so the cast to int cannot overflow. 59.94 fails the last
            // test, as it is not equal to 59.
            if (rate >= 1 && rate <= 1000 && rate == static_cast<int>(rate))
                p.targetFrameRate = static_cast<int>(rate);
            else
                Debug::LogError(path + ": targetFrameRate must be a whole number from 1 to 1000; using " +
                                std::to_string(p.targetFrameRate));
        }
        if (v["layers"].IsArray())
            for (size_t i = 0; i < v["layers"].size() && i < 32; ++i) p.layers[i] = v["layers"][i].AsString();
        if (v["tags"].IsArray())
            for (auto& t : v["tags"].AsArray()) p.tags.push_back(t.AsString());
        // "collisions": {"LayerA": ["LayerB", ...]} lists pairs that do NOT collide.
        if (const Value* off = v.Find("ignoreCollisions"); off && off->IsObject()) {
            // Keys and list entries must be names from "layers", which is why that array is read
            // first. If a name occurs twice, the higher index is used.
            for (auto& [a, list] : off->AsObject()) {
                int la = -1;
                for (int i = 0; i < 32; ++i)
                    if (p.layers[i] == a) la = i;
                if (la < 0) throw std::runtime_error("ignoreCollisions: unknown layer '" + a + "'");
                for (auto& bv : list.AsArray()) {
                    int lb = -1;
                    for (int i = 0; i < 32; ++i)
                        if (p.layers[i] == bv.AsString()) lb = i;
                    if (lb < 0) throw std::runtime_error("ignoreCollisions: unknown layer '" + bv.AsString() + "'");
                    // Both rows are cleared to keep the matrix symmetric: for layers 3 and 5, row
                    // 3 loses bit 5 and row 5 loses bit 3.
                    p.collisionMatrix[la] &= ~(1u << lb);
                    p.collisionMatrix[lb] &= ~(1u << la);
                }
            }
        }
        if (v["qualityLevels"].IsArray()) p.qualityLevels = v["qualityLevels"];
    } catch (const std::exception& e) {
        Debug::LogError(path + ": " + e.what());
    }
    // Reached after a caught error as well, with whatever names and tags were read by then.
    LayerMask::SetNames(p.layers);
    Tags::SetTags(p.tags);
    return p;
}

bool ProjectSettings::LayersCollide(int a, int b) const {
    // Unknown layers, or a matrix not loaded yet, count as colliding.
    if (a < 0 || a >= 32 || b < 0 || b >= 32 || collisionMatrix.size() < 32) return true;
    return (collisionMatrix[a] >> b) & 1u;
}

}  // namespace engine
