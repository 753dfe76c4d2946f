#pragma once
// The puzzle lab with the player's hands: take an item as the player does, use a
// puzzle target with what is in hand, read the help text the HUD shows.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/assets/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lookup.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "game/cutscenes/CutSceneManager.h"
#include "game/i18n/LanguageManager.h"
#include "game/player/PlayerController.h"
#include "game/world/IUse.h"
#include "game/world/ItemBase.h"
#include "support/Harness.h"

namespace wmtest {

struct PuzzleLab : ::testing::Test {
    Harness h;
    Assets::Scripts::PlayerController* pc = nullptr;

    void SetUp() override {
        std::ifstream in(engine::Content::Path("scenes/PuzzleLab.json"));
        std::stringstream text;
        text << in.rdbuf();
        h.LoadSceneText("PuzzleLab", text.str());
        h.Step(3);
        pc = Assets::Scripts::PlayerController::Instance();
        ASSERT_NE(pc, nullptr);
        // The lab has no story: a cutscene manager whose board cutscene is a bare object,
        // so each start shows in the log.
        engine::GameObject* cs = engine::GameObject::Create("Cutscenes");
        auto* manager = cs->AddComponent<Assets::Scripts::CutSceneManager>();
        manager->cutSceneKeyBlood.Reset(engine::GameObject::CreateInactive("cs_key_blood", cs));
        h.Step(1);
    }

    // By path from the scene root, else by name wherever it is now (an item in hand hangs
    // under the hold point).
    static engine::GameObject* Obj(const std::string& path) {
        engine::GameObject* g = Harness::Find(path);
        if (!g)
            for (engine::Transform* t : engine::FindObjectsOfType<engine::Transform>(true))
                if (t->gameObject()->name == path) g = t->gameObject();
        EXPECT_NE(g, nullptr) << path;
        return g;
    }
    template <class C>
    static C* Get(const std::string& path) {
        engine::GameObject* g = Obj(path);
        return g ? g->GetComponent<C>() : nullptr;
    }
    engine::GameObject* Hand() const { return pc->itemCaring.Get(); }

    // Takes the item into the hand, as the grab button does.
    void Take(const std::string& path) {
        auto* item = Get<Assets::Scripts::ItemBase>(path);
        ASSERT_NE(item, nullptr) << path;
        item->Use(Hand(), pc->holdItemPoint.Get(), pc->transform());
        ASSERT_EQ(Hand(), item->gameObject()) << path << " is not in hand";
    }
    // Uses the puzzle target with whatever is in hand, as the use button does.
    void Use(const std::string& path) {
        engine::GameObject* g = Obj(path);
        ASSERT_NE(g, nullptr);
        auto* target = g->GetComponent<Assets::Scripts::IUse>();
        ASSERT_NE(target, nullptr) << path;
        target->Use(Hand(), pc->holdItemPoint.Get(), pc->transform());
    }
    void TakeAndUse(const std::string& item, const std::string& target) {
        Take(item);
        Use(target);
    }

    // The help text on the HUD now ("" when none is up).
    static std::string HelpText() {
        engine::GameObject* helper = Harness::Find("HUD/SafeArea/GamePlayUI/Helper");
        if (!helper || !helper->activeInHierarchy()) return "";
        auto* t = Harness::Find("HUD/SafeArea/GamePlayUI/Helper/Text")->GetComponent<engine::Text>();
        return t ? t->text : "";
    }
    static std::string Term(const std::string& key) {
        return Assets::Scripts::LanguageManager::Instance().GetResourceByKey(key);
    }
    static void HideHelpText() {
        if (engine::GameObject* helper = Harness::Find("HUD/SafeArea/GamePlayUI/Helper")) helper->SetActive(false);
    }
    int CutscenesStarted() {
        int n = 0;
        for (const auto& l : h.log().Lines())
            if (l.text == "Cutscene: cs_key_blood") ++n;
        return n;
    }
};

}  // namespace wmtest
