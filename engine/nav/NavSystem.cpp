/*
 * Keeps one navigation mesh for the first registered surface and replaces it lazily: adding a
 * surface or removing the current one only sets dirty_, and the next call to mesh() runs Load.
 * Load tries the bake, then the cache, then a build, and each result goes through Adopt so that
 * obstacle handles never outlive their mesh. Each frame OnInput brings the carved holes up to date
 * and then steps the agents. The static NavMesh queries go through mesh() too, so a query can be
 * what triggers the load.
 */
#include "engine/nav/NavSystem.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/assets/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Lookup.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/platform/Paths.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneManager.h"

namespace engine {

WM_REGISTER_SUBSYSTEM(NavSystem, "navigation", 20);

namespace {
bool ReadFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return static_cast<bool>(in) || in.eof();
}

template <class T>
void Erase(std::vector<T*>& v, T* p) {
    v.erase(std::remove(v.begin(), v.end(), p), v.end());
}
}  // namespace

NavSystem::NavSystem() = default;
NavSystem::~NavSystem() = default;

NavSystem* NavSystem::Current() {
    Runtime* rt = Runtime::Current();
    return rt ? rt->Get<NavSystem>() : nullptr;
}

const char* NavSystem::SourceName(Source s) {
    switch (s) {
        case Source::Bake: return "bake";
        case Source::Cache: return "cache";
        case Source::Built: return "built";
        default: return "none";
    }
}

std::string NavSystem::BakePath(const std::string& stem) { return Content::Path("scenes/" + stem + ".nav"); }
std::string NavSystem::CachePath(const std::string& stem) {
    return Paths::PersistentDataPath() + "/navcache/" + stem + ".nav";
}

void NavSystem::OnStart(Runtime&) {
    // Gets the load done when the scene arrives instead of at the first query; mesh() does nothing
    // more than return the pointer unless dirty_ is set.
    sceneLoaded_ = SceneManager::sceneLoaded().Subscribe([this](Scene*) { mesh(); });
}

void NavSystem::OnStop() {
    sceneLoaded_ = Subscription();
    agents_.clear();
    obstacles_.clear();
    surfaces_.clear();
    data_.reset();
}

NavMeshSurface* NavSystem::surface() const { return surfaces_.empty() ? nullptr : surfaces_.front(); }

void NavSystem::AddSurface(NavMeshSurface* s) {
    if (std::find(surfaces_.begin(), surfaces_.end(), s) == surfaces_.end()) surfaces_.push_back(s);
    if (surfaces_.size() > 1)
        Debug::LogWarning("nav: more than one NavMeshSurface is enabled; the first one is used");
    dirty_ = true;
}

void NavSystem::RemoveSurface(NavMeshSurface* s) {
    // Must be read before Erase, after which surface() already returns the next one in the list.
    const bool wasCurrent = surface() == s;
    Erase(surfaces_, s);
    if (wasCurrent) dirty_ = true;
}

void NavSystem::AddAgent(NavMeshAgent* a) {
    if (std::find(agents_.begin(), agents_.end(), a) == agents_.end()) agents_.push_back(a);
}
void NavSystem::RemoveAgent(NavMeshAgent* a) { Erase(agents_, a); }

void NavSystem::AddObstacle(NavMeshObstacle* o) {
    if (std::find(obstacles_.begin(), obstacles_.end(), o) == obstacles_.end()) obstacles_.push_back(o);
    // Restarts the rest timer: the next UpdateObstacles takes the pose it finds then as the new
    // rest pose.
    o->seen_ = false;
    o->handle_ = 0;
}

void NavSystem::RemoveObstacle(NavMeshObstacle* o) {
    // Uses data_ directly, not mesh(), so that disabling an obstacle cannot start a load. Update
    // runs at once, so the hole closes without waiting for the next frame.
    if (data_ && o->handle_) {
        data_->RemoveObstacle(o->handle_);
        data_->Update();
    }
    o->handle_ = 0;
    Erase(obstacles_, o);
}

NavMeshData* NavSystem::mesh() {
    if (dirty_) Load();
    return data_.get();
}

NavGeometry NavSystem::GatherGeometry() {
    NavGeometry g;
    for (INavGeometrySource* src : FindObjectsOfType<INavGeometrySource>(false)) {
        // A source that is not a Component has no enabled flag and is always collected.
        if (auto* c = dynamic_cast<Component*>(src); c && !c->enabled()) continue;
        src->CollectNavGeometry(g);
    }
    return g;
}

// Frees the previous mesh, so a pointer taken from mesh() earlier must not be used after this.
// Null data gives Source::None whatever source was passed.
void NavSystem::Adopt(std::unique_ptr<NavMeshData> data, Source source) {
    data_ = std::move(data);
    source_ = data_ ? source : Source::None;
    // Holes belong to the old mesh; they are cut again on the next update.
    for (NavMeshObstacle* o : obstacles_) o->handle_ = 0;
}

void NavSystem::Load() {
    // Cleared first, so a failed build is not tried again on every call to mesh(), only after the
    // surfaces change.
    dirty_ = false;
    NavMeshSurface* s = surface();
    if (!s) {
        Adopt(nullptr, Source::None);
        return;
    }
    // Gathered even when a file will be used, because the key made from the present geometry and
    // settings is what shows whether that file is out of date.
    const NavGeometry geometry = GatherGeometry();
    const uint64_t key = geometry.Key(s->settings);
    const std::string stem = s->FileStem();
    if (!stem.empty()) {
        // The shipped bake may sit in an asset pack; the cache is always a loose file.
        const std::pair<std::string, Source> candidates[] = {{BakePath(stem), Source::Bake},
                                                             {CachePath(stem), Source::Cache}};
        for (const auto& [path, source] : candidates) {
            std::string bytes;
            if (source == Source::Bake) {
                if (!Content::Read("scenes/" + stem + ".nav", bytes)) continue;
            } else if (!std::filesystem::exists(path) || !ReadFile(path, bytes)) {
                continue;
            }
            std::string err;
            bool stale = false;
            if (auto data = NavMeshData::Load(bytes, key, &err, &stale)) {
                Adopt(std::move(data), source);
                return;
            }
            // Either way the loop goes on to the next candidate, and after the last one to a
            // build.
            if (stale)
                Debug::Log("nav: " + path + " is out of date; not used");
            else
                Debug::LogWarning("nav: ignoring damaged navigation file " + path + ": " + err);
        }
    }
    std::string err;
    auto data = NavMeshData::Build(geometry, s->settings, &err);
    if (!data) {
        Debug::LogError("nav: cannot build the navigation mesh: " + err);
        Adopt(nullptr, Source::None);
        return;
    }
    if (!stem.empty()) {
        const std::string path = CachePath(stem);
        std::string werr;
        MakeDirectories(std::filesystem::path(path).parent_path().string());
        // A failed write costs only the cache file: the mesh just built is still adopted below.
        if (!WriteFileAtomic(path, data->Serialize(), &werr))
            Debug::LogWarning("nav: cannot write the navigation cache " + path + ": " + werr);
    }
    Adopt(std::move(data), Source::Built);
}

// Does not write the cache, and a failed build leaves the present mesh in use, where Load would
// drop it. Clearing dirty_ keeps the next mesh() from replacing the result with one loaded from a
// file.
bool NavSystem::BuildFromGeometry(std::string* error) {
    dirty_ = false;
    NavMeshSurface* s = surface();
    if (!s) {
        if (error) *error = "no NavMeshSurface";
        return false;
    }
    std::string err;
    auto data = NavMeshData::Build(GatherGeometry(), s->settings, &err);
    if (!data) {
        if (error) *error = err;
        Debug::LogError("nav: cannot build the navigation mesh: " + err);
        return false;
    }
    Adopt(std::move(data), Source::Built);
    return true;
}

void NavSystem::UpdateObstacles(float dt) {
    NavMeshData* m = mesh();
    if (!m) return;
    for (NavMeshObstacle* o : obstacles_) {
        Vector3 c, h;
        float yaw;
        o->WorldBox(c, h, yaw);
        // Turns an angle into the distance a corner travels, so one threshold serves moves and
        // turns. Half extents of 3 and 4 put the corners 5 m from the axis, about 0.087 m per
        // degree: with a threshold of 0.1, a turn of 1 degree is ignored and one of 2 degrees
        // counts.
        const float reach = std::sqrt(h.x * h.x + h.z * h.z) * Mathf::Deg2Rad;  // metres per degree at the corners
        auto movedFrom = [&](Vector3 pc, float pyaw) {
            const float turn = std::abs(Mathf::DeltaAngle(pyaw, yaw)) * reach;
            return (c - pc).magnitude() > o->carvingMoveThreshold || turn > o->carvingMoveThreshold;
        };
        // Compared with the rest pose and not with the last frame, so slow creeping adds up: at
        // 0.03 m per frame a threshold of 0.1 is passed on the fourth frame, at 0.12.
        if (!o->seen_ || movedFrom(o->restCenter_, o->restYaw_)) {
            o->seen_ = true;
            o->restCenter_ = c;
            o->restYaw_ = yaw;
            o->stillTime_ = 0;
        } else {
            o->stillTime_ += dt;
        }
        // The small slack absorbs rounding in the summed frame times. At 0.1 s per frame, a box
        // that needs 0.5 s counts as still on the fifth frame after its timer was reset.
        const bool still = o->stillTime_ + 1e-4f >= o->carvingTimeToStationary;
        const bool want = o->carving && (!o->carveOnlyStationary || still);
        // An existing hole is cut again only when the box has left the pose it was cut at by more
        // than the threshold, which spares tile rebuilds for small jitter.
        if (want && (!o->handle_ || movedFrom(o->carvedCenter_, o->carvedYaw_))) {
            if (o->handle_) m->RemoveObstacle(o->handle_);
            o->handle_ = m->AddBoxObstacle(c, h, yaw);  // 0: queue full, retried next frame
            o->carvedCenter_ = c;
            o->carvedYaw_ = yaw;
        } else if (!want && o->handle_) {
            m->RemoveObstacle(o->handle_);
            o->handle_ = 0;
        }
    }
    // One call after the loop applies the changes of all obstacles together.
    m->Update();
}

void NavSystem::OnInput(float) {
    NavMeshData* m = mesh();
    if (!m) return;
    const float dt = Time::deltaTime;
    // Comes before the agents so that they step on a mesh with this frame's holes.
    UpdateObstacles(dt);
    // An index checked against a fresh size() stays usable if a Step adds or removes agents;
    // iterators would not.
    for (size_t i = 0; i < agents_.size(); ++i) {
        NavMeshAgent* a = agents_[i];
        if (a->isActiveAndEnabled()) a->Step(*m, dt);
    }
}

// ---- Queries ----

bool NavMesh::CalculatePath(Vector3 source, Vector3 target, NavMeshPath& path) {
    auto* nav = NavSystem::Current();
    NavMeshData* m = nav ? nav->mesh() : nullptr;
    if (!m) {
        // Keeps the caller from reading corners left from an earlier query.
        path.ClearCorners();
        return false;
    }
    return m->CalculatePath(source, target, path);
}

bool NavMesh::SamplePosition(Vector3 position, Vector3& hit, float maxDistance) {
    auto* nav = NavSystem::Current();
    NavMeshData* m = nav ? nav->mesh() : nullptr;
    return m && m->SamplePosition(position, maxDistance, hit);
}

bool NavMesh::IsAvailable() {
    auto* nav = NavSystem::Current();
    // Asking can itself load or build the mesh, since mesh() does so on demand.
    return nav && nav->mesh();
}

NavMeshTriangulation NavMesh::CalculateTriangulation() {
    auto* nav = NavSystem::Current();
    NavMeshData* m = nav ? nav->mesh() : nullptr;
    return m ? m->Triangulate() : NavMeshTriangulation{};
}

}  // namespace engine
