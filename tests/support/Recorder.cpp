/*
 * Registers the journalling component with the engine as "TestRecorder".
 */
#include "support/Recorder.h"

#include "engine/core/ComponentRegistry.h"

WM_REGISTER_COMPONENT(wmtest::Recorder, "TestRecorder");
