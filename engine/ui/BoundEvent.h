#pragma once
// Bound calls live with the other scene-file plumbing in the core.
#include "engine/core/BoundEvent.h"
