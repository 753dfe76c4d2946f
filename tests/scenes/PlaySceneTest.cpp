// The play scenes as built from the level design: what the tool writes is what is
// committed, every object of the design stands in its room with its class, the
// doors carry their numbers, every room can be walked to, and the player walks
// the reference route on the real floor.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include <cmath>
#include <cstdio>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "engine/core/Fields.h"
#include "engine/core/Lookup.h"
#include "engine/core/Value.h"
#include "engine/input/Input.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/core/FacadeHooks.h"
#include "game/player/PlayerController.h"
#include "game/world/DoorController.h"
#include "game/world/JumpScareDoor.h"
#include "game/world/JumpScareHeat.h"
#include "game/world/JumpScareTrigger.h"
#include "game/world/LockPassWheel.h"
#include "game/world/LockUsePass.h"
#include "scenes/PlaySceneSupport.h"
#include "support/Harness.h"

using namespace wmtest;
using engine::Vector3;

namespace {

const std::vector<std::string> kScenes = {"OUTDOOR", "GamePlay", "DARKFLOORS"};

std::string ToolPath(const std::string& tool) {
    std::string game = WM_GAME_BINARY;
    return game.substr(0, game.rfind('/')) + "/tools/" + tool;
}

std::string BaseClass(const std::string& cls) { return cls.substr(0, cls.find(':')); }

// Whether a link of the design is walked: ladders, crawlways and trapdoors are crossed by
// climbing, crouching or a cutscene, never on the navigation mesh.
bool WalkedLink(const PlayScene& s, const json& link) {
    const std::string kind = link.value("kind", ""), via = link.value("via", "");
    if (kind == "ladder" || kind == "low passage") return false;
    for (const auto& l : s.plan["levels"]) {
        for (const auto& lw : l["low"])
            if (lw["room"] == link["between"][0] || lw["room"] == link["between"][1]) return false;
        for (const auto& d : l["doors"])
            if (d.value("hatch", false) && d.contains("number"))
                if (const json* o = s.Object(via); o && (*o).value("config", json::object()).value("IDDoor", -1) == d["number"])
                    return false;
    }
    return true;
}

// Rooms joined by walked links, each with the index of its group.
std::map<std::string, int> WalkGroups(const PlayScene& s) {
    std::map<std::string, int> group;
    int next = 0;
    for (const auto& r : s.design["rooms"]) group[r["id"]] = next++;
    for (bool changed = true; changed;) {
        changed = false;
        for (const auto& link : s.design["links"]) {
            if (!WalkedLink(s, link)) continue;
            int& a = group[link["between"][0]];
            int& b = group[link["between"][1]];
            if (a != b) a = b = std::min(a, b), changed = true;
        }
    }
    return group;
}

// The design values an object carries: its registered component's fields, or the marker's copy.
json DesignValues(engine::GameObject* g, const std::string& cls) {
    json out = json::object();
    if (auto* m = g->GetComponentByTypeName("DesignMarker")) {
        engine::Value v;
        engine::GetField(*m, "values", v);
        if (!v.AsString().empty()) out = json::parse(v.AsString());
    }
    if (auto* c = g->GetComponentByTypeName(cls))
        for (const auto& f : engine::FieldNames(*c)) {
            engine::Value v;
            if (engine::GetField(*c, f, v)) out[f] = json::parse(v.Dump());
        }
    return out;
}

class PlaySceneLoaded : public ::testing::TestWithParam<std::string> {
protected:
    Harness h;
    PlayScene design = PlayScene::Load(GetParam());
    void SetUp() override {
        ASSERT_FALSE(design.plan.is_null()) << "no plan for " << GetParam();
        h.LoadScene(GetParam());
        ASSERT_EQ(h.log().CountErrors(), 0) << "loading " << GetParam() << " logged errors";
    }
};

}  // namespace

TEST(PlayScenes, CommittedFilesAreWhatTheToolBuilds) {
    // Plans, scenes and navigation bakes all agree with the design as committed.
    const std::string cmd = "'" + ToolPath("scenebuild") + "' --check 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[512];
    while (fgets(buf, sizeof buf, p)) out += buf;
    int status = pclose(p);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
    EXPECT_EQ(out.find("differs"), std::string::npos) << out;
    EXPECT_EQ(out.find("out of date"), std::string::npos) << out;
}

// The boss of each play scene has a solid body tagged "Boss": the player's attack ray
// (which passes through triggers) hits her, not the room behind her.
TEST(PlayScenes, TheBossCanBeShot) {
    for (const char* scene : {"GamePlay", "DARKFLOORS"}) {
        SCOPED_TRACE(scene);
        Harness h;
        h.LoadScene(scene);
        h.Step(1);
        engine::GameObject* boss = Harness::Find("Boss/boss_agatha");
        auto* p = Assets::Scripts::PlayerController::Instance();
        ASSERT_TRUE(boss && p);
        boss->SetActive(true);
        p->SetEnabled(false);  // the view is aimed by hand
        engine::Transform* cam = p->cameraMain.Get();
        // Along a way from the start with 3 m of open floor.
        engine::Vector3 way;
        for (const engine::Vector3 d : {engine::Vector3::forward(), engine::Vector3::right(), engine::Vector3::back(),
                                        engine::Vector3::left()}) {
            engine::RaycastHit hit;
            if (!engine::Physics::Raycast(cam->position(), d, hit, 3.2f, engine::Physics::DefaultRaycastLayers,
                                          engine::QueryTriggerInteraction::Ignore)) {
                way = d;
                break;
            }
        }
        ASSERT_GT(way.sqrMagnitude(), 0.5f) << "no open way from the start";
        const engine::Vector3 feet = p->transform()->position() - engine::Vector3{0, 1.02f, 0};
        boss->transform()->SetPosition(feet + way * 2.5f);
        cam->SetRotation(engine::Quaternion::LookRotation(boss->transform()->position() + engine::Vector3{0, 1.2f, 0} -
                                                          cam->position()));
        engine::Physics::SyncTransforms();
        EXPECT_TRUE(p->RaycastBossToAttack());
        EXPECT_EQ(p->hitBoss.object.Get(), boss) << (p->hitBoss.object ? p->hitBoss.object.Get()->Path() : "nothing");
    }
}

TEST_P(PlaySceneLoaded, EveryDesignObjectStandsInItsRoomWithItsClass) {
    for (const auto& o : design.design["objects"]) {
        const std::string name = o["name"], cls = BaseClass(o["class"]);
        engine::GameObject* g = FindNamed(name);
        ASSERT_NE(g, nullptr) << name << " is missing from " << GetParam();
        bool hasClass = g->GetComponentByTypeName(cls) != nullptr;
        // A variant the game builds as a class of its own ("PictureControl:frames", or
        // "PictureControl" "loose" as PictureControlLoose).
        if (!hasClass && o.contains("variant")) {
            const std::string variant = o["variant"];
            std::string own = cls + variant;
            own[cls.size()] = static_cast<char>(std::toupper(static_cast<unsigned char>(own[cls.size()])));
            hasClass = g->GetComponentByTypeName(cls + ":" + variant) || g->GetComponentByTypeName(own);
        }
        if (!hasClass)
            if (auto* m = g->GetComponentByTypeName("DesignMarker")) {
                engine::Value v;
                engine::GetField(*m, "className", v);
                hasClass = v.AsString() == cls;
            }
        EXPECT_TRUE(hasClass) << name << " carries neither " << cls << " nor a marker of it";
        // Doors stand in their doorway, zones span storeys; everything else is inside its room.
        if (!o["room"].is_string() || o.value("door", false) || cls == "AmbienceZone" || cls == "DoorHidden" ||
            cls == "DoorCellBarNew" || cls == "DoorOutDoor")
            continue;
        const json* level = design.LevelOfRoom(o["room"]);
        ASSERT_NE(level, nullptr) << o["room"];
        EXPECT_EQ(design.RoomAt(*level, g->transform()->position()), o["room"].get<std::string>())
            << name << " stands outside its room";
    }
}

// What the design names but does not list is built too: each scare's figure stands
// hidden in the scare's room until the scare shows it; each code lock sits on its
// chest, and turning its wheels as the design says opens it.
TEST_P(PlaySceneLoaded, ScareFiguresAndCodeLocksStandWhereTheDesignMeansThem) {
    for (const auto& o : design.design["objects"]) {
        const json cfg = o.value("config", json::object());
        SCOPED_TRACE(o["name"].get<std::string>());
        if (cfg.contains("heatObj")) {
            const std::string fig = cfg["heatObj"];
            engine::GameObject* go = Harness::Find("ScareFigures/" + fig);
            ASSERT_NE(go, nullptr) << fig;
            EXPECT_FALSE(go->activeSelf()) << "shown before the scare";
            const std::string room = o["room"];
            EXPECT_EQ(design.RoomAt(*design.LevelOfRoom(room), go->transform()->position()), room);
            auto* scare = Harness::Find("Objects/" + o["name"].get<std::string>())->GetComponent<Assets::Scripts::JumpScareHeat>();
            ASSERT_NE(scare, nullptr);
            EXPECT_EQ(scare->heatObj.Get(), go);
            scare->JumpScare();
            EXPECT_TRUE(go->activeSelf()) << "the scare shows its figure";
        }
        if (cfg.contains("wheels")) {
            engine::GameObject* lockGo = Harness::Find("Objects/" + o["name"].get<std::string>() + "/" + cfg["itemLock"].get<std::string>());
            ASSERT_NE(lockGo, nullptr);
            auto* lock = lockGo->GetComponent<Assets::Scripts::LockUsePass>();
            ASSERT_NE(lock, nullptr);
            ASSERT_EQ(lock->lockPassWheel.size(), cfg["wheels"].size());
            for (size_t i = 0; i < lock->lockPassWheel.size(); ++i)
                for (int t = 0; t < cfg["turnsFromStart"][i].get<int>(); ++t) lock->lockPassWheel[i]->Use(nullptr, nullptr, nullptr);
            EXPECT_EQ(lock->CurrentCode(), cfg["passsword"].get<std::string>());
            EXPECT_FALSE(lock->IsLock()) << "the right code opens the chest";
        }
    }
}

// A low passage is felt everywhere along it: a crouching player put in any of its crawl
// cells is inside its volume (so cannot stand up), and is out again back at the start.
TEST_P(PlaySceneLoaded, EveryCrawlCellIsInsideItsLowPassage) {
    using Assets::Scripts::PlayerController;
    PlayerController* pc = PlayerController::Instance();
    ASSERT_NE(pc, nullptr);
    wmtest::QuietStoryTriggers();
    const engine::Vector3 start = pc->transform()->position();
    int cells = 0;
    for (const auto& l : design.plan["levels"])
        for (const auto& lw : l["low"]) {
            const int c = lw["cell"][0], r = lw["cell"][1];
            SCOPED_TRACE("crawl cell " + std::to_string(c) + ", " + std::to_string(r));
            pc->SetPlayerCrouchState();
            pc->TelePort({float((c + 0.5) * design.cell()), float(l["floorY"].get<double>() + 0.6),
                          float(-(r + 0.5) * design.cell())});
            h.Step(3);
            EXPECT_TRUE(Assets::Scripts::FacadeHooks::IsInWallBreak());
            ++cells;
        }
    if (cells == 0) return;
    pc->TelePort(start);
    h.Step(3);
    EXPECT_FALSE(Assets::Scripts::FacadeHooks::IsInWallBreak());
}

TEST_P(PlaySceneLoaded, DoorsCarryTheirNumbersAndSaveKeys) {
    // The document's door tables: | IDDoor | `object` | "save key" | ...
    std::ifstream in(std::string(WM_DEFAULT_CONTENT_DIR) + "/../docs/level-design.md");
    ASSERT_TRUE(in.good());
    const std::regex row(R"re(^\| (\d+) \| `([a-z_]+)`[^|]*\| "([a-z_0-9]+)" \|)re");
    std::map<int, std::pair<int, int>> doorway;  // number -> cell on the plan
    for (const auto& l : design.plan["levels"])
        for (const auto& d : l["doors"])
            if (d.contains("number")) doorway[d["number"]] = {d["cell"][0], d["cell"][1]};
    int checked = 0;
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (!std::regex_search(line, m, row) || !design.Object(m[2])) continue;
        const int number = std::stoi(m[1]);
        const std::string name = m[2], key = m[3];
        engine::GameObject* g = FindNamed(name);
        ASSERT_NE(g, nullptr) << name;
        const json* o = design.Object(name);
        json values = DesignValues(g, BaseClass((*o)["class"]));
        ASSERT_TRUE(values.contains("IDDoor")) << name << " has no IDDoor in the scene";
        EXPECT_EQ(values["IDDoor"].get<int>(), number) << name;
        EXPECT_EQ(name + std::to_string(values["IDDoor"].get<int>()), key) << "save key of " << name;
        ASSERT_TRUE(doorway.count(number)) << "door " << number << " is on no map";
        // The door's origin, or for a hinged one (its origin the hinge at the jamb) its shut leaf.
        const Vector3 at((doorway[number].first + 0.5) * design.cell(), 0, -(doorway[number].second + 0.5) * design.cell());
        auto flat = [&](Vector3 q) { return std::hypot(q.x - at.x, q.z - at.z); };
        float off = flat(g->transform()->position());
        for (engine::Collider* c : g->GetComponentsInChildren<engine::Collider>(true))
            if (!c->isTrigger) off = std::min(off, flat(c->bounds().center));
        EXPECT_LT(off, 0.05f) << name << " is not in doorway " << number;
        ++checked;
    }
    int doors = 0;
    for (const auto& o : design.design["objects"]) doors += o.value("config", json::object()).contains("IDDoor");
    EXPECT_EQ(checked, doors) << "every numbered door of the scene is in the document's tables";
}

// A hinged door shut fills its doorway (so a locked one keeps people out), a locked one cuts the
// boss's mesh, and one opened leaves the way through for walkers and for the mesh. A door-slam
// trigger lies clear of its door's swing.
TEST_P(PlaySceneLoaded, ShutDoorsCloseTheirDoorwaysAndOpenOnesLeaveTheWay) {
    using Assets::Scripts::DoorController;
    // Held to the dark floors, whose doors are all hinged ones in plain doorways; the house also
    // has covers, trapdoors and gates, each built its own way.
    if (GetParam() != "DARKFLOORS") return;
    std::map<int, std::pair<int, int>> doorway;
    for (const auto& l : design.plan["levels"])
        for (const auto& d : l["doors"])
            if (d.contains("number")) doorway[d["number"]] = {d["cell"][0], d["cell"][1]};
    h.Step(40);  // locked doors carve half a second in
    int hinged = 0;
    for (DoorController* door : engine::FindObjectsOfType<DoorController>()) {
        engine::GameObject* g = door->gameObject();
        auto* leaf = g->GetComponent<engine::Collider>();
        if (!leaf || !g->GetComponentInChildren<engine::NavMeshObstacle>(true) || !doorway.count(door->IDDoor)) continue;
        SCOPED_TRACE(g->name);
        ++hinged;
        const auto [c, r] = doorway[door->IDDoor];
        const engine::Bounds b = leaf->bounds();
        // Across the whole opening, inside its cell.
        EXPECT_GT(std::max(b.size().x, b.size().z), 0.85f * design.cell());
        EXPECT_GT(b.min().x, c * design.cell() - 0.05f);
        EXPECT_LT(b.max().x, (c + 1) * design.cell() + 0.05f);
        EXPECT_GT(b.min().z, -(r + 1) * design.cell() - 0.05f);
        EXPECT_LT(b.max().z, -r * design.cell() + 0.05f);
        // Through the doorway, from one side to the other.
        const bool alongX = b.size().z > b.size().x;  // a leaf across x-travel spans z
        const Vector3 mid(b.center.x, float(b.min().y), b.center.z);
        const Vector3 step = alongX ? Vector3(1.2f, 0, 0) : Vector3(0, 0, 1.2f);
        engine::NavMeshPath through;
        engine::NavMesh::CalculatePath(mid - step, mid + step, through);
        if (door->doorStatus == DoorController::DoorState::Lock) {
            EXPECT_NE(through.status, engine::NavMeshPathStatus::PathComplete) << "a locked door leaves a way through";
        }
        door->UnlockDoor();
        door->Use(nullptr, nullptr, nullptr);
        h.Step(60);
        EXPECT_FALSE(leaf->enabled());
        engine::NavMesh::CalculatePath(mid - step, mid + step, through);
        EXPECT_EQ(through.status, engine::NavMeshPathStatus::PathComplete) << "the open door closes its own doorway";
    }
    EXPECT_EQ(hinged, 7);
    for (auto* scare : engine::FindObjectsOfType<Assets::Scripts::JumpScareDoor>()) {
        DoorController* door = scare->mDoorController.Get();
        ASSERT_NE(door, nullptr);
        for (auto* trig : engine::FindObjectsOfType<Assets::Scripts::JumpScareTrigger>())
            if (trig->jumpScareObj.Get() == static_cast<Assets::Scripts::JumpScareBase*>(scare)) {
                const engine::Bounds tb = trig->GetComponent<engine::Collider>()->bounds();
                const Vector3 hinge = door->transform()->position();
                const Vector3 nearest(std::clamp(hinge.x, tb.min().x, tb.max().x), hinge.y,
                                      std::clamp(hinge.z, tb.min().z, tb.max().z));
                EXPECT_GT((nearest - hinge).magnitude(), 0.92f + 0.4f) << trig->gameObject()->name << " lies in the swing of " << door->gameObject()->name;
            }
    }
}

TEST_P(PlaySceneLoaded, EveryRoomCanBeWalkedToFromTheStart) {
    ASSERT_TRUE(engine::NavMesh::IsAvailable());
    // Links a walker cannot take: ladders, crawlways and trapdoors are crossed by climbing,
    // crouching or a cutscene. Every other link must have a complete path between the rooms.
    std::set<std::string> reached = {design.design["startRoom"]};
    std::vector<std::string> queue(reached.begin(), reached.end());
    while (!queue.empty()) {
        std::string a = queue.back();
        queue.pop_back();
        for (const auto& link : design.design["links"]) {
            std::string x = link["between"][0], y = link["between"][1];
            if (x != a && y != a) continue;
            std::string b = x == a ? y : x;
            if (reached.count(b)) continue;
            if (WalkedLink(design, link)) {
                engine::NavMeshPath path;
                EXPECT_TRUE(engine::NavMesh::CalculatePath(design.RoomCentre(a), design.RoomCentre(b), path))
                    << GetParam() << ": no walk from " << a << " to " << b << " (status "
                    << engine::NavMeshPathStatusName(path.status) << ")";
            }
            reached.insert(b);
            queue.push_back(b);
        }
    }
    std::set<std::string> crawl;
    for (const auto& l : design.plan["levels"])
        for (const auto& lw : l["low"]) crawl.insert(lw["room"]);
    for (const auto& r : design.design["rooms"]) {
        EXPECT_TRUE(reached.count(r["id"])) << r["id"] << " is linked to nothing";
        if (crawl.count(r["id"])) continue;  // crouch only: no walker fits
        Vector3 hit;
        EXPECT_TRUE(engine::NavMesh::SamplePosition(design.RoomCentre(r["id"]), hit, 0.6f))
            << "the middle of " << r["id"] << " is off the navigation mesh";
    }
}

INSTANTIATE_TEST_SUITE_P(Built, PlaySceneLoaded, ::testing::ValuesIn(kScenes));

namespace {

// The rooms of the reference walkthrough in the order the steps visit them.
std::vector<std::string> RouteRooms(const PlayScene& s) {
    json steps = ReadJsonFile(ContentPath("design/walkthrough.json"))["steps"];
    std::vector<std::string> rooms;
    for (const auto& st : steps) {
        if (st.value("scene", "") != s.name || !st.contains("object")) continue;
        const json* o = s.Object(st["object"]);
        if (!o || !(*o)["room"].is_string()) continue;
        std::string r = (*o)["room"];
        if (rooms.empty() || rooms.back() != r) rooms.push_back(r);
    }
    return rooms;
}

class PlaySceneWalk : public ::testing::TestWithParam<std::string> {};

}  // namespace

TEST_P(PlaySceneWalk, PlayerWalksTheReferenceRoute) {
    Harness h;
    PlayScene design = PlayScene::Load(GetParam());
    h.LoadScene(GetParam());
    h.Step(2);
    wmtest::QuietStoryTriggers();
    using Assets::Scripts::PlayerController;
    PlayerController* pc = PlayerController::Instance();
    ASSERT_NE(pc, nullptr);
    engine::Transform* body = pc->transform();
    // The plan's rooms are what is walked here, not the locks: the doors are out of the way.
    for (engine::GameObject* door : engine::GameObject::FindGameObjectsWithTag("Door")) {
        for (engine::Collider* c : door->GetComponentsInChildren<engine::Collider>(true)) c->SetEnabled(false);
        for (engine::NavMeshObstacle* o : door->GetComponentsInChildren<engine::NavMeshObstacle>(true)) o->SetEnabled(false);
    }
    h.Step(2);  // the locked doors' holes in the mesh close again
    const float dt = 0.02f;
    const std::map<std::string, int> groups = WalkGroups(design);
    std::set<std::string> crawlRooms;
    for (const auto& l : design.plan["levels"])
        for (const auto& lw : l["low"]) crawlRooms.insert(lw["room"]);
    float walked = 0;
    int legs = 0;
    std::vector<std::string> route = RouteRooms(design);
    ASSERT_GT(route.size(), 1u);
    std::string here = design.design["startRoom"];
    for (const std::string& room : route) {
        const Vector3 target = design.RoomCentre(room);
        engine::NavMeshPath path;
        const Vector3 from = body->position() - Vector3(0, 0.9f, 0);
        // Crawlways are crossed crouching, off the navigation mesh.
        const bool crawl = crawlRooms.count(here) || crawlRooms.count(room);
        if (crawl || !engine::NavMesh::CalculatePath(from, target, path)) {
            // Only across a ladder, a crawlway or the trapdoor is there no walk: put the player there.
            EXPECT_NE(groups.at(here), groups.at(room)) << GetParam() << ": no walk from " << here << " to " << room;
            if (crawlRooms.count(room)) pc->SetPlayerCrouchState();
            else pc->SetPlayerStandState();
            pc->TelePort(target + Vector3(0, 1.0f, 0));
            h.Step(5);
            here = room;
            continue;
        }
        // Steer along the corners with the stick, in the body's own frame.
        size_t next = 1;
        float stuckFor = 0, elapsed = 0;
        Vector3 last = body->position();
        const float budget = path.Length() / pc->movermentSpeed * 2.5f + 4.0f;
        float lowest = target.y;
        for (const auto& c : path.corners) lowest = std::min(lowest, c.y);
        while (next < path.corners.size() && elapsed < budget) {
            Vector3 to = path.corners[next] - body->position();
            to.y = 0;
            if (to.magnitude() < 0.25f) {
                ++next;
                continue;
            }
            Vector3 d = to.normalized();
            engine::Vector3 local = body->InverseTransformDirection(d);
            float slow = std::min(1.0f, to.magnitude() / 0.6f + 0.3f);
            engine::Input::SetJoystick({local.x * slow, local.z * slow});
            h.Step(1, dt);
            elapsed += dt;
            const Vector3 p = body->position();
            ASSERT_GT(p.y, lowest - 0.2f) << GetParam() << ": fell through the floor on the way to " << room << " at "
                                            << p.x << ", " << p.z;
            if ((p - last).magnitude() < 0.2f * dt) stuckFor += dt;
            else stuckFor = 0;
            last = p;
            ASSERT_LT(stuckFor, 1.0f) << GetParam() << ": stuck on the way from " << here << " to " << room << " at "
                                      << p.x << ", " << p.y << ", " << p.z;
        }
        engine::Input::SetJoystick({0, 0});
        walked += path.Length();
        ++legs;
        // Furniture may stand at a room's middle (the talking board in the chapel): the walk
        // ends where the path does, next to it.
        Vector3 end = path.corners.back() - target, off = body->position() - path.corners.back();
        end.y = off.y = 0;
        EXPECT_LT(end.magnitude(), 1.0f) << GetParam() << ": the path to " << room << " ends short of it";
        EXPECT_LT(off.magnitude(), 0.6f) << GetParam() << ": did not reach " << room << " in " << budget << " s";
        here = room;
    }
    RecordProperty("walkedMetres", std::to_string(int(walked)));
    std::printf("%s: %d legs walked, %.0f m\n", GetParam().c_str(), legs, walked);
}

INSTANTIATE_TEST_SUITE_P(Built, PlaySceneWalk, ::testing::ValuesIn(kScenes));
