#pragma once
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/core/SingletonPersistent.h"
#include "game/quests/QuestObject.h"
#include "game/saveload/ISaveable.h"

namespace Tallowby::AudioSystem {
class AssignAudio;
}

namespace Assets::Scripts {

// The older, cross-scene form of the hint manager: it keeps the list of quest
// carriers and announces new hints. Nothing of its own is saved.
class QuestManager : public SingletonPersistent<QuestManager>, public ISaveable {
public:
    std::vector<engine::Ref<QuestObject>> quests;
    std::string data;  // hint-database asset name (not read)
    engine::Ref<Tallowby::AudioSystem::AssignAudio> assignAudio;
    int selectingID = 0;  // not read

    static inline engine::Event<QuestManager*> OnHasNewHint;
    static inline engine::Event<QuestManager*> OnUpdateQuest;  // never raised

    // Plays the hint sound when asked, then tells whoever listens.
    void GetNewHintNotify(bool check);
    // Every quest carrier the engine holds, inactive ones included.
    void UpdateQuest();

    std::string GetKey() override { return ""; }
    SaveRecord OnSave() override { return SaveRecord::Null(); }
    void OnLoad() override {}
    void Describe(engine::Fields& f) override;
};

}  // namespace Assets::Scripts
