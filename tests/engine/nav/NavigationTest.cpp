/*
 * Runs the navigation stack end to end: path queries, carving obstacles, walking agents, the
 * console command, the on-disk cache and the serialized mesh. Most tests create a Harness, load
 * either the NavigationLab scene or the small two-room text scene, then change objects and advance
 * time in steps of 0.02 s before querying again. Timing matters, because a carving obstacle cuts
 * its hole after a rest delay, so checks fall deliberately before or after it. The last test needs
 * no scene and works on mesh data built directly from boxes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/assets/Content.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavSystem.h"
#include "engine/runtime/Console.h"
#include "support/Harness.h"

namespace {

using engine::NavMeshPath;
using engine::NavMeshPathStatus;
using engine::Vector3;
using wmtest::Harness;

// A missing object is reported without stopping the test: the caller goes on with the origin, so
// later failures in the same test may only follow from this one.
Vector3 At(const std::string& path) {
    auto* g = Harness::Find(path);
    EXPECT_NE(g, nullptr) << path;
    return g ? g->transform()->position() : Vector3();
}

// Ignores height, so two points on different storeys can be 0 apart; callers that care about the
// floor check y separately.
float FlatDistance(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Two rooms joined by one doorway at x = 10 (z 4..6), nothing else.
const char* kTwoRooms = R"({"objects": [
  {"name": "NavMesh", "components": [{"type": "NavMeshSurface", "fields": {"agentRadius": 0.4, "agentHeight": 1.8}}]},
  {"name": "Floor", "transform": {"position": [10, -0.1, 5]}, "components": [{"type": "NavMeshSourceBox", "fields": {"size": [20, 0.2, 10]}}]},
  {"name": "WallLow", "transform": {"position": [10, 1.5, 2]}, "components": [{"type": "NavMeshSourceBox", "fields": {"size": [0.2, 3, 4]}}]},
  {"name": "WallHigh", "transform": {"position": [10, 1.5, 8]}, "components": [{"type": "NavMeshSourceBox", "fields": {"size": [0.2, 3, 4]}}]},
  {"name": "Door", "transform": {"position": [10, 1.25, 5]}, "components": [{"type": "NavMeshObstacle", "fields": {"size": [0.2, 2.5, 2]}}]}
]})";

// Binary mode keeps the bytes untouched, which the byte-for-byte cache comparison needs. A file
// that cannot be opened gives an empty string.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(NavigationLab, PathStatusesBetweenMarkers) {
    Harness h;
    h.LoadScene("NavigationLab");
    // The shipped bake matches the scene, so nothing is rebuilt at load.
    EXPECT_EQ(engine::NavSystem::Current()->source(), engine::NavSystem::Source::Bake);

    struct Case {
        const char* to;
        NavMeshPathStatus status;
    };
    // One target for each outcome, all queried from MarkerRoomA, so the three statuses are told
    // apart by the destination alone.
    const Case cases[] = {
        {"MarkerRoomB", NavMeshPathStatus::PathComplete},
        {"MarkerUpstairs", NavMeshPathStatus::PathComplete},
        {"MarkerIsland", NavMeshPathStatus::PathPartial},
        {"MarkerOffMesh", NavMeshPathStatus::PathInvalid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        NavMeshPath path;
        const bool ok = engine::NavMesh::CalculatePath(At("MarkerRoomA"), At(c.to), path);
        EXPECT_EQ(path.status, c.status);
        // The return value is true for a complete path alone: a partial path returns false
        // although its corners are filled in.
        EXPECT_EQ(ok, c.status == NavMeshPathStatus::PathComplete);
        // An invalid path has no corners, so the front() and back() checks below must not be
        // reached.
        if (c.status == NavMeshPathStatus::PathInvalid) {
            EXPECT_TRUE(path.corners.empty());
            continue;
        }
        ASSERT_GE(path.corners.size(), 2u);
        EXPECT_LT(FlatDistance(path.corners.front(), At("MarkerRoomA")), 0.1f);
        if (c.status == NavMeshPathStatus::PathComplete) {
            EXPECT_LT(FlatDistance(path.corners.back(), At(c.to)), 0.1f);
            // Height is compared as well because the flat distance would also accept a path ending
            // on the floor directly below MarkerUpstairs.
            EXPECT_NEAR(path.corners.back().y, At(c.to).y, 0.3f);
        }
    }
    // The partial path ends at the nearest reachable point: the east edge of the house.
    NavMeshPath island;
    // The result is ignored on purpose, since a partial path returns false; the corners are what
    // this check is about.
    engine::NavMesh::CalculatePath(At("MarkerRoomA"), At("MarkerIsland"), island);
    EXPECT_GT(island.corners.back().x, 29.0f);
    EXPECT_LT(island.corners.back().x, 30.0f);
}

TEST(NavigationLab, ConsoleReportsStatusAndCorners) {
    Harness h;
    h.LoadScene("NavigationLab");
    std::ostringstream out;
    engine::Console console(h.runtime(), out, 0.02f);
    // The return value tells whether the command could be carried out, not whether a way exists:
    // partial and invalid paths still succeed. An unknown object name or a position with two
    // numbers instead of three fails.
    EXPECT_TRUE(console.RunLine("nav path MarkerRoomA MarkerRoomB")) << out.str();
    EXPECT_TRUE(console.RunLine("nav path [5, 0, 5] MarkerIsland"));
    EXPECT_TRUE(console.RunLine("nav path MarkerRoomA MarkerOffMesh"));
    EXPECT_FALSE(console.RunLine("nav path NoSuchObject MarkerRoomB"));
    EXPECT_FALSE(console.RunLine("nav path [1, 2] MarkerRoomB"));
    std::istringstream lines(out.str());
    std::vector<engine::Value> replies;
    // The console writes one JSON value per line. Log entries share the same stream and are
    // dropped, so the replies keep the order of the commands.
    for (std::string line; std::getline(lines, line);) {
        engine::Value v = engine::Value::Parse(line);
        if (v.Find("log")) continue;
        replies.push_back(v);
    }
    // Failed commands answer too, so five commands give five replies. It is an ASSERT because the
    // fixed indices below rely on it.
    ASSERT_EQ(replies.size(), 5u);
    EXPECT_EQ(replies[0]["status"].AsString(), "complete");
    // Two corners mean a straight line from start to goal; [1][0] is then the x of the end point.
    ASSERT_EQ(replies[0]["corners"].size(), 2u);
    EXPECT_NEAR(replies[0]["corners"][1][0].AsFloat(), 15.0f, 0.05f);
    EXPECT_EQ(replies[1]["status"].AsString(), "partial");
    EXPECT_EQ(replies[2]["status"].AsString(), "invalid");
    EXPECT_EQ(replies[2]["corners"].size(), 0u);
    EXPECT_FALSE(replies[3]["ok"].AsBool());
    EXPECT_FALSE(replies[4]["ok"].AsBool());
}

TEST(NavigationLab, CarvedLabDoorRoutesThroughTheCorridor) {
    Harness h;
    h.LoadScene("NavigationLab");
    auto* door = Harness::Find("LabDoor")->GetComponent<engine::NavMeshObstacle>();
    NavMeshPath before;
    // Baseline with the door not carving: the later lengths are judged against this one.
    ASSERT_TRUE(engine::NavMesh::CalculatePath(At("MarkerRoomA"), At("MarkerRoomB"), before));

    door->carving = true;
    h.Step(10);  // 0.2 s: still inside the carve delay
    NavMeshPath early;
    engine::NavMesh::CalculatePath(At("MarkerRoomA"), At("MarkerRoomB"), early);
    EXPECT_NEAR(early.Length(), before.Length(), 0.01f);
    EXPECT_FALSE(door->isCarved());

    // Together with the 10 steps above this makes 30 steps, or 0.6 s, which is past the carve
    // delay.
    h.Step(20);
    EXPECT_TRUE(door->isCarved());
    NavMeshPath around;
    ASSERT_TRUE(engine::NavMesh::CalculatePath(At("MarkerRoomA"), At("MarkerRoomB"), around));
    // The extra 10 units rule out a small shift around the hole; the corner test below then shows
    // that the detour really uses the corridor, beyond z = 9.5.
    EXPECT_GT(around.Length(), before.Length() + 10.0f);
    bool viaCorridor = false;
    for (const Vector3& c : around.corners) viaCorridor |= c.z > 9.5f;
    EXPECT_TRUE(viaCorridor);

    door->carving = false;
    // Unlike cutting, lifting the hole has no delay: a single step after the flag is cleared
    // brings the old route back.
    h.Step(1);
    NavMeshPath restored;
    ASSERT_TRUE(engine::NavMesh::CalculatePath(At("MarkerRoomA"), At("MarkerRoomB"), restored));
    EXPECT_NEAR(restored.Length(), before.Length(), 0.01f);
}

TEST(NavigationObstacle, DoorwayBlockedGivesPartialAndRestores) {
    Harness h;
    h.LoadSceneText("NavTwoRooms", kTwoRooms);
    const Vector3 a(5, 0, 5), b(15, 0, 5);
    NavMeshPath path;
    ASSERT_TRUE(engine::NavMesh::CalculatePath(a, b, path));

    auto* door = Harness::Find("Door")->GetComponent<engine::NavMeshObstacle>();
    door->carving = true;
    // Long enough for the resting obstacle to pass its carve delay and cut the doorway.
    h.RunFor(0.6f);
    EXPECT_FALSE(engine::NavMesh::CalculatePath(a, b, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
    // The partial path stays on the start's side of the wall at x = 10.
    EXPECT_LT(path.corners.back().x, 10.0f);

    // A moving obstacle lifts its hole until it rests again.
    door->transform()->SetPosition({10, 1.25f, 8});
    // At z = 8 the box, 2 long, covers z 7 to 9. That lies within WallHigh (z 6 to 10), so once it
    // carves again the doorway at z 4 to 6 stays open.
    h.Step(1);
    EXPECT_FALSE(door->isCarved());
    EXPECT_TRUE(engine::NavMesh::CalculatePath(a, b, path));
    h.RunFor(0.6f);
    EXPECT_TRUE(door->isCarved());
    EXPECT_TRUE(engine::NavMesh::CalculatePath(a, b, path));  // the doorway itself is free

    // Disabling the obstacle removes its hole.
    door->transform()->SetPosition({10, 1.25f, 5});
    h.RunFor(0.6f);
    EXPECT_FALSE(engine::NavMesh::CalculatePath(a, b, path));
    // The query follows with no step in between, so disabling must take the hole out at once or by
    // the time of the next query.
    door->SetEnabled(false);
    EXPECT_TRUE(engine::NavMesh::CalculatePath(a, b, path));
}

TEST(NavigationObstacle, TurnedBoxCarvesAlongItsYaw) {
    Harness h;
    h.LoadSceneText("NavTwoRooms", kTwoRooms);
    // A long thin box across room A, turned 45 degrees: (3, 3) lies on it, (3, 7) does not.
    auto* go = engine::GameObject::Create("Bar");
    go->transform()->SetPosition({4, 1, 4});
    go->transform()->SetEulerAngles({0, 45, 0});
    auto* ob = go->AddComponent<engine::NavMeshObstacle>();
    // Half the length is 2, so at 45 degrees the bar reaches about 1.41 from its centre along both
    // x and z: from (2.59, 2.59) to (5.41, 5.41).
    ob->size = {0.3f, 2, 4};
    ob->carving = true;
    // Without the wait for rest, the single step below is enough to carve.
    ob->carveOnlyStationary = false;
    h.Step(1);
    ASSERT_TRUE(ob->isCarved());
    // With yaw 45 the box's forward is (+x, +z): it covers (5, 5) and misses (5, 3).
    Vector3 hit;
    EXPECT_FALSE(engine::NavMesh::SamplePosition({5.f, 0, 5.f}, hit, 0.3f));
    // This point is offset (1.5, -1.5) from the centre, about 2.12 straight out from the bar's
    // long side. A yaw applied with the wrong sign would turn the bar towards it.
    EXPECT_TRUE(engine::NavMesh::SamplePosition({5.5f, 0, 2.5f}, hit, 0.3f));
}

TEST(NavigationAgent, WalksToDestinationUpTheStairsAndStops) {
    Harness h;
    h.LoadScene("NavigationLab");
    Harness::Find("LabDoor")->SetActive(false);  // the way upstairs runs through the lab door: open it
    auto* agent = Harness::Find("LabAgent")->GetComponent<engine::NavMeshAgent>();
    h.Step(1);
    ASSERT_TRUE(agent->isOnNavMesh());
    const Vector3 goal = At("MarkerUpstairs");
    ASSERT_TRUE(agent->SetDestination(goal));
    EXPECT_TRUE(agent->hasPath());
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
    ASSERT_GE(agent->path().corners.size(), 3u);
    // Corner 0 is where the agent stands, so it steers for corner 1. Having at least three corners
    // means the route bends before the goal.
    EXPECT_EQ(agent->steeringTarget(), agent->path().corners[1]);
    // Taken before the first step of the walk, so it is the length of the whole path and can serve
    // for the time budget.
    const float length = agent->remainingDistance();

    // Stopped: it stays put and resumes afterwards.
    h.Step(25);
    const Vector3 mid = agent->transform()->position();
    agent->SetIsStopped(true);
    h.Step(25);
    // Exact equality is intended: a stopped agent must not drift at all.
    EXPECT_EQ(agent->transform()->position(), mid);
    EXPECT_EQ(agent->velocity(), Vector3::zero());
    agent->SetIsStopped(false);

    // Speed 3.5 with braking: the whole walk takes about length / speed.
    const float budget = length / agent->speed + 2.0f;
    float walked = 0;
    // The budget also bounds the loop, so an agent that gets stuck fails the check below instead
    // of hanging the test.
    while (walked < budget && agent->remainingDistance() > agent->stoppingDistance + 1e-3f) {
        h.Step(1);
        walked += 0.02f;
        // The margin allows a slight overshoot: at speed 3.5 the limit is 4.175.
        EXPECT_LE(agent->velocity().magnitude(), agent->speed * 1.05f + 0.5f);
    }
    EXPECT_LT(walked, budget);
    const Vector3 end = agent->transform()->position();
    EXPECT_LE(FlatDistance(end, goal), agent->stoppingDistance + 0.05f);
    // Without this an agent that ended under the goal, on the lower floor, would pass the flat
    // distance check.
    EXPECT_NEAR(end.y, 3.0f, 0.25f);  // on the upper floor
    h.Step(5);
    EXPECT_EQ(agent->transform()->position(), end);
}

TEST(NavigationAgent, ReplansAroundACarvedDoorAndReportsPartial) {
    Harness h;
    h.LoadSceneText("NavTwoRooms", kTwoRooms);
    auto* go = engine::GameObject::Create("Walker");
    go->transform()->SetPosition({5, 0, 5});
    auto* agent = go->AddComponent<engine::NavMeshAgent>();
    // The destination is set right after the component is added, with no step in between, so the
    // agent must be able to find its place on the mesh by itself here.
    ASSERT_TRUE(agent->SetDestination({15, 0, 5}));
    auto* door = Harness::Find("Door")->GetComponent<engine::NavMeshObstacle>();
    door->carving = true;
    h.RunFor(0.7f);
    // The tiles under the door were rebuilt: the agent found its poly again and replanned.
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_TRUE(agent->hasPath());
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathPartial);
    // Time to walk the partial path to its end; the agent must then still be on its own side of
    // the wall.
    h.RunFor(3);
    EXPECT_LT(agent->transform()->position().x, 10.0f);

    // Off the mesh entirely, a destination is refused.
    agent->ResetPath();
    EXPECT_FALSE(agent->SetDestination({100, 40, 100}));
    EXPECT_FALSE(agent->hasPath());
    // Warp puts it on the other side.
    EXPECT_TRUE(agent->Warp({15, 0, 5}));
    EXPECT_LT(FlatDistance(agent->transform()->position(), {15, 0, 5}), 0.05f);
}

TEST(NavigationAgent, FollowsAPathComputedElsewhere) {
    Harness h;
    h.LoadSceneText("NavTwoRooms", kTwoRooms);
    Harness::Find("Door")->SetActive(false);
    h.Step(1);
    auto* go = engine::GameObject::Create("Walker");
    go->transform()->SetPosition({5, 0, 5});
    auto* agent = go->AddComponent<engine::NavMeshAgent>();
    h.Step(1);
    NavMeshPath path;
    // The path starts at z = 3 while the agent stands at z = 5, so SetPath has to join it from the
    // agent's own position.
    ASSERT_TRUE(engine::NavMesh::CalculatePath({5, 0, 3}, {15, 0, 7}, path));  // computed from elsewhere
    ASSERT_TRUE(agent->SetPath(path));
    EXPECT_TRUE(agent->hasPath());
    EXPECT_EQ(agent->destination(), path.corners.back());
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
    EXPECT_LT(FlatDistance(agent->path().corners.front(), {5, 0, 5}), 0.05f) << "it starts where it stands";
    h.RunFor(6);
    EXPECT_LT(FlatDistance(agent->transform()->position(), {15, 0, 7}), 0.05f);

    // Nothing to follow: refused, the agent keeps what it had.
    NavMeshPath none;
    EXPECT_FALSE(agent->SetPath(none));
    // The goal lies far off the mesh, which gives an invalid path without corners; SetPath must
    // refuse it just like the never computed one.
    engine::NavMesh::CalculatePath({5, 0, 5}, {100, 40, 100}, none);
    EXPECT_EQ(none.status, NavMeshPathStatus::PathInvalid);
    EXPECT_FALSE(agent->SetPath(none));
    agent->gameObject()->SetActive(false);
    EXPECT_FALSE(agent->SetPath(path)) << "a switched-off agent takes no path";
}

// The door does not carve (a closed, unlocked door): the path runs through the doorway,
// but the agent must stop in front of the leaf until it is out of the way.
TEST(NavigationAgent, StopsInFrontOfAClosedDoorUntilItOpens) {
    Harness h;
    h.LoadSceneText("NavTwoRooms", kTwoRooms);
    auto* door = Harness::Find("Door")->GetComponent<engine::NavMeshObstacle>();
    struct Case {
        const char* from;
        Vector3 start, goal;
        // The leaf is 0.2 thick around x = 10, so its faces are at 9.9 and 10.1. With 0.5 of
        // clearance for the agent the limits are 9.4 coming from room A and 10.6 from room B.
        float stopX;  // where the agent's centre must stay short of
        // Tells which side of the door the agent comes from, and so whether stopX is an upper or a
        // lower limit.
        bool before;
    };
    const Case cases[] = {
        {"from room A", {5, 0, 5}, {15, 0, 5}, 10 - 0.1f - 0.5f, true},
        {"from room B", {15, 0, 5}, {5, 0, 5}, 10 + 0.1f + 0.5f, false},
        {"at an angle", {6, 0, 3}, {14, 0, 6}, 10 - 0.1f - 0.5f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        // Each case ends with the door disabled, so it has to be closed again for the next one.
        door->SetEnabled(true);
        auto* go = engine::GameObject::Create("Walker");
        go->transform()->SetPosition(c.start);
        auto* agent = go->AddComponent<engine::NavMeshAgent>();
        h.Step(1);
        ASSERT_TRUE(agent->SetDestination(c.goal));
        EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete) << "a door that does not carve plans through";
        h.RunFor(5);
        const Vector3 p = agent->transform()->position();
        if (c.before) EXPECT_LE(p.x, c.stopX + 0.01f);
        else EXPECT_GE(p.x, c.stopX - 0.01f);
        // Holds for both directions and also catches an agent that went through and stopped on the
        // far side too close to the leaf.
        EXPECT_GT(std::abs(p.x - 10), 0.5f) << "well clear of the leaf";
        EXPECT_TRUE(agent->isBlocked());
        EXPECT_EQ(agent->blockingObstacle(), door);
        EXPECT_EQ(agent->velocity(), Vector3::zero());
        EXPECT_TRUE(agent->hasPath()) << "it keeps its way for when the door opens";
        // The door opens (here: its obstacle goes away): the agent walks on by itself.
        door->SetEnabled(false);
        h.RunFor(6);
        EXPECT_FALSE(agent->isBlocked());
        EXPECT_LT(FlatDistance(agent->transform()->position(), c.goal), 0.05f);
        engine::Object::Destroy(go);
        // A step after Destroy lets the old walker go before another one is created.
        h.Step(1);
    }
    // An open leaf moved aside lets it pass too; one under the floor or above the head does not block.
    door->SetEnabled(true);
    // The box is 2.5 high and 2 wide. At z = 8.5 it covers 7.5 to 9.5, beside the doorway; at y =
    // -3 its top is at -1.75, below the floor; at y = 5 its bottom is at 3.75, above an agent 1.8
    // tall.
    for (Vector3 doorAt : {Vector3(10, 1.25f, 8.5f), Vector3(10, -3, 5), Vector3(10, 5, 5)}) {
        door->transform()->SetPosition(doorAt);
        auto* go = engine::GameObject::Create("Walker");
        go->transform()->SetPosition({5, 0, 5});
        auto* agent = go->AddComponent<engine::NavMeshAgent>();
        h.Step(1);
        ASSERT_TRUE(agent->SetDestination({15, 0, 5}));
        h.RunFor(6);
        EXPECT_LT(FlatDistance(agent->transform()->position(), {15, 0, 5}), 0.05f) << doorAt.y << " " << doorAt.z;
        engine::Object::Destroy(go);
        h.Step(1);
    }
}

TEST(NavigationCache, BuildsCachesAndRebuildsDamagedOrStaleFiles) {
    Harness h;
    const std::string cache = engine::NavSystem::CachePath("NavTwoRooms");
    h.LoadSceneText("NavTwoRooms", kTwoRooms);
    // This pointer is used across all the scene loads below, so the navigation system must outlive
    // a scene change.
    auto* nav = engine::NavSystem::Current();
    EXPECT_EQ(nav->source(), engine::NavSystem::Source::Built);
    ASSERT_TRUE(std::filesystem::exists(cache));
    const std::string good = ReadAll(cache);

    // Same scene name and same text: the file written by the first load is accepted and nothing is
    // built.
    h.LoadSceneText("NavTwoRooms", kTwoRooms);
    EXPECT_EQ(nav->source(), engine::NavSystem::Source::Cache);

    // One flipped byte in the middle, then a truncated file: both are logged and rebuilt.
    for (int variant = 0; variant < 2; ++variant) {
        SCOPED_TRACE(variant);
        std::string bad = good;
        // The length stays the same here, so the damage must be found from the content; the other
        // variant loses the end of the file.
        if (variant == 0) bad[bad.size() / 2] ^= 0x5a;
        else bad.resize(bad.size() / 3);
        ASSERT_TRUE(engine::WriteFileAtomic(cache, bad));
        // Clearing the log first makes sure that the message found below comes from this load and
        // not from the previous round.
        h.log().Clear();
        h.LoadSceneText("NavTwoRooms", kTwoRooms);
        EXPECT_EQ(nav->source(), engine::NavSystem::Source::Built);
        EXPECT_TRUE(h.log().Contains("damaged navigation file"));
        // The rebuild must reproduce the file byte for byte, so building and serializing have to
        // be deterministic and nothing like a time may be stored.
        EXPECT_EQ(ReadAll(cache), good);
        NavMeshPath path;
        EXPECT_TRUE(engine::NavMesh::CalculatePath({5, 0, 5}, {15, 0, 5}, path));
    }

    // Other settings make the cache stale: rebuilt, and the doorway is too narrow for a wide agent.
    std::string wide = kTwoRooms;
    // 18 is the length of the replaced text, quotes included. If the setting in kTwoRooms is
    // reworded, find() fails and replace() throws.
    wide.replace(wide.find("\"agentRadius\": 0.4"), 18, "\"agentRadius\": 1.2");
    h.log().Clear();
    h.LoadSceneText("NavTwoRooms", wide);
    EXPECT_EQ(nav->source(), engine::NavSystem::Source::Built);
    EXPECT_TRUE(h.log().Contains("out of date"));
    NavMeshPath path;
    // A radius of 1.2 needs a gap of 2.4, but the doorway is 2 wide; the former 0.4 needed just
    // 0.8.
    EXPECT_FALSE(engine::NavMesh::CalculatePath({5, 0, 5}, {15, 0, 5}, path));
}

TEST(NavigationData, SerializedMeshAnswersLikeTheBuiltOne) {
    engine::NavGeometry g;
    // The same two rooms as in kTwoRooms, given as plain boxes: a floor with its top at y = 0 and
    // two walls that leave z 4 to 6 open.
    g.AddBoxMinMax({0, -0.2f, 0}, {20, 0, 10});
    g.AddBoxMinMax({9.9f, 0, 0}, {10.1f, 3, 4});
    g.AddBoxMinMax({9.9f, 0, 6}, {10.1f, 3, 10});
    engine::NavBuildSettings s;
    std::string err;
    auto built = engine::NavMeshData::Build(g, s, &err);
    ASSERT_TRUE(built) << err;
    const std::string bytes = built->Serialize();
    // The key is computed from geometry and settings together, so a file is accepted for exactly
    // the input it was built from.
    auto loaded = engine::NavMeshData::Load(bytes, g.Key(s), &err);
    ASSERT_TRUE(loaded) << err;
    EXPECT_EQ(loaded->polyCount(), built->polyCount());
    NavMeshPath p1, p2;
    EXPECT_TRUE(built->CalculatePath({2, 0, 2}, {18, 0, 8}, p1));
    EXPECT_TRUE(loaded->CalculatePath({2, 0, 2}, {18, 0, 8}, p2));
    ASSERT_EQ(p1.corners.size(), p2.corners.size());
    // Compared exactly, not within a tolerance: loading must restore the same mesh, so the same
    // query gives the same numbers.
    for (size_t i = 0; i < p1.corners.size(); ++i) EXPECT_EQ(p1.corners[i], p2.corners[i]);

    bool stale = false;
    // The bytes are intact and the key alone differs, which is reported as stale rather than
    // damaged.
    EXPECT_FALSE(engine::NavMeshData::Load(bytes, g.Key(s) + 1, &err, &stale));
    EXPECT_TRUE(stale);
    EXPECT_FALSE(engine::NavMeshData::Load("", 0, &err, &stale));
    // The flag was still true from the call above, so Load must also reset it when it fails for
    // another reason.
    EXPECT_FALSE(stale);
    // Geometry without any boxes is a failure to build, not an empty mesh.
    EXPECT_FALSE(engine::NavMeshData::Build(engine::NavGeometry(), s, &err));
    // Moving geometry by a centimetre changes the key.
    engine::NavGeometry moved = g;
    // The copy gains a box of 1 cm per side while g stays as it was; even so small a change must
    // give another key, or an old cache would be taken for current.
    moved.AddBoxMinMax({0, 0, 0}, {0.01f, 0.01f, 0.01f});
    EXPECT_NE(moved.Key(s), g.Key(s));
}

}  // namespace
