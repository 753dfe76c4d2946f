/*
 * Announces new hints to listeners of a static event, with an optional sound first, and gathers
 * the scene's quest carriers into a list on request.
 */
#include "game/quests/QuestManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Lookup.h"
#include "game/audio/AssignAudio.h"

namespace Assets::Scripts {

void QuestManager::GetNewHintNotify(bool check) {
    if (check)
        if (auto* a = assignAudio.Get()) a->Play();
    if (OnHasNewHint.SubscriberCount() > 0) OnHasNewHint.Invoke(this);
}

void QuestManager::UpdateQuest() {
    // Starts from an empty list, so a repeated call adds no duplicates and carriers that no longer
    // exist drop out.
    quests.clear();
    for (QuestObject* q : engine::FindObjectsOfType<QuestObject>(true)) quests.emplace_back(q);
}

void QuestManager::Describe(engine::Fields& f) {
    f.Field("quests", quests);
    f.Field("data", data);
    f.Field("assignAudio", assignAudio);
    f.Field("selectingID", selectingID);
    f.Operation("GetNewHintNotify", [this](bool check) { GetNewHintNotify(check); });
    f.Operation("UpdateQuest", [this] { UpdateQuest(); });
}

}  // namespace Assets::Scripts

WM_REGISTER_COMPONENT(Assets::Scripts::QuestManager, "QuestManager");
