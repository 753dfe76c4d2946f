#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/DateTime.h"
#include "engine/core/Event.h"
#include "game/saveload/ISaveable.h"

namespace Assets::Scripts {

// A quest step's id and the hint flags of one world object. Items, doors and a
// plain component beside each puzzle target carry one. The flags are plain
// fields read and written by the hint system and the puzzles; during play they
// only go from false to true.
class QuestObject : public engine::Component, public ISaveable {
public:
    int questID = 0;  // 0: no quest; an item and the target that wants it share an id
    engine::Event<> OnUpdateQuestGoal;  // declared for the editor; nothing raises it
    bool isShowHintActive = false;      // the player has met the object; its hint is unlocked
    bool isHadShowAd = false;           // only a loaded record sets it
    bool isCompleteQuest = false;
    bool isUsed = false;                // the object has played its part in the step
    engine::DateTime TimeActive;        // when the hint was unlocked (local time)
    bool isReaded = false;              // the player has opened the hint

    virtual void SubcribleQuest() {}

    std::string GetKey() override;
    SaveRecord OnSave() override;
    void OnLoad() override;
    void Describe(engine::Fields& f) override;
};

}  // namespace Assets::Scripts
