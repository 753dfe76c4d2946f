/*
 * Plays the rescue cutscene when the blood, light and body conditions all hold. CheckCondition is
 * called from outside when a part is met, as LightBeamListCondition::CompleteLight does, and each
 * call reads all three afresh, so they may be met in any order. The blood condition is read by
 * name, the other two through typed references.
 */
#include "game/world/puzzles/altar/EndGameCondition.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "game/core/GameConstant.h"
#include "game/core/SceneLookup.h"
#include "game/cutscenes/CutSceneManager.h"
#include "game/world/WorldUse.h"
#include "game/world/puzzles/altar/AltarUse.h"
#include "game/world/puzzles/altar/BaphometBody.h"
#include "game/world/puzzles/altar/LightBeamListCondition.h"

namespace Assets::Scripts {

namespace {
// "IsComplete" as an operation, else the "isComplete" field.
bool Answers(engine::Component* c, bool& complete) {
    // The return value tells whether the component answers at all; the answer itself goes into
    // complete.
    engine::Value v;
    if (engine::HasOperation(*c, "IsComplete")) {
        if (!SceneLookup::Call(c, "IsComplete", {}, &v)) return false;
    } else if (!engine::GetField(*c, "isComplete", v)) {
        return false;
    }
    // A value that is not a bool still counts as an answer, namely "not complete".
    complete = v.IsBool() && v.AsBool();
    return true;
}
}  // namespace

bool EndGameCondition::BloodComplete() const {
    bool complete = false;
    if (engine::GameObject* go = bloodCondition.Get()) {
        // The first component that answers decides, even when its answer is no; later ones are not
        // asked.
        for (engine::Component* c : go->GetComponents<engine::Component>())
            if (Answers(c, complete)) return complete;
        return false;
    }
    // If the scene has no such component, complete keeps its initial false.
    if (engine::Component* c = SceneLookup::FindByTypeName("BloodListCondition")) Answers(c, complete);
    return complete;
}

void EndGameCondition::CheckCondition() {
    if (!lightCondition || !baphometBodyStatue) return;
    if (!BloodComplete() || !lightCondition->IsComplete() || !baphometBodyStatue->IsComplete()) return;
    if (CutSceneManager* cs = CutSceneManager::Instance()) cs->PlayCutSceneRescuedaughter();
    AltarUse::Track(GameConstant::FinishGame);
}

std::string EndGameCondition::GetKey() { return name(); }

SaveRecord EndGameCondition::OnSave() {
    SaveRecord r;
    r.Set("isComplete", isComplete);
    return r;
}

void EndGameCondition::OnLoad() {
    if (auto r = WorldUse::Record(GetKey())) isComplete = r->Get("isComplete", isComplete);
}

void EndGameCondition::Describe(engine::Fields& f) {
    f.Field("bloodCondition", bloodCondition);
    f.Field("lightCondition", lightCondition);
    f.Field("baphometBodyStatue", baphometBodyStatue);
    f.Field("isComplete", isComplete);
    f.Operation("CheckCondition", [this] { CheckCondition(); });
    f.Operation("BloodComplete", [this] { return BloodComplete(); });
}

}  // namespace Assets::Scripts

WM_REGISTER_COMPONENT(Assets::Scripts::EndGameCondition, "EndGameCondition");
