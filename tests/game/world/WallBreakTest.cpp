#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "engine/physics/Collider.h"
#include "game/core/FacadeHooks.h"
#include "game/world/WallBreak.h"

namespace wmtest {
namespace {

using namespace Assets::Scripts;

// A passage of two boxes side by side (a crawlway round a corner is built so), and a body
// to walk through it.
const char* kPassage = R"({"name": "passage", "layer": "Trigger", "components": [
        {"type": "BoxCollider", "fields": {"isTrigger": true, "center": [0, 0.8, 0], "size": [2, 1.6, 1]}},
        {"type": "BoxCollider", "fields": {"isTrigger": true, "center": [2, 0.8, 0], "size": [2, 1.6, 1]}},
        {"type": "WallBreak"}]},
    {"name": "walker", "tag": "Player", "transform": {"position": [-3, 0.6, 0]},
     "components": [{"type": "BoxCollider", "fields": {"size": [0.5, 1.0, 0.5]}},
                    {"type": "Rigidbody", "fields": {"isKinematic": true, "useGravity": false}}]})";

class WallBreakTest : public SaveFixture {};

// Inside while in either box, the step from one into the other included; out beyond both.
TEST_F(WallBreakTest, ThePlayerIsInsideAnywhereAlongAPassageOfSeveralBoxes) {
    StartDriver();
    Enter("DARKFLOORS", kPassage);
    h->Step(2);
    for (float x = -3.0f; x <= 6.0f; x += 0.125f) {
        T("walker")->SetPosition({x, 0.6f, 0});
        h->Step(2);
        const bool inside = x > -1.25f && x < 3.25f;  // the body's half width past the boxes' ends
        const bool clear = x < -1.5f || x > 3.5f;  // clear of the physics margins too
        if (inside) {
            EXPECT_TRUE(FacadeHooks::IsInWallBreak()) << "at x " << x;
        }
        if (clear) {
            EXPECT_FALSE(FacadeHooks::IsInWallBreak()) << "at x " << x;
        }
    }
}

// A body switched off, moved and switched on again (a teleport) leaves no exit event behind:
// put out of the passage that way, the player is out of it.
TEST_F(WallBreakTest, APlayerMovedOutWithTheBodySwitchedOffIsOut) {
    StartDriver();
    Enter("DARKFLOORS", kPassage);
    h->Step(2);
    auto* body = Get<engine::BoxCollider>("walker");
    for (float x : {0.0f, 2.0f}) {
        body->SetEnabled(false);
        T("walker")->SetPosition({x, 0.6f, 0});
        body->SetEnabled(true);
        h->Step(2);
        EXPECT_TRUE(FacadeHooks::IsInWallBreak()) << "at x " << x;
    }
    body->SetEnabled(false);
    T("walker")->SetPosition({-4, 0.6f, 0});
    body->SetEnabled(true);
    h->Step(2);
    EXPECT_FALSE(FacadeHooks::IsInWallBreak());
}

}  // namespace
}  // namespace wmtest
