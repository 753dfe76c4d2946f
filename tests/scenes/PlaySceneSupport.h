#pragma once
// The design data the play scenes are built from, read the way tests need it.
#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/core/Lookup.h"
#include "game/cutscenes/CutsceneTrigger.h"

namespace wmtest {

using nlohmann::json;

inline json ReadJsonFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) return json();
    return json::parse(in);
}

inline std::string ContentPath(const std::string& rel) { return std::string(WM_DEFAULT_CONTENT_DIR) + "/" + rel; }

struct PlayScene {
    std::string name;
    json plan;    // content/design/plans/NAME.json
    json design;  // the scene of the walkthrough

    static PlayScene Load(const std::string& name) {
        PlayScene s;
        s.name = name;
        s.plan = ReadJsonFile(ContentPath("design/plans/" + name + ".json"));
        s.design = ReadJsonFile(ContentPath("design/walkthrough.json"))["scenes"][name];
        return s;
    }
    double cell() const { return plan["cell"].get<double>(); }
    const json* LevelOfRoom(const std::string& room) const {
        for (const auto& l : plan["levels"])
            for (const auto& r : l["rooms"])
                if (r["id"] == room) return &l;
        return nullptr;
    }
    // A point on the floor at the middle of the room's centre cell.
    engine::Vector3 RoomCentre(const std::string& room, float up = 0.1f) const {
        const json* l = LevelOfRoom(room);
        if (!l) return {};
        for (const auto& r : (*l)["rooms"])
            if (r["id"] == room)
                return {float((r["centre"][0].get<int>() + 0.5) * cell()), float((*l)["floorY"].get<double>() + up),
                        float(-(r["centre"][1].get<int>() + 0.5) * cell())};
        return {};
    }
    // The room whose cell holds the point on the given storey ("" outside every room).
    std::string RoomAt(const json& level, engine::Vector3 p) const {
        int c = int(std::floor(p.x / cell())), r = int(std::floor(-p.z / cell()));
        if (r < 0 || r >= level["rows"].get<int>() || c < 0 || c >= level["cols"].get<int>()) return "";
        char k = level["roomMap"][r].get<std::string>()[c];
        for (const auto& rm : level["rooms"])
            if (rm["key"].get<std::string>()[0] == k) return rm["id"];
        return "";
    }
    const json* Object(const std::string& name) const {
        for (const auto& o : design["objects"])
            if (o["name"] == name) return &o;
        return nullptr;
    }
};

inline engine::GameObject* FindNamed(const std::string& name) {
    std::function<engine::GameObject*(engine::GameObject*)> walk = [&](engine::GameObject* g) -> engine::GameObject* {
        if (g->name == name) return g;
        for (size_t i = 0; i < g->childCount(); ++i)
            if (auto* f = walk(g->GetChild(i))) return f;
        return nullptr;
    };
    if (engine::Scene* s = engine::SceneManager::GetActiveScene())
        for (engine::GameObject* g : s->GetRootGameObjects())
            if (auto* f = walk(g)) return f;
    return nullptr;
}

// Tests that walk or look at a scene's rooms switch its story triggers and its boss off: a
// cutscene or an attack would take the player's controls or the view away half-way.
inline void QuietStoryTriggers() {
    for (auto* t : engine::FindObjectsOfType<Assets::Scripts::CutsceneTrigger>(true)) t->gameObject()->SetActive(false);
    if (engine::Scene* s = engine::SceneManager::GetActiveScene())
        if (auto* boss = s->FindPath("Boss/boss_agatha")) boss->SetActive(false);
}

}  // namespace wmtest
