/*
 * Forwards scene-bound event names to MyFireBaseTracking, using the name itself as the settings
 * key that marks a one-time event as sent.
 */
#include "game/services/FirebaseTracking.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/services/MyFireBaseTracking.h"

namespace Assets::Scripts {

void FirebaseTracking::Describe(engine::Fields& f) {
    f.Operation("TrackingEvent", [this](std::string e) { TrackingEvent(e); });
    f.Operation("TrackingEvents", [this](std::string e) { TrackingEvents(e); });
}

void FirebaseTracking::TrackingEvent(const std::string& eventName) {
    // Only the key's presence matters, not its text. An event name equal to another setting's key
    // would count as already sent.
    if (engine::PlayerPrefs::HasKey(eventName)) return;
    MyFireBaseTracking::TrackEvent(eventName);
    engine::PlayerPrefs::SetString(eventName, "ok");
}

void FirebaseTracking::TrackingEvents(const std::string& eventName) { MyFireBaseTracking::TrackEvent(eventName); }

}  // namespace Assets::Scripts

WM_REGISTER_COMPONENT(Assets::Scripts::FirebaseTracking, "FirebaseTracking");
