/*
 * Lets scene data choose how a cutscene ends. The ending is stored as an enum but described as
 * text, and the base class runs the timing, skipping and clean-up. When the base reaches its
 * finishing step, OnFinishCutscene turns the chosen ending into one call on the cutscene manager.
 */
#include "game/cutscenes/CutSceneSlot.h"

#include <stdexcept>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "game/cutscenes/CutSceneManager.h"

WM_REGISTER_COMPONENT(Assets::Scripts::CutSceneSlot, "CutSceneSlot");

namespace Assets::Scripts {

void CutSceneSlot::Describe(engine::Fields& f) {
    CutSceneBase::Describe(f);
    // The position of a name is its enum value, so both must keep the same order: "PreAttack"
    // matches at i = 3 and becomes Ending::PreAttack. A new ending also needs the loop bound
    // raised.
    static const char* const names[] = {"Normal", "GameOver", "EndingBeta", "PreAttack", "RescueDaughter"};
    f.Property(
        "ending", [this] { return std::string(names[static_cast<int>(ending)]); },
        [this](const std::string& n) {
            for (int i = 0; i < 5; ++i)
                if (n == names[i]) {
                    ending = static_cast<Ending>(i);
                    return;
                }
            // An unknown name leaves the current ending unchanged.
            throw std::runtime_error(
                "ending must be Normal, GameOver, EndingBeta, PreAttack or RescueDaughter, not '" + n + "'");
        });
    f.Field("skippable", skippable);
    f.Field("jumpToEndOnSkip", jumpToEndOnSkip);
}

void CutSceneSlot::OnEnable() {
    // The meet-the-boss trigger saves whether the first ending had started.
    if (ending == Ending::EndingBeta)
        if (CutSceneManager* m = CutSceneManager::Instance()) m->IsFinishCutSceneEngdingBeta = true;
    // Comes after the flag is set, because the base may return early, for a restored cutscene or
    // one without a timeline; the flag is raised in those cases too.
    CutSceneBase::OnEnable();
}

void CutSceneSlot::OnFinishCutscene() {
    CutSceneManager* m = CutSceneManager::Instance();
    // Returning normally lets the base still raise its finished event.
    if (!m) {
        engine::Debug::LogError("Cutscene " + gameObject()->name +
                                ": no cutscene manager to hand control back to");
        return;
    }
    switch (ending) {
        case Ending::Normal:
            m->EndCutSceneNormal();
            break;
        case Ending::GameOver:
            m->EndingCutSceneGameOver();
            break;
        case Ending::EndingBeta:
            m->EndingCutSceneEndingBeta();
            break;
        case Ending::PreAttack:
            m->EndingCutScenePreAttack();
            break;
        case Ending::RescueDaughter:
            m->EndingCutSceneRescueDaughter();
            break;
    }
}

}  // namespace Assets::Scripts
