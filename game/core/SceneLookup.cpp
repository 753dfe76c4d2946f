/*
 * Finds components by type name or by operation and uses them without compile-time knowledge of
 * their class. A typical use chains FindByTypeName into Call or Number, which both accept nullptr,
 * so the caller needs no check of its own in between.
 */
#include "game/core/SceneLookup.h"

#include <exception>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace Assets::Scripts {

namespace {
// Depth-first search: an object is tested before its children, and children in order. An inactive
// object ends the search of its whole branch.
engine::Component* Walk(engine::GameObject* go, const std::string& type) {
    if (!go->activeInHierarchy()) return nullptr;
    if (engine::Component* c = go->GetComponentByTypeName(type)) return c;
    for (size_t i = 0; i < go->childCount(); ++i)
        if (engine::Component* c = Walk(go->GetChild(i), type)) return c;
    return nullptr;
}
}  // namespace

engine::Component* SceneLookup::FindByTypeName(const std::string& type) {
    for (engine::Scene* s : engine::SceneManager::LoadedScenes())
        for (engine::GameObject* root : s->GetRootGameObjects())
            if (engine::Component* c = Walk(root, type)) return c;
    return nullptr;
}

bool SceneLookup::Call(engine::Component* c, const char* op, const std::vector<engine::Value>& args,
                       engine::Value* result) {
    // Tested up front so that a missing component or operation is a quiet false, while the log is
    // kept for operations that ran and threw.
    if (!c || !engine::HasOperation(*c, op)) return false;
    try {
        engine::Value r = engine::CallOperation(*c, op, args);
        // The result is written only after a successful call; on failure the caller's value stays
        // untouched.
        if (result) *result = r;
        return true;
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string(c->TypeName()) + "." + op + " failed: " + e.what());
        return false;
    }
}

engine::Component* SceneLookup::WithOperation(engine::GameObject* go, const char* op) {
    if (!go) return nullptr;
    for (const auto& c : go->Components())
        if (engine::HasOperation(*c, op)) return c.get();
    return nullptr;
}

double SceneLookup::Number(engine::Component* c, const char* field, double fallback) {
    if (!c) return fallback;
    engine::Value v;
    // A field that exists but does not hold a number also gives the fallback.
    if (engine::GetField(*c, field, v) && v.IsNumber()) return v.AsDouble();
    return fallback;
}

}  // namespace Assets::Scripts
