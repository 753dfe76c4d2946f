/*
 * Holds the cheat list against the scenes it names and works the cheat panel as a tester would, by
 * key and button. Both tests look objects up with the same scene search, the first to prove that
 * each listed name exists, the second to measure where a press has put the player or the item. In
 * the second the order matters: the panel is installed after the scene has loaded, then opened,
 * and each press is followed by frames before its effect is read.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/devtools/CheatList.h"
#include "game/devtools/CheatPanel.h"
#include "game/player/PlayerController.h"
#include "support/Harness.h"

namespace {

using Assets::Scripts::PlayerController;
using Assets::Scripts::DevTools::CheatList;
using Assets::Scripts::DevTools::CheatPanel;
using Assets::Scripts::DevTools::Cheats::FindInActiveScene;

// A list that names an object a rebuilt scene no longer has would offer a dead button.
TEST(CheatList, EveryListedPlaceAndItemIsInItsScene) {
    wmtest::Harness h;
    auto list = CheatList::Load();
    ASSERT_FALSE(list->places.empty());
    for (const char* scene : {"OUTDOOR", "GamePlay", "DARKFLOORS"}) {
        h.LoadScene(scene);
        for (const auto* names : {&list->places, &list->items})
            for (const std::string& n : CheatList::In(*names, scene))
                EXPECT_NE(FindInActiveScene(n), nullptr) << scene << ": " << n;
    }
    EXPECT_EQ(h.log().CountErrors(), 0);
}

// Gives null for a button the panel did not build, so callers assert on it before pressing.
engine::Button* PanelButton(const std::string& name) {
    engine::GameObject* b = wmtest::Harness::Find("CheatPanel/CheatCanvas/Panel/" + name);
    return b ? b->GetComponent<engine::Button>() : nullptr;
}

// F1 opens the panel with the scene's lists; its buttons teleport, bring an item and
// switch the frame-rate line; F1 closes it again.
TEST(CheatPanel, AKeyOpensItAndItsButtonsTeleportBringAndShowTheFrameRate) {
    wmtest::Harness h;
    h.LoadScene("OUTDOOR");
    h.Step(2);
    CheatPanel* panel = CheatPanel::Install();
    ASSERT_NE(panel, nullptr);
    h.Step(1);
    EXPECT_FALSE(panel->IsOpen());
    // Press and release each get a frame of their own; without the release the second tap would
    // not be a new press.
    auto tapKey = [&] {
        engine::Input::SetKey("F1", true);
        h.Step(1);
        engine::Input::SetKey("F1", false);
        h.Step(1);
    };
    tapKey();
    ASSERT_TRUE(panel->IsOpen());
    std::string why;
    ASSERT_NE(PanelButton("Teleport_door_front_outdoor"), nullptr);
    ASSERT_TRUE(PanelButton("Teleport_door_front_outdoor")->Press(why)) << why;
    h.Step(2);
    PlayerController* p = PlayerController::Instance();
    ASSERT_NE(p, nullptr);
    const engine::Vector3 door = FindInActiveScene("door_front_outdoor")->transform()->position();
    EXPECT_LT((p->transform()->position() - door).magnitude(), 2.0f);

    ASSERT_NE(PanelButton("Spawn_key_gate"), nullptr);
    ASSERT_TRUE(PanelButton("Spawn_key_gate")->Press(why)) << why;
    h.Step(1);
    engine::GameObject* key = FindInActiveScene("key_gate");
    EXPECT_LT((key->transform()->position() - p->DropItemPoint()->position()).magnitude(), 0.01f);

    ASSERT_NE(PanelButton("Fps"), nullptr);
    ASSERT_TRUE(PanelButton("Fps")->Press(why)) << why;
    // Sixty frames of 1/60 s make one full second, which the counter reports as 60.
    h.Step(60, 1.0f / 60.0f);
    engine::GameObject* fps = wmtest::Harness::Find("CheatPanel/CheatCanvas/Fps");
    ASSERT_NE(fps, nullptr);
    EXPECT_TRUE(fps->activeInHierarchy());
    EXPECT_EQ(fps->GetComponent<engine::Text>()->text, "60 fps");
    EXPECT_TRUE(CheatPanel::FpsShown());
    // The flag is static and would outlive this panel.
    CheatPanel::SetFpsShown(false);
    tapKey();
    EXPECT_FALSE(panel->IsOpen());
}

}  // namespace
