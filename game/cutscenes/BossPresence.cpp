/*
 * Walks the object trees of the loaded scenes for a component with the registered name. Object and
 * Call both repeat that walk, since nothing is cached between calls.
 */
#include "game/cutscenes/BossPresence.h"

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/core/SceneLookup.h"

namespace Assets::Scripts {

namespace {
// Depth first, each object before its children; the first match ends the search, and null means
// this whole branch has none.
engine::Component* Search(engine::GameObject* go) {
    if (engine::Component* c = go->GetComponentByTypeName(BossPresence::typeName)) return c;
    for (size_t i = 0; i < go->childCount(); ++i)
        if (engine::Component* c = Search(go->GetChild(i))) return c;
    return nullptr;
}
}  // namespace

engine::Component* BossPresence::Find() {
    for (engine::Scene* s : engine::SceneManager::LoadedScenes())
        for (engine::GameObject* root : s->GetRootGameObjects())
            if (engine::Component* c = Search(root)) return c;
    return nullptr;
}

engine::GameObject* BossPresence::Object() {
    engine::Component* c = Find();
    return c ? c->gameObject() : nullptr;
}

bool BossPresence::Call(const std::string& operation) { return SceneLookup::Call(Find(), operation.c_str()); }

}  // namespace Assets::Scripts
