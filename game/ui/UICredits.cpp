/*
 * Registers the credits popup, whose behaviour comes entirely from UIBase.
 */
#include "game/ui/UICredits.h"

#include "engine/core/ComponentRegistry.h"

WM_REGISTER_COMPONENT(Assets::Scripts::UICredits, "UICredits");
