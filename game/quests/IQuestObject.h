#pragma once
#include "game/quests/QuestObject.h"

namespace Assets::Scripts {

// A quest carrier that adds nothing to QuestObject (scenes name it as a kind of its own).
class IQuestObject : public QuestObject {};

}  // namespace Assets::Scripts
