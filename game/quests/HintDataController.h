#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Assets::Scripts {

class HintDataModel;
class UIHint;

// Connects the hint canvas's events to the hint data model.
class HintDataController : public engine::Component {
public:
    engine::Ref<HintDataModel> hintDataModel;  // empty: the scene's
    engine::Ref<UIHint> uiHint;

    // The list of the last unlocked hint's kind (items without one).
    void ShowListOfLastKind();
    void ChooseHint(int questID);

    void Start() override;
    void OnDestroy() override;
    void Describe(engine::Fields& f) override;

private:
    HintDataModel* Model();
    engine::Subscription shown_, items_, puzzles_, chosen_;
};

}  // namespace Assets::Scripts
