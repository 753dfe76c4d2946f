/*
 * Drives the player through look, walk, fall, crouch, ladder and death turn in the MovementLab
 * scene and compares the resulting pose with worked numbers. Tests set input or call the
 * controller, step frames of known length, then read the body and camera transforms. Input is
 * static and outlives a single test, so the fixture clears it on both sides. Settings read at
 * start-up have to be stored before the lab is loaded, which is why the tests for them build their
 * own harness. Many expected values rest on the default frame of 0.02 s.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>

#include "engine/assets/Content.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Camera.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/player/PlayerController.h"
#include "support/Harness.h"

namespace {

using Assets::Scripts::PlayerController;
using engine::Input;
using engine::Vector3;

// Builds the lab from its file directly (see the report: a scene loaded by name
// does not always become active when several harnesses run in one process).
void LoadLab(wmtest::Harness& h) {
    // If the file cannot be opened the text stays empty, and the failure shows up later as a
    // missing player.
    std::ifstream in(engine::Content::Path("scenes/MovementLab.json"));
    std::stringstream text;
    text << in.rdbuf();
    h.LoadSceneText("MovementLab", text.str());
}

// Loading is kept apart from SetUp so that a test can rebuild the scene halfway through. Load
// fetches the player, body and camera pointers again, because the old ones belong to the previous
// scene.
struct MovementLab : ::testing::Test {
    wmtest::Harness h;
    PlayerController* pc = nullptr;
    engine::Transform* body = nullptr;
    engine::Transform* cam = nullptr;
    void SetUp() override { Load(); }
    void Load() {
        // A stick or key left over from an earlier test would otherwise move the player during the
        // two settling frames below.
        Input::Reset();
        LoadLab(h);
        pc = PlayerController::Instance();
        ASSERT_NE(pc, nullptr);
        body = pc->transform();
        cam = pc->cameraMain.Get();
        ASSERT_NE(cam, nullptr);
        h.Step(2);
    }
    void TearDown() override { Input::Reset(); }
    // The result of Find is used unchecked, so the name must exist in the scene.
    Vector3 Marker(const char* name) { return wmtest::Harness::Find(name)->transform()->position(); }
};

TEST_F(MovementLab, CreationTakesSpeedsAndDefaultsSensitivity) {
    EXPECT_EQ(pc->gameObject()->name, "PLAYER");
    EXPECT_EQ(pc->gameObject()->tag, "Player");
    ASSERT_TRUE(pc->playerData);
    EXPECT_FLOAT_EQ(pc->runSpeed, pc->playerData->StandSpeed);
    EXPECT_FLOAT_EQ(pc->movermentSpeed, pc->playerData->StandSpeed);
    EXPECT_FLOAT_EQ(pc->crouchSpeed, pc->playerData->CrouchSpeed);
    // Absent sensitivity: 0.5 used and stored.
    EXPECT_FLOAT_EQ(pc->sensitivity, 0.5f);
    EXPECT_TRUE(engine::PlayerPrefs::HasKey("Sensitivity"));
    // Falling back to -1 tells a stored 0.5 from one that is merely the reader's default.
    EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat("Sensitivity", -1), 0.5f);
}

TEST(MovementLabPrefs, StoredSensitivityIsUsedAsIs) {
    wmtest::Harness h;
    engine::PlayerPrefs::SetFloat("Sensitivity", 0.1f);
    LoadLab(h);
    EXPECT_FLOAT_EQ(PlayerController::Instance()->sensitivity, 0.1f);
    EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat("Sensitivity", -1), 0.1f);
}

// The settings screen's look choices reach the player when a scene starts; values
// edited out of range are held to the slider's range.
TEST(MovementLabPrefs, StoredLookSettingsAreReadAtStart) {
    // A negative fov or mouse value leaves that preference unset, so the first row checks the
    // defaults. The third row goes past both ranges: a field of view of 200 is held to 90, and a
    // mouse scale of 0 is raised to 0.1.
    struct Case {
        const char* what;
        float fov, mouse;
        int invert;  // -1: not stored
        float wantFov, wantPitchPerPixel;  // pitch per pixel of mouse look: scale and sign
    } cases[] = {
        {"nothing stored", -1, -1, -1, 60, 1},
        {"stored", 75, 2, 1, 75, -2},
        {"out of range", 200, 0, 0, 90, 0.1f},
    };
    for (const Case& c : cases) {
        wmtest::Harness h;
        // Clears what the row before has stored, so that a value left unset is really absent.
        engine::PlayerPrefs::DeleteAll();
        if (c.fov >= 0) engine::PlayerPrefs::SetFloat("FieldOfView", c.fov);
        if (c.mouse >= 0) engine::PlayerPrefs::SetFloat("MouseSensitivity", c.mouse);
        if (c.invert >= 0) engine::PlayerPrefs::SetInt("InvertLook", c.invert);
        Input::Reset();
        LoadLab(h);
        PlayerController* pc = PlayerController::Instance();
        ASSERT_TRUE(pc) << c.what;
        auto* cam = pc->cameraMain.Get()->gameObject()->GetComponent<engine::Camera>();
        ASSERT_TRUE(cam) << c.what;
        EXPECT_FLOAT_EQ(cam->fieldOfView, c.wantFov) << c.what;
        h.Step(2);
        // With the sensitivity at 1, the pitch change is the pixels times the mouse scale and
        // sign. Ten pixels give 10 degrees by default, -20 when doubled and inverted, and 1 at the
        // lowest scale.
        pc->sensitivity = 1.0f;
        const float before = pc->xRot;
        Input::AddLook({0, 10});
        h.Step(1);
        EXPECT_NEAR(pc->xRot - before, 10 * c.wantPitchPerPixel, 1e-3f) << c.what;
        Input::Reset();
    }
}

// Ten frames of 50 push the pitch 500 degrees down, far past its limit, and it must stop exactly
// there. The yaw adds up to 10 * 100 = 1000 without wrapping at 360, so code that reads yRot
// cannot assume a single turn.
TEST_F(MovementLab, PitchIsClampedYawIsNot) {
    pc->sensitivity = 1.0f;
    for (int i = 0; i < 10; ++i) {
        Input::AddLook({100, 50});
        h.Step(1);
        EXPECT_LE(pc->xRot, pc->maxRotateCamera);
    }
    EXPECT_FLOAT_EQ(pc->xRot, pc->maxRotateCamera);
    EXPECT_FLOAT_EQ(pc->yRot, 1000.0f);
    for (int i = 0; i < 10; ++i) {
        Input::AddLook({0, -50});
        h.Step(1);
    }
    EXPECT_FLOAT_EQ(pc->xRot, pc->minRotateCamera);
}

// The threshold itself does not count: 0.1 gives no movement and 0.11 gives the full climb. Past
// it the speed is 4 units a second however far the stick is pushed, 0.08 in a frame of 0.02 s.
TEST_F(MovementLab, LadderClimbNeedsMoreThanTheDeadZone) {
    struct Case {
        float jy;
        float climbPerFrame;
    };
    for (Case c : {Case{0.1f, 0.0f}, Case{0.11f, 4.0f * 0.02f}, Case{-0.1f, 0.0f}, Case{-0.11f, -4.0f * 0.02f}}) {
        // Position and state are set afresh for each stick value, so one case's climb does not
        // carry into the next.
        pc->TelePort(Marker("MarkerOpenFloor") + Vector3(0, 1, 0));
        pc->movermentState = PlayerController::MovementState::Ladder;
        Input::SetJoystick({0, c.jy});
        float y0 = body->position().y;
        h.Step(1);
        EXPECT_NEAR(body->position().y - y0, c.climbPerFrame, 1e-4f) << c.jy;
        EXPECT_NEAR(body->position().z, Marker("MarkerOpenFloor").z, 1e-5f) << "no horizontal move on a ladder";
    }
    // Space leaves the ladder.
    Input::SetKey("Space", true);
    h.Step(1);
    EXPECT_EQ(pc->movermentState, PlayerController::MovementState::Normal);
}

// The fall has no acceleration: 5 units a second is 0.1 per frame, the same in the first of the
// twenty frames as in the last. The body's origin lies 1 above its feet, so resting on the floor
// means y 1.0.
TEST_F(MovementLab, FallIsAConstantBaseGravityPerSecond) {
    pc->TelePort(Marker("MarkerDrop"));
    h.Step(1);
    float prev = body->position().y;
    for (int i = 0; i < 20; ++i) {
        h.Step(1);
        float y = body->position().y;
        EXPECT_NEAR(prev - y, 5.0f * 0.02f, 1e-4f) << "frame " << i;
        prev = y;
    }
    h.RunFor(2.0f);
    EXPECT_NEAR(body->position().y, 1.0f, 0.05f);
    EXPECT_TRUE(pc->characterController()->isGrounded());
}

// The ledge top at y 3 puts a standing body at 4. Leaving the edge must not release any speed
// built up while grounded, which would show as a first drop larger than 0.1.
TEST_F(MovementLab, WalkingOffTheLedgeFallsAtConstantRate) {
    // Stand on the ledge top (y 3) and walk toward its edge.
    pc->TelePort({-12, 4.02f, -12});
    h.Step(5);
    ASSERT_NEAR(body->position().y, 4.0f, 0.05f);
    Input::SetJoystick({1, 0});
    std::vector<float> drops;
    float prev = body->position().y;
    for (int i = 0; i < 150; ++i) {
        h.Step(1);
        float y = body->position().y;
        // Tiny changes of height while walking on the flat are left out, so the list holds the
        // fall alone.
        if (prev - y > 1e-3f) drops.push_back(prev - y);
        prev = y;
    }
    ASSERT_GT(drops.size(), 15u);
    // The fall never speeds up past baseGravity; once clear of the edge it is the same every frame.
    for (float d : drops) EXPECT_LE(d, 0.1f + 1e-4f);
    // Free fall from 3 units up at 0.1 per frame: the frames between edge and landing all drop exactly that.
    int full = 0;
    // Three units at 0.1 make about 30 frames. Asking for 20 leaves room for shorter drops where
    // the capsule rounds the edge and where it lands.
    for (float d : drops) full += std::fabs(d - 0.1f) < 1e-4f ? 1 : 0;
    EXPECT_GE(full, 20);
    EXPECT_NEAR(body->position().y, 1.0f, 0.05f);
}

// The collider changes at once while the camera eases. A height of 1.4 about a centre of -0.3 ends
// at -0.3 - 0.7 = -1.0, so the feet stay on the floor and the top alone comes down.
TEST_F(MovementLab, CrouchCameraEasesDownAndBack) {
    ASSERT_NEAR(cam->localPosition().y, 0.9f, 1e-5f);
    pc->SetPlayerCrouchState();
    EXPECT_FLOAT_EQ(pc->characterController()->height, 1.4f);
    EXPECT_FLOAT_EQ(pc->characterController()->center.y, -0.3f);
    EXPECT_FLOAT_EQ(pc->movermentSpeed, pc->crouchSpeed);
    float y = 0.9f;
    for (int i = 0; i < 5; ++i) {
        h.Step(1, 0.02f);
        // Each frame closes 6% of the gap that is left: 0.9, then 0.858, then 0.8185. The expected
        // value is carried along the same way, so the frame length passed to Step has to stay
        // 0.02.
        y = y + (0.2f - y) * 0.06f;
        EXPECT_NEAR(cam->localPosition().y, y, 1e-5f);
    }
    pc->SetPlayerStandState();
    h.Step(1, 0.02f);
    // Standing up starts from wherever the camera has got to, not from the full crouch height.
    EXPECT_NEAR(cam->localPosition().y, y + (0.9f - y) * 0.06f, 1e-5f);
    EXPECT_FLOAT_EQ(pc->movermentSpeed, pc->runSpeed);
}

// Both players start at z -9 and push towards -z for 3 s. The upright one is stopped before -11.5,
// while the crouched one gets past -13 in spite of the lower speed.
TEST_F(MovementLab, OnlyACrouchedPlayerPassesUnderTheBeam) {
    for (bool crouched : {false, true}) {
        // Rebuilds the scene so that the second run does not inherit the first one's position or
        // posture. It also resets the input, so the stick has to be set after it.
        Load();
        pc->TelePort({0, 1.02f, -9});
        if (crouched) pc->SetPlayerCrouchState();
        Input::SetJoystick({0, -1});
        h.RunFor(3.0f);
        if (crouched) EXPECT_LT(body->position().z, -13.0f);
        else EXPECT_GT(body->position().z, -11.5f);
    }
}

// The body starts 2.5 units short of the place where it must stop. In a frame of 2 s, anything
// faster than 1.25 units a second would pass that place in one move, so the wall has to be met
// along the way and not just tested at the end.
TEST_F(MovementLab, WallHoldsAtAnyFrameLength) {
    for (float dt : {0.02f, 0.1f, 0.5f, 2.0f}) {
        pc->TelePort({0, 1.02f, 3});
        Input::SetJoystick({0, 1});
        for (int i = 0; i < 20; ++i) h.Step(1, dt);
        // The wall's face is at 5.9 and the capsule's radius is 0.4, which stops the centre at
        // 5.5. The last 0.01 is tolerance.
        EXPECT_LT(body->position().z, 5.9f - 0.4f + 0.01f) << dt;
    }
}

// Standing height is 1.0, so 1.2 means a step of 0.2 and more than 1.5 means over half a unit up
// the ramp. The stick stays pushed through the second teleport.
TEST_F(MovementLab, StepAndRampAreClimbed) {
    pc->TelePort({6, 1.02f, -5});
    Input::SetJoystick({0, -1});
    h.RunFor(1.0f);
    EXPECT_NEAR(body->position().y, 1.2f, 0.05f) << "on the step";
    pc->TelePort({12, 1.02f, -5});
    h.RunFor(2.0f);
    EXPECT_GT(body->position().y, 1.5f) << "up the ramp";
}

// UseLadder switches collision off and lets the body travel to the target over many frames.
// Collision must come back on arrival, within 0.05, or the body could be left inside something on
// the way.
TEST_F(MovementLab, AutomaticMoveReenablesCollisionOnlyOnArrival) {
    Vector3 target = Marker("MarkerOpenFloor");
    pc->UseLadder(target, nullptr);
    EXPECT_EQ(pc->movermentState, PlayerController::MovementState::Ladder);
    auto* cc = pc->characterController();
    int frames = 0;
    ASSERT_FALSE(cc->enabled());
    // The frame limit ends the test with a failure if the target is never reached, instead of
    // hanging.
    while (!cc->enabled() && frames < 500) {
        h.Step(1);
        ++frames;
        // Collision is off whenever the body is still farther than 0.05 from the target.
        if (Vector3::Distance(body->position(), target) > 0.05f) {
            EXPECT_FALSE(cc->enabled());
        }
    }
    EXPECT_TRUE(cc->enabled());
    EXPECT_LE(Vector3::Distance(body->position(), target), 0.05f);
    // Rules out a jump straight to the target, which would meet the checks above without any
    // travel.
    EXPECT_GT(frames, 10);
}

// Knocked off the ladder's column (the body slid at its foot), the climb brings it back onto
// it: climbing straight up off-centre would catch on the edge of the hole above.
TEST_F(MovementLab, TheClimbKeepsToTheLaddersColumn) {
    const Vector3 column = Marker("MarkerOpenFloor");
    pc->UseLadder(column, nullptr);
    auto* cc = pc->characterController();
    // The climb proper begins once the automatic move has ended, which shows in the controller
    // being enabled again.
    for (int i = 0; i < 500 && !cc->enabled(); ++i) h.Step(1);
    ASSERT_TRUE(cc->enabled());
    // This puts the body about 0.32 off the column sideways. It has one second to come back to
    // within 0.02 while still gaining height.
    pc->transform()->SetPosition(column + Vector3(0.25f, 0, -0.2f));
    Input::SetJoystick({0, 1});
    h.RunFor(1.0f);
    Input::SetJoystick({0, 0});
    const Vector3 at = body->position();
    EXPECT_LT(Vector3::Distance(Vector3(at.x, 0, at.z), Vector3(column.x, 0, column.z)), 0.02f);
    EXPECT_GT(at.y, column.y + 0.5f) << "and climbs meanwhile";
}

// The first attacker is kept: a second call 100 units further along x must leave the look target
// alone. While the turn lasts the player counts as dead and the stick does nothing.
TEST_F(MovementLab, TurnToAttackerIgnoresASecondCall) {
    Vector3 boss = body->position() + Vector3(5, 0, -5);
    pc->TurnToAttacker(boss);
    EXPECT_TRUE(pc->isTurningTowardAttacker);
    EXPECT_TRUE(pc->IsDead());
    pc->TurnToAttacker(boss + Vector3(100, 0, 0));
    EXPECT_EQ(pc->lookAtPosition.x, boss.x);
    // Turning mode: no walking.
    Input::SetJoystick({0, 1});
    Vector3 before = body->position();
    int frames = 0;
    while (pc->isTurningTowardAttacker && frames < 2000) {
        h.Step(1);
        ++frames;
    }
    EXPECT_FALSE(pc->isTurningTowardAttacker);
    EXPECT_NEAR(body->position().z, before.z, 1e-5f);
    Vector3 toBoss = (boss - cam->position()).normalized();
    // The turn may end before the view is dead centre on the attacker, so the check allows a
    // little over 20 degrees.
    EXPECT_LE(Vector3::Angle(cam->forward(), toBoss), 20.5f);
    // Revival clears the flag; then it works again.
    pc->playerDied = false;
    pc->TurnToAttacker(boss);
    EXPECT_TRUE(pc->isTurningTowardAttacker);
}

// Whatever reaches the player (a device, a script, a bad save), its pose stays finite.
TEST_F(MovementLab, PoseStaysFiniteWhateverTheInput) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        std::function<void()> poke;
    };
    const Case cases[] = {
        {"look inf",
         [&] {
             Input::AddLook({inf, 0});
         }},
        {"look nan",
         [&] {
             Input::AddLook({0, nan});
         }},
        {"look 3e38 twice",
         [] {
             // Each value is finite, but two add up to 6e38, past the float limit of about 3.4e38.
             // A check on single inputs would therefore miss it.
             Input::AddLook({3e38f, 3e38f});
             Input::AddLook({3e38f, 3e38f});
         }},
        {"joystick nan",
         [&] {
             Input::SetJoystick({nan, nan});
         }},
        {"huge sensitivity",
         [&] {
             // Both factors are finite here too, and the product, 3e42, is what overflows.
             pc->sensitivity = 3e38f;
             Input::AddLook({1e4f, 1e4f});
         }},
        {"position set to inf",
         [&] {
             body->SetPosition({inf, 0, 0});
         }},
    };
    auto finite = [](Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); };
    for (const auto& c : cases) {
        c.poke();
        h.Step(3);
        // An ordinary push follows the bad input, since a NaN left in some speed or angle might
        // not reach the pose until the player next walks.
        Input::SetJoystick({0, 1});
        h.Step(3);
        Input::SetJoystick({});
        EXPECT_TRUE(finite(body->position())) << c.what;
        EXPECT_TRUE(finite(body->eulerAngles())) << c.what;
        EXPECT_TRUE(finite(cam->eulerAngles())) << c.what;
        EXPECT_TRUE(std::isfinite(pc->yRot) && std::isfinite(pc->xRot)) << c.what;
        // The huge sensitivity would otherwise carry over into the cases after it.
        pc->sensitivity = 0.5f;
    }
}

}  // namespace
