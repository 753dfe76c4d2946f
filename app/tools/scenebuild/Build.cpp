// Turns a plan and the walkthrough's objects into a scene file: the shell of
// every level (floors, walls, ceilings, doorways, windows, stairs, ladders),
// the rooms' looks and lights, and every object of the design in its room.
#include "Build.h"
#include "Seals.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <regex>
#include <set>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "game/world/IUse.h"

namespace scenebuild {
namespace {

constexpr double kRoof = 0.3;       // ceiling slab under a roof
constexpr double kDoorHeight = 2.2;
constexpr double kStepRise = 0.24;  // under the player's 0.3 m step offset

double R3(double v) {
    double r = std::round(v * 1000.0) / 1000.0;
    return r == 0 ? 0.0 : r;
}
Json V3(double x, double y, double z) { return Json::array({R3(x), R3(y), R3(z)}); }
Json Col(const Json& c) {
    if (c.is_array() && c.size() == 3) return Json::array({c[0], c[1], c[2], 1});
    return c;
}

Json Material(const Json& color, const Json& emission = Json(), bool unlit = false) {
    Json m = {{"colors", {{"_MainColor", Col(color)}}}};
    if (!emission.is_null()) {
        m["colors"]["_EmissionColor"] = Col(emission);
        m["emission"] = true;
    }
    if (unlit) m["unlit"] = true;
    return m;
}

// A surface with a picture from content/textures repeated `tu` x `tv` times over it,
// tinted by the colour (lifted a little: the pictures are mid-toned).
Json TexturedMaterial(const Json& color, const std::string& texture, double tu, double tv) {
    if (texture.empty()) return Material(color);
    Json c = Col(color);
    for (int i = 0; i < 3; ++i) c[i] = R3(std::min(1.0, c[i].get<double>() * 1.5));
    Json m = Material(c);
    m["textures"] = {{"_MainTex", {{"file", texture}, {"tiling", Json::array({R3(std::max(tu, 0.05)), R3(std::max(tv, 0.05))})}}}};
    return m;
}

Json Renderer(const std::string& mesh, const Json& material) {
    return {{"type", "MeshRenderer"}, {"fields", {{"mesh", mesh}, {"material", material}}}};
}

struct Box {
    double x0, y0, z0, x1, y1, z1;
};

// A box of the shell: one object carrying its collider and its mesh (both scaled).
Json BoxObject(const std::string& name, const Box& b, const Json& material, bool solid, const char* tag = nullptr,
               const char* layer = nullptr) {
    Json o = {{"name", name}};
    if (tag) o["tag"] = tag;
    if (layer) o["layer"] = layer;
    o["transform"] = {{"position", V3((b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2, (b.z0 + b.z1) / 2)},
                      {"scale", V3(b.x1 - b.x0, b.y1 - b.y0, b.z1 - b.z0)}};
    Json comps = Json::array();
    if (solid) comps.push_back({{"type", "BoxCollider"}});
    comps.push_back(Renderer("Cube", material));
    o["components"] = comps;
    return o;
}

Json Group(const std::string& name, Json children = Json::array()) {
    return {{"name", name}, {"children", std::move(children)}};
}

struct Rect {
    int c0, r0, c1, r1;  // inclusive cells
};

// Greedy cover of the marked cells by rectangles, row runs grown downwards, no side
// longer than maxSide cells (a long box is reached by every lamp along it, and the
// renderer lights a mesh by the lamps that reach its bounds).
std::vector<Rect> Rects(std::vector<std::vector<int>> mark, int value, int maxSide = 6) {
    std::vector<Rect> out;
    const int nr = (int)mark.size(), nc = nr ? (int)mark[0].size() : 0;
    for (int r = 0; r < nr; ++r)
        for (int c = 0; c < nc; ++c) {
            if (mark[r][c] != value) continue;
            int c1 = c;
            while (c1 + 1 < nc && mark[r][c1 + 1] == value && c1 + 1 - c < maxSide) ++c1;
            int r1 = r;
            for (;;) {
                if (r1 + 1 >= nr || r1 + 1 - r >= maxSide) break;
                bool full = true;
                for (int k = c; k <= c1 && full; ++k) full = mark[r1 + 1][k] == value;
                if (!full) break;
                ++r1;
            }
            for (int rr = r; rr <= r1; ++rr)
                for (int k = c; k <= c1; ++k) mark[rr][k] = INT32_MIN;
            out.push_back({c, r, c1, r1});
        }
    return out;
}

struct Level {
    const Json* plan = nullptr;
    int level = 0;
    double floorY = 0, height = 3;
    double slab = 0.4;  // the floor's thickness: down to the ceiling of the storey below
    int nr = 0, nc = 0;
    std::vector<std::string> kinds, roomMap;
    std::map<char, std::string> keyToRoom;
    char Kind(int c, int r) const {
        if (r < 0 || r >= nr || c < 0 || c >= nc) return '.';
        return kinds[r][c];
    }
    std::string RoomAt(int c, int r) const {
        if (r < 0 || r >= nr || c < 0 || c >= nc) return "";
        auto it = keyToRoom.find(roomMap[r][c]);
        return it == keyToRoom.end() ? "" : it->second;
    }
};

bool WallLike(char k) { return k == '#' || k == '%' || k == '=' || k == 'D'; }

struct Builder {
    const std::string sceneName;
    const Json& plan;
    const Inputs& in;
    const Json& scene;
    std::string& warnings;
    double cell = 1;
    std::vector<Level> levels;
    std::map<std::string, int> roomLevel;  // room id -> index into levels
    std::map<std::string, Json> roomLook;
    std::map<std::string, Json> objectsByName;
    std::set<std::string> objectNames;
    // cells already taken by something placed, per room
    std::map<std::string, std::set<std::pair<int, int>>> taken;
    std::map<std::string, std::vector<const Json*>> unusedMarks;  // room -> marks without an object
    std::map<std::string, std::string> paths;                     // object name -> scene path

    Builder(std::string name, const Json& p, const Inputs& i, std::string& w)
        : sceneName(std::move(name)), plan(p), in(i), scene(i.walkthrough["scenes"][sceneName]), warnings(w) {}

    double X(double c) const { return c * cell; }
    double Z(double r) const { return -r * cell; }
    Box CellBox(int c, int r, double y0, double y1) const { return {X(c), y0, Z(r + 1), X(c + 1), y1, Z(r)}; }
    Box RectBox(const Rect& q, double y0, double y1) const {
        return {X(q.c0), y0, Z(q.r1 + 1), X(q.c1 + 1), y1, Z(q.r0)};
    }
    Json CellCentre(const Level& L, double c, double r, double dy = 0) const {
        return V3(X(c + 0.5), L.floorY + dy, Z(r + 0.5));
    }

    const Level* Above(const Level& L) const {
        for (const auto& o : levels)
            if (o.level == L.level + 1) return &o;
        return nullptr;
    }
    const Level* Below(const Level& L) const {
        for (const auto& o : levels)
            if (o.level == L.level - 1) return &o;
        return nullptr;
    }

    Json Look(const std::string& room) const {
        auto it = roomLook.find(room);
        return it == roomLook.end() ? Json::object() : it->second;
    }
    double RoomHeight(const Level& L, const std::string& room) const {
        Json l = Look(room);
        return l.contains("height") ? l["height"].get<double>() : L.height;
    }

    // The top of the space of a cell: the tallest room touching it.
    double WallTop(const Level& L, int c, int r) const {
        double top = 0;
        for (int dr = -1; dr <= 1; ++dr)
            for (int dc = -1; dc <= 1; ++dc) {
                std::string id = L.RoomAt(c + dc, r + dr);
                if (!id.empty()) top = std::max(top, RoomHeight(L, id));
            }
        return top > 0 ? top : L.height;
    }

    // Whether the storey above closes this cell (its floor or its walls stand there).
    bool Covered(const Level& L, int c, int r) const {
        const Level* A = Above(L);
        if (!A) return false;
        char k = A->Kind(c, r);
        if (k == '#' || k == '=' || k == 'D') return true;
        if (A->RoomAt(c, r).empty()) return false;
        if (k == ':' || k == 'v' || k == '/') return false;
        if (L.Kind(c, r) == 'H') return false;
        return true;
    }

    void Load() {
        cell = plan["cell"].get<double>();
        for (const auto& lp : plan["levels"]) {
            Level L;
            L.plan = &lp;
            L.level = lp["level"];
            L.floorY = lp["floorY"];
            L.height = lp["height"];
            L.nr = lp["rows"];
            L.nc = lp["cols"];
            for (const auto& s : lp["kinds"]) L.kinds.push_back(s);
            for (const auto& s : lp["roomMap"]) L.roomMap.push_back(s);
            for (const auto& r : lp["rooms"]) L.keyToRoom[r["key"].get<std::string>()[0]] = r["id"];
            levels.push_back(L);
        }
        for (size_t i = 0; i < levels.size(); ++i)
            for (const auto& [k, id] : levels[i].keyToRoom) roomLevel[id] = (int)i;
        for (auto& L : levels)
            if (const Level* B = Below(L)) L.slab = std::max(0.1, L.floorY - (B->floorY + B->height));
        const Json& looks = in.looks;
        for (const auto& r : scene["rooms"]) {
            const std::string id = r["id"];
            Json look = Json::object();
            std::string style;
            if (looks.contains("rooms") && looks["rooms"].contains(id)) look = looks["rooms"][id];
            if (look.contains("style")) style = look["style"];
            Json merged = looks.contains("styles") && looks["styles"].contains(style) ? looks["styles"][style]
                                                                                        : Json::object();
            for (auto it = look.begin(); it != look.end(); ++it) merged[it.key()] = it.value();
            roomLook[id] = merged;
        }
        for (const auto& o : scene["objects"]) {
            objectsByName[o["name"]] = o;
            objectNames.insert(o["name"].get<std::string>());
        }
    }

    // ---- the shell ----

    Json BuildLevel(const Level& L) {
        const Json& lp = *L.plan;
        Json root = Group(std::string("Level ") + lp["title"].get<std::string>());
        const Json look0 = in.looks.value("scenes", Json::object()).value(sceneName, Json::object());
        const Json wallColor = look0.value("wall", Json::array({0.36, 0.33, 0.3}));
        const Json hedgeColor = look0.value("hedge", Json::array({0.08, 0.13, 0.07}));
        const bool outdoor = sceneName == "OUTDOOR";

        // Walls, grouped by their height so they merge into few boxes.
        Json walls = Group("Walls");
        std::map<int, std::vector<std::vector<int>>> byTop;
        std::vector<std::vector<int>> hedge(L.nr, std::vector<int>(L.nc, 0));
        for (int r = 0; r < L.nr; ++r)
            for (int c = 0; c < L.nc; ++c) {
                char k = L.Kind(c, r);
                if (k == '%') hedge[r][c] = 1;
                if (k != '#') continue;
                int top = (int)std::lround(WallTop(L, c, r) * 100);
                auto& m = byTop[top];
                if (m.empty()) m.assign(L.nr, std::vector<int>(L.nc, 0));
                m[r][c] = 1;
            }
        int n = 0;
        for (auto& [top, m] : byTop)
            for (const Rect& q : Rects(m, 1))
            {
                Box b = RectBox(q, L.floorY - L.slab, L.floorY + top / 100.0);
                const double span = std::max(b.x1 - b.x0, b.z1 - b.z0);
                walls["children"].push_back(BoxObject("Wall" + std::to_string(n++), b,
                                                      TexturedMaterial(wallColor, look0.value("wallTex", std::string()),
                                                                       span / 2, (b.y1 - b.y0) / 2),
                                                      true, "Wall", "Wall"));
            }
        for (const Rect& q : Rects(hedge, 1))
            walls["children"].push_back(BoxObject("Hedge" + std::to_string(n++), RectBox(q, L.floorY, L.floorY + 1.8),
                                                  Material(hedgeColor), true, "Wall", "Wall"));
        // Outdoors the house front shows rows of windows on both storeys, one of them lit.
        if (outdoor)
            for (int r = 0; r < L.nr; ++r) {
                bool front = false;
                for (const auto& d : lp["doors"]) front |= d["mark"] == "DF" && d["cell"][1] == r;
                if (!front) continue;
                const Json glow = look0.value("windowGlow", Json::array({0.5, 0.35, 0.15}));
                int k = 0;
                for (int c = 0; c < L.nc; ++c) {
                    if (L.Kind(c, r) != '#' || L.Kind(c - 1, r) != '#' || L.Kind(c + 1, r) != '#' || c % 2) continue;
                    for (int storey = 0; storey < 2; ++storey) {
                        double y = L.floorY + (storey ? 5.6 : 2.0);
                        bool lit = storey == 1 && k % 5 == 2;
                        Box b = {X(c) + 0.5, y, Z(r + 1) - 0.05, X(c + 1) - 0.5, y + 1.6, Z(r + 1)};
                        walls["children"].push_back(BoxObject("FrontWindow" + std::to_string(k++), b,
                                                              Material(Json::array({0.05, 0.06, 0.09}),
                                                                       lit ? glow : Json::array({0.04, 0.05, 0.09})),
                                                              false));
                    }
                }
            }
        root["children"].push_back(walls);

        // Floors per room (each room its own floor), thresholds under doorways.
        Json floors = Group("Floors");
        std::map<std::string, int> roomIndex;
        std::vector<std::vector<int>> fm(L.nr, std::vector<int>(L.nc, -1));
        std::vector<std::string> ids;
        const Level* B = Below(L);
        for (int r = 0; r < L.nr; ++r)
            for (int c = 0; c < L.nc; ++c) {
                char k = L.Kind(c, r);
                std::string id = L.RoomAt(c, r);
                bool hole = k == ':' || k == 'v' || k == '/' || (B && B->Kind(c, r) == 'H');
                if (k == 'D' || k == 'A') id = "~threshold";
                if (id.empty() || hole) continue;
                if (!roomIndex.count(id)) roomIndex[id] = (int)ids.size(), ids.push_back(id);
                fm[r][c] = roomIndex[id];
            }
        if (outdoor) {
            // The moor is one ground; the paths and the lane lie on it.
            // Walkable ground over the map; the moor beyond is only seen, and a fence keeps the player in.
            const Json grass = Material(look0.value("ground", Json::array({0.1, 0.12, 0.08})));
            floors["children"].push_back(
                BoxObject("Ground", {X(0), L.floorY - L.slab, Z(L.nr), X(L.nc), L.floorY, Z(0)}, grass, true, "Ground", "Ground"));
            floors["children"].push_back(
                BoxObject("Moor", {X(-15), L.floorY - L.slab - 0.01, Z(L.nr + 15), X(L.nc + 15), L.floorY - 0.01, Z(-15)}, grass, false));
            const double fh = 3.0;
            const Box fence[4] = {{X(0) - 0.3, 0, Z(L.nr), X(0), fh, Z(0)},
                                  {X(L.nc), 0, Z(L.nr), X(L.nc) + 0.3, fh, Z(0)},
                                  {X(0), 0, Z(0), X(L.nc), fh, Z(0) + 0.3},
                                  {X(0), 0, Z(L.nr) - 0.3, X(L.nc), fh, Z(L.nr)}};
            for (int i = 0; i < 4; ++i) {
                Json f = BoxObject("Fence" + std::to_string(i), fence[i], grass, true, "Wall", "Wall");
                f["components"].erase(1);  // unseen: the moor simply ends in the dark
                floors["children"].push_back(f);
            }
            n = 0;
            std::vector<std::vector<int>> path(L.nr, std::vector<int>(L.nc, 0));
            for (int r = 0; r < L.nr; ++r) {
                const std::string row = lp["map"][r];
                for (int c = 0; c < L.nc; ++c)
                    if (row.size() >= size_t(2 * c + 2) && row.substr(2 * c, 2) == "..") path[r][c] = 1;
            }
            for (const Rect& q : Rects(path, 1))
                floors["children"].push_back(BoxObject("Path" + std::to_string(n++), RectBox(q, L.floorY, L.floorY + 0.02),
                                                       Material(look0.value("path", Json::array({0.3, 0.27, 0.22}))), false));
            // The lane runs across the whole south of the map.
            const Json lane = look0.value("lane", Json::array({0.2, 0.19, 0.18}));
            floors["children"].push_back(BoxObject("Lane", {X(-10), L.floorY, Z(13.6), X(L.nc + 10), L.floorY + 0.02, Z(11.4)},
                                                   Material(lane), false));
        } else {
            for (size_t i = 0; i < ids.size(); ++i) {
                Json look = Look(ids[i]);
                Json color = ids[i] == "~threshold" ? Json::array({0.24, 0.16, 0.1})
                                                     : look.value("floor", Json::array({0.3, 0.24, 0.18}));
                int k = 0;
                const bool threshold = ids[i] == "~threshold";
                const std::string tex = threshold ? std::string() : look.value("floorTex", std::string());
                for (const Rect& q : Rects(fm, (int)i)) {
                    Box b = RectBox(q, L.floorY - L.slab, L.floorY);
                    Json f = BoxObject((threshold ? std::string("Threshold") : std::string("Floor")) + std::to_string(k++), b,
                                       TexturedMaterial(color, tex, (b.x1 - b.x0) / 2, (b.z1 - b.z0) / 2), true,
                                       "Ground", "Ground");
                    if (threshold) floors["children"].push_back(f);
                    else roomExtra[ids[i]].push_back(f);
                }
            }
        }
        root["children"].push_back(floors);

        // Ceilings where the storey above leaves the space open to the roof.
        if (!outdoor) {
            Json ceilings = Group("Ceilings");
            std::map<std::string, std::vector<std::vector<int>>> cm, under;
            for (int r = 0; r < L.nr; ++r)
                for (int c = 0; c < L.nc; ++c) {
                    char k = L.Kind(c, r);
                    std::string id = L.RoomAt(c, r);
                    if (k == 'D' || k == '=' || k == 'A') {
                        // A doorway or window is closed above by the wall; nothing to do.
                        continue;
                    }
                    if (id.empty() || k == '^') continue;
                    if (Covered(L, c, r)) {
                        // The floor above closes it, but that storey may not be drawn: a
                        // face of its own under the slab keeps this room's ceiling in sight.
                        auto& u = under[id];
                        if (u.empty()) u.assign(L.nr, std::vector<int>(L.nc, 0));
                        if (k != 'H' && k != ':' && k != 'v') u[r][c] = 1;
                        continue;
                    }
                    const Level* A = Above(L);
                    if (A && (A->Kind(c, r) == ':' || A->Kind(c, r) == 'v') && !A->RoomAt(c, r).empty()) continue;
                    // A ladder's foot stays open above; its top (the mark over the hole) is roofed.
                    if (k == 'H' && !(Below(L) && Below(L)->Kind(c, r) == 'H')) continue;
                    auto& m = cm[id];
                    if (m.empty()) m.assign(L.nr, std::vector<int>(L.nc, 0));
                    m[r][c] = 1;
                }
            for (auto& [id, m] : cm) {
                double h = RoomHeight(L, id);
                Json color = Look(id).value("ceiling", Json::array({0.25, 0.23, 0.21}));
                int k = 0;
                for (const Rect& q : Rects(m, 1))
                    roomExtra[id].push_back(BoxObject("Ceiling" + std::to_string(k++),
                                                      RectBox(q, L.floorY + h, L.floorY + h + kRoof), Material(color),
                                                      true, "Wall", "Wall"));
            }
            for (auto& [id, m] : under) {
                const double h = RoomHeight(L, id);
                Json color = Look(id).value("ceiling", Json::array({0.25, 0.23, 0.21}));
                int k = 0;
                for (const Rect& q : Rects(m, 1)) {
                    Box b = RectBox(q, 0, 0);
                    roomExtra[id].push_back({{"name", "CeilingFace" + std::to_string(k++)},
                                             {"transform", {{"position", V3((b.x0 + b.x1) / 2, L.floorY + h - 0.005, (b.z0 + b.z1) / 2)},
                                                            {"rotation", V3(-90, 0, 0)},
                                                            {"scale", V3(b.x1 - b.x0, b.z1 - b.z0, 1)}}},
                                             {"components", Json::array({Renderer("Quad", Material(color))})}});
                }
            }
            // Low passages: a ceiling at crouch height.
            int k = 0;
            for (const auto& lw : lp["low"]) {
                int c = lw["cell"][0], r = lw["cell"][1];
                ceilings["children"].push_back(BoxObject("LowCeiling" + std::to_string(k++),
                                                         // Under a standing walker, over a crouching one.
                                                         CellBox(c, r, L.floorY + 1.6, L.floorY + L.height),
                                                         Material(Json::array({0.22, 0.2, 0.18})), true, "Wall", "Wall"));
            }
            root["children"].push_back(ceilings);
        }

        // A rail round the open stair well.
        {
            Json rails = Group("Rails");
            const int dcs[4] = {1, -1, 0, 0}, drs[4] = {0, 0, 1, -1};
            int k = 0;
            for (int r = 0; r < L.nr; ++r)
                for (int c = 0; c < L.nc; ++c) {
                    if (L.Kind(c, r) != ':') continue;
                    for (int d = 0; d < 4; ++d) {
                        int cc = c + dcs[d], rr = r + drs[d];
                        char nk = L.Kind(cc, rr);
                        if (nk == ':' || nk == '=' || WallLike(nk) || L.RoomAt(cc, rr).empty()) continue;
                        const double t = 0.06;
                        Box b = CellBox(c, r, L.floorY - 0.1, L.floorY + 1.0);
                        if (d == 0) b.x0 = b.x1 - t;
                        if (d == 1) b.x1 = b.x0 + t;
                        if (d == 2) b.z1 = b.z0 + t;
                        if (d == 3) b.z0 = b.z1 - t;
                        rails["children"].push_back(BoxObject("Rail" + std::to_string(k++), b,
                                                              Material(Json::array({0.22, 0.13, 0.07})), true, "Wall", "Wall"));
                    }
                }
            if (!rails["children"].empty()) root["children"].push_back(rails);
        }
        root["children"].push_back(Doorways(L));
        root["children"].push_back(Windows(L));
        root["children"].push_back(Stairs(L));
        Json ladders = Ladders(L);
        if (!ladders["children"].empty()) root["children"].push_back(ladders);
        Json lights = Lights(L);
        if (!outdoor) root["children"].push_back(RoomDressing(L));
        if (!lights["children"].empty()) root["children"].push_back(lights);
        if (levels.size() > 1) root["components"] = Json::array({StoreyComponent(L)});
        return root;
    }

    // What draws a storey only when it can be seen: its height and the ways to the next
    // storeys (stairs, the well, ladders), widened so the other storey shows on approach.
    Json StoreyComponent(const Level& L) {
        Json openings = Json::array();
        auto add = [&](const Level& lo, const Level& hi, int c0, int r0, int c1, int r1) {
            const double m = 3.0;
            openings.push_back(V3(X(c0) - m, lo.floorY - 0.5, Z(r1 + 1) - m));
            openings.push_back(V3(X(c1 + 1) + m, hi.floorY + hi.height + 0.5, Z(r0) + m));
        };
        for (const Level* pair : {Below(L), Above(L)}) {
            if (!pair) continue;
            const Level& lo = pair->level < L.level ? *pair : L;
            const Level& hi = pair->level < L.level ? L : *pair;
            for (const auto& st : (*lo.plan)["stairs"]) {
                // A single step cell is a short flight against a wall, no way up.
                if (st["dir"] != "up" || st["cells"].size() < 2) continue;
                int c0 = 1 << 20, r0 = 1 << 20, c1 = -1, r1 = -1;
                for (const auto& c : st["cells"])
                    c0 = std::min(c0, c[0].get<int>()), c1 = std::max(c1, c[0].get<int>()),
                    r0 = std::min(r0, c[1].get<int>()), r1 = std::max(r1, c[1].get<int>());
                add(lo, hi, c0, r0, c1, r1);
            }
            // The hole over a ladder is seen from across the room below.
            for (const auto& l : (*lo.plan)["ladders"]) {
                int c = l["cell"][0], r = l["cell"][1];
                add(lo, hi, c - 3, r - 3, c + 3, r + 3);
            }
            // The open well of the storey above looks down into this one.
            for (int r = 0; r < hi.nr; ++r)
                for (int c = 0; c < hi.nc; ++c)
                    if (hi.Kind(c, r) == ':') add(lo, hi, c, r, c, r);
        }
        double top = 0;
        for (const auto& [k, id] : L.keyToRoom) top = std::max(top, RoomHeight(L, id));
        return {{"type", "StoreyView"},
                {"fields", {{"floorY", R3(L.floorY - L.slab)}, {"top", R3(L.floorY + top)}, {"openings", openings}}}};
    }

    // Lintels over doorways and frames around them (the opening stays the cell's full width).
    Json Doorways(const Level& L) {
        Json g = Group("Doorways");
        const Json& lp = *L.plan;
        const Json frame = Json::array({0.18, 0.11, 0.06});
        int n = 0;
        // Open arches: a header over the opening, higher than a door's.
        {
            std::vector<std::vector<int>> m(L.nr, std::vector<int>(L.nc, 0));
            for (int r = 0; r < L.nr; ++r)
                for (int c = 0; c < L.nc; ++c) m[r][c] = L.Kind(c, r) == 'A';
            for (const Rect& q : Rects(m, 1)) {
                double top = WallTop(L, q.c0, q.r0);
                if (top <= 2.45) continue;
                g["children"].push_back(BoxObject("Arch" + std::to_string(n++), RectBox(q, L.floorY + 2.45, L.floorY + top),
                                                  Material(Json::array({0.33, 0.3, 0.27})), true, "Wall", "Wall"));
            }
        }
        for (const auto& d : lp["doors"]) {
            if (d.value("hatch", false)) continue;
            int c = d["cell"][0], r = d["cell"][1];
            double top = WallTop(L, c, r);
            const double y0 = L.floorY;
            std::string name = "Doorway" + std::to_string(n++);
            if (sceneName == "OUTDOOR" && d["mark"] == "01") {
                // The garden gate: posts in the hedge, no lintel.
                Json posts = Group(name);
                bool ns = d["axis"] == "z";
                for (int s = 0; s < 2; ++s) {
                    double x = X(c + (ns ? s : 0.5)), z = Z(r + (ns ? 0.5 : s));
                    posts["children"].push_back(BoxObject("Post" + std::to_string(s),
                                                          {x - 0.15, y0, z - 0.15, x + 0.15, y0 + 2.0, z + 0.15},
                                                          Material(Json::array({0.2, 0.2, 0.2})), true, "Wall", "Wall"));
                }
                g["children"].push_back(posts);
                continue;
            }
            Json o = Group(name);
            o["children"].push_back(BoxObject("Lintel", CellBox(c, r, y0 + kDoorHeight, y0 + top),
                                              Material(Json::array({0.33, 0.3, 0.27})), true, "Wall", "Wall"));
            // Architraves on both faces of the wall.
            bool ns = d["axis"] == "z";  // the passage runs north-south
            for (int face = 0; face < 2; ++face) {
                double f = face == 0 ? -0.03 : cell + 0.03;
                for (int s = 0; s < 2; ++s) {
                    double a = s == 0 ? -0.09 : cell;  // just outside the opening
                    Box post = ns ? Box{X(c) + a, y0, Z(r) - f - 0.03, X(c) + a + 0.09, y0 + kDoorHeight + 0.1,
                                        Z(r) - f + 0.03}
                                  : Box{X(c) + f - 0.03, y0, Z(r) - a - 0.09, X(c) + f + 0.03, y0 + kDoorHeight + 0.1,
                                        Z(r) - a};
                    o["children"].push_back(BoxObject("Post" + std::to_string(face * 2 + s), post, Material(frame), false));
                }
                Box head = ns ? Box{X(c) - 0.09, y0 + kDoorHeight, Z(r) - f - 0.03, X(c + 1) + 0.09,
                                    y0 + kDoorHeight + 0.12, Z(r) - f + 0.03}
                              : Box{X(c) + f - 0.03, y0 + kDoorHeight, Z(r + 1) - 0.09, X(c) + f + 0.03,
                                    y0 + kDoorHeight + 0.12, Z(r) + 0.09};
                o["children"].push_back(BoxObject("Head" + std::to_string(face), head, Material(frame), false));
            }
            g["children"].push_back(o);
        }
        return g;
    }

    Json Windows(const Level& L) {
        Json g = Group("Windows");
        const Json& lp = *L.plan;
        const Json glass = Json::array({0.1, 0.13, 0.2});
        const Json glow = Json::array({0.1, 0.14, 0.24});
        int n = 0;
        for (const auto& w : lp["windows"]) {
            int c = w["cell"][0], r = w["cell"][1];
            std::string name = "Window" + std::to_string(n++);
            Json o = Group(name);
            if (w["facing"] == "up") {
                // A skylight over the stair well.
                const Level* A = Above(L);
                (void)A;
                double top = L.floorY + L.height;
                o["children"].push_back(BoxObject("Glass", CellBox(c, r, top, top + 0.05), Material(glass, glow), true));
                g["children"].push_back(o);
                continue;
            }
            double top = WallTop(L, c, r);
            Json wall = Json::array({0.34, 0.31, 0.28});
            o["children"].push_back(BoxObject("Sill", CellBox(c, r, L.floorY - L.slab, L.floorY + 0.9), Material(wall), true,
                                              "Wall", "Wall"));
            o["children"].push_back(BoxObject("Head", CellBox(c, r, L.floorY + 2.2, L.floorY + top), Material(wall), true,
                                              "Wall", "Wall"));
            Box pane = CellBox(c, r, L.floorY + 0.9, L.floorY + 2.2);
            // A thin pane in the middle of the wall, with glazing bars.
            std::string f = w["facing"];
            if (f == "n" || f == "s") pane.z0 += cell * 0.45, pane.z1 -= cell * 0.45;
            else pane.x0 += cell * 0.45, pane.x1 -= cell * 0.45;
            o["children"].push_back(BoxObject("Glass", pane, Material(glass, glow), true, "Wall", "Wall"));
            Box bar = pane;
            double my = L.floorY + 1.55;
            bar.y0 = my - 0.03, bar.y1 = my + 0.03;
            if (f == "n" || f == "s") bar.z0 -= 0.02, bar.z1 += 0.02;
            else bar.x0 -= 0.02, bar.x1 += 0.02;
            o["children"].push_back(BoxObject("Bar", bar, Material(Json::array({0.12, 0.09, 0.06})), false));
            g["children"].push_back(o);
        }
        return g;
    }

    Json Stairs(const Level& L) {
        Json g = Group("Stairs");
        const Json& lp = *L.plan;
        int n = 0;
        for (const auto& s : lp["stairs"]) {
            if (s["dir"] != "up") continue;
            std::vector<std::pair<int, int>> cells;
            for (const auto& c : s["cells"]) cells.push_back({c[0], c[1]});
            std::sort(cells.begin(), cells.end());
            const Level* A = Above(L);
            Json o = Group("Stair" + std::to_string(n++));
            const Json wood = Look(s["room"]).value("stair", Json::array({0.3, 0.19, 0.11}));
            bool vertical = cells.size() > 1 && cells.front().first == cells.back().first;
            bool horizontal = cells.size() > 1 && cells.front().second == cells.back().second;
            if (A && (vertical || horizontal)) {
                // A flight: its top end is where the storey above has floor beyond it.
                auto first = cells.front(), last = cells.back();
                int dc = horizontal ? 1 : 0, dr = vertical ? 1 : 0;
                auto floorAbove = [&](int c, int r) {
                    return !A->RoomAt(c, r).empty() && A->Kind(c, r) != ':' && A->Kind(c, r) != 'v';
                };
                bool upToFirst = floorAbove(first.first - dc, first.second - dr);
                if (!upToFirst && !floorAbove(last.first + dc, last.second + dr))
                    warnings += sceneName + ": a stair ends nowhere on the storey above\n";
                const double rise = A->floorY - L.floorY;
                const int steps = (int)std::ceil(rise / kStepRise - 1e-9);
                const double run = cells.size() * cell;
                int c0 = first.first, r0 = first.second;
                for (int i = 0; i < steps; ++i) {
                    // Distance of this tread from the low end.
                    double a = run * i / steps, b = run * (i + 1) / steps;
                    double lo = upToFirst ? run - b : a, hi = upToFirst ? run - a : b;
                    Box st = vertical ? Box{X(c0), L.floorY, Z(r0) - hi, X(c0 + 1), L.floorY + rise * (i + 1) / steps,
                                            Z(r0) - lo}
                                      : Box{X(c0) + lo, L.floorY, Z(r0 + 1), X(c0) + hi, L.floorY + rise * (i + 1) / steps,
                                            Z(r0)};
                    o["children"].push_back(BoxObject("Step" + std::to_string(i), st, Material(wood), true, "Ground", "Ground"));
                }
                // The navigation mesh sees the flight as a ramp over the step noses: steps this
                // steep read as ledges to it otherwise.
                {
                    // Through the noses, from the floor one tread before the flight to the last nose.
                    const double tread = run / steps, lift = 0, climb = rise, span = run;
                    const double len = std::sqrt(span * span + climb * climb);
                    const double angle = std::atan2(climb, span) * 180 / M_PI, th = 0.1;
                    const double mid = span / 2 - tread;  // from the low end
                    double cx, cz, rx = 0, rz = 0;
                    if (vertical) {
                        cx = X(c0 + 0.5), cz = upToFirst ? Z(r0) - run + mid : Z(r0) - mid;
                        rx = upToFirst ? -angle : angle;
                    } else {
                        cx = upToFirst ? X(c0) + run - mid : X(c0) + mid, cz = Z(r0 + 0.5);
                        rz = upToFirst ? -angle : angle;
                    }
                    const double cy = L.floorY + lift + climb / 2 - th / 2 * std::cos(angle * M_PI / 180);
                    Json size = vertical ? V3(cell, th, len) : V3(len, th, cell);
                    o["children"].push_back({{"name", "NavRamp"},
                                             {"transform", {{"position", V3(cx, cy, cz)}, {"rotation", V3(rx, 0, rz)}}},
                                             {"components", Json::array({{{"type", "NavMeshSourceBox"}, {"fields", {{"size", size}}}}})}});
                }
                // Balustrades just outside both sides: the flight keeps its full width, and the
                // well beside it on the storey above is railed off.
                const double t = 0.08, top = A->floorY + 1.0;
                const Json rail = Look(s["room"]).value("stairRail", Json::array({0.22, 0.13, 0.07}));
                const double len = run;
                for (int side = 0; side < 2; ++side) {
                    Box b = vertical ? Box{side ? X(c0 + 1) : X(c0) - t, L.floorY, Z(r0) - len, side ? X(c0 + 1) + t : X(c0),
                                           top, Z(r0)}
                                     : Box{X(c0), L.floorY, side ? Z(r0) : Z(r0 + 1) - t, X(c0) + len, top,
                                           side ? Z(r0) + t : Z(r0 + 1)};
                    o["children"].push_back(BoxObject("Balustrade" + std::to_string(side), b, Material(rail), true, "Wall", "Wall"));
                }
            } else {
                // A short flight against the wall (the well stair, the cellar steps): five steps up.
                auto [c, r] = cells.front();
                int wd = -1;
                const int dcs[4] = {1, -1, 0, 0}, drs[4] = {0, 0, 1, -1};
                for (int d = 0; d < 4 && wd < 0; ++d)
                    if (WallLike(L.Kind(c + dcs[d], r + drs[d]))) wd = d;
                if (wd < 0) wd = 3;
                for (int i = 0; i < 5; ++i) {
                    double a = cell * i / 5, b = cell * (i + 1) / 5;
                    Box st = CellBox(c, r, L.floorY, L.floorY + 0.2 * (i + 1));
                    // Each step reaches further towards the wall side.
                    if (wd == 0) st.x0 = X(c) + a, st.x1 = X(c + 1);
                    if (wd == 1) st.x0 = X(c), st.x1 = X(c + 1) - a;
                    if (wd == 2) st.z1 = Z(r) - a, st.z0 = Z(r + 1);
                    if (wd == 3) st.z0 = Z(r + 1) + a, st.z1 = Z(r);
                    (void)b;
                    o["children"].push_back(BoxObject("Step" + std::to_string(i), st, Material(wood), true, "Ground", "Ground"));
                }
            }
            g["children"].push_back(o);
        }
        return g;
    }

    // The ladder's rails stand a metre above the floor at its top: a box there (one the player
    // walks through) lets the look ray find the stair from above, so the climb down can begin.
    void LadderGrip(Json& obj, const Level& L) {
        // The ladder stands on the floor: the boss's navigation goes round it, as the player must,
        // instead of a way straight through its rails.
        for (const auto& c : obj["components"])
            if (c.value("type", std::string()) == "BoxCollider") {
                obj["components"].push_back({{"type", "NavMeshObstacle"},
                                             {"fields", {{"center", c["fields"]["center"]},
                                                         {"size", c["fields"]["size"]},
                                                         {"carving", true}}}});
                break;
            }
        const Level* A = Above(L);
        if (!A) return;
        const double from = 2.4, to = A->floorY - L.floorY + 1.0;
        if (to <= from) return;
        obj["children"].push_back(
            {{"name", "Grip"},
             {"layer", "Fixture"},
             {"transform", {{"position", V3(0, (from + to) / 2, 0)}}},
             {"components", Json::array({{{"type", "BoxCollider"}, {"fields", {{"size", V3(1.0, to - from, 0.6)}}}}})}});
    }

    // A ladder like the movement lab's: rails, rungs and the climbing volume with its points.
    Json Ladders(const Level& L) {
        Json g = Group("Ladders");
        const Json& lp = *L.plan;
        const Level* A = Above(L);
        const Level* B = Below(L);
        int n = 0;
        for (const auto& l : lp["ladders"]) {
            int c = l["cell"][0], r = l["cell"][1];
            // The mark over a ladder's hole is its top, not another ladder up into the roof.
            if (B && B->Kind(c, r) == 'H') continue;
            double top = A ? A->floorY : L.floorY + L.height;
            double h = top - L.floorY + 1.0;
            double cx = X(c + 0.5), cz = Z(r + 0.5);
            Json o = {{"name", "Ladder" + std::to_string(n++)},
                      {"tag", "Ladder"},
                      {"layer", "Interact"},
                      {"transform", {{"position", V3(cx, L.floorY + h / 2, cz)}}},
                      {"components", Json::array({{{"type", "BoxCollider"},
                                                   {"fields", {{"isTrigger", true}, {"size", V3(1.0, h, 0.6)}}}}})}};
            // The climb is straight up one column inside the hole; it ends when the player comes
            // within the stair's finishPointRange of a finish point. Each finish point stands 0.55 m
            // off the column (on the floor beside the hole above, on the floor in front below) and each
            // start point far enough along the column to be out of range of it.
            double range = 0.6;
            for (const auto& o : scene["objects"])
                if (o.value("class", std::string()) == "WoodStair" && o.value("room", Json()) == l.value("room", Json()))
                    range = o.value("config", Json::object()).value("finishPointRange", range);
            const double off = 0.55, column = 0.05;
            if (range <= off) warnings += sceneName + ": a ladder's finishPointRange " + std::to_string(range) + " never reaches its finish points\n";
            const double rise = std::sqrt(std::max(0.0, range * range - off * off)) + 0.15;
            const double standDown = -h / 2 + 1.02, standUp = h / 2 + 0.02;
            Json ch = Json::array();
            ch.push_back({{"name", "CenterDown"}, {"transform", {{"position", V3(0, standDown + rise, column)}}}});
            ch.push_back({{"name", "CenterUp"}, {"transform", {{"position", V3(0, standUp - rise, column)}}}});
            ch.push_back({{"name", "FinishDown"}, {"transform", {{"position", V3(0, standDown, column - off)}}}});
            ch.push_back({{"name", "FinishUp"}, {"transform", {{"position", V3(0, standUp, column + off)}}}});
            const Json wood = Json::array({0.32, 0.22, 0.13});
            for (int s = 0; s < 2; ++s)
                ch.push_back({{"name", s ? "RailRight" : "RailLeft"},
                              {"transform", {{"position", V3(s ? 0.4 : -0.4, 0, 0.1)}, {"scale", V3(0.07, h, 0.07)}}},
                              {"components", Json::array({Renderer("Cube", Material(wood))})}});
            for (int k = 0; k * 0.4 < h - 0.3; ++k)
                ch.push_back({{"name", "Rung" + std::to_string(k)},
                              {"transform", {{"position", V3(0, -h / 2 + 0.3 + k * 0.4, 0.1)}, {"scale", V3(0.8, 0.05, 0.05)}}},
                              {"components", Json::array({Renderer("Cube", Material(wood))})}});
            o["children"] = ch;
            g["children"].push_back(o);
        }
        return g;
    }

    // Wainscot and wallpaper on the room side of every wall, and the room's furniture.
    Json RoomDressing(const Level& L) {
        Json g = Group("Rooms");
        std::map<std::string, Json> perRoom;
        const int dcs[4] = {1, -1, 0, 0}, drs[4] = {0, 0, 1, -1};
        for (const auto& [key, id] : L.keyToRoom) {
            (void)key;
            Json look = Look(id);
            Json room = Group(id);
            double h = RoomHeight(L, id);
            Json wains = look.value("wainscot", Json());
            Json paper = look.value("paper", Json::array({0.32, 0.3, 0.27}));
            double wh = look.value("wainscotHeight", 0.95);
            int n = 0;
            for (int d = 0; d < 4; ++d) {
                // Runs of edges along one wall line.
                std::vector<std::vector<int>> m(L.nr, std::vector<int>(L.nc, 0));
                for (int r = 0; r < L.nr; ++r)
                    for (int c = 0; c < L.nc; ++c) {
                        char k = L.Kind(c, r);
                        if (L.RoomAt(c, r) != id || k == ':' || k == 'v') continue;
                        char nk = L.Kind(c + dcs[d], r + drs[d]);
                        if (nk == '#' || nk == '%') m[r][c] = 1;
                    }
                for (const Rect& q0 : Rects(m, 1)) {
                    // Keep the runs one cell deep: split rectangles into lines along the wall.
                    std::vector<Rect> lines;
                    if (d < 2)
                        for (int c = q0.c0; c <= q0.c1; ++c) lines.push_back({c, q0.r0, c, q0.r1});
                    else
                        for (int r = q0.r0; r <= q0.r1; ++r) lines.push_back({q0.c0, r, q0.c1, r});
                    for (const Rect& q : lines) {
                        const double t = 0.03;
                        Box b;
                        if (d == 0) b = {X(q.c1 + 1) - t, 0, Z(q.r1 + 1), X(q.c1 + 1), 0, Z(q.r0)};
                        if (d == 1) b = {X(q.c0), 0, Z(q.r1 + 1), X(q.c0) + t, 0, Z(q.r0)};
                        if (d == 2) b = {X(q.c0), 0, Z(q.r1 + 1), X(q.c1 + 1), 0, Z(q.r1 + 1) + t};
                        if (d == 3) b = {X(q.c0), 0, Z(q.r0) - t, X(q.c1 + 1), 0, Z(q.r0)};
                        // Single quads facing into the room: a wall face needs no more.
                        static const double faceYaw[4] = {90, -90, 180, 0};
                        auto face = [&](const std::string& nm, double y0, double y1, double out, const Json& color,
                                        const std::string& tex) {
                            double cx = (b.x0 + b.x1) / 2, cz = (b.z0 + b.z1) / 2;
                            double w = d < 2 ? b.z1 - b.z0 : b.x1 - b.x0;
                            if (d == 0) cx = b.x1 - out;
                            if (d == 1) cx = b.x0 + out;
                            if (d == 2) cz = b.z0 + out;
                            if (d == 3) cz = b.z1 - out;
                            room["children"].push_back({{"name", nm},
                                                        {"transform", {{"position", V3(cx, (y0 + y1) / 2, cz)},
                                                                       {"rotation", V3(0, faceYaw[d], 0)},
                                                                       {"scale", V3(w, y1 - y0, 1)}}},
                                                        {"components", Json::array({Renderer("Quad", TexturedMaterial(color, tex, w / 1.2, (y1 - y0) / 1.2))})}});
                        };
                        if (!wains.is_null())
                            face("Wainscot" + std::to_string(n), L.floorY, L.floorY + wh, 0.04, wains,
                                 look.value("wainscotTex", std::string()));
                        face("Paper" + std::to_string(n++), L.floorY + (wains.is_null() ? 0 : wh), L.floorY + h, 0.02, paper,
                             look.value("paperTex", std::string()));
                    }
                }
            }
            Furnish(L, id, look, room);
            for (auto& e : roomExtra[id]) room["children"].push_back(e);
            room["components"] = Json::array({RoomViewComponent(L, id)});
            g["children"].push_back(room);
        }
        return g;
    }

    // Whether one cell sees another on the plan: the straight line between points in
    // them crosses no wall or window (doorways count as open).
    static bool ClearLine(const Level& L, double ax, double az, double bx, double bz) {
        // Walk the cells the segment passes through (grid traversal).
        int c = (int)std::floor(ax), r = (int)std::floor(az);
        const int ce = (int)std::floor(bx), re = (int)std::floor(bz);
        const double dx = bx - ax, dz = bz - az;
        const int sc = dx > 0 ? 1 : -1, sr = dz > 0 ? 1 : -1;
        double tMaxX = dx != 0 ? ((sc > 0 ? c + 1 - ax : ax - c) / std::abs(dx)) : 1e30;
        double tMaxZ = dz != 0 ? ((sr > 0 ? r + 1 - az : az - r) / std::abs(dz)) : 1e30;
        const double tdx = dx != 0 ? 1 / std::abs(dx) : 1e30, tdz = dz != 0 ? 1 / std::abs(dz) : 1e30;
        for (int guard = 0; guard < 4096; ++guard) {
            char k = L.Kind(c, r);
            if (k == '#' || k == '=' || k == '%' || k == '.') return false;
            if (c == ce && r == re) return true;
            if (tMaxX < tMaxZ) tMaxX += tdx, c += sc;
            else tMaxZ += tdz, r += sr;
        }
        return false;
    }

    // The room's area (for finding the camera in it) and the rooms seen from anywhere in it.
    Json RoomViewComponent(const Level& L, const std::string& id) {
        if (pvs_.empty() || pvsLevel_ != &L) ComputeSeen(L);
        Json area = Json::array();
        std::vector<std::vector<int>> m(L.nr, std::vector<int>(L.nc, 0));
        for (int r = 0; r < L.nr; ++r)
            for (int c = 0; c < L.nc; ++c)
                if (L.RoomAt(c, r) == id) m[r][c] = 1;
        const double h = RoomHeight(L, id);
        for (const Rect& q : Rects(m, 1, 1 << 20)) {
            Box b = RectBox(q, L.floorY - 0.5, L.floorY + h + 0.5);
            area.push_back(V3(b.x0, b.y0, b.z0));
            area.push_back(V3(b.x1, b.y1, b.z1));
        }
        Json seen = Json::array();
        for (const auto& s : pvs_[id]) seen.push_back(s);
        return {{"type", "RoomView"}, {"fields", {{"area", area}, {"seen", seen}}}};
    }

    void ComputeSeen(const Level& L) {
        pvs_.clear();
        pvsLevel_ = &L;
        std::map<std::string, std::vector<std::pair<int, int>>> cells;
        for (int r = 0; r < L.nr; ++r)
            for (int c = 0; c < L.nc; ++c) {
                std::string id = L.RoomAt(c, r);
                if (!id.empty()) cells[id].push_back({c, r});
            }
        // Points near the corners of a cell: a walker stands anywhere in it.
        const double off[5][2] = {{0.5, 0.5}, {0.15, 0.15}, {0.85, 0.15}, {0.15, 0.85}, {0.85, 0.85}};
        for (auto& [a, ca] : cells) {
            pvs_[a].insert(a);
            for (auto& [b, cb] : cells) {
                if (a >= b) continue;
                bool seen = false;
                for (size_t i = 0; i < ca.size() && !seen; ++i)
                    for (size_t j = 0; j < cb.size() && !seen; ++j)
                        for (int k = 0; k < 5 && !seen; ++k)
                            seen = ClearLine(L, ca[i].first + off[k][0], ca[i].second + off[k][1], cb[j].first + 0.5,
                                             cb[j].second + 0.5);
                if (seen) pvs_[a].insert(b), pvs_[b].insert(a);
            }
        }
    }

    // Cells a block may stand on: floor of the room, off doorways, stairs and the centre.
    bool FreeCell(const Level& L, const std::string& id, int c, int r) const {
        if (L.RoomAt(c, r) != id || L.Kind(c, r) != ' ') return false;
        for (int dr = -1; dr <= 1; ++dr)
            for (int dc = -1; dc <= 1; ++dc) {
                char k = L.Kind(c + dc, r + dr);
                if (k == 'D' || k == 'A' || k == '^' || k == 'v' || k == 'H' || k == ':' || k == '_') return false;
                // Arch cells: open to another room.
                std::string o = L.RoomAt(c + dc, r + dr);
                if (!o.empty() && o != id) return false;
            }
        const Json& rooms = (*L.plan)["rooms"];
        for (const auto& rm : rooms)
            if (rm["id"] == id) {
                int cc = rm["centre"][0], cr = rm["centre"][1];
                if (std::abs(c - cc) <= 1 && std::abs(r - cr) <= 1) return false;
            }
        if (taken.count(id) && taken.at(id).count({c, r})) return false;
        return true;
    }

    Json RoomRecord(const Level& L, const std::string& id) const {
        for (const auto& rm : (*L.plan)["rooms"])
            if (rm["id"] == id) return rm;
        return Json();
    }

    // Furniture from the room's look: each piece goes against a wall ("n", "s",
    // "e", "w") or into a corner, on cells that leave the ways through free.
    void Furnish(const Level& L, const std::string& id, const Json& look, Json& room) {
        if (!look.contains("furniture")) return;
        Json rec = RoomRecord(L, id);
        int c0 = rec["bounds"][0], r0 = rec["bounds"][1], c1 = rec["bounds"][2], r1 = rec["bounds"][3];
        int n = 0;
        for (const auto& f : look["furniture"]) {
            const std::string at = f.value("at", "n");
            const Json size = f["size"];  // width along the wall, height, depth
            int w = std::max(1, (int)std::ceil(size[0].get<double>() / cell - 1e-6));
            int dp = std::max(1, (int)std::ceil(size[2].get<double>() / cell - 1e-6));
            bool alongX = at == "n" || at == "s";
            if (at == "e" || at == "w") std::swap(w, dp), alongX = false;
            // Candidate anchor cells in order of preference.
            std::vector<std::pair<int, int>> cand;
            int midc = (c0 + c1 - w + 1) / 2, midr = (r0 + r1 - dp + 1) / 2;
            for (int off = 0; off <= std::max(c1 - c0, r1 - r0); ++off)
                for (int sgn : {1, -1}) {
                    int o = off * sgn;
                    if (at == "n") cand.push_back({midc + o, r0});
                    if (at == "s") cand.push_back({midc + o, r1 - dp + 1});
                    if (at == "w") cand.push_back({c0, midr + o});
                    if (at == "e") cand.push_back({c1 - w + 1, midr + o});
                }
            if (at == "nw") cand = {{c0, r0}};
            if (at == "ne") cand = {{c1 - w + 1, r0}};
            if (at == "sw") cand = {{c0, r1 - dp + 1}};
            if (at == "se") cand = {{c1 - w + 1, r1 - dp + 1}};
            bool placed = false;
            for (auto [ac, ar] : cand) {
                bool ok = true;
                for (int r = ar; r < ar + dp && ok; ++r)
                    for (int c = ac; c < ac + w && ok; ++c) ok = FreeCell(L, id, c, r);
                if (!ok) continue;
                // The footprint's centre, the piece pushed against its wall.
                double cx = X(ac + w / 2.0), cz = Z(ar + dp / 2.0);
                double sx = alongX ? size[0].get<double>() : size[2].get<double>();
                double sz = alongX ? size[2].get<double>() : size[0].get<double>();
                if (at == "n" || at == "ne" || at == "nw") cz = Z(ar) - sz / 2 - 0.05;
                if (at == "s" || at == "se" || at == "sw") cz = Z(ar + dp) + sz / 2 + 0.05;
                if (at == "w" || at == "nw" || at == "sw") cx = X(ac) + sx / 2 + 0.05;
                if (at == "e" || at == "ne" || at == "se") cx = X(ac + w) - sx / 2 - 0.05;
                double hgt = size[1].get<double>();
                Box b = {cx - sx / 2, L.floorY, cz - sz / 2, cx + sx / 2, L.floorY + hgt, cz + sz / 2};
                Json piece = BoxObject(f.value("name", "Furniture") + std::to_string(n++), b,
                                       Material(f.value("color", Json::array({0.25, 0.17, 0.1}))),
                                       f.value("solid", true), "Wall", "Wall");
                // A top of another colour (a cloth, a marble top, a mattress).
                if (f.contains("top")) {
                    Box t = b;
                    t.y0 = b.y1, t.y1 = b.y1 + 0.04;
                    piece["children"] = Json::array({BoxObject("Top", {(t.x0 - b.x0) / (b.x1 - b.x0) - 0.5, 0.5, -0.5, 0.5, 0.5 + 0.04 / hgt, 0.5},
                                                               Material(f["top"]), false)});
                    // BoxObject works in world units; the child lives in the parent's scaled frame.
                    piece["children"][0]["transform"] = {{"position", V3(0, 0.5 + 0.02 / hgt, 0)},
                                                         {"scale", V3(1.0, 0.04 / hgt, 1.0)}};
                }
                room["children"].push_back(piece);
                for (int r = ar; r < ar + dp; ++r)
                    for (int c = ac; c < ac + w; ++c) taken[id].insert({c, r});
                placed = true;
                break;
            }
            if (!placed) warnings += sceneName + ": no room for " + f.value("name", "a piece") + " in " + id + "\n";
        }
    }

    // ---- lights ----

    Json Lights(const Level& L) {
        Json g = Group("Lights");
        const Json look0 = in.looks.value("scenes", Json::object()).value(sceneName, Json::object());
        {
            for (const auto& rm : (*L.plan)["rooms"]) {
                const std::string id = rm["id"];
                Json look = Look(id);
                if (!look.contains("lamp")) continue;
                Json lamp = look["lamp"];
                int cc = rm["centre"][0], cr = rm["centre"][1];
                double h = RoomHeight(L, id);
                // Hung just under the ceiling (above a walker's eyes), or a lantern standing low.
                const bool post = sceneName == "OUTDOOR";  // outdoors a lamp stands on a post
                double y = post ? L.floorY + 2.6
                                : lamp.value("low", false) ? L.floorY + 0.5 : L.floorY + std::min(h, 3.6) - 0.45;
                // Light does not stop at walls here, so a lamp reaches little further than its
                // own room: the rooms next door stay dark and each surface has few lights to add up.
                const double halfDiag = 0.5 * cell *
                                        std::hypot(rm["bounds"][2].get<int>() - rm["bounds"][0].get<int>() + 1,
                                                   rm["bounds"][3].get<int>() - rm["bounds"][1].get<int>() + 1);
                const double range = std::min(lamp.value("range", 7.0), std::max(3.0, halfDiag * 1.15 + 0.5));
                Json light = {{"type", "Light"},
                              {"fields",
                               {{"type", "Point"},
                                {"color", Col(lamp.value("color", Json::array({1.0, 0.72, 0.45})))},
                                {"intensity", lamp.value("intensity", 1.1)},
                                {"range", R3(range)}}}};
                Json bulb = {{"name", "Bulb"},
                             {"transform", {{"scale", V3(0.1, 0.12, 0.1)}}},
                             {"components", Json::array({Renderer("Cube", Material(Json::array({1.0, 0.85, 0.6}), Json(), true))})}};
                Json o = {{"name", "Lamp_" + id},
                          {"transform", {{"position", CellCentre(L, cc, cr, y - L.floorY)}}},
                          {"components", Json::array({light})},
                          {"children", Json::array({bulb})}};
                if (post)
                    o["children"].push_back({{"name", "Post"},
                                             {"transform", {{"position", V3(0, -1.35, 0)}, {"scale", V3(0.08, 2.6, 0.08)}}},
                                             {"components", Json::array({Renderer("Cube", Material(Json::array({0.06, 0.06, 0.06})))})}});
                else if (!lamp.value("low", false) && h - (y - L.floorY) > 0.1)
                    o["children"].push_back({{"name", "Cord"},
                                             {"transform", {{"position", V3(0, (h - (y - L.floorY)) / 2, 0)},
                                                            {"scale", V3(0.015, h - (y - L.floorY), 0.015)}}},
                                             {"components", Json::array({Renderer("Cube", Material(Json::array({0.05, 0.05, 0.05})))})}});
                if (sceneName == "OUTDOOR") g["children"].push_back(o);
                else roomExtra[id].push_back(o);
            }
            // The design's own lights: the lamps, candles and moonlight its clues need.
            for (const auto& dl : scene.value("lights", Json::array())) {
                const std::string id = dl.value("room", std::string());
                if (!roomLevel.count(id) || &LevelOf(id) != &L) continue;
                double fx, fz;
                if (!DesignPlace(dl, fx, fz)) continue;
                const std::string hex = dl.value("colour", std::string("#ffcc88"));
                auto ch = [&](int i) { return hex.size() >= 7 ? std::stoi(hex.substr(1 + 2 * i, 2), nullptr, 16) / 255.0 : 1.0; };
                const std::string kind = dl.value("kind", std::string("lamp"));
                Json light = {{"type", "Light"},
                              {"fields",
                               {{"type", kind == "moonlight" ? "Spot" : "Point"},
                                {"color", Json::array({R3(ch(0)), R3(ch(1)), R3(ch(2)), 1})},
                                {"intensity", dl.value("intensity", 1.0)},
                                {"range", dl.value("range", 3.0)}}}};
                if (kind == "moonlight") light["fields"]["spotAngle"] = 60.0;
                Json o = {{"name", dl["name"]},
                          {"transform", {{"position", CellCentre(L, fx, fz, dl.value("height", 1.5))}}},
                          {"components", Json::array({light})}};
                if (kind == "moonlight") o["transform"]["rotation"] = V3(90, 0, 0);  // from above, down
                else
                    o["children"] = Json::array({{{"name", kind == "candle" ? "Flame" : "Glow"},
                                                  {"transform", {{"scale", kind == "candle" ? V3(0.03, 0.06, 0.03) : V3(0.08, 0.1, 0.08)}}},
                                                  {"components", Json::array({Renderer("Cube", Material(Json::array({R3(ch(0)), R3(ch(1)), R3(ch(2))}), Json(), true))})}}});
                roomExtra[id].push_back(o);
            }
            // Moonlight through the first window of rooms that ask for it.
            std::set<std::string> lit;
            for (const auto& w : (*L.plan)["windows"]) {
                std::string id = w["room"];
                if (id.empty() || lit.count(id) || !Look(id).value("moon", false) || w["facing"] == "up") continue;
                lit.insert(id);
                int c = w["cell"][0], r = w["cell"][1];
                std::string f = w["facing"];
                double dx = f == "e" ? 1 : f == "w" ? -1 : 0, dz = f == "n" ? 1 : f == "s" ? -1 : 0;
                // Outside the window, shining in and down.
                double px = X(c + 0.5) + dx * 1.5, pz = Z(r + 0.5) + dz * 1.5, py = L.floorY + 3.0;
                double yaw = std::atan2(-dx, -dz) * 180 / M_PI;
                roomExtra[id].push_back({{"name", "Moon_" + id},
                                         {"transform", {{"position", V3(px, py, pz)}, {"rotation", V3(35, yaw, 0)}}},
                                         {"components", Json::array({{{"type", "Light"},
                                                                      {"fields",
                                                                       {{"type", "Spot"},
                                                                        {"color", Col(look0.value("moon", Json::array({0.55, 0.65, 0.9})))},
                                                                        {"intensity", 1.6},
                                                                        {"range", 9.0},
                                                                        {"spotAngle", 55.0}}}}})}});
            }
        }
        if (sceneName == "OUTDOOR") {
            g["children"].push_back({{"name", "Moon"},
                                     {"transform", {{"rotation", V3(40, -30, 0)}}},
                                     {"components", Json::array({{{"type", "Light"},
                                                                  {"fields",
                                                                   {{"type", "Directional"},
                                                                    {"color", Col(Json::array({0.45, 0.55, 0.8}))},
                                                                    {"intensity", 1.0}}}}})}});
        }
        return g;
    }

    // ---- the design's objects ----

    const Level& LevelOf(const std::string& room) const {
        auto it = roomLevel.find(room);
        return levels[it == roomLevel.end() ? 0 : it->second];
    }

    // The world position of a cell centre of a room (y on its floor).
    Json At(const std::string& room, int c, int r) const { return CellCentre(LevelOf(room), c, r); }

    // Yaw that turns an object's front (+z) away from the nearest wall of its cell.
    double FacingYaw(const Level& L, int c, int r) const {
        const int dcs[4] = {0, 0, 1, -1}, drs[4] = {-1, 1, 0, 0};
        const double yaws[4] = {180, 0, 270, 90};  // wall north: face south, and so on
        for (int d = 0; d < 4; ++d)
            if (WallLike(L.Kind(c + dcs[d], r + drs[d]))) return yaws[d];
        return 0;
    }

    // A free cell of the room for an object without a mark: near the walls first.
    std::pair<int, int> FreeSpot(const std::string& room) {
        const Level& L = LevelOf(room);
        Json rec = RoomRecord(L, room);
        if (rec.is_null()) return {0, 0};
        int cc = rec["centre"][0], cr = rec["centre"][1];
        std::vector<std::pair<int, int>> cells;
        for (int r = 0; r < L.nr; ++r)
            for (int c = 0; c < L.nc; ++c)
                if (L.RoomAt(c, r) == room && L.Kind(c, r) == ' ') cells.push_back({c, r});
        std::stable_sort(cells.begin(), cells.end(), [&](auto a, auto b) {
            auto d = [&](auto p) { return std::abs(p.first - cc) + std::abs(p.second - cr); };
            return d(a) > d(b);
        });
        for (auto p : cells)
            if (!taken[room].count(p) && !(std::abs(p.first - cc) <= 0 && std::abs(p.second - cr) <= 0)) {
                taken[room].insert(p);
                return p;
            }
        return {cc, cr};
    }

    // Takes the first mark of the room whose kind fits (its first letter).
    bool TakeMark(const std::string& room, const std::string& letters, std::pair<int, int>& cellOut,
                  const std::string& exact = "") {
        auto& v = unusedMarks[room];
        for (size_t i = 0; i < v.size(); ++i) {
            std::string m = (*v[i])["mark"];
            bool fit = exact.empty() ? letters.find(m[0]) != std::string::npos : m == exact;
            if (!fit) continue;
            cellOut = {(*v[i])["cell"][0], (*v[i])["cell"][1]};
            v.erase(v.begin() + i);
            taken[room].insert(cellOut);
            return true;
        }
        return false;
    }

    std::string Role(const Json& o) const {
        const std::string cls = o["class"];
        if (o.value("door", false) || cls == "DoorHidden" || cls == "DoorOutDoor" || cls == "StoneDoor" ||
            cls == "GoToDarkFloor" || cls == "DoorCellBarNew")
            return "door";
        if (o.value("item", false)) return "item";
        if (o.value("trigger", false) || cls.find("Trigger") != std::string::npos) return "trigger";
        return "target";
    }

    const Json* TemplateFor(const std::string& cls, const std::string& role, const std::string& object = "") const {
        for (const auto& [name, t] : in.templates)
            if (t.contains("names"))
                for (const auto& n : t["names"])
                    if (n == object) return &t;
        for (const auto& [name, t] : in.templates)
            if (t.contains("classes"))
                for (const auto& c : t["classes"])
                    if (c == cls) return &t;
        static const std::map<std::string, std::string> byRole = {
            {"door", "Door"}, {"item", "Item"}, {"trigger", "Trigger"}, {"target", "Prop"}};
        auto it = in.templates.find(byRole.at(role));
        return it == in.templates.end() ? nullptr : &it->second;
    }

    // The component of a registered class, with the design's values for the fields it has.
    Json ClassComponent(const std::string& cls, const Json& config) {
        Json fields = Json::object();
        if (const auto* e = engine::ComponentRegistry::Find(cls)) {
            std::unique_ptr<engine::Component> probe = e->create();
            std::vector<std::string> names = engine::FieldNames(*probe);
            // What each field holds by default tells its kind: a number (or an enum), a string, a reference (null).
            Json defaults = Json::object();
            for (const auto& n : names) {
                engine::Value v;
                if (engine::GetField(*probe, n, v)) defaults[n] = Json::parse(v.Dump());
            }
            const Json enums = in.looks.value("enums", Json::object());
            for (auto it = config.begin(); it != config.end(); ++it) {
                if (std::find(names.begin(), names.end(), it.key()) == names.end()) continue;
                Json v = it.value();
                const Json& d = defaults.contains(it.key()) ? defaults[it.key()] : Json();
                if (v.is_string() && d.is_number()) {
                    // An enum by name: its value from the looks' table of the game's enums.
                    const Json table = enums.value(it.key(), Json::object());
                    if (!table.contains(v.get<std::string>())) {
                        warnings += sceneName + ": " + cls + "." + it.key() + " has no value for \"" + v.get<std::string>() + "\"\n";
                        continue;
                    }
                    v = table[v.get<std::string>()];
                } else if (v.is_string() && d.is_null()) {
                    // A reference: object names become paths into this scene; a name of nothing stays in the marker.
                    if (!paths.count(v.get<std::string>())) {
                        if (!v.get<std::string>().empty())
                            warnings += sceneName + ": " + cls + "." + it.key() + " names \"" + v.get<std::string>() +
                                        "\", which the scene does not have\n";
                        continue;
                    }
                    v = paths.at(v.get<std::string>());
                } else if (v.is_string() && paths.count(v.get<std::string>()) && !d.is_string()) {
                    v = paths.at(v.get<std::string>());
                } else if (d.is_array() && !v.is_array()) {
                    // A count for a list (a number of places): the template's look gives the list.
                    continue;
                }
                fields[it.key()] = v;
            }
        }
        Json c = {{"type", cls}};
        if (!fields.empty()) c["fields"] = fields;
        return c;
    }

    // A template's wiring: object names become paths into this scene, "./x" the path of x below the
    // object itself ("./#Type" its own component).
    Json Wired(const Json& v, const std::string& self) const {
        if (v.is_string()) {
            const std::string s = v;
            if (s.rfind("./", 0) == 0 && paths.count(self)) {
                const std::string rest = s.substr(2);
                return paths.at(self) + (rest.empty() || rest[0] == '#' ? "" : "/") + rest;
            }
            if (paths.count(s)) return paths.at(s);
            return v;
        }
        if (v.is_array() || v.is_object()) {
            Json out = v;
            for (auto it = out.begin(); it != out.end(); ++it) *it = Wired(*it, self);
            return out;
        }
        return v;
    }
    // Only the "./" strings: template components are otherwise taken as they stand.
    Json WiredSelf(const Json& v, const std::string& self) const {
        if (v.is_string()) return v.get<std::string>().rfind("./", 0) == 0 ? Wired(v, self) : v;
        if (v.is_array() || v.is_object()) {
            Json out = v;
            for (auto it = out.begin(); it != out.end(); ++it) *it = WiredSelf(*it, self);
            return out;
        }
        return v;
    }

    static bool Registered(const std::string& cls) { return engine::ComponentRegistry::Find(cls) != nullptr; }

    // A class of the design with a variant may be its own class in the game, registered
    // under the design's name ("PictureControl:frames") or as one word ("PictureControlLoose");
    // otherwise the base class serves.
    static std::string GameClass(const Json& o) {
        std::string cls = o["class"];
        std::string variant = o.value("variant", std::string());
        if (const auto colon = cls.find(':'); colon != std::string::npos) {
            if (variant.empty()) variant = cls.substr(colon + 1);
            cls = cls.substr(0, colon);
        }
        if (!variant.empty()) {
            if (Registered(cls + ":" + variant)) return cls + ":" + variant;
            std::string own = cls + variant;
            own[cls.size()] = static_cast<char>(std::toupper(static_cast<unsigned char>(own[cls.size()])));
            if (Registered(own)) return own;
        }
        return cls;
    }

    // The template's wiring of a class's references:
    //   "refs":  {FIELD: "Model/Part" | [...]}   parts of the object's own look;
    //   "fields": {FIELD: value}                 values the look fixes;
    //   "wire":  {"after": FIELD}                the design's "after" list of this object;
    //            {"afterOf": FIELD}              the object whose "after" list names this one.
    void WireFromTemplate(const Json& t, const std::string& name, const Json& o, Json& c) {
        Json& fields = c["fields"];
        if (fields.is_null()) fields = Json::object();
        const std::string self = paths.count(name) ? paths.at(name) : "Objects/" + name;
        const Json refs = t.value("refs", Json::object());
        for (auto it = refs.begin(); it != refs.end(); ++it) {
            if (it.value().is_array()) {
                Json list = Json::array();
                for (const auto& r : it.value()) list.push_back(self + "/" + r.get<std::string>());
                fields[it.key()] = list;
            } else {
                fields[it.key()] = self + "/" + it.value().get<std::string>();
            }
        }
        // Fixed values of the look ("rotateBook" of a slot facing its shelf).
        const Json fixedFields = t.value("fields", Json::object());
        for (auto it = fixedFields.begin(); it != fixedFields.end(); ++it) fields[it.key()] = it.value();
        const Json wire = t.value("wire", Json::object());
        if (wire.contains("after")) {
            Json list = Json::array();
            for (const auto& n : o.value("after", Json::array()))
                if (paths.count(n.get<std::string>())) list.push_back(paths.at(n.get<std::string>()));
            if (!list.empty()) fields[wire["after"].get<std::string>()] = list;
        }
        if (wire.contains("afterOf"))
            for (const auto& other : scene["objects"])
                for (const auto& n : other.value("after", Json::array()))
                    if (n == name && paths.count(other["name"].get<std::string>()))
                        fields[wire["afterOf"].get<std::string>()] = paths.at(other["name"].get<std::string>());
        if (fields.empty()) c.erase("fields");
    }

    std::string templateOverride;  // a look chosen by where the object stands (a trapdoor, a cover)
    std::map<std::string, std::vector<Json>> roomExtra;  // floors, ceilings and lamps kept with their room
    std::map<std::string, std::set<std::string>> pvs_;  // rooms seen from each room of pvsLevel_
    const Level* pvsLevel_ = nullptr;
    std::vector<Json> randomItems;  // built with the slots, kept with the other objects
    std::vector<Json> statics;      // the parts of objects that stay put when the object is taken
    std::set<std::string> designNames;  // the objects the design lists

    // Builds the object from its class's template: the look, and the class when the game has it.
    // The drawn parts of a template.
    static Json Parts(const Json& t) {
        Json look = Json::array();
        for (const auto& p : t.value("parts", Json::array())) {
            Json part = {{"name", p.value("name", "Part")},
                         {"transform", {{"position", p.value("position", Json::array({0, 0, 0}))},
                                        {"scale", p.value("scale", Json::array({1, 1, 1}))}}}};
            if (p.contains("rotation")) part["transform"]["rotation"] = p["rotation"];
            part["components"] = Json::array({Renderer(p.value("mesh", "Cube"),
                                                       Material(p.value("color", Json::array({0.5, 0.5, 0.5})),
                                                                p.value("emission", Json()), p.value("unlit", false)))});
            look.push_back(part);
        }
        return look;
    }

    // The figures the scares show for a moment (named by a scare, not objects of the
    // design): where looks.json places them, with their template's look, hidden until
    // the scare shows them.
    Json ScareFigures() {
        Json g = Group("ScareFigures");
        const Json figures = in.looks.value("scareFigures", Json::object());
        for (const auto& o : scene["objects"]) {
            const std::string fig = o.value("config", Json::object()).value("heatObj", std::string());
            if (fig.empty() || !figures.contains(fig) || designNames.count(fig)) continue;
            const Json& f = figures[fig];
            const std::string room = f.value("room", o.value("room", std::string()));
            if (!roomLevel.count(room)) continue;
            const Json& at = f["at"];
            Json obj = {{"name", fig},
                        {"active", false},
                        {"transform", {{"position", CellCentre(LevelOf(room), at[0].get<double>(), at[1].get<double>(),
                                                               f.value("height", 0.0))}}}};
            if (f.value("yaw", 0.0) != 0) obj["transform"]["rotation"] = V3(0, f.value("yaw", 0.0), 0);
            const Json* t = TemplateFor("", "target", fig);
            obj["children"] = t ? Parts(*t) : Json::array();
            g["children"].push_back(obj);
        }
        return g;
    }

    // A chest's wheel code lock, when the design names the lock and its wheels but lists
    // neither as objects: a plate on the chest's front with the wheels in a row, read
    // left to right.
    void AddCodeLock(Json& obj, const Json& o, const std::string& path) {
        const Json cfg = o.value("config", Json::object());
        const std::string lock = cfg.value("itemLock", std::string());
        if (lock.empty() || designNames.count(lock) || !cfg.value("wheels", Json()).is_array() ||
            !Registered("LockUsePass") || !Registered("LockPassWheel"))
            return;
        const std::string lockPath = path + "/" + lock;
        Json wheels = Json::array(), wheelRefs = Json::array();
        const size_t n = cfg["wheels"].size();
        for (size_t i = 0; i < n; ++i) {
            const std::string w = cfg["wheels"][i];
            wheelRefs.push_back(lockPath + "/" + w + "#LockPassWheel");
            const double x = (static_cast<double>(i) - (n - 1) / 2.0) * 0.1;
            wheels.push_back(
                {{"name", w},
                 {"tag", "Interact"},
                 {"layer", "Interact"},
                 {"transform", {{"position", V3(x, 0, 0.03)}}},
                 {"components", Json::array({{{"type", "BoxCollider"}, {"fields", {{"size", V3(0.08, 0.1, 0.06)}}}},
                                             {{"type", "LockPassWheel"}, {"fields", {{"mLockUsePass", lockPath + "#LockUsePass"}}}}})},
                 {"children", Json::array({{{"name", "Wheel"},
                                            {"transform", {{"rotation", V3(0, 0, 90)}, {"scale", V3(0.09, 0.035, 0.09)}}},
                                            {"components", Json::array({Renderer("Cylinder", Material(Json::array({0.62, 0.5, 0.22})))})}},
                                           {{"name", "Mark"},
                                            {"transform", {{"position", V3(0, 0.04, 0.035)}, {"scale", V3(0.015, 0.02, 0.01)}}},
                                            {"components", Json::array({Renderer("Cube", Material(Json::array({0.08, 0.06, 0.04})))})}}})}});
        }
        Json fields = {{"lockPassWheel", wheelRefs}};
        if (cfg.contains("passsword")) fields["passsword"] = cfg["passsword"];
        if (o.value("class", std::string()) == "Chest") fields["chestObj"] = path + "#Chest";
        Json plate = {{"name", "Plate"},
                      {"transform", {{"scale", V3(0.1 * n + 0.06, 0.14, 0.02)}}},
                      {"components", Json::array({Renderer("Cube", Material(Json::array({0.2, 0.2, 0.22})))})}};
        wheels.insert(wheels.begin(), plate);
        obj["children"].push_back({{"name", lock},
                                   {"transform", {{"position", V3(0, 0.4, 0.13)}}},
                                   {"components", Json::array({{{"type", "LockUsePass"}, {"fields", fields}}})},
                                   {"children", wheels}});
        // The chest opens only once the wheels show the code.
        for (auto& c : obj["components"])
            if (c.value("type", std::string()) == o.value("class", std::string())) c["fields"]["itemLock"] = lockPath + "#LockUsePass";
    }

    Json FromTemplate(const std::string& name, const std::string& cls, const std::string& role, const Json& o,
                      const Json& position, double yaw, const std::string& room) {
        const Json* t = nullptr;
        if (!templateOverride.empty() && in.templates.count(templateOverride)) t = &in.templates.at(templateOverride);
        if (!t) t = TemplateFor(cls, role, name);
        Json at = position;
        if (t && (t->contains("offset") || t->value("raise", false))) {
            // Where on its spot the object stands, in its own frame, and at the design's height.
            double ox = 0, oy = 0, oz = 0;
            if (t->contains("offset")) ox = (*t)["offset"][0], oy = (*t)["offset"][1], oz = (*t)["offset"][2];
            if (t->value("raise", false)) oy += o.value("height", 0.0);
            const double a = yaw * 3.14159265358979 / 180.0;
            at = V3(position[0].get<double>() + ox * std::cos(a) + oz * std::sin(a), position[1].get<double>() + oy,
                    position[2].get<double>() - ox * std::sin(a) + oz * std::cos(a));
        }
        Json obj = {{"name", name}, {"transform", {{"position", at}}}};
        if (yaw != 0) obj["transform"]["rotation"] = V3(0, yaw, 0);
        Json comps = Json::array();
        Json children = Json::array();
        const bool reg = Registered(cls);
        if (t) {
            if (t->contains("tag")) obj["tag"] = (*t)["tag"];
            if (t->contains("active")) obj["active"] = (*t)["active"];
            if (t->contains("layer")) obj["layer"] = (*t)["layer"];
            Json look = Json::array(), fixed = Json::array();
            for (const auto& p : t->value("parts", Json::array())) {
                Json part = {{"name", p.value("name", "Part")},
                             {"transform", {{"position", p.value("position", Json::array({0, 0, 0}))},
                                            {"scale", p.value("scale", Json::array({1, 1, 1}))}}}};
                if (p.contains("rotation")) part["transform"]["rotation"] = p["rotation"];
                if (p.contains("active")) part["active"] = p["active"];
                part["components"] = Json::array({Renderer(p.value("mesh", "Cube"),
                                                           Material(p.value("color", Json::array({0.5, 0.5, 0.5})),
                                                                    p.value("emission", Json()), p.value("unlit", false)))});
                if (p.contains("light")) {
                    // A glow of the part's own (a flame).
                    Json fields = p["light"], light = {{"type", "Light"}};
                    if (fields.contains("enabled")) light["enabled"] = fields["enabled"], fields.erase("enabled");
                    light["fields"] = fields;
                    Json glow = {{"name", "Light"},
                                 {"transform", {{"position", V3(0, 0, 0)}}},
                                 {"components", Json::array({light})}};
                    part["children"] = Json::array({glow});
                }
                if (p.contains("texture"))
                    part["components"][0]["fields"]["material"]["textures"] = {{"_MainTex", {{"file", p["texture"]}}}};
                // A "static" part (the table a book lies on) stays in the world when the object is taken.
                if (p.value("static", false)) {
                    if (room.rfind("slot:", 0) != 0) fixed.push_back(part);
                    continue;
                }
                look.push_back(part);
            }
            if (!fixed.empty()) {
                Json stand = {{"name", name + "_stand"}, {"transform", obj["transform"]}, {"children", fixed}};
                statics.push_back(stand);
            }
            children.push_back({{"name", reg ? "Model" : "Placeholder"}, {"children", look}});
            // Template components may point at the object itself ("./#AudioSource").
            if (reg)
                for (const auto& c : t->value("components", Json::array())) comps.push_back(WiredSelf(c, name));
        }
        if (reg) {
            Json config = o.value("config", Json::object());
            const Json rename = t ? t->value("rename", Json::object()) : Json::object();
            const Json defaults = t ? t->value("defaults", Json::object()) : Json::object();
            const Json consumed = t ? t->value("consumed", Json::array()) : Json::array();
            // The design's name for a field the class calls otherwise.
            for (const auto& [from, to] : rename.items())
                if (config.contains(from)) {
                    config[to.get<std::string>()] = config[from];
                    config.erase(from);
                }
            // A place the design describes in words ("statue's breast") is where the template's wiring points.
            for (const auto& [k, v] : defaults.items())
                if (config.contains(k) && config[k].is_string() && !paths.count(config[k].get<std::string>()))
                    config.erase(k);
            Json c = ClassComponent(cls, config);
            // The template's wiring, for the fields the design leaves open.
            if (!defaults.empty()) {
                std::unique_ptr<engine::Component> probe = engine::ComponentRegistry::Find(cls)->create();
                const std::vector<std::string> names = engine::FieldNames(*probe);
                for (const auto& [k, v] : defaults.items())
                    if (std::find(names.begin(), names.end(), k) != names.end() &&
                        !c.value("fields", Json::object()).contains(k))
                        c["fields"][k] = Wired(v, name);
            }
            if (t) WireFromTemplate(*t, name, o, c);
            comps.push_back(c);
            // Values the class does not take yet stay with the object in a marker.
            Json rest = Json::object();
            for (auto it = config.begin(); it != config.end(); ++it)
                if (!c.value("fields", Json::object()).contains(it.key()) && it.key() != "note" && it.key() != "where" &&
                    std::find(consumed.begin(), consumed.end(), it.key()) == consumed.end())
                    rest[it.key()] = it.value();
            if (!rest.empty())
                comps.push_back({{"type", "DesignMarker"},
                                 {"fields", {{"className", cls}, {"room", room}, {"quest", o.value("quest", 0)}, {"values", config.dump()}}}});
        } else {
            Json values = o.value("config", Json::object());
            comps.push_back({{"type", "DesignMarker"},
                             {"fields",
                              {{"className", cls},
                               {"room", room},
                               {"quest", o.value("quest", 0)},
                               {"values", values.empty() ? std::string() : values.dump()}}}});
        }
        // What every carried item has, whatever its class: its name key and its slot list.
        if (o.contains("nameKey") && Registered("ItemName"))
            comps.push_back({{"type", "ItemName"}, {"fields", {{"itemNameKey", o["nameKey"]}}}});
        // The quest the object belongs to, so the hint list can find it and mark it used.
        if (o.value("quest", 0) > 0 && Registered("QuestObject"))
            comps.push_back({{"type", "QuestObject"}, {"fields", {{"questID", o["quest"]}}}});
        if (o.value("itemLoad", Json()).is_string() && Registered("ItemLoad"))
            comps.push_back({{"type", "ItemLoad"}, {"fields", {{"modeLoadLevel", o["itemLoad"] == "Visiable" ? 1 : 0}}}});
        // Something the look ray must find, or a volume the player walks into, needs a collider:
        // a box around the template's look, unless the template brings its own.
        if (t && !HasCollider(comps)) {
            // An item is the thing on its stand: the stand is only there to be seen.
            Json box = PartsBox(*t, role == "item");
            const bool trigger = role == "trigger";
            if (trigger) {
                box["size"][1] = 2.0;
                box["center"][1] = 1.0;
            }
            const bool wanted = trigger || role == "door" || role == "item" || Uses(cls);
            if (wanted && !box.is_null()) {
                Json f = {{"center", box["center"]}, {"size", box["size"]}};
                if (trigger) f["isTrigger"] = true;
                // A hinged door's leaf box is on the door itself, named as the collider it switches
                // off while open: what the boss bumps into must be the object that says whether it
                // is open and answers her use. Other doors keep it on their model. Either way a grip
                // the player walks through stays on the leaf, so an open door can be looked at and shut.
                const bool hinged = role == "door" && !children.empty() && HasField(cls, "modelCollider");
                auto addGrip = [&](Json& model) {
                    if (!model.contains("children")) model["children"] = Json::array();
                    model["children"].push_back({{"name", "Grip"},
                                                 {"layer", "Fixture"},
                                                 {"components", Json::array({Json{{"type", "BoxCollider"}, {"fields", f}}})}});
                };
                if (hinged) {
                    // The leaf is also what the boss's navigation carves round while the door is
                    // locked. Only the leaf's own thickness: the carve grows by her radius.
                    Json ob = {{"center", box["center"]}, {"size", box["size"]}};
                    const int thin = ob["size"][0].get<double>() < ob["size"][2].get<double>() ? 0 : 2;
                    ob["size"][thin] = std::min(ob["size"][thin].get<double>(), 0.05);
                    children[0]["components"] = Json::array({Json{{"type", "NavMeshObstacle"}, {"fields", ob}}});
                    addGrip(children[0]);
                    comps.insert(comps.begin(), Json{{"type", "BoxCollider"}, {"fields", f}});
                    for (auto& c : comps)
                        if (c.value("type", std::string()) == cls && paths.count(name))
                            c["fields"]["modelCollider"] = paths.at(name) + "#BoxCollider";
                } else if (role == "door" && !children.empty()) {
                    children[0]["components"] = Json::array({Json{{"type", "BoxCollider"}, {"fields", f}}});
                    addGrip(children[0]);
                } else {
                    comps.insert(comps.begin(), Json{{"type", "BoxCollider"}, {"fields", f}});
                }
                // Doors swing and items are carried: a kinematic body keeps them out of the baked
                // navigation mesh (an open door carves its own hole). A use target gets none: a body
                // would make the look ray report it for the parts inside it (a chest's code wheels).
                if ((role == "door" || role == "item") && !HasBody(comps))
                    comps.insert(comps.begin() + 1,
                                 Json{{"type", "Rigidbody"}, {"fields", {{"isKinematic", true}, {"useGravity", false}}}});
                // A use target with no tag of its own is offered the Use button like any other.
                // Its box is a stand-in look placed by cell, often in a passage: the look ray
                // finds it, the player walks through it (the "Fixture" layer).
                if (!trigger && !obj.contains("tag")) obj["tag"] = "Interact";
                if (!trigger && !obj.contains("layer")) obj["layer"] = role == "target" ? "Fixture" : "Interact";
            }
        }
        obj["components"] = comps;
        obj["children"] = children;
        return obj;
    }

    // A part of a container that moves on its own animator: a drawer, a wardrobe door. Its
    // looks are boxes in its own frame (name, position, scale, colour).
    struct PartLook {
        const char* name;
        Json position, scale, color;
    };
    static Json MovingPart(const std::string& name, const Json& position, const char* controller,
                           const std::vector<PartLook>& looks, const Json& rotation = Json()) {
        Json kids = Json::array();
        for (const PartLook& l : looks)
            kids.push_back({{"name", l.name},
                            {"transform", {{"position", l.position}, {"scale", l.scale}}},
                            {"components", Json::array({Renderer("Cube", Material(l.color))})}});
        Json tr = {{"position", position}};
        if (!rotation.is_null()) tr["rotation"] = rotation;
        return {{"name", name},
                {"transform", tr},
                {"components", Json::array({{{"type", "Animator"}, {"fields", {{"controller", controller}}}}})},
                {"children", kids}};
    }

    // A chest's lid on a hinge along its back edge; it is the chest's one "drawer". The hinge
    // faces back so the lid's clip lifts its front edge.
    void ChestLid(Json& obj, const std::string& path) {
        for (auto& part : obj["children"])
            if (part.value("name", std::string()) == "Model" && part.contains("children")) {
                Json kept = Json::array();
                for (auto& c : part["children"])
                    if (c.value("name", std::string()) != "Lid") kept.push_back(c);
                part["children"] = kept;
            }
        obj["children"].push_back(MovingPart("LidHinge", V3(0, 0.53, -0.41), "ChestLid",
                                             {{"Lid", V3(0, 0, -0.26), V3(0.82, 0.06, 0.52), Json::array({0.26, 0.16, 0.09})}},
                                             V3(0, 180, 0)));
        SetDrawers(obj, "Chest", Json::array({path + "/LidHinge#Animator"}));
    }

    // Sets the container's list of drawers to the animators of the parts just added.
    static void SetDrawers(Json& obj, const std::string& cls, const Json& list) {
        for (auto& c : obj["components"])
            if (c.value("type", std::string()) == cls) c["fields"]["drawersList"] = list;
    }

    // A cabinet's drawers, one above another across its front, each sliding out on its own
    // animator; the cabinet opens them in turn.
    void CabinetDrawers(Json& obj, const Json& o, const std::string& path) {
        const int n = std::clamp(o.value("config", Json::object()).value("drawers", 3), 1, 6);
        const double h = 0.84 / n;
        Json list = Json::array();
        for (int i = 1; i <= n; ++i) {
            const std::string dn = "Drawer" + std::to_string(i);
            obj["children"].push_back(MovingPart(dn, V3(0, 0.87 - h * (i - 0.5), 0.03), "Drawer",
                                                 {{"Front", V3(0, 0, 0), V3(0.82, h - 0.04, 0.04), Json::array({0.24, 0.15, 0.08})},
                                                  {"Handle", V3(0, 0, 0.03), V3(0.14, 0.03, 0.02), Json::array({0.7, 0.6, 0.3})}}));
            list.push_back(path + "/" + dn + "#Animator");
        }
        SetDrawers(obj, "CabinetMulti", list);
    }

    // A wardrobe's "drawers" are its doors across its front, each hinged at its left edge and
    // swinging out; one stands open at a time.
    void WardrobeDoors(Json& obj, const Json& o, const std::string& path) {
        const int n = std::clamp(o.value("config", Json::object()).value("drawers", 2), 1, 4);
        const double w = 0.95 / n;
        Json list = Json::array();
        for (int i = 1; i <= n; ++i) {
            const std::string dn = "Door" + std::to_string(i);
            obj["children"].push_back(MovingPart(dn, V3(-0.475 + w * (i - 1), 0, 0.09), "SwingDoor",
                                                 {{"Leaf", V3(w / 2, 1.05, 0), V3(w - 0.01, 2.0, 0.03), Json::array({0.3, 0.19, 0.1})},
                                                  {"Knob", V3(w - 0.08, 1.1, 0.03), V3(0.03, 0.08, 0.03), Json::array({0.7, 0.6, 0.3})}}));
            list.push_back(path + "/" + dn + "#Animator");
        }
        SetDrawers(obj, "BigWardrobe", list);
    }

    // A locked cover in front of a power box: its unlock (the door's OnTracking) hands the key
    // it took to the box, which cuts the power.
    void PowerBoxBinding(Json& obj, const Json& o, const std::string& cls, const std::map<std::string, std::string>& paths) {
        if (cls != "DoorController" || !o.contains("effects") || !o["effects"].contains("completes")) return;
        const std::string key = o.value("config", Json::object()).value("requireItemName", std::string());
        for (const auto& t : o["effects"]["completes"]) {
            const std::string box = t.get<std::string>();
            bool isBox = false;
            for (const auto& other : scene["objects"])
                if (other.value("name", std::string()) == box && other.value("class", std::string()) == "ElectricBoxControl") isBox = true;
            if (!isBox || !paths.count(box) || !paths.count(key)) continue;
            for (auto& c : obj["components"])
                if (c.value("type", std::string()) == cls)
                    c["fields"]["OnTracking"].push_back(
                        {{"target", paths.at(box) + "#ElectricBoxControl"}, {"operation", "Interact"}, {"argument", paths.at(key)}});
        }
    }

    // A door bolted on one side opens from the room the design names: which side of the door that
    // is follows from where the room lies, not from a side written by hand.
    void UnlockSideFromRoom(Json& obj, const Json& o, const std::string& cls, double yaw) {
        if (!o.contains("unlockSide") || !o["unlockSide"].is_string()) return;
        const std::string room = o["unlockSide"];
        const Level& L = LevelOf(room);
        Json rec = RoomRecord(L, room);
        if (rec.is_null()) return;
        const Json c = CellCentre(L, rec["centre"][0].get<double>(), rec["centre"][1].get<double>());
        const Json& at = obj["transform"]["position"];
        const double a = yaw * 3.14159265358979 / 180.0;
        // The room's centre in the door's own frame: in front is +z.
        const double lz = (c[0].get<double>() - at[0].get<double>()) * std::sin(a) +
                          (c[2].get<double>() - at[2].get<double>()) * std::cos(a);
        for (auto& comp : obj["components"])
            if (comp.value("type", std::string()) == cls && comp.contains("fields") && comp["fields"].contains("sideUnlock"))
                comp["fields"]["sideUnlock"] = lz > 0 ? 1 : 2;
    }

    // A low passage is felt, not seen: trigger boxes over the crawl cells it stands on (the low
    // ceiling is its look), so the stand-up command is refused anywhere in it, not at one spot.
    void LowPassageVolumes(Json& obj, const std::string& cls, const Level& L, int c, int r) {
        if (cls != "WallBreak" || !L.plan) return;
        std::vector<std::vector<int>> low(L.nr, std::vector<int>(L.nc, 0)), mark = low;
        for (const auto& lw : (*L.plan).value("low", Json::array())) {
            const int x = lw["cell"][0], y = lw["cell"][1];
            if (y >= 0 && y < L.nr && x >= 0 && x < L.nc) low[y][x] = 1;
        }
        std::vector<std::pair<int, int>> todo;
        if (r >= 0 && r < L.nr && c >= 0 && c < L.nc && low[r][c]) todo.push_back({c, r});
        while (!todo.empty()) {
            auto [x, y] = todo.back();
            todo.pop_back();
            if (mark[y][x]) continue;
            mark[y][x] = 1;
            const int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
            for (int d = 0; d < 4; ++d) {
                const int nx = x + dx[d], ny = y + dy[d];
                if (ny >= 0 && ny < L.nr && nx >= 0 && nx < L.nc && low[ny][nx] && !mark[ny][nx]) todo.push_back({nx, ny});
            }
        }
        const std::vector<Rect> rects = Rects(mark, 1, 1000);
        if (rects.empty()) {
            warnings += sceneName + ": " + obj.value("name", std::string()) + " stands on no crawl cell\n";
            return;
        }
        const Json at = obj["transform"]["position"];
        obj["transform"].erase("rotation");
        obj["layer"] = "Trigger";
        obj["children"] = Json::array();
        Json comps = Json::array();
        for (const Rect& q : rects) {
            // Floor to the low ceiling: a crouching player is inside wherever they are in the passage.
            const Box b = RectBox(q, L.floorY, L.floorY + 1.6);
            comps.push_back({{"type", "BoxCollider"},
                             {"fields",
                              {{"isTrigger", true},
                               {"center", V3((b.x0 + b.x1) / 2 - at[0].get<double>(), (b.y0 + b.y1) / 2 - at[1].get<double>(),
                                             (b.z0 + b.z1) / 2 - at[2].get<double>())},
                               {"size", V3(b.x1 - b.x0, b.y1 - b.y0, b.z1 - b.z0)}}}});
        }
        for (const auto& comp : obj["components"])
            if (comp.value("type", std::string()).find("Collider") == std::string::npos) comps.push_back(comp);
        obj["components"] = comps;
    }

    static bool HasField(const std::string& cls, const std::string& field) {
        const auto* e = engine::ComponentRegistry::Find(cls);
        if (!e) return false;
        std::unique_ptr<engine::Component> probe = e->create();
        for (const std::string& n : engine::FieldNames(*probe))
            if (n == field) return true;
        return false;
    }

    static bool HasBody(const Json& comps) {
        for (const auto& c : comps)
            if (c.value("type", std::string()) == "Rigidbody") return true;
        return false;
    }

    static bool HasCollider(const Json& comps) {
        for (const auto& c : comps)
            if (c.value("type", std::string()).find("Collider") != std::string::npos) return true;
        return false;
    }

    // True for a registered class that answers a use (a door, a drawer, a puzzle target).
    static bool Uses(const std::string& cls) {
        const auto* e = engine::ComponentRegistry::Find(cls);
        if (!e) return false;
        std::unique_ptr<engine::Component> probe = e->create();
        return dynamic_cast<Assets::Scripts::IUse*>(probe.get()) != nullptr;
    }

    // The box around a template's parts, in the object's own space; null without parts.
    static Json PartsBox(const Json& t, bool lastPartOnly = false) {
        bool any = false;
        double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
        Json parts = t.value("parts", Json::array());
        if (lastPartOnly && parts.size() > 1) parts = Json::array({parts.back()});
        for (const auto& p : parts) {
            Json pos = p.value("position", Json::array({0, 0, 0})), sc = p.value("scale", Json::array({1, 1, 1}));
            for (int k = 0; k < 3; ++k) {
                const double a = pos[k].get<double>() - std::abs(sc[k].get<double>()) / 2;
                const double b = pos[k].get<double>() + std::abs(sc[k].get<double>()) / 2;
                lo[k] = any ? std::min(lo[k], a) : a;
                hi[k] = any ? std::max(hi[k], b) : b;
            }
            any = true;
        }
        if (!any) return Json();
        Json size = Json::array(), centre = Json::array();
        for (int k = 0; k < 3; ++k) {
            // A thin leaf or plate still has to stop a ray.
            size.push_back(std::max(hi[k] - lo[k], 0.1));
            centre.push_back((hi[k] + lo[k]) / 2);
        }
        return {{"center", centre}, {"size", size}};
    }


    // Where an object of the design stands: its mark, its door, its slot or a free spot.
    struct Spot {
        std::string room;
        int c = 0, r = 0;
        bool known = false;
        double yaw = 0;
        double dy = 0;
        std::string look;
        double fx = -1, fz = -1;  // an exact place in cells, when the design gives one
    };

    // The design's own place for something ("at": [x, y] in cells of its room's map).
    static bool DesignPlace(const Json& o, double& fx, double& fz) {
        if (!o.contains("at") || !o["at"].is_array() || o["at"].size() < 2) return false;
        fx = o["at"][0].get<double>(), fz = o["at"][1].get<double>();
        return true;
    }

    std::map<std::string, Spot> PlaceAll() {
        std::map<std::string, Spot> spots;
        // Marks that name an object.
        std::map<std::string, std::vector<std::pair<std::string, std::pair<int, int>>>> named;
        for (const auto& L : levels)
            for (const auto& m : (*L.plan)["markers"]) {
                std::string room = m["room"];
                if (m.contains("object")) named[m["object"]].push_back({room, {m["cell"][0], m["cell"][1]}});
                else if (!room.empty()) unusedMarks[room].push_back(&m);
            }
        for (auto& [name, cells] : named) {
            Spot s;
            s.room = cells[0].first;
            s.c = cells[0].second.first;
            s.r = cells[0].second.second;
            s.known = true;
            spots[name] = s;
            for (auto& [room, cr] : cells) taken[room].insert(cr);
        }
        // Doors by their number; the hidden and the front door by their mark.
        for (const auto& L : levels)
            for (const auto& d : (*L.plan)["doors"]) {
                std::string want;
                for (const auto& o : scene["objects"]) {
                    const Json cfg = o.value("config", Json::object());
                    if (d.contains("number") && cfg.contains("IDDoor") && cfg["IDDoor"] == d["number"]) want = o["name"];
                    if (d["mark"] == "HD" && o["class"] == "DoorHidden") want = o["name"];
                    if (d["mark"] == "DF" && o["class"] == "DoorOutDoor") want = o["name"];
                    if (d["mark"] == "||" && o["class"] == "DoorCellBarNew") want = o["name"];
                }
                if (want.empty() || (spots.count(want) && d["mark"] != "||")) continue;
                Spot s;
                s.c = d["cell"][0], s.r = d["cell"][1];
                s.known = true;
                const auto& b = d["between"];
                s.room = objectsByName[want].value("room", Json("")).is_string()
                             ? objectsByName[want].value("room", std::string())
                             : std::string();
                if (s.room.empty() && !b.empty()) s.room = b[0];
                s.yaw = d.value("axis", "z") == "z" ? 0 : 90;
                if (d.value("hatch", false)) {
                    // On open floor a trapdoor; against a wall a cover on it.
                    const Level& HL = L;
                    bool wall = false;
                    const int dcs[4] = {1, -1, 0, 0}, drs[4] = {0, 0, 1, -1};
                    for (int k = 0; k < 4; ++k) wall |= WallLike(HL.Kind(s.c + dcs[k], s.r + drs[k]));
                    s.look = wall ? "Cover" : "Hatch";
                    s.yaw = wall ? FacingYaw(HL, s.c, s.r) : 0;
                }
                spots[want] = s;
            }
        // Places the design gives win over marks.
        for (const auto& o : scene["objects"]) {
            Spot s;
            if (!o["room"].is_string() || !DesignPlace(o, s.fx, s.fz)) continue;
            s.room = o["room"];
            if (!roomLevel.count(s.room)) continue;
            s.c = (int)std::floor(s.fx), s.r = (int)std::floor(s.fz);
            s.known = true;
            auto old = spots.find(o["name"]);
            if (old != spots.end()) s.yaw = old->second.yaw, s.look = old->second.look;
            taken[s.room].insert({s.c, s.r});
            spots[o["name"]] = s;
        }
        // Everything else: a fitting unnamed mark of its room, else a free spot.
        for (const auto& o : scene["objects"]) {
            const std::string name = o["name"];
            if (spots.count(name)) continue;
            Spot s;
            if (!o["room"].is_string()) continue;  // random items go with their slots
            s.room = o["room"];
            if (!roomLevel.count(s.room)) {
                warnings += sceneName + ": " + name + " is in " + s.room + ", which no map shows\n";
                continue;
            }
            const std::string cls = o["class"], role = Role(o);
            std::pair<int, int> cell;
            bool got = false;
            if (cls == "Bullet") got = TakeMark(s.room, "b", cell);
            else if (cls == "ZombieBehaviourAI" || cls == "EnemySight" || cls == "ZombieObject" || cls == "BasicAI")
                got = TakeMark(s.room, "z", cell) && true;
            else if (cls == "WoodStair") {
                const Level& L = LevelOf(s.room);
                for (const auto& l : (*L.plan)["ladders"])
                    if (l["room"] == s.room) cell = {l["cell"][0], l["cell"][1]}, got = true;
            } else if (role == "item")
                got = TakeMark(s.room, "i", cell);
            else if (role == "trigger")
                got = TakeMark(s.room, "t", cell);
            else if (cls != "AmbienceZone" && cls != "StartMap" && cls != "RandomOnOffLinght" &&
                     cls.find("Condition") == std::string::npos && cls.find("LightBeam") == std::string::npos)
                got = TakeMark(s.room, "pP", cell);
            if (!got) cell = FreeSpot(s.room);
            s.c = cell.first, s.r = cell.second;
            s.known = got;
            spots[name] = s;
        }
        for (auto& [name, s] : spots) {
            if (!roomLevel.count(s.room)) continue;
            if (s.yaw == 0 && !objectsByName[name].value("door", false)) s.yaw = FacingYaw(LevelOf(s.room), s.c, s.r);
        }
        return spots;
    }

    Json Objects(std::map<std::string, Spot>& spots, Json& doorsOut) {
        Json g = Group("Objects");
        doorsOut = Group("Doors");
        std::map<std::string, std::string> childOf;
        // "quartz_ruby is a child of this object": the design asks for a load order.
        static const std::regex childRe(R"(([a-z_0-9]+) is a child of this object)");
        for (const auto& o : scene["objects"]) {
            const Json cfg = o.value("config", Json::object());
            for (auto it = cfg.begin(); it != cfg.end(); ++it)
                if (it.value().is_string()) {
                    std::smatch m;
                    std::string s = it.value();
                    if (std::regex_search(s, m, childRe)) childOf[m[1]] = o["name"];
                }
        }
        // Paths first, so references between objects resolve.
        for (const auto& o : scene["objects"]) {
            const std::string name = o["name"], cls = o["class"];
            designNames.insert(name);
            if (cls == "AmbienceZone") paths[name] = "Ambience/" + name;
            else if (Role(o) == "door") paths[name] = "Doors/" + name;
            else if (childOf.count(name)) paths[name] = "Objects/" + childOf[name] + "/" + name;
            else paths[name] = "Objects/" + name;
        }
        // Parts of a template that the design names as objects of their own (the quartz in the statue's palm).
        for (const auto& o : scene["objects"]) {
            const std::string name = o["name"], cls = o["class"];
            const std::string baseCls = cls.substr(0, cls.find(':'));
            if (!Registered(baseCls) || !paths.count(name)) continue;
            if (const Json* t = TemplateFor(baseCls, Role(o), name))
                for (const auto& p : t->value("parts", Json::array()))
                    if (p.contains("object"))
                        paths[p["object"].get<std::string>()] = paths[name] + "/Model/" + p.value("name", "Part");
        }
        seals::AddPaths(scene["objects"], paths);
        // What the design names without listing: a scare's figure, a chest's code lock.
        const Json figures = in.looks.value("scareFigures", Json::object());
        for (const auto& o : scene["objects"]) {
            const Json cfg = o.value("config", Json::object());
            const std::string fig = cfg.value("heatObj", std::string());
            if (!fig.empty() && figures.contains(fig) && !designNames.count(fig)) paths[fig] = "ScareFigures/" + fig;
            const std::string lock = cfg.value("itemLock", std::string());
            if (!lock.empty() && !designNames.count(lock) && cfg.value("wheels", Json()).is_array())
                paths[lock] = paths[o["name"].get<std::string>()] + "/" + lock;
        }
        std::map<std::string, Json> built;
        std::vector<std::string> order, doorOrder;
        for (const auto& o : scene["objects"]) {
            const std::string name = o["name"], cls = o["class"];
            if (cls == "AmbienceZone") continue;
            auto it = spots.find(name);
            if (it == spots.end()) continue;  // random items, built with the slots
            const Spot& s = it->second;
            const Level& L = LevelOf(s.room);
            const std::string baseCls = GameClass(o);
            Json pos = s.fx >= 0 ? CellCentre(L, s.fx, s.fz) : CellCentre(L, s.c, s.r);
            // Drawers only swing their look open: the stand-in box stays shut round what they hold,
            // so an item in drawers lies on their top, where the look ray finds it once they are used.
            if (o.contains("on") && o["on"].is_string() && Role(o) == "item")
                for (const auto& under : scene["objects"])
                    if (under.value("name", std::string()) == o["on"].get<std::string>() &&
                        under.value("class", std::string()) == "Drawers")
                        if (const Json* ut = TemplateFor("Drawers", Role(under), under["name"])) {
                            const Json box = PartsBox(*ut);
                            if (!box.is_null())
                                pos[1] = pos[1].get<double>() + box["center"][1].get<double>() +
                                         box["size"][1].get<double>() / 2;
                        }
            templateOverride = s.look;
            Json obj = FromTemplate(name, baseCls, Role(o), o, pos, s.yaw, s.room);
            templateOverride.clear();
            // A container that switches its ray box off once opened is given the stand-in box.
            if (HasField(baseCls, "mBoxCollider") && !obj["components"].empty() &&
                obj["components"][0].value("type", std::string()) == "BoxCollider")
                for (auto& c : obj["components"])
                    if (c.value("type", std::string()) == baseCls) c["fields"]["mBoxCollider"] = paths[name] + "#BoxCollider";
            AddCodeLock(obj, o, paths[name]);
            UnlockSideFromRoom(obj, o, baseCls, s.yaw);
            if (baseCls == "WoodStair") LadderGrip(obj, L);
            PowerBoxBinding(obj, o, baseCls, paths);
            if (baseCls == "CabinetMulti") CabinetDrawers(obj, o, paths[name]);
            if (baseCls == "BigWardrobe") WardrobeDoors(obj, o, paths[name]);
            if (baseCls == "Chest") ChestLid(obj, paths[name]);
            LowPassageVolumes(obj, baseCls, L, s.c, s.r);
            if (o.contains("variant") || cls.find(':') != std::string::npos) {
                // The variant stays with the design values.
            }
            built[name] = obj;
            (Role(o) == "door" ? doorOrder : order).push_back(name);
        }
        // A trigger that slams a door behind the player lies clear of that door's swing: the
        // doorways are a wall deep and the leaf hangs in their middle, so a trigger in the cell
        // next to one would fire with the player still in the doorway and the leaf would shove
        // them back out.
        for (const auto& o : scene["objects"]) {
            if (o.value("class", std::string()) != "JumpScareTrigger" || !built.count(o["name"])) continue;
            const std::string scare = o.value("config", Json::object()).value("jumpScareObj", std::string());
            const Json* so = objectsByName.count(scare) ? &objectsByName[scare] : nullptr;
            if (!so || so->value("class", std::string()) != "JumpScareDoor") continue;
            const std::string door = so->value("config", Json::object()).value("mDoorController", std::string());
            auto ds = spots.find(door);
            if (ds == spots.end() || !roomLevel.count(ds->second.room)) continue;
            const Json dc = CellCentre(LevelOf(ds->second.room), ds->second.c, ds->second.r);
            Json& at = built[o["name"]]["transform"]["position"];
            const double dx = at[0].get<double>() - dc[0].get<double>(), dz = at[2].get<double>() - dc[2].get<double>();
            const double len = std::hypot(dx, dz);
            if (len < 1e-6 || len > 1.5 * cell) continue;
            const double k = (len + 1.2) / len;  // the leaf's length and a body's width further in
            at = V3(dc[0].get<double>() + dx * k, at[1].get<double>(), dc[2].get<double>() + dz * k);
        }
        auto awayFromWall = [&](const std::string& n, double& yaw, double& metres) {
            auto sp = spots.find(n);
            if (sp == spots.end() || !roomLevel.count(sp->second.room)) return false;
            const Spot& s = sp->second;
            const Level& L = LevelOf(s.room);
            const int dcs[4] = {0, 0, 1, -1}, drs[4] = {-1, 1, 0, 0};
            const double yaws[4] = {180, 0, 270, 90};  // wall north: face south, and so on
            int best = -1, bestK = 4;
            for (int d = 0; d < 4; ++d)
                for (int k = 1; k < bestK; ++k)
                    if (WallLike(L.Kind(s.c + dcs[d] * k, s.r + drs[d] * k))) {
                        best = d, bestK = k;
                        break;
                    }
            if (best < 0) return false;
            yaw = yaws[best];
            metres = (bestK - 0.5) * cell;
            return true;
        };
        seals::Extend(
            scene["objects"], built, order, paths,
            [&](const std::string& n) -> const Json* {
                if (built.count(n)) return &built.at(n);
                for (const auto& r : randomItems)
                    if (r["name"] == n) return &r;
                return nullptr;
            },
            awayFromWall);
        for (const auto& name : doorOrder) doorsOut["children"].push_back(built[name]);
        for (const auto& name : order) {
            if (childOf.count(name) && built.count(childOf[name])) continue;
            Json obj = built[name];
            for (const auto& [child, parent] : childOf)
                if (parent == name && built.count(child)) {
                    Json ch = built[child];
                    // Children sit relative to their parent.
                    ch["transform"]["position"] = V3(0, 1.0, 0.3);
                    obj["children"].push_back(ch);
                }
            g["children"].push_back(obj);
        }
        for (auto& st : statics) g["children"].push_back(st);
        statics.clear();
        return g;
    }

    // Random item slots under ItemPointObject, the random items at their list's first slot.
    Json Slots() {
        Json root = {{"name", "ItemPointObject"}, {"children", Json::array()}};
        const Json& lists = scene["itemSlots"];
        for (const char* list : {"Hide", "Visiable"}) {
            Json g = Group(list);
            const char letter = list[0] == 'H' ? 'h' : 'v';
            int index = 0;
            for (const auto& sl : lists.value(list, Json::array())) {
                ++index;
                const std::string room = sl["room"];
                std::pair<int, int> cell;
                double fx, fz;
                const bool placed = DesignPlace(sl, fx, fz);
                if (placed) TakeMark(room, "", cell, sl.value("mark", std::string()));
                else if (!TakeMark(room, "", cell, std::string(1, letter) + std::to_string(index)) &&
                         !TakeMark(room, std::string(1, letter), cell))
                    cell = FreeSpot(room);
                const Level& L = LevelOf(room);
                Json pos = placed ? CellCentre(L, fx, fz, letter == 'h' ? 0.05 : 0.8)
                                  : CellCentre(L, cell.first, cell.second, letter == 'h' ? 0.05 : 0.8);
                Json slot = {{"name", sl["name"]}, {"transform", {{"position", pos}}}};
                slot["children"] = Json::array({{{"name", "Marker"},
                                                 {"transform", {{"position", V3(0, -0.02, 0)}, {"scale", V3(0.35, 0.02, 0.35)}}},
                                                 {"components", Json::array({Renderer("Cube", Material(Json::array({0.25, 0.2, 0.12})))})}}});
                if (letter == 'v')
                    slot["children"].push_back({{"name", "Stand"},
                                                {"transform", {{"position", V3(0, -0.42, 0)}, {"scale", V3(0.5, 0.8, 0.5)}}},
                                                {"components", Json::array({Renderer("Cube", Material(Json::array({0.22, 0.15, 0.09})))})}});
                g["children"].push_back(slot);
            }
            // The random items of this list wait at its first slot until the draw moves them.
            if (!g["children"].empty())
                for (const auto& o : scene["objects"])
                    if (o.value("itemLoad", Json("")).is_string() && o.value("itemLoad", std::string()) == list) {
                        Json first = g["children"][0];
                        Json item = FromTemplate(o["name"], o["class"], "item", o, first["transform"]["position"], 0,
                                                 std::string("slot:") + list);
                        paths[o["name"]] = "Objects/" + o["name"].get<std::string>();
                        randomItems.push_back(item);
                    }
            root["children"].push_back(g);
        }
        return root;
    }

    // The boss, its waypoints and spawn points; beds and closets; zombie waypoints.
    // The boss from its template: paths made from where it stands, its patrol and spawn points listed.
    static Json WholeBoss(const Json& t, const std::string& name, const Json& pos, const Json& wps, const Json& sps) {
        const std::string self = "Boss/" + name;
        auto points = [](const Json& group, const std::string& prefix) {
            Json list = Json::array();
            for (const auto& c : group["children"]) list.push_back(prefix + c["name"].get<std::string>());
            return list;
        };
        const Json waypoints = points(wps, "Boss/Waypoints/"), spawns = points(sps, "Boss/SpawnPoints/");
        std::function<Json(const Json&)> fill = [&](const Json& v) -> Json {
            if (v.is_string()) {
                std::string sv = v;
                if (sv == "{waypoints}") return waypoints;
                if (sv == "{spawnPoints}") return spawns;
                for (size_t at; (at = sv.find("{self}")) != std::string::npos;) sv.replace(at, 6, self);
                return sv;
            }
            if (v.is_array() || v.is_object()) {
                Json out = v;
                for (auto it = out.begin(); it != out.end(); ++it) *it = fill(*it);
                return out;
            }
            return v;
        };
        Json boss = fill(t);
        boss["name"] = name;
        boss["transform"] = {{"position", pos}};
        return boss;
    }

    Json Boss() {
        Json root = Group("Boss");
        Json wps = Group("Waypoints"), sps = Group("SpawnPoints");
        Json firstSpawn;
        for (const auto& rm : scene["rooms"]) {
            const std::string room = rm["id"];
            if (!roomLevel.count(room)) continue;
            for (const char* field : {"waypoints", "spawnPoints"}) {
                bool wp = std::string(field) == "waypoints";
                for (const auto& n : rm.value(field, Json::array())) {
                    std::pair<int, int> cell;
                    Json pos;
                    const Json places = rm.value("places", Json::object());
                    if (places.contains(n.get<std::string>()))
                        pos = CellCentre(LevelOf(room), places[n.get<std::string>()][0].get<double>(),
                                         places[n.get<std::string>()][1].get<double>());
                    else {
                        if (!TakeMark(room, wp ? "w" : "s", cell)) cell = FreeSpot(room);
                        pos = At(room, cell.first, cell.second);
                    }
                    Json o = {{"name", n}, {"transform", {{"position", pos}}}};
                    if (wp) wps["children"].push_back(o);
                    else {
                        if (firstSpawn.is_null()) firstSpawn = o["transform"]["position"];
                        sps["children"].push_back(o);
                    }
                }
            }
        }
        if (scene.contains("boss") && scene["boss"].is_object()) {
            const Json& b = scene["boss"];
            Json o = {{"name", "x"}, {"class", "EnemyBase"}, {"config", Json::object()}};
            Json pos = firstSpawn.is_null() ? V3(0, 0, 0) : firstSpawn;
            Json boss = FromTemplate(b["object"], "EnemyBase", "target", o, pos, 0, "");
            if (auto t = in.templates.find("Boss"); t != in.templates.end() && Registered("EnemyBase"))
                boss = WholeBoss(t->second["object"], b["object"], pos, wps, sps);
            if (!b.value("startsActive", true)) boss["active"] = false;
            paths[b["object"]] = "Boss/" + b["object"].get<std::string>();
            root["children"].push_back(boss);
        }
        root["children"].push_back(wps);
        root["children"].push_back(sps);
        return root;
    }

    Json Hiding() {
        Json root = Group("Hiding");
        for (const auto& rm : scene["rooms"]) {
            const std::string room = rm["id"];
            if (!roomLevel.count(room)) continue;
            const Level& L = LevelOf(room);
            for (const char* field : {"beds", "closets"}) {
                bool bed = std::string(field) == "beds";
                for (const auto& n : rm.value(field, Json::array())) {
                    std::pair<int, int> cell;
                    const Json places = rm.value("places", Json::object());
                    Json pos;
                    if (places.contains(n.get<std::string>())) {
                        const double fx = places[n.get<std::string>()][0], fz = places[n.get<std::string>()][1];
                        cell = {(int)std::floor(fx), (int)std::floor(fz)};
                        TakeMark(room, "", cell, bed ? "BB" : "CL");
                        pos = CellCentre(L, fx, fz);
                    } else {
                        if (!TakeMark(room, "", cell, bed ? "BB" : "CL")) cell = FreeSpot(room);
                        pos = At(room, cell.first, cell.second);
                    }
                    double yaw = FacingYaw(L, cell.first, cell.second);
                    Json o = {{"class", bed ? "Bed" : "Closet"}, {"config", Json::object()}};
                    Json obj = FromTemplate(n, bed ? "Bed" : "Closet", "target", o, pos, yaw, room);
                    obj["tag"] = bed ? "Bed" : "Closet";
                    obj["layer"] = "Hide";
                    // Not a class: the tag is what the game looks for. The block is solid.
                    obj["components"] = Json::array(
                        {{{"type", "BoxCollider"},
                          {"fields", {{"center", V3(0, bed ? 0.3 : 1.05, bed ? 0.45 : -0.2)},
                                      {"size", V3(0.95, bed ? 0.6 : 2.1, bed ? 1.9 : 0.55)}}}}});
                    // The hiding point comes first among the children. Hiding lowers the body by the
                    // camera's height above the point, so the eyes come out at twice the point's height
                    // less the standing body's (1.02 m): a point at 0.61 m puts them 0.2 m up, under the frame.
                    const double eyes = 0.2, body = 1.02;
                    Json hp = {{"name", "HidePoint"}, {"tag", "HidePoint"}, {"transform", {{"position", V3(0, bed ? (eyes + body) / 2 : 0.25, 0)}}}};
                    obj["children"].insert(obj["children"].begin(), hp);
                    root["children"].push_back(obj);
                }
            }
        }
        return root;
    }

    Json ZombieWaypoints() {
        Json root = Group("ZombieWaypoints");
        std::set<std::string> done;
        static const std::regex item(R"((zp_([a-z]+)_)(\d+)(?:\.\.(\d+))?)");
        for (const auto& o : scene["objects"]) {
            std::string patrol = o.value("config", Json::object()).value("patrol", std::string());
            for (auto it = std::sregex_iterator(patrol.begin(), patrol.end(), item); it != std::sregex_iterator(); ++it) {
                const auto& m = *it;
                int a = std::stoi(m[3]), b = m[4].matched ? std::stoi(m[4]) : a;
                std::string prefix = sceneName == "DARKFLOORS" ? "d_" : "b_";
                std::string room = prefix + m[2].str();
                if (!roomLevel.count(room)) {
                    warnings += sceneName + ": patrol point room " + room + " is on no map\n";
                    continue;
                }
                for (int k = a; k <= b; ++k) {
                    std::string name = m[1].str() + std::to_string(k);
                    if (done.count(name)) continue;
                    done.insert(name);
                    std::pair<int, int> cell;
                    if (!TakeMark(room, "", cell, "zp")) cell = FreeSpot(room);
                    root["children"].push_back({{"name", name},
                                                {"tag", "Wapoints"},
                                                {"transform", {{"position", At(room, cell.first, cell.second)}}}});
                }
            }
        }
        return root;
    }

    // The ambience zones of the design over their rooms (or whole storeys) and the shared source.
    Json Ambience() {
        Json root = Group("Ambience");
        root["children"].push_back({{"name", "AmbienceSource"},
                                    {"components", Json::array({{{"type", "AudioSource"},
                                                                 {"fields", {{"loop", true}, {"volume", 0.0}, {"spatialBlend", 0.0}}}}})}});
        const Json fallback = in.looks.value("ambienceFallback", Json::object());
        for (const auto& o : scene["objects"]) {
            if (o["class"] != "AmbienceZone") continue;
            const std::string name = o["name"], room = o["room"];
            if (!roomLevel.count(room)) continue;
            const Level& L = LevelOf(room);
            Json cfg = o.value("config", Json::object());
            // A zone that covers a storey spans the whole map of that storey.
            Rect q;
            std::string covers = cfg.value("covers", std::string());
            if (!covers.empty()) q = {0, 0, L.nc - 1, L.nr - 1};
            else {
                Json rec = RoomRecord(L, room);
                q = {rec["bounds"][0], rec["bounds"][1], rec["bounds"][2], rec["bounds"][3]};
            }
            Box b = RectBox(q, L.floorY, L.floorY + RoomHeight(L, room));
            std::string clip = cfg.value("clip", std::string());
            if (!clip.empty() && !std::filesystem::exists(in.audioDir + "/" + clip + ".wav"))
                clip = fallback.value(sceneName + ":" + std::to_string(L.level), fallback.value(sceneName, std::string()));
            Json fields = {{"AmbienceSource", "Ambience/AmbienceSource#AudioSource"},
                           {"TargetVolume", cfg.value("TargetVolume", 0.8)},
                           {"FadeSpeed", cfg.value("FadeSpeed", 0.5)}};
            if (!clip.empty()) fields["Ambience"] = clip;
            Json comp = Registered("AmbienceZone") ? Json{{"type", "AmbienceZone"}, {"fields", fields}}
                                                   : Json{{"type", "DesignMarker"}, {"fields", {{"className", "AmbienceZone"}, {"room", room}}}};
            root["children"].push_back(
                {{"name", name},
                 {"layer", "Trigger"},
                 {"transform", {{"position", V3((b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2, (b.z0 + b.z1) / 2)}}},
                 {"components", Json::array({{{"type", "BoxCollider"},
                                              {"fields", {{"isTrigger", true}, {"size", V3(b.x1 - b.x0, b.y1 - b.y0, b.z1 - b.z0)}}}},
                                             comp})}});
        }
        return root;
    }

    // Cutscenes of this scene as stages of their classes: the timeline, its camera and figures,
    // the class's fields, the subtitle control. Stages of a place stand at their storey's origin;
    // those that play wherever the player is ride on the player (onPlayer).
    Json StageObject(const std::string& id, const std::string& cls, const Json& st, const std::string& path,
                     const Json& position) {
        const Json& t = in.templates.at("Cutscene");
        auto self = [&](std::string v) {
            for (size_t at; (at = v.find("{self}")) != std::string::npos;) v.replace(at, 6, path);
            return v;
        };
        Json fields = {{"cutScene", path + "#PlayableDirector"}, {"skipButton", t["skipButton"]}};
        for (auto it = st["fields"].begin(); it != st["fields"].end(); ++it) fields[it.key()] = self(it.value());
        Json comps = Json::array();
        for (const auto& c : st.value("components", Json::array())) comps.push_back(c);  // before the timeline binds
        comps.push_back({{"type", "PlayableDirector"}, {"fields", {{"playableAsset", st["timeline"]}, {"playOnAwake", true}}}});
        comps.push_back({{"type", cls}, {"fields", fields}});
        if (st.value("subtitles", false))
            comps.push_back({{"type", "SubTextControl"},
                             {"fields", {{"director", path + "#PlayableDirector"}, {"textSub", t["subtitleLabel"]}, {"background", t["subtitleBox"]}}}});
        return {{"name", id}, {"active", false}, {"transform", {{"position", position}}}, {"components", comps},
                {"children", st.value("children", Json::array())}};
    }

    const Json* StageOf(const std::string& id) const {
        auto it = in.templates.find("Cutscene");
        if (it == in.templates.end() || !it->second["stages"].contains(id)) return nullptr;
        return &it->second["stages"][id];
    }

    double FloorOfLevel(int level) const {
        for (const auto& L : levels)
            if (L.level == level) return L.floorY;
        return levels.empty() ? 0 : levels[0].floorY;
    }

    Json Cutscenes() {
        Json root = Group("Cutscenes");
        for (const auto& cs : in.walkthrough["cutscenes"]) {
            if (cs.value("scene", std::string()) != sceneName) continue;
            const std::string id = cs["id"], cls = cs["component"];
            const Json* st = StageOf(id);
            if (!st || !Registered(cls)) {
                // Nothing to play yet: the class alone, marked where it belongs.
                Json o = {{"config", Json::object()}};
                Json obj = FromTemplate(id, cls, "target", o, V3(0, 0, 0), 0, "");
                obj["children"] = Json::array();
                root["children"].push_back(obj);
                warnings += sceneName + ": cutscene " + id + " has no stage\n";
                continue;
            }
            if (st->value("onPlayer", false)) {
                onPlayer.push_back(StageObject(id, cls, *st, "PLAYER/" + id, V3(0, 0, 0)));
                cutscenePaths[id] = "PLAYER/" + id;
            } else {
                root["children"].push_back(StageObject(id, cls, *st, "Cutscenes/" + id, V3(0, FloorOfLevel(st->value("level", 0)), 0)));
                cutscenePaths[id] = "Cutscenes/" + id;
            }
            for (const auto& pt : st->value("points", Json::array())) {
                const double y = FloorOfLevel(st->value("level", 0)) + pt.value("up", 0.0);
                Json o = {{"name", pt["name"]},
                          {"transform", {{"position", V3(X(pt["cell"][0].get<double>()), y, Z(pt["cell"][1].get<double>()))}}}};
                if (pt.value("yaw", 0.0) != 0) o["transform"]["rotation"] = V3(0, pt["yaw"].get<double>(), 0);
                root["children"].push_back(o);
            }
        }
        return root;
    }

    // The manager holds each cutscene of the scene in the field the design names.
    Json CutsceneManagerObject() {
        Json fields = Json::object();
        for (const auto& cs : in.walkthrough["cutscenes"])
            if (cs.value("scene", std::string()) == sceneName && cs.contains("field") && cutscenePaths.count(cs["id"]))
                fields[cs["field"].get<std::string>()] = cutscenePaths[cs["id"]];
        return {{"name", "CutSceneManager"}, {"components", Json::array({{{"type", "CutSceneManager"}, {"fields", fields}}})}};
    }

    std::vector<Json> onPlayer;
    std::map<std::string, std::string> cutscenePaths;

    static const Json* FindPath(const Json& objects, const std::string& path) {
        const Json* list = &objects;
        const Json* found = nullptr;
        size_t from = 0;
        while (from <= path.size()) {
            size_t slash = path.find('/', from);
            std::string part = path.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
            found = nullptr;
            for (const auto& o : *list)
                if (o.value("name", std::string()) == part) {
                    found = &o;
                    break;
                }
            if (!found) return nullptr;
            if (slash == std::string::npos) break;
            list = &(*found)["children"];
            from = slash + 1;
        }
        return found;
    }

    // A stage field naming an object or component the built scene lacks would fail the scene's
    // load: it is left out, and the build says so.
    void DropMissingReferences(Json& objects) {
        for (const auto& [id, path] : cutscenePaths) {
            Json* stage = const_cast<Json*>(FindPath(objects, path));
            if (!stage) continue;
            for (auto& c : (*stage)["components"]) {
                if (!c.contains("fields")) continue;
                std::vector<std::string> drop;
                for (auto it = c["fields"].begin(); it != c["fields"].end(); ++it) {
                    if (!it.value().is_string()) continue;
                    const std::string v = it.value();
                    if (v.find('/') == std::string::npos && v.find('#') == std::string::npos) continue;
                    const size_t hash = v.find('#');
                    const Json* target = FindPath(objects, v.substr(0, hash));
                    bool ok = target != nullptr;
                    if (ok && hash != std::string::npos) {
                        const std::string type = v.substr(hash + 1);
                        ok = false;
                        for (const auto& tc : target->value("components", Json::array())) ok = ok || tc.value("type", "") == type;
                        // A prefab's own components are not in the scene file; trust them.
                        ok = ok || target->contains("prefab");
                    }
                    if (!ok) drop.push_back(it.key());
                }
                for (const auto& k : drop) {
                    warnings += sceneName + ": cutscene " + id + ": " + k + " names " + c["fields"][k].get<std::string>() +
                                ", which the scene lacks; left unset\n";
                    c["fields"].erase(k);
                }
            }
        }
    }

    Json Points(std::vector<Json>& extra) {
        Json root = Group("Points");
        for (const auto& L : levels)
            for (const auto& m : (*L.plan)["markers"])
                if (m.contains("object") && !objectNames.count(m["object"])) {
                    std::string room = m["room"];
                    root["children"].push_back({{"name", m["object"]},
                                                {"transform", {{"position", CellCentre(L, m["cell"][0], m["cell"][1], 1.02)}}}});
                }
        (void)extra;
        return root;
    }

    Json Settings() {
        const Json look0 = in.looks.value("scenes", Json::object()).value(sceneName, Json::object());
        Json rs = {{"type", "RenderSettings"},
                   {"fields",
                    {{"ambientLight", Col(look0.value("ambient", Json::array({0.05, 0.05, 0.06})))},
                     {"fog", true},
                     {"fogMode", "ExponentialSquared"},
                     {"fogColor", Col(look0.value("fog", Json::array({0.02, 0.02, 0.025})))},
                     {"fogDensity", look0.value("fogDensity", 0.04)}}}};
        Json pp = {{"type", "PostProcessVolume"},
                   {"fields",
                    {{"isGlobal", true},
                     {"weight", 1},
                     {"profile", look0.value("post", Json::object())}}}};
        Json nav = {{"type", "NavMeshSurface"},
                    {"fields", in.looks.value("nav", Json::object())}};
        return {{"name", "Settings"}, {"components", Json::array({rs, pp, nav})}};
    }

    // The player from its template, at the start mark of the start room.
    Json PlayerObjects(std::vector<Json>& out) {
        const std::string start = scene["startRoom"];
        std::pair<int, int> cell;
        if (!TakeMark(start, "", cell, "@@")) {
            Json rec = RoomRecord(LevelOf(start), start);
            cell = {rec["centre"][0], rec["centre"][1]};
        }
        const Level& L = LevelOf(start);
        auto it = in.templates.find("Player");
        if (it == in.templates.end()) return Json();
        for (const auto& o : it->second["objects"]) {
            Json obj = o;
            if (obj["name"] == "PLAYER") {
                obj["transform"]["position"] = CellCentre(L, cell.first, cell.second, 1.02);
                // Face into the room, away from the wall nearest the start.
                double yaw = FacingYaw(L, cell.first, cell.second);
                if (yaw != 0) obj["transform"]["rotation"] = V3(0, yaw, 0);
            }
            out.push_back(obj);
        }
        return Json();
    }

    Json Build() {
        Load();
        Json objects = Json::array();
        objects.push_back(Settings());
        for (const auto& L : levels) objects.push_back(BuildLevel(L));

        auto spots = PlaceAll();
        // Paths of things built later are needed by references made earlier.
        Json hiding = Hiding();
        Json boss = Boss();
        Json slots = Slots();
        Json doors;
        Json objs = Objects(spots, doors);
        for (auto& item : randomItems) objs["children"].push_back(item);
        objects.push_back(doors);
        objects.push_back(objs);
        Json figures = ScareFigures();
        if (!figures["children"].empty()) objects.push_back(figures);
        objects.push_back(slots);
        objects.push_back(boss);
        objects.push_back(hiding);
        Json zw = ZombieWaypoints();
        if (!zw["children"].empty()) objects.push_back(zw);
        objects.push_back(Ambience());
        objects.push_back(Cutscenes());
        const bool staged = !cutscenePaths.empty();
        if (staged) {
            objects.push_back(CutsceneManagerObject());
            objects.push_back(in.templates.at("Cutscene")["ui"]);
        }
        std::vector<Json> extra;
        Json points = Points(extra);
        if (!points["children"].empty()) objects.push_back(points);
        // The shell's scene-wide objects (game manager, scene flow).
        if (auto it = in.templates.find("Shell"); it != in.templates.end()) {
            for (const auto& o : it->second.value("all", Json::array())) objects.push_back(o);
            for (const auto& o : it->second.value("scenes", Json::object()).value(sceneName, Json::array())) objects.push_back(o);
        }
        std::vector<Json> player;
        PlayerObjects(player);
        for (auto& p : player) {
            if (p.value("name", std::string()) == "PLAYER")
                for (auto& st : onPlayer) p["children"].push_back(st);
            objects.push_back(p);
        }
        if (staged) DropMissingReferences(objects);
        return {{"objects", objects}};
    }
};

}  // namespace

Json BuildScene(const std::string& sceneName, const Json& plan, const Inputs& in, std::string& warnings) {
    Builder b(sceneName, plan, in, warnings);
    return b.Build();
}

}  // namespace scenebuild
