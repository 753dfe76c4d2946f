/*
 * Serves the cheat lists and carries out teleport and spawn for the console and the panel. Both
 * first check the name against the entries for the active scene, then look for the player and the
 * object there, and only then move anything, so a refused call leaves the scene as it was. The
 * reason for a refusal goes into why if the caller passed one, and at is filled only on success.
 */
#include "game/devtools/CheatList.h"

#include <algorithm>
#include <functional>

#include "engine/assets/Resources.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/CharacterController.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/player/PlayerController.h"

namespace Assets::Scripts::DevTools {

using engine::Vector3;

void CheatList::Describe(engine::Fields& f) {
    f.Field("places", places);
    f.Field("items", items);
    f.Field("storySteps", storySteps);
}

std::shared_ptr<CheatList> CheatList::Load() {
    if (auto l = engine::Resources::Load<CheatList>("CheatList")) return l;
    // One shared empty list stands in when the asset does not load, so callers use the result
    // without a null check. It must stay unmodified, since later calls get the same one.
    static auto empty = std::make_shared<CheatList>();
    return empty;
}

std::vector<std::string> CheatList::In(const std::vector<std::string>& list, const std::string& scene) {
    std::vector<std::string> out;
    // The colon is part of the match: for scene "Hall" the entry "Hall:Desk" gives "Desk", while
    // "Hall2:Desk" is passed over.
    const std::string prefix = scene + ":";
    for (const std::string& e : list)
        if (e.rfind(prefix, 0) == 0) out.push_back(e.substr(prefix.size()));
    return out;
}

namespace Cheats {

namespace {
std::string ActiveName() {
    engine::Scene* s = engine::SceneManager::GetActiveScene();
    return s ? s->name() : std::string();
}
bool Listed(const std::vector<std::string>& list, const std::string& name, const char* what, std::string* why) {
    const auto here = CheatList::In(list, ActiveName());
    if (std::find(here.begin(), here.end(), name) != here.end()) return true;
    if (why) *why = std::string("no ") + what + " '" + name + "' listed for " + ActiveName();
    return false;
}
}  // namespace

engine::GameObject* FindInActiveScene(const std::string& name) {
    engine::Scene* s = engine::SceneManager::GetActiveScene();
    if (!s) return nullptr;
    engine::GameObject* found = nullptr;
    // Depth first, parent before children; with duplicate names the first one met wins. Active
    // state is not looked at, so switched-off objects are found too.
    std::function<void(engine::GameObject*)> walk = [&](engine::GameObject* g) {
        if (found) return;
        if (g->name == name) {
            found = g;
            return;
        }
        for (size_t i = 0; i < g->childCount(); ++i) walk(g->GetChild(i));
    };
    for (engine::GameObject* root : s->GetRootGameObjects()) walk(root);
    return found;
}

bool Teleport(const std::string& place, std::string* why, Vector3* at) {
    if (!Listed(CheatList::Load()->places, place, "place", why)) return false;
    PlayerController* p = PlayerController::Instance();
    engine::GameObject* target = FindInActiveScene(place);
    if (!p || !target) {
        if (why) *why = p ? "no object " + place + " in " + ActiveName() : "no player in " + ActiveName();
        return false;
    }
    Vector3 floor;
    if (!engine::NavMesh::SamplePosition(target->transform()->position(), floor, 3.0f)) {
        if (why) *why = "no floor to stand on near " + place;
        return false;
    }
    // The body stands on the floor: its centre is half its height (less its offset) above it.
    float lift = 1.02f;
    // A height of 2 with its centre at 0 gives 1.02, the same as the default; the 0.02 keeps the
    // body just clear of the floor.
    if (auto* cc = p->characterController()) lift = cc->height * 0.5f - cc->center.y + 0.02f;
    const Vector3 pos = floor + Vector3(0, lift, 0);
    p->TelePort(pos);
    if (at) *at = pos;
    return true;
}

bool Spawn(const std::string& item, std::string* why, Vector3* at) {
    if (!Listed(CheatList::Load()->items, item, "item", why)) return false;
    PlayerController* p = PlayerController::Instance();
    engine::GameObject* obj = FindInActiveScene(item);
    if (!p || !obj) {
        if (why) *why = p ? "no object " + item + " in " + ActiveName() : "no player in " + ActiveName();
        return false;
    }
    // A carried item is refused before it is touched, because nothing here would take it off the
    // player's list.
    for (auto& [key, ref] : p->listItemCaring)
        if (ref.Get() == obj) {
            if (why) *why = item + " is already carried";
            return false;
        }
    engine::Transform* drop = p->DropItemPoint();
    const Vector3 pos = drop ? drop->position() : p->transform()->position() + p->transform()->forward();
    // Out of a closed container or a hidden group, so it can be seen and taken.
    if (obj->parent() && !obj->parent()->activeInHierarchy()) obj->SetParent(nullptr, true);
    // This moves the scene's own object, not a copy, and switches it on only once it is in place.
    obj->transform()->SetPosition(pos);
    obj->SetActive(true);
    if (at) *at = pos;
    return true;
}

}  // namespace Cheats

}  // namespace Assets::Scripts::DevTools
