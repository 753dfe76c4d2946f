#pragma once
#include "engine/core/BindableEvent.h"

namespace engine {

// A widget event (a click, a new slider value): bound calls from the scene, then code listeners.
template <class... Args>
using UIEvent = BindableEvent<Args...>;

}  // namespace engine
