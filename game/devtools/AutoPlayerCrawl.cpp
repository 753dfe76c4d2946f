// Low passages: the navigation mesh leaves them out (the boss cannot follow), so the bot plans
// the crawl itself, cell by cell under the low ceiling, and crouches for it as a player does.
#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Lookup.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Button.h"
#include "game/devtools/AutoPlayer.h"
#include "game/player/PlayerController.h"
#include "game/world/WallBreak.h"

namespace Assets::Scripts::DevTools {

using engine::Vector3;

namespace {
constexpr float kCell = 1.0f;          // the passages are built of 1 m cells
constexpr float kCrawlCost = 2.5f;     // a metre crouching takes as long as this many walking
}  // namespace

const std::vector<AutoPlayer::CrawlBox>& AutoPlayer::LowPassages() {
    const std::string key = SceneKey();
    if (key == crawlScene_) return crawlBoxes_;
    crawlScene_ = key;
    crawlBoxes_.clear();
    for (WallBreak* w : engine::FindObjectsOfType<WallBreak>())
        for (engine::Collider* c : w->gameObject()->GetComponents<engine::Collider>())
            if (c->isTrigger && c->enabled()) crawlBoxes_.push_back({c->bounds().min(), c->bounds().max()});
    return crawlBoxes_;
}

bool AutoPlayer::InLowPassage(const Vector3& p, const std::vector<CrawlBox>& boxes) {
    for (const CrawlBox& b : boxes)
        if (p.x >= b.lo.x && p.x <= b.hi.x && p.z >= b.lo.z && p.z <= b.hi.z && p.y >= b.lo.y - 1.0f &&
            p.y <= b.hi.y + 0.5f)
            return true;
    return false;
}

// A path through a low passage when the mesh has none, or when the crawl is the shorter way
// (a barred door on the mesh's way round). The path's corners become the crawl route.
void AutoPlayer::CrawlIfShorter(const Vector3& at, const Vector3& aim, engine::NavMeshPath& best) {
    const std::vector<CrawlBox>& boxes = LowPassages();
    if (boxes.empty()) return;
    // The cells under the low ceiling, at floor level.
    std::vector<Vector3> cells;
    for (const CrawlBox& b : boxes) {
        const int nx = std::max(1, static_cast<int>(std::lround((b.hi.x - b.lo.x) / kCell)));
        const int nz = std::max(1, static_cast<int>(std::lround((b.hi.z - b.lo.z) / kCell)));
        for (int i = 0; i < nx; ++i)
            for (int k = 0; k < nz; ++k) cells.emplace_back(b.lo.x + (i + 0.5f) * kCell, b.lo.y, b.lo.z + (k + 0.5f) * kCell);
    }
    const int n = static_cast<int>(cells.size());
    auto nearestCell = [&](const Vector3& p) {
        int bi = 0;
        for (int i = 1; i < n; ++i)
            if (Flat(cells[i], p) < Flat(cells[bi], p)) bi = i;
        return bi;
    };
    // Mouths: a passage cell with the mesh just outside it.
    struct Mouth {
        int cell;
        Vector3 outside;
    };
    std::vector<Mouth> mouths;
    static const float kDirs[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (int i = 0; i < n; ++i)
        for (const auto& d : kDirs) {
            const Vector3 q(cells[i].x + d[0] * 0.9f * kCell, cells[i].y + 0.1f, cells[i].z + d[1] * 0.9f * kCell);
            if (InLowPassage(q, boxes)) continue;
            Vector3 hit;
            if (engine::NavMesh::SamplePosition(q, hit, 0.6f) && Flat(hit, q) < 0.45f &&
                std::abs(hit.y - cells[i].y) < 0.5f)
                mouths.push_back({i, hit});
        }
    if (mouths.empty()) return;
    // The crawl between two cells, by the passage's own adjacency.
    auto crawl = [&](int from, int to) {
        std::vector<int> prev(n, -2);
        std::deque<int> q{from};
        prev[from] = -1;
        while (!q.empty()) {
            const int c = q.front();
            q.pop_front();
            if (c == to) break;
            for (int j = 0; j < n; ++j)
                if (prev[j] == -2 && Flat(cells[c], cells[j]) < kCell * 1.05f) {
                    prev[j] = c;
                    q.push_back(j);
                }
        }
        std::vector<Vector3> way;
        if (prev[to] == -2) return way;
        for (int c = to; c >= 0; c = prev[c]) way.push_back(cells[c]);
        std::reverse(way.begin(), way.end());
        return way;
    };
    const bool inside = InLowPassage(at, boxes);
    const bool aimInside = InLowPassage(aim, boxes);
    Vector3 from = at;
    if (!inside) engine::NavMesh::SamplePosition(at, from, 2.5f);
    Vector3 goal = aim;
    const bool goalOnMesh = !aimInside && engine::NavMesh::SamplePosition(aim, goal, 2.0f);
    if (!aimInside && !goalOnMesh) return;

    float bestCost = 1e9f;
    std::vector<Vector3> route;
    // The way in: from where the player stands, or through a mouth.
    std::vector<std::pair<int, std::vector<Vector3>>> ins;  // cell, corners to it
    std::vector<float> inCost;
    if (inside) {
        ins.push_back({nearestCell(at), {}});
        inCost.push_back(0);
    } else {
        for (const Mouth& m : mouths) {
            engine::NavMeshPath p;
            if (!engine::NavMesh::CalculatePath(from, m.outside, p)) continue;
            ins.push_back({m.cell, p.corners});
            inCost.push_back(p.Length());
        }
    }
    for (size_t a = 0; a < ins.size(); ++a) {
        if (aimInside) {
            std::vector<Vector3> way = crawl(ins[a].first, nearestCell(aim));
            if (way.empty()) continue;
            const float cost = inCost[a] + kCrawlCost * kCell * static_cast<float>(way.size());
            if (cost < bestCost) {
                bestCost = cost;
                route = ins[a].second;
                route.insert(route.end(), way.begin(), way.end());
            }
            continue;
        }
        for (const Mouth& m : mouths) {
            if (!inside && m.cell == ins[a].first) continue;  // in and out the same way is no crawl
            std::vector<Vector3> way = crawl(ins[a].first, m.cell);
            if (way.empty()) continue;
            engine::NavMeshPath out;
            if (!engine::NavMesh::CalculatePath(m.outside, goal, out)) continue;
            const float cost = inCost[a] + kCrawlCost * kCell * static_cast<float>(way.size()) + out.Length();
            if (cost < bestCost) {
                bestCost = cost;
                route = ins[a].second;
                route.insert(route.end(), way.begin(), way.end());
                route.insert(route.end(), out.corners.begin(), out.corners.end());
            }
        }
    }
    if (route.empty()) return;
    const bool meshWay = best.status == engine::NavMeshPathStatus::PathComplete && !inside;
    if (meshWay && best.Length() <= bestCost) return;
    // A way on the mesh that ends by the target (a locked door's near side) is the way: the
    // crawl is for a target the mesh does not reach.
    if (!inside && !best.corners.empty() && Flat(best.corners.back(), aim) < 1.2f &&
        Flat(route.back(), aim) > Flat(best.corners.back(), aim) - 0.3f && best.Length() <= bestCost)
        return;
    best.corners = route;
    best.status = engine::NavMeshPathStatus::PathComplete;
}

const engine::Collider* AutoPlayer::NearestVolume(engine::GameObject* target) const {
    PlayerController* p = PlayerController::Instance();
    if (!p || !target) return nullptr;
    const Vector3 at = p->transform()->position();
    const engine::Collider* best = nullptr;
    int volumes = 0;
    float bestD = 1e9f;
    for (engine::Collider* c : target->GetComponentsInChildren<engine::Collider>(false)) {
        if (!c->enabled()) continue;
        if (!c->isTrigger) return nullptr;  // something solid to look at: its middle
        ++volumes;
        const engine::Bounds b = c->bounds();
        const Vector3 q(std::clamp(at.x, b.min().x, b.max().x), at.y, std::clamp(at.z, b.min().z, b.max().z));
        if (const float d = Flat(q, at); d < bestD) bestD = d, best = c;
    }
    return volumes > 1 ? best : nullptr;
}

// Crouched under a low ceiling and the way ahead, up again once out: true while a tap is made.
bool AutoPlayer::CrawlPosture() {
    PlayerController* p = PlayerController::Instance();
    if (!p) return false;
    const std::vector<CrawlBox>& boxes = LowPassages();
    if (boxes.empty()) return false;
    const Vector3 at = p->transform()->position();
    bool want = InLowPassage(at, boxes);
    for (size_t i = corner_; !want && i < path_.size() && i < corner_ + 2; ++i)
        want = InLowPassage(path_[i], boxes) && Flat(at, path_[i]) < 1.6f;
    if (want && !Crouched()) {
        engine::Input::SetJoystick({0, 0});
        if (engine::Button* c = HudButton("crouch")) TapButton(c);
        return true;
    }
    if (!want && Crouched() && (!crouchWanted_ || evading_) && (postureTapIn_ -= opt_.dt) <= 0) {
        postureTapIn_ = 0.5f;  // refused while still under the ceiling: not every frame
        if (engine::Button* s = HudButton("stand")) TapButton(s);
    }
    return false;
}

}  // namespace Assets::Scripts::DevTools
