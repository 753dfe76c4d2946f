/*
 * Registers IQuestObject as a component under its own name.
 */
#include "game/quests/IQuestObject.h"

#include "engine/core/ComponentRegistry.h"

WM_REGISTER_COMPONENT(Assets::Scripts::IQuestObject, "IQuestObject");
