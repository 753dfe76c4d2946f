/*
 * Supplies meshes by name, either generated shapes or OBJ files read from content. Resolve tries
 * Primitive first and then Load, which reads the text, has ParseObj turn it into vertices and
 * triangles, and caches the outcome, good or bad, under one mutex. Generated shapes are built from
 * AddQuad or Lathe and kept as statics. Both routes pass through Finish for an id and bounds
 * before the mesh is frozen as a shared const object, so callers asking for the same name share
 * one copy until ClearLoaded empties the file cache.
 */
#include "engine/render/Mesh.h"

#include <atomic>
#include <cmath>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <tuple>

#include "engine/assets/Content.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"

namespace engine {

namespace {
// Atomic because Finish can run on several threads at once: Primitive and ParseObj take no lock.
std::atomic<uint64_t> g_nextId{1};

// Call it once the positions are complete, as the bounds are computed from them here.
void Finish(Mesh& m) {
    m.id = g_nextId++;
    m.RecalculateBounds();
}

// +1 when every triangle turns counter-clockwise about its normals, -1 when every one
// turns clockwise, 0 otherwise (degenerate triangles do not count).
int Winding(const Mesh& m) {
    int ccw = 0, cw = 0;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const uint32_t a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
        const Vector3 n = Vector3::Cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
        // The cross product is twice the triangle's area in length. Slivers where a lathe ring
        // shrinks to a point have no usable direction, and counting them could spoil a uniform
        // result.
        if (n.sqrMagnitude() < 1e-12f) continue;
        const float d = Vector3::Dot(n, m.normals[a] + m.normals[b] + m.normals[c]);
        (d > 0 ? ccw : cw)++;
    }
    return cw == 0 && ccw > 0 ? 1 : (ccw == 0 && cw > 0 ? -1 : 0);
}

// c is the centre and u, v are half-edges, so the sides are 2u and 2v long. The callers here
// choose u and v so that u x v points against n, which makes Winding return -1; swapping the two
// would flip the face.
void AddQuad(Mesh& m, Vector3 c, Vector3 u, Vector3 v, Vector3 n) {
    uint32_t b = static_cast<uint32_t>(m.positions.size());
    m.positions.insert(m.positions.end(), {c - u - v, c + u - v, c + u + v, c - u + v});
    m.normals.insert(m.normals.end(), {n, n, n, n});
    m.uvs.insert(m.uvs.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    m.indices.insert(m.indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
}

Mesh MakeBox() {
    Mesh m;
    m.name = "Cube";
    // Half an edge, for a cube one unit wide. Each face has its own four vertices, 24 in all, so
    // normals stay flat and edges hard.
    const float h = 0.5f;
    AddQuad(m, {h, 0, 0}, {0, 0, h}, {0, h, 0}, {1, 0, 0});
    AddQuad(m, {-h, 0, 0}, {0, 0, -h}, {0, h, 0}, {-1, 0, 0});
    AddQuad(m, {0, h, 0}, {h, 0, 0}, {0, 0, h}, {0, 1, 0});
    AddQuad(m, {0, -h, 0}, {h, 0, 0}, {0, 0, -h}, {0, -1, 0});
    AddQuad(m, {0, 0, h}, {-h, 0, 0}, {0, h, 0}, {0, 0, 1});
    AddQuad(m, {0, 0, -h}, {h, 0, 0}, {0, h, 0}, {0, 0, -1});
    return m;
}

// A body of revolution around Y from a profile of (radius, y) points with normals.
Mesh Lathe(const char* name, const std::vector<std::pair<Vector2, Vector2>>& profile, int segments) {
    Mesh m;
    m.name = name;
    const int rings = static_cast<int>(profile.size());
    for (int r = 0; r < rings; ++r) {
        // The first column is repeated at the end, so 24 segments make 25 vertices a ring. The
        // copy lets the texture's u reach 1 instead of running backwards across the last segment.
        for (int s = 0; s <= segments; ++s) {
            float a = Mathf::PI * 2.0f * static_cast<float>(s) / static_cast<float>(segments);
            float ca = std::cos(a), sa = std::sin(a);
            auto [p, n] = profile[r];
            m.positions.push_back({p.x * ca, p.y, p.x * sa});
            m.normals.push_back(Vector3(n.x * ca, n.y, n.x * sa).normalized());
            m.uvs.push_back({static_cast<float>(s) / static_cast<float>(segments),
                             rings > 1 ? static_cast<float>(r) / static_cast<float>(rings - 1) : 0.0f});
        }
    }
    const uint32_t row = static_cast<uint32_t>(segments + 1);
    for (int r = 0; r + 1 < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            // With 24 segments, r = 1 and s = 2 give a = 27, b = 28, c = 52, d = 53. The profile
            // has to run from bottom to top for these triangles to face outwards (Winding +1).
            uint32_t a = r * row + s, b = a + 1, c = a + row, d = c + 1;
            m.indices.insert(m.indices.end(), {a, c, b, b, c, d});
        }
    return m;
}

Mesh MakeSphere(const char* name, float radius, float halfStretch, int rings, int segments) {
    // Two hemispheres pulled apart by halfStretch: a sphere at 0, a capsule otherwise.
    std::vector<std::pair<Vector2, Vector2>> prof;
    for (int i = 0; i <= rings; ++i) {
        float t = Mathf::PI * static_cast<float>(i) / static_cast<float>(rings) - Mathf::PI * 0.5f;
        float s = std::sin(t), c = std::cos(t);
        float y = radius * s + (s < 0 ? -halfStretch : halfStretch);
        // A capsule's equator becomes two rings, and the strip between them is the straight side.
        // Only an even ring count lands on the equator; radius 0.5 and stretch 0.5 put the rings
        // at y = -0.5 and 0.5 and the tips at -1 and 1.
        if (halfStretch > 0 && i * 2 == rings) {
            prof.push_back({{radius * c, radius * s - halfStretch}, {c, s}});
            prof.push_back({{radius * c, radius * s + halfStretch}, {c, s}});
            continue;
        }
        prof.push_back({{radius * c, y}, {c, s}});
    }
    return Lathe(name, prof, segments);
}

Mesh MakeCylinder(int segments) {
    // Rim points appear twice, once with the cap's normal and once with the side's, to keep the
    // edge sharp. The strip between such twins has no area, and Winding skips it.
    std::vector<std::pair<Vector2, Vector2>> prof = {
        {{0, -1}, {0, -1}}, {{0.5f, -1}, {0, -1}}, {{0.5f, -1}, {1, 0}},
        {{0.5f, 1}, {1, 0}}, {{0.5f, 1}, {0, 1}},  {{0, 1}, {0, 1}}};
    Mesh m = Lathe("Cylinder", prof, segments);
    return m;
}

Mesh MakePlane() {
    Mesh m;
    m.name = "Plane";
    // Half-edges of 5 make a 10 by 10 plane facing up.
    AddQuad(m, {0, 0, 0}, {5, 0, 0}, {0, 0, 5}, {0, 1, 0});
    return m;
}

Mesh MakeQuad() {
    Mesh m;
    m.name = "Quad";
    // Faces -z, towards a camera that looks along +z at it.
    AddQuad(m, {0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, -1});
    return m;
}

// Guards g_loaded and g_failed; hold it for every access to either.
std::mutex g_mutex;
std::map<std::string, std::shared_ptr<const Mesh>> g_loaded;
std::set<std::string> g_failed;
}  // namespace

void Mesh::RecalculateBounds() {
    if (positions.empty()) {
        bounds = Bounds();
        return;
    }
    // Starting from a real point keeps the origin out of the box of a mesh that lies away from it.
    Vector3 lo = positions[0], hi = positions[0];
    for (auto& p : positions) {
        lo = Vector3::Min(lo, p);
        hi = Vector3::Max(hi, p);
    }
    bounds = Bounds::FromMinMax(lo, hi);
}

std::shared_ptr<const Mesh> MeshLibrary::Primitive(const std::string& name) {
    static const auto make = [](Mesh m, const std::shared_ptr<const Mesh>& coarse = nullptr) {
        Finish(m);
        // A plain pointer that owns nothing; it stays valid because the coarse meshes are statics
        // of this function.
        m.coarse = coarse.get();
        m.closed = m.name != "Plane" && m.name != "Quad";
        m.winding = Winding(m);
        if (m.name == "Cube") m.shape = Mesh::Shape::Box;
        if (m.name == "Plane" || m.name == "Quad") {
            m.shape = Mesh::Shape::Flat;
            m.flatNormal = m.normals[0];
        }
        return std::make_shared<const Mesh>(std::move(m));
    };
    // The first call builds all nine meshes whatever name it asks for, and the language runs these
    // initialisers once even if threads race. Coarse versions must come before the finer ones that
    // point at them.
    static const std::shared_ptr<const Mesh> box = make(MakeBox());
    // Half the rings and segments for far views: within a few percent of the radius.
    static const std::shared_ptr<const Mesh> sphereCoarse = make(MakeSphere("Sphere", 0.5f, 0, 8, 12));
    static const std::shared_ptr<const Mesh> capsuleCoarse = make(MakeSphere("Capsule", 0.5f, 0.5f, 8, 12));
    static const std::shared_ptr<const Mesh> cylinderCoarse = make(MakeCylinder(12));
    static const std::shared_ptr<const Mesh> sphere = make(MakeSphere("Sphere", 0.5f, 0, 16, 24), sphereCoarse);
    static const std::shared_ptr<const Mesh> capsule = make(MakeSphere("Capsule", 0.5f, 0.5f, 16, 24), capsuleCoarse);
    static const std::shared_ptr<const Mesh> cylinder = make(MakeCylinder(24), cylinderCoarse);
    static const std::shared_ptr<const Mesh> plane = make(MakePlane());
    static const std::shared_ptr<const Mesh> quad = make(MakeQuad());
    if (name == "Cube" || name == "Box") return box;
    if (name == "Sphere") return sphere;
    if (name == "Capsule") return capsule;
    if (name == "Cylinder") return cylinder;
    if (name == "Plane") return plane;
    if (name == "Quad") return quad;
    // Null tells Resolve to look for a file instead.
    return nullptr;
}

// On failure, error says why and out may be left partly filled, so the caller should discard it as
// Load does.
bool MeshLibrary::ParseObj(const std::string& text, Mesh& out, std::string& error) {
    std::vector<Vector3> pos, nrm;
    std::vector<Vector2> tex;
    // One output vertex per distinct v/t/n triple: 1//1 and 1//2 share a position but become two
    // vertices, while a repeated 1//1 reuses the first.
    std::map<std::tuple<int, int, int>, uint32_t> seen;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    auto index = [&](const std::string& tok, int& vi, int& ti, int& ni) {
        // v, v/t, v//n, v/t/n; negative indices count from the end.
        vi = ti = ni = 0;
        size_t s1 = tok.find('/');
        try {
            vi = std::stoi(tok.substr(0, s1));
            if (s1 != std::string::npos) {
                size_t s2 = tok.find('/', s1 + 1);
                const std::string t = tok.substr(s1 + 1, s2 == std::string::npos ? std::string::npos : s2 - s1 - 1);
                if (!t.empty()) ti = std::stoi(t);
                if (s2 != std::string::npos && s2 + 1 < tok.size()) ni = std::stoi(tok.substr(s2 + 1));
            }
        } catch (const std::exception&) {
            return false;
        }
        // With 8 positions read so far, -1 becomes 8 and -8 becomes 1. Counts cover only earlier
        // lines, so a face cannot refer to a vertex defined after it.
        if (vi < 0) vi = static_cast<int>(pos.size()) + vi + 1;
        if (ti < 0) ti = static_cast<int>(tex.size()) + ti + 1;
        if (ni < 0) ni = static_cast<int>(nrm.size()) + ni + 1;
        // The position is required, but 0 is allowed for texture and normal, where it means the
        // corner gave none.
        return vi >= 1 && vi <= static_cast<int>(pos.size()) && ni >= 0 && ni <= static_cast<int>(nrm.size()) &&
               ti >= 0 && ti <= static_cast<int>(tex.size());
    };
    bool needNormals = false;
    while (std::getline(in, line)) {
        ++lineNo;
        std::istringstream ls(line);
        std::string kind;
        if (!(ls >> kind) || kind[0] == '#') continue;
        if (kind == "v" || kind == "vn") {
            Vector3 v;
            if (!(ls >> v.x >> v.y >> v.z)) {
                error = "line " + std::to_string(lineNo) + ": bad " + kind;
                return false;
            }
            (kind == "v" ? pos : nrm).push_back(v);
        } else if (kind == "vt") {
            Vector2 t;
            if (!(ls >> t.x >> t.y)) {
                error = "line " + std::to_string(lineNo) + ": bad vt";
                return false;
            }
            tex.push_back(t);
        } else if (kind == "f") {
            std::vector<uint32_t> face;
            std::string tok;
            while (ls >> tok) {
                int vi, ti, ni;
                if (!index(tok, vi, ti, ni)) {
                    error = "line " + std::to_string(lineNo) + ": bad face index '" + tok + "'";
                    return false;
                }
                auto key = std::make_tuple(vi, ti, ni);
                auto it = seen.find(key);
                if (it == seen.end()) {
                    it = seen.emplace(key, static_cast<uint32_t>(out.positions.size())).first;
                    out.positions.push_back(pos[vi - 1]);
                    // A zero normal marks the vertex for the pass after the loop.
                    out.normals.push_back(ni ? nrm[ni - 1] : Vector3::zero());
                    out.uvs.push_back(ti ? tex[ti - 1] : Vector2());
                    if (!ni) needNormals = true;
                }
                face.push_back(it->second);
            }
            if (face.size() < 3) {
                error = "line " + std::to_string(lineNo) + ": a face needs three corners";
                return false;
            }
            // Splits the polygon into a fan from its first corner: corners 0 1 2 3 give 0 1 2 and
            // 0 2 3. This suits convex faces.
            for (size_t i = 1; i + 1 < face.size(); ++i) out.indices.insert(out.indices.end(), {face[0], face[i], face[i + 1]});
        }
        // Other statements (o, g, s, usemtl, mtllib) carry nothing we draw.
    }
    if (out.indices.empty()) {
        error = "no faces";
        return false;
    }
    if (needNormals) {
        // Faces without normals get smooth ones from the triangles around each corner.
        std::vector<Vector3> acc(out.positions.size());
        for (size_t i = 0; i < out.indices.size(); i += 3) {
            auto a = out.positions[out.indices[i]], b = out.positions[out.indices[i + 1]], c = out.positions[out.indices[i + 2]];
            // Left unnormalised, so larger triangles pull the averaged normal harder. Only corners
            // sharing a vertex are smoothed together; a different texture index splits them.
            Vector3 n = Vector3::Cross(b - a, c - a);
            for (int k = 0; k < 3; ++k) acc[out.indices[i + k]] += n;
        }
        for (size_t i = 0; i < acc.size(); ++i)
            if (out.normals[i] == Vector3::zero()) out.normals[i] = acc[i].normalized();
    }
    Finish(out);
    return true;
}

std::shared_ptr<const Mesh> MeshLibrary::Load(const std::string& name) {
    // Held through the file read, so two threads asking for one name parse it once. The fail
    // lambda also relies on this lock and must not take it again.
    std::lock_guard<std::mutex> lock(g_mutex);
    if (auto it = g_loaded.find(name); it != g_loaded.end()) return it->second;
    // A failed name is neither read nor logged again until ClearLoaded.
    if (g_failed.count(name)) return nullptr;
    std::string file = "meshes/" + name + ".obj";
    auto fail = [&](const std::string& why) -> std::shared_ptr<const Mesh> {
        Debug::LogError("mesh " + file + ": " + why);
        g_failed.insert(name);
        return nullptr;
    };
    // Must precede the read, because the name becomes part of the path.
    if (!Content::IsSafeName(name)) return fail("not a valid mesh name");
    std::string text;
    if (!Content::Read(file, text)) return fail("cannot read the file");
    Mesh m;
    m.name = name;
    std::string err;
    if (!ParseObj(text, m, err)) return fail(err);
    auto mesh = std::make_shared<const Mesh>(std::move(m));
    g_loaded[name] = mesh;
    return mesh;
}

std::shared_ptr<const Mesh> MeshLibrary::Resolve(const std::string& name) {
    // Built-in names win, so a file called Cube.obj is reached only by calling Load directly.
    if (auto p = Primitive(name)) return p;
    return Load(name);
}

void MeshLibrary::ClearLoaded() {
    std::lock_guard<std::mutex> lock(g_mutex);
    // Meshes still held elsewhere live on through their shared pointers; the next Load reads the
    // file afresh and yields a new id.
    g_loaded.clear();
    g_failed.clear();
}

}  // namespace engine
