#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "game/core/GameOptionsManager.h"
#include "game/devtools/AutoPlayer.h"
#include "game/ui/UIManager.h"
#include "support/Harness.h"

namespace {

using Assets::Scripts::DevTools::AutoPlayer;

// The screens a catch ends in, put up by the test: the bot answers each with a tap of the
// button a player would press, counts it, and the step goes on once the screen is gone.
TEST(AutoPlayerCaught, TheSprayPromptAndTheDeathScreenAreAnsweredByTheirButtons) {
    struct Case {
        const char* show;     // UIManager operations that put the screen up
        const char* show2;
        bool spray;
    };
    for (Case c : {Case{"ShowDeadUI", "ShowUseLifePointButton", false}, Case{"ShowGuestUsePepperSpray", "", true}}) {
        SCOPED_TRACE(c.show);
        wmtest::Harness h(false);
        const std::string walk = h.home() + "/walk.json";
        std::ofstream(walk) << R"({"steps": [{"scene": "ShellLab", "action": "goto", "object": "Bed"}]})";
        h.LoadScene("ShellLab");
        h.Step(3);
        auto* ui = Assets::Scripts::UIManager::Instance();
        ASSERT_NE(ui, nullptr);
        // One life point to spend.
        ASSERT_NE(Assets::Scripts::GameOptionsManager::Instance(), nullptr);
        Assets::Scripts::GameOptionsManager::Instance()->lifePoint = 1;
        engine::CallOperation(*ui, c.show, {});
        if (*c.show2) engine::CallOperation(*ui, c.show2, {});
        std::ostringstream out;
        AutoPlayer::Options o;
        o.walkthroughFile = walk;
        o.out = &out;
        AutoPlayer bot(h.runtime(), o);
        ASSERT_TRUE(bot.Start());
        for (int i = 0; i < 30; ++i) {
            bot.BeforeFrame();
            h.Step(1, 1.0f / 90.0f);
        }
        EXPECT_EQ(bot.summary().spraysUsed, c.spray ? 1 : 0) << out.str();
        EXPECT_EQ(bot.summary().lifePointsUsed, c.spray ? 0 : 1) << out.str();
        EXPECT_EQ(bot.summary().deaths, c.spray ? 0 : 1) << out.str();
        engine::GameObject* screen = (c.spray ? ui->GuestUsePepperSprayUI : ui->DeadUI).Get();
        ASSERT_NE(screen, nullptr);
        EXPECT_FALSE(screen->activeInHierarchy()) << "the tap took the screen away";
    }
}

}  // namespace
